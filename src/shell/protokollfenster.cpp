/*
 * Shows the activity log for a period, newest entry first. The first showing opens the log under a
 * connection of its own and sets the period to today. The buttons only set the two date fields;
 * their change signals run the query, so typed dates and buttons take the same path. Closing the
 * window saves its place and closes the connection, after which the query does nothing.
 */
#include "protokollfenster.h"
#include "ui/formularuebersetzen.h"

#include "common/period.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/waitcursor.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace Shell {

namespace {

// The log's dates are texts in this form, year first, so comparing them as text gives the order of
// time.
QString heute()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

QString twoDigits(int n)
{
    // The zero in front keeps the month at two places: 3 becomes "03", and the period stays
    // comparable with the eight-digit dates.
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

} // namespace

const QStringList &Protokoll::monatsnamen()
{
    return Period::monatsnamen();
}

Protokoll::Protokoll(QWidget *parent)
    : WindowBase(WindowName::ActivityLog, parent), m_model(new QStandardItemModel(0, 4, this)),
      m_verbindung(QStringLiteral("fermo_protokoll_anzeige"))
{
    setupUi(this);
    const QStringList spalten{"Benutzer", "Datum", "Zeit", "Text"};
    for (int c = 0; c < spalten.size(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, spalten[c]);
        // The second copy keeps the German caption even when the displayed one is replaced later.
        m_model->setHeaderData(c, Qt::Horizontal, spalten[c], Qt::UserRole);
    }
    grdProtokoll->setModel(m_model);
    // One line per entry, as the journal's lists have them, and a page of entries in sight.
    const int zeile = grdProtokoll->fontMetrics().height() + 6;
    grdProtokoll->verticalHeader()->setDefaultSectionSize(zeile);
    // Room for the header and 16 lines; the height follows the font, since the line height is
    // taken from it.
    grdProtokoll->setMinimumHeight(grdProtokoll->horizontalHeader()->sizeHint().height() + 16 * zeile);

    connect(txtDatumVon, &DateField::valueChanged, this, [this] {
        if (!m_setting)
            ProtokollAnzeigen();
    });
    connect(txtDatumBis, &DateField::valueChanged, this, [this] {
        if (!m_setting)
            ProtokollAnzeigen();
    });
    connect(cmdHeute, &QPushButton::clicked, this, &Protokoll::cmdHeute_Click);
    connect(cmdMonat, &QPushButton::clicked, this, &Protokoll::cmdMonat_Click);
    connect(cmdJahr, &QPushButton::clicked, this, &Protokoll::cmdJahr_Click);
    connect(cmdAlle, &QPushButton::clicked, this, &Protokoll::cmdAlle_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &Protokoll::cmdschliessen_Click);
}

Protokoll::~Protokoll()
{
    // Covers a window that is destroyed without having been closed. After a normal close this is
    // the second call for the same connection name.
    Db::close(m_verbindung);
}

void Protokoll::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // A show event comes at every showing, so the flag keeps the connection from being opened
    // again and the chosen period from being reset.
    if (!m_geladen) {
        m_geladen = true;
        Form_Load();
    }
}

void Protokoll::Form_Load()
{
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
    }
    ::Protokoll::anlegen();
    // Comes after the call that creates the log, since this one opens only an existing file. The
    // month and year captions and the first listing are left out when it fails.
    if (Db::openExisting(::Protokoll::pfad(), m_verbindung))
        return; // no log: the window stays empty
    const int monat = Period::journalMonat();
    // A journal month outside 1 to 12 has no name, so the button then keeps the caption it has.
    if (monat >= 1 && monat <= 12)
        cmdMonat->setText(Period::monthCaption(monat));
    cmdJahr->setText(QString::number(Period::journalJahr()));
    cmdHeute_Click();
    // Fills the list even if setting the dates to their present values raised no change signal.
    ProtokollAnzeigen();
}

void Protokoll::zeitraumSetzen(const QString &von, const QString &bis)
{
    // Each field's change runs the list, as a typed change does.
    txtDatumVon->setValue(von);
    txtDatumBis->setValue(bis);
}

