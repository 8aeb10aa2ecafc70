/*
 * Shows the result of holding a key to the reader and books the time while the window loads.
 * zeigen() takes the code from the reader and either raises the open window or creates a new one,
 * so one window at most is tracked at a time. Form_Load() books, fills the fields and starts the
 * timer that closes the window.
 */
#include "anmeldung.h"

#include "common/plantdb.h"
#include "common/protokoll.h"
#include "operations/arbeitszeitstunden.h"
#include "operations/keyreader.h"
#include "operations/schluesselbuchung.h"
#include "platform/windowfront.h"
#include "platform/clock.h"
#include "platform/dberror.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// The QPointer turns null when the window is deleted, which WA_DeleteOnClose brings about on
// closing; the next key then opens a new window.
QPointer<anmeldung> &instanz()
{
    static QPointer<anmeldung> w;
    return w;
}

} // namespace

anmeldung::anmeldung(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), Timer1(new QTimer(this))
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    panstart->setMinimumHeight(panstart->fontMetrics().height() + 12);
}

anmeldung *anmeldung::offen()
{
    return instanz().data();
}

void anmeldung::zeigen(KeyReader &reader)
{
    const QString code = reader.keyCode();
    // Taken before the check for an open window, so a code read meanwhile is used up and not
    // booked later.
    reader.keyCodeTaken();
    if (anmeldung *w = instanz().data()) {
        WindowFront::activate(w);
        return;
    }
    auto *w = new anmeldung;
    // Set before loading, so a call of zeigen() during the booking would find this window.
    instanz() = w;
    w->Form_Load(code);
    w->show();
}

void anmeldung::Form_Load(const QString &code)
{
    adjustSize();
    // The size must be final before this line, since half of it is subtracted: a 400 x 300 window
    // on a free area of 1920 x 1040 at the origin goes to 760, 370.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    txtcode->setText(code.trimmed());
    const QDateTime jetzt = Clock::now();
    panzeit->setText(jetzt.toString(QStringLiteral("dd.MM.yyyy     HH:mm:ss")));
    ProtokollSchreiben(QStringLiteral("Schlüssel: ") + code);
    if (code.trimmed().isEmpty())
        ProtokollSchreiben(QStringLiteral("Schlüssel ohne Code: keine Buchung."));

    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    KeyBooking b;
    if (e)
        b.fehler = e.text;
    else
        b = KeyBooking::book(db, code, jetzt);
    if (!b.fehler.isEmpty())
        ProtokollSchreiben(QStringLiteral("Schlüssel: keine Buchung (") + b.fehler + u')');
    if (!b.gefunden)
        panname->setText(QStringLiteral("nicht zugeordnet"));
    else
        panname->setText(b.name);
    if (b.art == KeyBooking::Art::Stop) {
        panstart->setText(QStringLiteral("STOP"));
        panstart->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        panstunden->setText(WorkingHours::toText(b.hundredths) + QStringLiteral(" Stunden"));
    } else if (b.art == KeyBooking::Art::Start) {
        panstart->setText(QStringLiteral("START"));
        panstart->setStyleSheet(QStringLiteral("color: rgb(0, 192, 0);"));
    }
    if (!e) {
        // The configured duration is in seconds, and an unassigned key stays five times as long: 3
        // gives 3000 ms for a known key and 15000 ms otherwise. Without a database or a configured
        // value the constructor's 3000 ms remain.
        if (const std::optional<int> dauer = KeyBooking::dauer(db))
            Timer1->setInterval(*dauer * 1000 * (b.gefunden ? 1 : 5));
    }
    Timer1->start();
}
