/*
 * Shows and stores one switch and two serial ports, all three held in the settings table. Both
 * port lists are built alike and keep their list position as the value, so COM 1 is stored as 0
 * and no choice as -1. Laden fills the controls from one query, and cmdok_Click leads through
 * kontrollieren to Speichern, which writes only when a change is pending on the visible page.
 */
#include "einfunkdisplay.h"

#include "common/plantdb.h"
#include "common/settingrow.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>

einfunkdisplay::einfunkdisplay(QWidget *parent) : SettingsPage(QStringLiteral("einfunkdisplay"), parent)
{
    setupUi(this);
    for (QComboBox *liste : {cbocomport, cbocomportmischer}) {
        // Filling an empty list makes Qt select its first item; the blocker lives for one pass of
        // the loop and keeps this from being signalled as a change by the user.
        const QSignalBlocker still(liste);
        for (int i = 1; i <= 32; ++i)
            liste->addItem(QStringLiteral("COM %1").arg(i));
        liste->setCurrentIndex(-1);
    }
    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        // The page stays usable after a failed translation, as the controls are hooked up below in
        // any case.
        reportError(QStringLiteral("laden"), e);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{chkverwenden, cbocomport, cbocomportmischer}) {
        onGotFocus(w, [this] { feldBetreten(); });
        w->installEventFilter(this);
    }
    connect(cmdok, &QPushButton::clicked, this, &einfunkdisplay::cmdok_Click);
}

void einfunkdisplay::Laden()
{
    QSqlQuery e;
    // Column order is binding here: position 0 is the switch, and positions 1 and 2 must match the
    // order of the lists in the loop below.
    if (const DbError f =
            SettingRow::readSetting(e, QStringLiteral("funkdisplayverwenden, Comportfunkdisplay, Comportmischer"))) {
        reportError(QStringLiteral("laden"), f);
        return;
    }
    // An empty field or a value the control cannot show leaves the control as it is.
    if (const QVariant v = e.value(0); !v.isNull() && (v.toInt() == 0 || v.toInt() == 1))
        chkverwenden->setChecked(v.toInt() == 1);
    // The counter moves on for each list even when its value is rejected, so an empty first port
    // does not shift the second one. Here -1 is accepted and clears the selection.
    int spalte = 1;
    for (QComboBox *liste : {cbocomport, cbocomportmischer})
        if (const QVariant v = e.value(spalte++); !v.isNull() && v.toInt() >= -1 && v.toInt() < liste->count())
            liste->setCurrentIndex(v.toInt());
}

QList<LoadedRecord::Part> einfunkdisplay::settingsParts() const
{
    return {{.table = QStringLiteral("Einstellungen"),
             .columns = {QStringLiteral("funkdisplayverwenden"), QStringLiteral("Comportfunkdisplay"),
                         QStringLiteral("Comportmischer")},
             .wholeTable = true}};
}

void einfunkdisplay::Speichern()
{
    // SpeicherStatus 0 means that there is no change to store.
    if (!isVisible() || SpeicherStatus == 0)
        return;
    // All three columns go out in one statement; the values are bound in the order of the question
    // marks.
    if (const DbError f = saveSettings(PlantDb::plantDatabase(), [this] {
            return SettingRow::writeSetting(
                QStringLiteral("funkdisplayverwenden = ?, Comportfunkdisplay = ?, Comportmischer = ?"),
                {chkverwenden->isChecked() ? 1 : 0, cbocomport->currentIndex(), cbocomportmischer->currentIndex()});
        })) {
        // The status is left untouched on failure, so the entry still counts as unsaved.
        reportError(QStringLiteral("speichern"), f);
        return;
    }
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

void einfunkdisplay::cmdok_Click()
{
    if (kontrollieren())
        Speichern();
}

bool einfunkdisplay::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves through the controls in the order listed; the base is asked only if the chain
    // did not take the event.
    return enterInChain(watched, event, {chkverwenden, cbocomport, cbocomportmischer}) ||
           SettingsPage::eventFilter(watched, event);
}

void funkdisplaySeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("Funkdisplay"),
                                        [](QWidget *parent) -> QWidget * { return new einfunkdisplay(parent); });
}