void Protokoll::ProtokollAnzeigen()
{
    if (!Db::isOpen(m_verbindung))
        return;
    WaitCursor sanduhr;
    // Emptied before the query, so a failed one leaves no entries of the previous period on view.
    // Removing the rows keeps the column headers, which clearing the model would drop.
    m_model->removeRows(0, m_model->rowCount());
    QSqlQuery q(Db::connection(m_verbindung));
    const DbError e = Db::query(q,
                                QStringLiteral("SELECT Benutzer, Datum, Zeit, Text FROM Protokoll WHERE Datum >= ? "
                                               "AND Datum <= ? ORDER BY Datum DESC, Zeit DESC"),
                                {txtDatumVon->value(), txtDatumBis->value()});
    // The wait cursor has to go before the error message, which waits for the user.
    sanduhr.restore();
    if (e) {
        dialogs().message(Texte::textlesen(QStringLiteral("Protokoll"), QStringLiteral("Allgemein"),
                                           QStringLiteral("anzeige"), QStringLiteral("fehler"), e.code, e.text),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    while (q.next()) {
        const QString datum = q.value(1).toString();
        const QString zeit = q.value(2).toString();
        // The stored digits are cut apart by position: day from 6, month from 4, year from the
        // first four. A time "081530" shows as 08:15:30. The model takes ownership of the items
        // when the row is appended.
        QList<QStandardItem *> items{new QStandardItem(q.value(0).toString()),
                                     new QStandardItem(datum.mid(6, 2) + u'.' + datum.mid(4, 2) + u'.' + datum.left(4)),
                                     new QStandardItem(zeit.left(2) + u':' + zeit.mid(2, 2) + u':' + zeit.mid(4, 2)),
                                     new QStandardItem(q.value(3).toString())};
        m_model->appendRow(items);
    }
    // Names, dates and times show whole; the text takes the rest of the width.
    for (int c = 0; c < m_model->columnCount() - 1; ++c)
        grdProtokoll->resizeColumnToContents(c);
}

void Protokoll::cmdHeute_Click()
{
    zeitraumSetzen(heute(), heute());
}

// The last day comes from the calendar, so February ends on 28 or 29. For a month such as 13 the
// start ends in "1301" and the end in "130"; as text the end sorts before the start, and no entry
// can match.
void Protokoll::cmdMonat_Click()
{
    const int m = Period::journalMonat();
    const QString jahr = QString::number(Period::journalJahr());
    const QString monat = twoDigits(m);
    QString bis;
    if (m >= 1 && m <= 12)
        bis = jahr + monat + twoDigits(QDate(Period::journalJahr(), m, 1).daysInMonth());
    else
        bis = jahr + monat + u'0'; // no entry lies in such a period
    zeitraumSetzen(jahr + monat + QStringLiteral("01"), bis);
}

void Protokoll::cmdJahr_Click()
{
    const QString jahr = QString::number(Period::journalJahr());
    zeitraumSetzen(jahr + QStringLiteral("0101"), jahr + QStringLiteral("1231"));
}

void Protokoll::cmdAlle_Click()
{
    if (!Db::isOpen(m_verbindung))
        return;
    QSqlQuery q(Db::connection(m_verbindung));
    // An empty log still returns one row, with a null minimum. The period then stays as it is.
    if (Db::query(q, QStringLiteral("SELECT min(Datum) FROM Protokoll")) || !q.next() || q.isNull(0))
        return;
    zeitraumSetzen(q.value(0).toString(), heute());
}

void Protokoll::cmdschliessen_Click()
{
    // Inside the main window the surrounding frame has to be closed, not just its content; without
    // such a frame the window closes itself.
    if (auto *sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->close();
    else
        close();
}

void Protokoll::keyPressEvent(QKeyEvent *event)
{
    // Escape closes only when pressed alone; with a modifier it goes to the base class like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdschliessen_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

// The place is saved while the window still exists. Nothing here can be edited, so the close is
// accepted without a question.
void Protokoll::closeEvent(QCloseEvent *event)
{
    FensterstatusSpeichern(this, 0);
    Db::close(m_verbindung);
    event->accept();
}

} // namespace Shell
