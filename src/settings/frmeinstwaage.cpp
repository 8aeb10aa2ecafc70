#include "frmeinstwaage.h"
#include "pagecontrols.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/scalesettings.h"
#include "common/services.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/amplifiertare.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/serialports.h"
#include "ui/captureview.h"
#include "ui/formularuebersetzen.h"
#include "ui/numberfield.h"
#include "ui/settingsnavigatorhost.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSqlQuery>

#include <cmath>

namespace {

const QString Form = QStringLiteral("frmEinstWaage");
// The list entries and the device message are keyed under this second form.
const QString Listen = QStringLiteral("frmEinstWaageWaage");

QString listentext(int nummer)
{
    return textlesen(Listen, QStringLiteral("form"), {}, QString::number(nummer));
}

QCheckBox *newCheckBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// The stored list position; Null leaves the list as it is, a position the list does not have
// ends the load.
void position(QComboBox *c, const QVariant &v)
{
    const int i = notNull<int>(v);
    if (i < -1 || i >= c->count())
        throw NumberedError(380, QStringLiteral("Ungültiger Eigenschaftswert"));
    c->setCurrentIndex(i);
}

bool haken(const QVariant &v)
{
    return notNull<int>(v) != 0;
}

// The entry whose text reads as the stored rate; none found leaves the list as it is.
bool setBaudRate(QComboBox *c, const QVariant &v, int &alt)
{
    const qint64 rate = notNull<qint64>(v);
    for (int i = 0; i < c->count(); ++i)
        if (qint64(Val(c->itemText(i))) == rate) {
            c->setCurrentIndex(i);
            alt = i;
            return true;
        }
    return false;
}

void drucker(QComboBox *c, const QString &name)
{
    c->setCurrentIndex(0);
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).trimmed() == name.trimmed()) {
            c->setCurrentIndex(i);
            return;
        }
}

QString printerColumn(const QComboBox *c)
{
    return (c->currentText().trimmed() + QString(100, u' ')).left(100);
}

} // namespace

// A value field: its column, page, own limits and pattern, its leave test and the keys of its
// range message.
struct frmEinstWaage::Wertfeld
{
    enum Leser { Ganz, Zwei, Acht };
    QLineEdit *feld;
    QString spalte;
    Seite seite;
    bool waehrung; // a Currency column; else a whole number, or a Double when read with eight decimals
    Leser leser;
    std::optional<std::pair<double, double>> test;
    QString form = Form;
    QString element = feld->objectName();
    // The two texts of the message are parts "1" and "2"; `asProperties` makes them properties.
    bool asProperties = false;
};

