/*
 * Shows and stores two columns of the settings table, the controller's switch and its port, and
 * can try the port out. The constructor fills the controls and hooks up focus, Enter key and
 * buttons; Laden then puts the stored values in, and cmdok_Click leads through kontrollieren to
 * Speichern. The port is kept as a position in the list, not as a COM number: COM 3 is stored as
 * 2. The port test takes the position selected at that moment, saved or not.
 */
#include "einbiovorlux.h"

#include "common/plantdb.h"
#include "common/settingrow.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"
#include "platform/serialports.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>

einbiovorlux::einbiovorlux(QWidget *parent) : SettingsPage(QStringLiteral("einbiovorlux"), parent)
{
    // Creates the controls, so it has to come before any line that touches them.
    setupUi(this);
    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        // A failed translation is reported but does not stop the constructor, so the list and the
        // connections below are still set up.
        reportError(QStringLiteral("laden"), e);
    }
    {
        // Qt selects the first item added to an empty list, which would signal a change nobody
        // made. The blocker keeps that quiet, and the -1 below takes the selection away again.
        const QSignalBlocker still(cbocomport);
        for (int i = 1; i <= 32; ++i)
            cbocomport->addItem(QStringLiteral("COM %1").arg(i));
        cbocomport->setCurrentIndex(-1);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{chkBioVorlux, cbocomport}) {
        onGotFocus(w, [this] { feldBetreten(); });
        w->installEventFilter(this);
    }
    connect(cmdok, &QPushButton::clicked, this, &einbiovorlux::cmdok_Click);
    connect(cmdcomporttest, &QPushButton::clicked, this, &einbiovorlux::cmdcomporttest_Click);
}

void einbiovorlux::Laden()
{
    QSqlQuery e;
    // The values are fetched by position below, so the order of the names in this list matters.
    if (const DbError f = SettingRow::readSetting(e, QStringLiteral("biovorluxverwenden, Comportbiovorlux"))) {
        reportError(QStringLiteral("laden"), f);
        return;
    }
    // A value the controls cannot show leaves them as they are.
    if (const QVariant v = e.value(0); !v.isNull() && (v.toInt() == 0 || v.toInt() == 1))
        chkBioVorlux->setChecked(v.toInt() == 1);
    // The upper bound is the list's own length: with 32 entries, 31 selects COM 32 and 32 is
    // ignored.
    if (const QVariant v = e.value(1); !v.isNull() && v.toInt() >= 0 && v.toInt() < cbocomport->count())
        cbocomport->setCurrentIndex(v.toInt());
}

// Names the same two columns that Laden reads and Speichern writes; a new setting on this page has
// to be added in all three places.
QList<LoadedRecord::Part> einbiovorlux::settingsParts() const
{
    return {{.table = QStringLiteral("Einstellungen"),
             .columns = {QStringLiteral("Comportbiovorlux"), QStringLiteral("biovorluxverwenden")},
             .wholeTable = true}};
}

void einbiovorlux::Speichern()
{
    // A hidden page or one without a pending change writes nothing.
    if (!isVisible() || SpeicherStatus == 0)
        return;
    if (const DbError f = saveSettings(PlantDb::plantDatabase(), [this] {
            return SettingRow::writeSetting(QStringLiteral("Comportbiovorlux = ?, biovorluxverwenden = ?"),
                                            {cbocomport->currentIndex(), chkBioVorlux->isChecked() ? 1 : 0});
        })) {
        // Leaves before SpeicherStatus is reset, so the change stays pending and can be saved
        // again.
        reportError(QStringLiteral("speichern"), f);
        return;
    }
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

void einbiovorlux::cmdok_Click()
{
    if (kontrollieren())
        Speichern();
}

void einbiovorlux::cmdcomporttest_Click()
{
    const std::unique_ptr<SerialLine> com = VorluxTelegramm::serialLineFactory()();
    try {
        // Failures arrive as a DeviceError; a test that raises none ends here without a message.
        VorluxTelegramm::testPort(*com, SerialPorts::fromListPosition(cbocomport->currentIndex()));
    } catch (const DeviceError &e) {
        dialogs().message(
            textlesen(objectName(), QStringLiteral("cmdcomporttest"), {}, QStringLiteral("fehler"), e.number, e.text),
            g().MeldungTitel2, Dialogs::Icon::Critical);
    }
}

bool einbiovorlux::eventFilter(QObject *watched, QEvent *event)
{
    // The page base sees the event only when the Enter chain has not consumed it.
    return enterInChain(watched, event, {chkBioVorlux, cbocomport}) || SettingsPage::eventFilter(watched, event);
}

void bioVorluxSeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("BIO-Vorlux"),
                                        [](QWidget *parent) -> QWidget * { return new einbiovorlux(parent); });
}
