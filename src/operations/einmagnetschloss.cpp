#include "einmagnetschloss.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int Ports = 32;

} // namespace

einmagnetschloss::einmagnetschloss(QWidget *parent) : SettingsPage(QStringLiteral("einmagnetschloss"), parent)
{
    setupUi(this);
    // The page is named by its caption, which a name in the form cannot hold.
    seiteAllgemein->setObjectName(QStringLiteral("Allgemeine Einstellungen"));
    txtdauer->setValidator(new QIntValidator(0, 999, txtdauer));
    txtdauer->setMaximumWidth(txtdauer->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    {
        const QSignalBlocker still(cbocomport);
        for (int i = 1; i <= Ports; ++i)
            cbocomport->addItem(QStringLiteral("COM %1").arg(i));
    }

    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);
    connect(cmdok, &QPushButton::clicked, this, &einmagnetschloss::cmdok_Click);

    const QList<QWidget *> felder{chkverwenden, chkverwendenb, txtdauer, cbocomport};
    for (QWidget *w : felder) {
        onGotFocus(w, [this, w] {
            Kontrolle = 1;
            feldBetreten();
            if (w == txtdauer)
                txtdauer->selectAll();
        });
        w->installEventFilter(this);
    }
    onLostFocus(chkverwenden, [this] { Kontrolle = 1; });
    onLostFocus(chkverwendenb, [this] { Kontrolle = 1; });
    onLostFocus(cbocomport, [this] { Kontrolle = 1; });
    onLostFocus(txtdauer, [this] { txtdauer_LostFocus(); });
    QWidget::setTabOrder(cbocomport, cmdok);
    QWidget::setTabOrder(cmdok, cmdschliessen);
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void einmagnetschloss::Laden()
{
    QSqlQuery q(PlantDb::plantDatabase());
    DbError e = Db::query(q, QStringLiteral("SELECT magnetschlossverwenden, magnetschlossverwendenb, "
                                            "Magnetschlossdauer, Comportmagnetschloss FROM Einstellungen "
                                            "ORDER BY rowid LIMIT 1"));
    if (!e && !q.next())
        e = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    if (e) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    // A missing value, or a port beyond the list, leaves its control as it was.
    if (!q.value(0).isNull())
        chkverwenden->setChecked(q.value(0).toInt() != 0);
    if (!q.value(1).isNull())
        chkverwendenb->setChecked(q.value(1).toInt() != 0);
    if (!q.value(2).isNull())
        txtdauer->setText(QString::number(q.value(2).toInt()));
    if (!q.value(3).isNull()) {
        const int port = q.value(3).toInt();
        if (port >= 0 && port < cbocomport->count()) {
            const QSignalBlocker still(cbocomport);
            cbocomport->setCurrentIndex(port);
        }
    }
}

QList<LoadedRecord::Part> einmagnetschloss::settingsParts() const
{
    return {{.table = QStringLiteral("Einstellungen"),
             .columns = {QStringLiteral("magnetschlossverwenden"), QStringLiteral("magnetschlossverwendenb"),
                         QStringLiteral("Magnetschlossdauer"), QStringLiteral("Comportmagnetschloss")},
             .wholeTable = true}};
}

void einmagnetschloss::Speichern()
{
    if (!isVisible() || SpeicherStatus != 1)
        return;
    QVariantList werte{chkverwenden->isChecked() ? 1 : 0, chkverwendenb->isChecked() ? 1 : 0};
    bool zahl = false;
    const int dauer = txtdauer->text().trimmed().toInt(&zahl);
    QStringList spalten{QStringLiteral("magnetschlossverwenden = ?"), QStringLiteral("magnetschlossverwendenb = ?")};
    // An empty duration is a missing value: that one field keeps what it holds.
    if (zahl) {
        spalten << QStringLiteral("Magnetschlossdauer = ?");
        werte << dauer;
    }
    spalten << QStringLiteral("Comportmagnetschloss = ?");
    werte << std::max(cbocomport->currentIndex(), 0);
    const QSqlDatabase db = PlantDb::plantDatabase();
    if (const DbError e = saveSettings(db, [&] {
            QSqlQuery q(db);
            DbError f = Db::query(q,
                                  QStringLiteral("UPDATE Einstellungen SET %1 WHERE rowid = (SELECT min(rowid) FROM "
                                                 "Einstellungen)")
                                      .arg(spalten.join(QStringLiteral(", "))),
                                  werte);
            if (!f && q.numRowsAffected() < 1)
                f = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
            return f;
        })) {
        reportError(QStringLiteral("speichern"), e);
        return;
    }
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

void einmagnetschloss::cmdok_Click()
{
    kontrollieren();
    if (Fehler != 1)
        Speichern();
}

void einmagnetschloss::txtdauer_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    bool zahl = false;
    const int dauer = txtdauer->text().trimmed().toInt(&zahl);
    if (zahl && (dauer < 1 || dauer > 99))
        bereichsfehler();
    else
        Kontrolle = 1;
}

void einmagnetschloss::bereichsfehler()
{
    Fehler = 1;
    tabmagnetschloss->setCurrentIndex(0);
    dialogs().message(text(QStringLiteral("txtdauer"), QStringLiteral("1")) + QStringLiteral("\n\n") +
                          text(QStringLiteral("txtdauer"), QStringLiteral("2")),
                      g().MeldungTitel1, Dialogs::Icon::Critical);
    Kontrolle = 0;
    txtdauer->setFocus(Qt::OtherFocusReason);
}

bool einmagnetschloss::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int taste = static_cast<QKeyEvent *>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            const QList<QWidget *> kette{chkverwenden, chkverwendenb, txtdauer, cbocomport};
            const qsizetype i = kette.indexOf(qobject_cast<QWidget *>(watched));
            if (i >= 0) {
                QWidget *naechstes = i + 1 < kette.size() ? kette[i + 1]
                                     : cmdok->isEnabled() ? static_cast<QWidget *>(cmdok)
                                                          : static_cast<QWidget *>(cmdschliessen);
                naechstes->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

void magnetschlossSeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("Magnetschloss"),
                                        [](QWidget *parent) -> QWidget * { return new einmagnetschloss(parent); });
}