frmEinstWaage::frmEinstWaage(QWidget *parent)
    : SettingsPage(QStringLiteral("frmEinstWaage"), parent),
      dateinstellungen(new DataControl(QStringLiteral("dateinstellungen"), this))
{
    setupUi(this);
    cmdschliessen->setText(QStringLiteral("&Abbrechen"));
    // Their names carry the umlaut, which a member name cannot.
    framessverstaerker->setObjectName(QStringLiteral("framessverstärker"));
    fraqualitaet->setObjectName(QStringLiteral("fraqualität"));

    const struct
    {
        NumberField *feld;
        const char *format;
        double von, bis;
    } zahlen[] = {
        {txtfrequenzwaage, "###0", 10, 1000},  {txtmitteln, "##0", 1, 100},
        {txtmittelna, "##0", 1, 100},          {txtschwellenwertt, "##0", 0, 100},
        {txtschwellenwert, "###0", 10, 1000},  {txtabweichung, "##0.00", 0.1, 10},
        {txtfahrzeugende, "##0", 5, 100},      {txtgewichtsanzeige, "##0", 0, 100},
        {txtnummernanzeige, "##0", 0, 100},    {txtabstand, "#,##0", 1, 9999},
        {txtIntervall, "###0", 10, 1000},      {txtbildabstand, "##0", 1, 999},
        {txtq1, "##0", 1, 20},                 {txtq2, "##0.00", 0.1, 20},
        {txtq3, "##0.00", 0.1, 20},            {txtq4, "##0.00", 0.1, 30},
    };
    for (const auto &z : zahlen) {
        z.feld->setFormat(QString::fromUtf8(z.format));
        z.feld->setRange(Currency::fromDouble(z.von), Currency::fromDouble(z.bis));
    }
    // Up to ten whole digits and eight decimals, German marks.
    txtkalfaktor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,13}(,[0-9]{0,8})?")), txtkalfaktor));

    const QStringList elemente{QStringLiteral("Name/Adresse"),
                               QStringLiteral("Datum/Uhrzeit:"),
                               QStringLiteral("Nummer der Wiegung:"),
                               QStringLiteral("Art der Wiegung"),
                               QStringLiteral("Fahrtrichtung"),
                               QStringLiteral("Achsgewichte"),
                               QStringLiteral("Gesamtgewicht"),
                               QStringLiteral("Qualität der Wiegung"),
                               QStringLiteral("voreingestellte Ware/Artikel"),
                               QStringLiteral("voreingestellter Kunde/Lieferant"),
                               QStringLiteral("voreingestellter Schlag"),
                               QStringLiteral("voreingestellte Zuordnung"),
                               QStringLiteral("voreingestellte Fahrzeuge")};
    for (int i = 0; i < elemente.size(); ++i) {
        chkprotokoll << newCheckBox(QStringLiteral("chkprotokoll%1").arg(i), elemente[i], fraprotokolldruck);
        protokollForm->addRow(chkprotokoll.last());
    }

    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);

    // Tab follows the pages from top to bottom, as Enter does: the form's order, the print log's
    // boxes after the camera page, the commands at the end.
    QList<QWidget *> reihe{cmdkomprimieren};
    for (QCheckBox *c : chkprotokoll)
        reihe << c;
    for (qsizetype i = 1; i < reihe.size(); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);
    setTabOrder(txtq4, cmdok);
    setTabOrder(cmdok, cmdschliessen);

    using W = Wertfeld;
    m_valueFields = {
        {txtschwellenwertt, QStringLiteral("Schwellenwertt"), WaageMessverstaerker, false, W::Ganz, {{0, 100}}},
        {txtschwellenwert, QStringLiteral("Schwellenwert"), WaageMessverstaerker, false, W::Ganz, {{10, 1000}}},
        {txtabweichung, QStringLiteral("Abweichung"), WaageMessverstaerker, true, W::Ganz, {{0, 100}}, Listen},
        {txtfahrzeugende, QStringLiteral("Fahrzeugende"), WaageMessverstaerker, false, W::Ganz, {{5, 100}}},
        {txtgewichtsanzeige, QStringLiteral("Gewichtsanzeige"), WaageMessverstaerker, false, W::Ganz, {{0, 100}}},
        {txtnummernanzeige, QStringLiteral("Nummernanzeige"), WaageMessverstaerker, false, W::Ganz, {{0, 100}}},
        {txtfrequenzwaage, QStringLiteral("Frequenzwaage"), WaageMessverstaerker, false, W::Ganz, {{10, 1000}}},
        {txtmitteln, QStringLiteral("Mitteln"), WaageMessverstaerker, false, W::Ganz, {{1, 100}}},
        {txtmittelna,
         QStringLiteral("Mittelna"),
         WaageMessverstaerker,
         false,
         W::Ganz,
         {{1, 100}},
         Form,
         QStringLiteral("txtmitteln")},
        {txtkalfaktor, QStringLiteral("Kalfaktor"), WaageMessverstaerker, false, W::Acht, {{0, 9999999.99999999}}},
        {txtabstand, QStringLiteral("Abstand"), Lichtschranken, false, W::Ganz, std::nullopt, Form,
         QStringLiteral("txtabstand"), true},
        {txtIntervall,
         QStringLiteral("Intervall"),
         Zusatzanzeige,
         false,
         W::Ganz,
         {{10, 1000}},
         Form,
         QStringLiteral("txtintervall")},
        {txtbildabstand, QStringLiteral("Bildabstand"), Kamera, false, W::Ganz, {{1, 10}}},
        {txtq1, QStringLiteral("Q1"), Qualitaet, false, W::Zwei, {{1, 20}}},
        {txtq2, QStringLiteral("Q2"), Qualitaet, true, W::Zwei, {{1, 20}}},
        {txtq3, QStringLiteral("Q3"), Qualitaet, true, W::Zwei, {{1, 20}}},
        {txtq4, QStringLiteral("Q4"), Qualitaet, true, W::Zwei, {{1, 30}}},
    };

    m_enter = {
        {chkFerovia, cbowaage},
        {cbowaage, cbolichtschranken},
        {cbolichtschranken, cboanzeige},
        {cboanzeige, cbokamera},
        {cbokamera, cbodrucker1},
        {cbodrucker1, cbodrucker2},
        {cbodrucker2, cbolinks},
        {cbolinks, cborechts},
        {cborechts, cmdok},
        {cboportwaage, cbobaudwaage},
        {cbobaudwaage, txtfrequenzwaage},
        {cbomessverfahren, txtschwellenwertt},
        {chklichtschranken, cmdok},
        {cboportanzeige, cbobaudanzeige},
        {cbobaudanzeige, txtIntervall},
        {chkbildfortlaufend, txtbildabstand},
        {chkbildachse, txtbildordner},
        {txtschwellenwertt, txtschwellenwert},
        {txtschwellenwert, txtabweichung},
        {txtabweichung, txtfahrzeugende},
        {txtfahrzeugende, txtgewichtsanzeige},
        {txtgewichtsanzeige, txtnummernanzeige},
        {txtnummernanzeige, cboportwaage},
        {txtfrequenzwaage, txtmitteln},
        {txtmitteln, txtmittelna},
        {txtmittelna, txtkalfaktor},
        {txtkalfaktor, cmdok},
        {txtabstand, cmdok},
        {txtIntervall, cmdok},
        {txtbildabstand, chkbildachse},
        {txtbildordner, cmdok},
        {txtq1, txtq2},
        {txtq2, txtq3},
        {txtq3, txtq4},
        {txtq4, cmdok},
    };
    for (int i = 0; i + 1 < chkprotokoll.size(); ++i)
        m_enter.insert(chkprotokoll[i], chkprotokoll[i + 1]);
    m_enter.insert(chkprotokoll.last(), cmdok);
    for (QWidget *w : m_enter.keys())
        w->installEventFilter(this);

    tab1->setCurrentIndex(Allgemein);
    GeraeteGeaendert = 0;
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    dateinstellungen->setDatabase(PlantDb::plantDatabase());

    // The lists; the printers follow the text entry in the system's order.
    cbowaage->addItems({listentext(1), QStringLiteral("FEROVIA Achslastwaage")});
    cbolichtschranken->addItems({listentext(1), QStringLiteral("FEROVIA Lichtschranken")});
    cboanzeige->addItems({listentext(1), QStringLiteral("FEROVIA Zusatzanzeige")});
    cbokamera->addItems({listentext(1), QStringLiteral("FEROVIA USB-Kamera")});
    for (QComboBox *c : {cbolinks, cborechts})
        c->addItems({listentext(3), listentext(4)});
    for (QComboBox *c : {cbodrucker1, cbodrucker2})
        c->addItem(listentext(2));
    for (const QString &name : Report::PrinterCatalog::instance().printerNames()) {
        cbodrucker1->addItem(name);
        cbodrucker2->addItem(name);
    }
    for (int i = 0; i <= 32; ++i) {
        // The position is the port number.
        cboportwaage->addItem(QStringLiteral("COM %1").arg(i));
        cboportanzeige->addItem(QStringLiteral("COM %1").arg(i));
    }
    cbobaudwaage->addItem(QStringLiteral("57600"));
    for (int i = 5; i <= 25; ++i)
        cbomessverfahren->addItem(listentext(i));
    cbobaudanzeige->addItems({QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                              QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                              QStringLiteral("19200"), QStringLiteral("38400")});
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(-1);

    // Every input control marks the page as changed when entered and arms the leave test.
    const auto betreten = [this] {
        FeldKontrolle = 1;
        feldBetreten();
    };
    const auto verlassen = [this] { FeldKontrolle = 1; };
    for (QComboBox *c : findChildren<QComboBox *>()) {
        onGotFocus(c, betreten);
        onLostFocus(c, verlassen);
    }
    for (QCheckBox *c : findChildren<QCheckBox *>()) {
        onGotFocus(c, betreten);
        onLostFocus(c, verlassen);
    }
    for (const Wertfeld &w : m_valueFields) {
        QLineEdit *f = w.feld;
        onGotFocus(f, [this, f] {
            FeldKontrolle = 1;
            TextMarkieren(f);
            feldBetreten();
        });
        onLostFocus(f, [this, f] {
            if (m_refused == f) {
                m_refused = nullptr;
                bereichMelden(f);
            } else if (wertfeld(f)->test) {
                feldVerlassen(f);
            } else {
                FeldKontrolle = 1;
            }
        });
        // The field refuses an entry while the focus leaves it; the message waits until the
        // focus has arrived, so that it can send the focus back. Enter refuses in place.
        // The refused entry stays in the field as typed, to be corrected there; it stays untaken,
        // so that leaving the field tests it again.
        if (auto *n = qobject_cast<NumberField *>(f)) {
            connect(n, &EntryField::invalidEntry, this, [this, n](const QString &abgelehnt) {
                n->setText(abgelehnt);
                n->setModified(true);
                if (QApplication::focusWidget() == n)
                    bereichMelden(n);
                else
                    m_refused = n;
            });
            connect(n, &QLineEdit::textEdited, this, [this, n] {
                if (m_gemeldet == n)
                    m_gemeldet = nullptr;
            });
        }
    }
    onGotFocus(txtbildordner, [this] {
        FeldKontrolle = 1;
        TextMarkieren(txtbildordner);
        feldBetreten();
    });
    onLostFocus(txtbildordner, [this] { pictureFolderLeft(); });

    // Code that sets a list runs its handler as a choice would.
    for (QComboBox *c : {cbowaage, cbolichtschranken, cboanzeige, cbokamera, cbodrucker2})
        connect(c, &QComboBox::currentIndexChanged, this, &frmEinstWaage::switchPages);
    connect(cbolinks, &QComboBox::currentIndexChanged, this, [this] { richtung(cbolinks, cborechts); });
    connect(cborechts, &QComboBox::currentIndexChanged, this, [this] { richtung(cborechts, cbolinks); });
    connect(cmdok, &QPushButton::clicked, this, &frmEinstWaage::cmdok_Click);
    connect(cmdtarieren, &QPushButton::clicked, this, &frmEinstWaage::cmdtarieren_Click);
    connect(cmdwiegungen, &QPushButton::clicked, this, &frmEinstWaage::cmdwiegungen_Click);
    connect(cmdformat, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogFormat); });
    connect(cmdquelle, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogQuelle); });
    connect(cmdkomprimierung, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogKomprimierung); });
    switchPages();
}

