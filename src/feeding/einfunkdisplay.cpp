#include "einfunkdisplay.h"

#include "common/einstellungszeile.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int Ports = 32;

// A port list under its label " COM Port:", in a frame that names the device, since both labels
// read the same.
QGroupBox *portrahmen(const QString &name, const QString &titel, QLabel *&label, QComboBox *&liste, QWidget *seite)
{
    auto *rahmen = new QGroupBox(titel, seite);
    rahmen->setObjectName(name);
    label = new QLabel(QStringLiteral(" COM Port:"), rahmen);
    liste = new QComboBox(rahmen);
    label->setBuddy(liste);
    {
        const QSignalBlocker still(liste);
        for (int i = 1; i <= Ports; ++i)
            liste->addItem(QStringLiteral("COM %1").arg(i));
        liste->setCurrentIndex(-1);
    }
    auto *l = new QVBoxLayout(rahmen);
    l->addWidget(label);
    l->addWidget(liste);
    return rahmen;
}

} // namespace

einfunkdisplay::einfunkdisplay(QWidget *parent) : SettingsPage(QStringLiteral("einfunkdisplay"), parent)
{
    setWindowTitle(QStringLiteral("Funkdisplay"));
    tabfunkdisplay = new QTabWidget(this);
    tabfunkdisplay->setObjectName(QStringLiteral("tabfunkdisplay"));
    auto *seite = new QWidget;
    chkverwenden = new QCheckBox(QStringLiteral("Funkdisplay verwenden"), seite);
    chkverwenden->setObjectName(QStringLiteral("chkverwenden"));
    frafunkdisplay =
        portrahmen(QStringLiteral("frafunkdisplay"), QStringLiteral("Funkdisplay"), pancomport, cbocomport, seite);
    pancomport->setObjectName(QStringLiteral("pancomport"));
    cbocomport->setObjectName(QStringLiteral("cbocomport"));
    framischer = portrahmen(QStringLiteral("framischer"), QStringLiteral("Mischerwaage"), pancomportmischer,
                            cbocomportmischer, seite);
    pancomportmischer->setObjectName(QStringLiteral("pancomportmischer"));
    cbocomportmischer->setObjectName(QStringLiteral("cbocomportmischer"));
    auto *ports = new QHBoxLayout;
    ports->addWidget(frafunkdisplay);
    ports->addWidget(framischer);
    auto *ls = new QVBoxLayout(seite);
    ls->addWidget(chkverwenden);
    ls->addLayout(ports);
    ls->addStretch();
    tabfunkdisplay->addTab(seite, QStringLiteral("Allgemeine Einstellungen"));
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(cmdok);
    knoepfe->addWidget(cmdschliessen);
    auto *l = new QVBoxLayout(this);
    l->addWidget(tabfunkdisplay);
    l->addLayout(knoepfe);
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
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
    if (const DbError f =
            Einstellungszeile::lesen(e, QStringLiteral("funkdisplayverwenden, Comportfunkdisplay, Comportmischer"))) {
        reportError(QStringLiteral("laden"), f);
        return;
    }
    // An empty field or a value the control cannot show leaves the control as it is.
    if (const QVariant v = e.value(0); !v.isNull() && (v.toInt() == 0 || v.toInt() == 1))
        chkverwenden->setChecked(v.toInt() == 1);
    int spalte = 1;
    for (QComboBox *liste : {cbocomport, cbocomportmischer})
        if (const QVariant v = e.value(spalte++); !v.isNull() && v.toInt() >= -1 && v.toInt() < liste->count())
            liste->setCurrentIndex(v.toInt());
}

void einfunkdisplay::Speichern()
{
    if (!isVisible() || SpeicherStatus == 0)
        return;
    if (const DbError f = Einstellungszeile::schreiben(
            QStringLiteral("funkdisplayverwenden = ?, Comportfunkdisplay = ?, Comportmischer = ?"),
            {chkverwenden->isChecked() ? 1 : 0, cbocomport->currentIndex(), cbocomportmischer->currentIndex()})) {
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

void einfunkdisplay::cmdschliessen_Click()
{
    if (SpeicherStatus != 0)
        Laden();
    SettingsPage::cmdschliessen_Click();
}

bool einfunkdisplay::eventFilter(QObject *watched, QEvent *event)
{
    return enterInKette(watched, event, {chkverwenden, cbocomport, cbocomportmischer}) ||
           SettingsPage::eventFilter(watched, event);
}

void funkdisplaySeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("Funkdisplay"),
                                        [](QWidget *parent) -> QWidget * { return new einfunkdisplay(parent); });
}