frmEinstWaage::~frmEinstWaage() = default;

const frmEinstWaage::Wertfeld *frmEinstWaage::wertfeld(const QWidget *feld) const
{
    for (const Wertfeld &w : m_valueFields)
        if (w.feld == feld)
            return &w;
    return nullptr;
}

void frmEinstWaage::switchPages()
{
    const QList<std::pair<QComboBox *, Seite>> geraete{{cbowaage, WaageMessverstaerker},
                                                       {cbolichtschranken, Lichtschranken},
                                                       {cboanzeige, Zusatzanzeige},
                                                       {cbokamera, Kamera},
                                                       {cbodrucker2, Protokolldruck}};
    for (const auto &[liste, seite] : geraete)
        tab1->setTabEnabled(seite, liste->currentIndex() > 0);
}

// The two directions are always opposite; the list set here does not set this one back.
void frmEinstWaage::richtung(QComboBox *gewaehlt, QComboBox *andere)
{
    if (m_richtung)
        return;
    const QScopedValueRollback guard(m_richtung, true);
    andere->setCurrentIndex(gewaehlt->currentIndex() == 0 ? 1 : 0);
}

bool frmEinstWaage::eventFilter(QObject *watched, QEvent *event)
{
    const auto *k = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        if (g().EnterAlsTab == 1) {
            if (QWidget *ziel = m_enter.value(qobject_cast<QWidget *>(watched))) {
                ziel->setFocus(Qt::TabFocusReason);
                return true;
            }
        } else if (cmdok->isEnabled()) {
            // OK is the page's default button.
            cmdok->click();
            return true;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

// ---- Leave tests ----------------------------------------------------------------------------

void frmEinstWaage::feldVerlassen(QWidget *feld)
{
    if (FeldKontrolle != 1) {
        FeldKontrolle = 1;
        return;
    }
    const Wertfeld *w = wertfeld(feld);
    FeldFehler = 0;
    QString text = w->feld->text();
    // An emptied field is never refused on leaving.
    if (!text.trimmed().isEmpty() && w->test) {
        double wert = 0;
        switch (w->leser) {
        case Wertfeld::Ganz:
            // The whole-number part: 100,75 is held against the bounds as 100.
            wert = std::trunc(ZahlAusText2(text));
            break;
        case Wertfeld::Zwei:
            wert = ZahlAusText2(text);
            break;
        case Wertfeld::Acht:
            wert = ZahlAusText8(text);
            break;
        }
        // Within a hair of a bound counts as on it: eight decimals come close to a double's limits.
        constexpr double haar = 1e-9;
        if (wert < w->test->first - haar || wert > w->test->second + haar)
            FeldFehler = 1;
    }
    if (FeldFehler == 1)
        bereichMelden(feld);
    else
        FeldKontrolle = 1;
}

bool frmEinstWaage::entriesAccepted()
{
    for (const Wertfeld &w : m_valueFields) {
        auto *n = qobject_cast<NumberField *>(w.feld);
        if (!n || !n->isModified())
            continue;
        if (m_gemeldet == n) {
            // Reported as the focus left it for this very command: back to it without a second box.
            tab1->setCurrentIndex(w.seite);
            n->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (n->commit())
            continue;
        if (m_refused == n) {
            m_refused = nullptr;
            bereichMelden(n);
        }
        return false;
    }
    return true;
}

void frmEinstWaage::bereichMelden(QWidget *feld)
{
    m_gemeldet = feld;
    const Wertfeld *w = wertfeld(feld);
    tab1->setCurrentIndex(w->seite);
    const auto teil = [w](const QString &n) {
        return w->asProperties ? textlesen(w->form, w->element, {}, n) : textlesen(w->form, w->element, n);
    };
    dialogs().message(teil(QStringLiteral("1")) + QStringLiteral("\n\n") + teil(QStringLiteral("2")), MessageTitle(1),
                      Dialogs::Icon::Critical);
    FeldKontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void frmEinstWaage::pictureFolderLeft()
{
    if (FeldKontrolle != 1) {
        FeldKontrolle = 1;
        return;
    }
    FeldFehler = txtbildordner->text().trimmed().isEmpty() ? 1 : 0;
    if (FeldFehler == 0) {
        FeldKontrolle = 1;
        return;
    }
    tab1->setCurrentIndex(Kamera);
    dialogs().message(textlesen(Form, QStringLiteral("txtbildordner"), QStringLiteral("1")), MessageTitle(1),
                      Dialogs::Icon::Critical);
    FeldKontrolle = 0;
    txtbildordner->setFocus(Qt::OtherFocusReason);
}

// ---- Load and save --------------------------------------------------------------------------

void frmEinstWaage::Laden()
{
    m_refused = nullptr;
    m_gemeldet = nullptr;
    Steps s(Steps::Then::End, [](const StepError &e) {
        dialogs().message(textlesen(Form, QStringLiteral("laden"), {}, QStringLiteral("1"), e.number, e.text),
                          MessageTitle(2), Dialogs::Icon::Critical);
    });
    DataControl &d = *dateinstellungen;
    const auto feld = [&d](const char *name) { return d.field(QString::fromUtf8(name)); };
    const auto zeile = [&d](const QString &sql) {
        d.setRecordSource(sql);
        d.refresh();
        if (d.isEmpty())
            throw NumberedError(3021, QStringLiteral("Kein aktueller Datensatz."));
    };
    // A list loaded from no value keeps its choice; the loaded value is then that choice, so that
    // only a device the user changed counts as changed.
    const auto alt = [&feld](const char *name, int &ziel, const QComboBox *liste = nullptr) {
        const QVariant v = feld(name);
        ziel = v.isNull() && liste ? liste->currentIndex() : notNull<int>(v);
    };
    const auto rate = [&feld](QComboBox *liste, const char *name, int &ziel) {
        const QVariant v = feld(name);
        if (v.isNull())
            ziel = liste->currentIndex();
        else
            setBaudRate(liste, v, ziel);
    };
    const auto zahl = [&feld](NumberField *f, const char *name) {
        const QVariant v = feld(name);
        if (v.isNull())
            f->setValue(std::nullopt);
        else
            f->setValue(v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>()
                                                                        : Currency::fromInt(v.toLongLong()));
    };
    ScaleSettings &w = scaleSettings();

    s([&] { zeile(QStringLiteral("SELECT * FROM EinstellungenWaage ORDER BY rowid LIMIT 1")); });
    s([&] { position(cbowaage, feld("Waage")); });
    s([&] { position(cbolichtschranken, feld("Lichtschranken")); });
    s([&] { position(cboanzeige, feld("Anzeige")); });
    s([&] { position(cbokamera, feld("kamera")); });
    s([&] { alt("Waage", WaageAlt, cbowaage); });
    s([&] { alt("Anzeige", AnzeigeAlt, cboanzeige); });
    s([&] { alt("kamera", KameraAlt, cbokamera); });
    s([&] { position(cbolinks, feld("Richtunglinks")); });
    s([&] { position(cborechts, feld("Richtungrechts")); });
    s([&] { chklichtschranken->setChecked(haken(feld("Lichtschrankentauschen"))); });
    s([&] { w.WaageDrucker1 = notNull<QString>(feld("Drucker1")); });
    s([&] { w.WaageDrucker2 = notNull<QString>(feld("Drucker2")); });
    drucker(cbodrucker1, w.WaageDrucker1);
    drucker(cbodrucker2, w.WaageDrucker2);
    s([&] { position(cbomessverfahren, feld("Messverfahren")); });
    s([&] { zahl(txtschwellenwertt, "Schwellenwertt"); });
    s([&] { zahl(txtschwellenwert, "Schwellenwert"); });
    s([&] { zahl(txtabweichung, "Abweichung"); });
    s([&] { zahl(txtfahrzeugende, "Fahrzeugende"); });
    s([&] { zahl(txtgewichtsanzeige, "Gewichtsanzeige"); });
    s([&] { zahl(txtnummernanzeige, "Nummernanzeige"); });
    s([&] { position(cboportwaage, feld("Portwaage")); });
    s([&] { alt("Portwaage", PortwaageAlt, cboportwaage); });
    s([&] { rate(cbobaudwaage, "Baudwaage", BaudwaageAlt); });
    s([&] { zahl(txtfrequenzwaage, "Frequenzwaage"); });
    s([&] { alt("Frequenzwaage", FrequenzwaageAlt); });
    s([&] { zahl(txtmitteln, "Mitteln"); });
    s([&] { zahl(txtmittelna, "Mittelna"); });
    s([&] {
        const QVariant k = feld("Kalfaktor");
        txtkalfaktor->setText(k.isNull() ? QString()
                                         : Format::muster(k.toDouble(), QStringLiteral("######0.00000000")));
    });
    pannormfaktor->setText(Format::muster(g().Normfaktor, QStringLiteral("######0.00000000")) + u' ');
    s([&] { position(cboportanzeige, feld("Portanzeige")); });
    s([&] { alt("Portanzeige", PortanzeigeAlt, cboportanzeige); });
    s([&] { rate(cbobaudanzeige, "Baudanzeige", BaudanzeigeAlt); });
    s([&] { zahl(txtIntervall, "Intervall"); });
    s([&] { alt("Intervall", IntervallAlt); });
    s([&] { zahl(txtabstand, "Abstand"); });
    s([&] { chkbildfortlaufend->setChecked(haken(feld("Bildfortlaufend"))); });
    s([&] { chkbildachse->setChecked(haken(feld("Bildachse"))); });
    s([&] { zahl(txtbildabstand, "Bildabstand"); });
    s([&] { txtbildordner->setText(notNull<QString>(feld("Bildpfad")).trimmed()); });
    for (int i = 0; i < chkprotokoll.size(); ++i)
        s([&, i] { chkprotokoll[i]->setChecked(haken(d.field(QStringLiteral("Drucken%1").arg(i + 1)))); });
    s([&] { zahl(txtq1, "Q1"); });
    s([&] { zahl(txtq2, "Q2"); });
    s([&] { zahl(txtq3, "Q3"); });
    s([&] { zahl(txtq4, "Q4"); });
    s([&] { zeile(QStringLiteral("SELECT * FROM Einstellungen ORDER BY rowid LIMIT 1")); });
    s([&] { chkFerovia->setChecked(haken(feld("Feroviaverwenden"))); });
}

QList<LoadedRecord::Part> frmEinstWaage::settingsParts() const
{
    // The page writes nearly every column of the scale's row.
    return {{.table = QStringLiteral("EinstellungenWaage"), .wholeTable = true},
            {.table = QStringLiteral("Einstellungen"),
             .columns = {QStringLiteral("Feroviaverwenden")},
             .wholeTable = true}};
}

void frmEinstWaage::Speichern()
{
    if (SpeicherStatus == 0 || !entriesAccepted())
        return;
    QStringList spalten;
    QVariantList werte;
    const auto setze = [&](const QString &spalte, const QVariant &wert) {
        spalten << spalte + QStringLiteral(" = ?");
        werte << wert;
    };
    // Only a save that took place can have changed a device.
    bool geraete = false;
    const auto geaendert = [&geraete](bool anders) { geraete = geraete || anders; };
    const auto wertVon = [](const Wertfeld &w) -> QVariant {
        QString text = w.feld->text();
        const double zahl = w.leser == Wertfeld::Acht ? ZahlAusText8(text) : ZahlAusText2(text);
        if (w.waehrung)
            return Currency::fromDouble(zahl).toSql();
        if (w.leser == Wertfeld::Acht)
            return zahl;
        return CIntChecked(zahl);
    };
    const auto wertfeldSetzen = [&](QLineEdit *f) {
        const Wertfeld *w = wertfeld(f);
        const QVariant v = wertVon(*w);
        setze(w->spalte, v);
        return v;
    };
    const auto an = [](const QCheckBox *c) { return c->isChecked() ? 1 : 0; };

    setze(QStringLiteral("Waage"), cbowaage->currentIndex());
    geaendert(cbowaage->currentIndex() != WaageAlt);
    setze(QStringLiteral("Lichtschranken"), cbolichtschranken->currentIndex());
    setze(QStringLiteral("Anzeige"), cboanzeige->currentIndex());
    geaendert(cboanzeige->currentIndex() != AnzeigeAlt);
    setze(QStringLiteral("kamera"), cbokamera->currentIndex());
    geaendert(cbokamera->currentIndex() != KameraAlt);
    setze(QStringLiteral("Richtunglinks"), cbolinks->currentIndex());
    setze(QStringLiteral("Richtungrechts"), cborechts->currentIndex());
    setze(QStringLiteral("Lichtschrankentauschen"), an(chklichtschranken));
    setze(QStringLiteral("Drucker1"), printerColumn(cbodrucker1));
    setze(QStringLiteral("Drucker2"), printerColumn(cbodrucker2));
    setze(QStringLiteral("Messverfahren"), cbomessverfahren->currentIndex());
    for (QLineEdit *f : {static_cast<QLineEdit *>(txtschwellenwertt), static_cast<QLineEdit *>(txtschwellenwert),
                         static_cast<QLineEdit *>(txtabweichung), static_cast<QLineEdit *>(txtfahrzeugende),
                         static_cast<QLineEdit *>(txtgewichtsanzeige), static_cast<QLineEdit *>(txtnummernanzeige)})
        wertfeldSetzen(f);
    setze(QStringLiteral("Portwaage"), cboportwaage->currentIndex());
    geaendert(cboportwaage->currentIndex() != PortwaageAlt);
    setze(QStringLiteral("Baudwaage"), qint64(Val(cbobaudwaage->currentText())));
    geaendert(cbobaudwaage->currentIndex() != BaudwaageAlt);
    geaendert(wertfeldSetzen(txtfrequenzwaage).toInt() != FrequenzwaageAlt);
    for (QLineEdit *f : {static_cast<QLineEdit *>(txtmitteln), static_cast<QLineEdit *>(txtmittelna), txtkalfaktor})
        wertfeldSetzen(f);
    setze(QStringLiteral("Portanzeige"), cboportanzeige->currentIndex());
    geaendert(cboportanzeige->currentIndex() != PortanzeigeAlt);
    setze(QStringLiteral("Baudanzeige"), qint64(Val(cbobaudanzeige->currentText())));
    geaendert(cbobaudanzeige->currentIndex() != BaudanzeigeAlt);
    geaendert(wertfeldSetzen(txtIntervall).toInt() != IntervallAlt);
    wertfeldSetzen(txtabstand);
    setze(QStringLiteral("Bildfortlaufend"), an(chkbildfortlaufend));
    setze(QStringLiteral("Bildachse"), an(chkbildachse));
    wertfeldSetzen(txtbildabstand);
    setze(QStringLiteral("Bildpfad"), txtbildordner->text().trimmed());
    for (int i = 0; i < chkprotokoll.size(); ++i)
        setze(QStringLiteral("Drucken%1").arg(i + 1), an(chkprotokoll[i]));
    for (QLineEdit *f : {txtq1, txtq2, txtq3, txtq4})
        wertfeldSetzen(f);

    // Both rows or neither.
    const QSqlDatabase db = PlantDb::plantDatabase();
    using PageControls::settingsRowUpdate;
    const DbError f = saveSettings(db, [&] {
        DbError e = settingsRowUpdate(db, QStringLiteral("EinstellungenWaage"), spalten, werte);
        if (!e)
            e = settingsRowUpdate(db, QStringLiteral("Einstellungen"), {QStringLiteral("Feroviaverwenden = ?")},
                                  {an(chkFerovia)});
        return e;
    });
    if (f) {
        if (reportSaveConflict(StepError{Fehlernummer::von(f), f.text}))
            return;
        dialogs().message(
            textlesen(Form, QStringLiteral("speichern"), {}, QStringLiteral("1"), Fehlernummer::von(f), f.text),
            MessageTitle(2), Dialogs::Icon::Critical);
        return;
    }
    if (geraete)
        GeraeteGeaendert = 1;
    EinstellungenLaden(db, scaleSettings());
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

// ---- Commands -------------------------------------------------------------------------------

void frmEinstWaage::cmdok_Click()
{
    Speichern();
    if (GeraeteGeaendert == 1)
        dialogs().message(textlesen(Listen, QStringLiteral("cmdok"), {}, QStringLiteral("1")), MessageTitle(5),
                          Dialogs::Icon::Information);
}

void frmEinstWaage::cmdtarieren_Click()
{
    // The port as stored now, not as the weighing window read it at its last opening.
    int port = 0;
    QSqlQuery q(PlantDb::plantDatabase());
    if (!Db::query(q, QStringLiteral("SELECT Portwaage FROM EinstellungenWaage ORDER BY rowid LIMIT 1")) && q.next())
        port = SerialPorts::fromComNumber(q.value(0).toInt());
    const QString teil = AmplifierTare::setZero(port) == 1 ? QStringLiteral("1") : QStringLiteral("2");
    dialogs().message(textlesen(Form, QStringLiteral("cmdtarieren"), teil), MessageTitle(5),
                      Dialogs::Icon::Information);
}

void frmEinstWaage::cmdwiegungen_Click()
{
    const QString e = QStringLiteral("cmdwiegungen");
    PageControls::bildordnerWaehlen(txtbildordner, textlesen(Form, e, QStringLiteral("1")),
                                    textlesen(Form, e, QStringLiteral("2")));
}

void frmEinstWaage::kameraDialog(bool (*dialog)(CaptureView *))
{
    const QString e = QStringLiteral("cmdformat");
    PageControls::kameraDialog(textlesen(Form, e, QStringLiteral("1")) + QStringLiteral("\n\n") +
                                   textlesen(Form, e, QStringLiteral("2")),
                               dialog);
}

void waageSeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("Ferovia-Achslastwaage"),
                                        [](QWidget *parent) -> QWidget * { return new frmEinstWaage(parent); });
}
