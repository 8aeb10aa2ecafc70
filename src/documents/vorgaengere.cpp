/*
 * Lets the user pick weighings by period, dry matter, direction, tare mode and seven lists, then
 * prints them or turns them into documents. A new period comes through periode or a date field
 * losing focus and ends in AuswahllistenFuellen, which refills the lists with everything selected.
 * Printing and invoicing both start from auswahl, have WiegungenFiltern build the condition and
 * show the same message when the selection yields nothing. A list's position in m_listen is the
 * index shared with WiegungenFiltern. The journal's kind comes from the globals.
 */
#include "vorgaengere.h"
#include "ui_vorgaengere.h"

#include "common/journallink.h"
#include "common/period.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "reports/druckschalter.h"
#include "reports/reportoutput.h"
#include "ui/datefield.h"
#include "ui/formularuebersetzen.h"
#include "ui/numberfield.h"
#include "ui/progressdisplay.h"
#include "ui/reportauswahl.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// One name serves as base class argument, object name and factory key, so the window is opened
// under the name it carries.
const QString Fenstername = QStringLiteral("VorgängeRe");
const QString Vorlage = QStringLiteral("Vorgänge_Wiegungen_Liste");

// Text of the form yyyyMMdd: 5 March 2024 gives 20240305. The date fields and the period bounds
// use the same form, in which text order is date order.
QString heute()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// The order matters: setupUi creates the widgets, and chkart, druck and m_listen must be set
// before Form_Load, which ticks the boxes, fills the output choice and refills the lists through
// cmdHeute_Click.
VorgaengeRe::VorgaengeRe(QWidget *parent) : WindowBase(Fenstername, parent)
{
    setupUi(this);
    setObjectName(Fenstername);
    chkart = {chkart0, chkart1, chkart2, chkart3};
    druck = new Druckschalter(panDruck);
    auto *lay = new QGridLayout(panDruck);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(druck);
    druck->setMinimumSize(110, 26);
    // The order is the list index of WiegungenFiltern, where 0 is articles and 6 is drivers.
    // Reordering here alone would pair the keys of one table with the column of another.
    m_listen = {lstArtikel, lstKunde, lstSchlag, lstZuordnung, lstLagerstelle, lstFahrzeug, lstFahrer};
    // The window keeps the compact size of a dialog; the lists scroll.
    for (QListWidget *l : m_listen)
        l->setMaximumSize(200, 120);

    txtbelegnummer->setFormat(QStringLiteral("#######0"));
    txtbelegnummer->setRange(Currency::fromInt(-99999999), Currency::fromInt(99999999));
    for (NumberField *f : {txtTMVon, txtTMBis}) {
        f->setFormat(QStringLiteral("##0.00"));
        f->setRange(Currency(), *Currency::parse(u"999,99"));
    }

    // Each button must stand at the position of its list, because the connections below pair the
    // two by index alone.
    const std::array<QPushButton *, WiegungenFiltern::ListenAnzahl> alle{
        cmdArtikel, cmdKunde, cmdSchlag, cmdZuordnung, cmdLagerstelle, cmdFahrzeug, cmdFahrer};
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l)
        connect(alle[l], &QPushButton::clicked, this, [this, l] { chooseAll(m_listen[l]); });
    connect(cmdAlle, &QPushButton::clicked, this, &VorgaengeRe::cmdAlle_Click);
    connect(cmdHeute, &QPushButton::clicked, this, &VorgaengeRe::cmdHeute_Click);
    connect(cmdMonat, &QPushButton::clicked, this, &VorgaengeRe::cmdMonat_Click);
    connect(cmdJahr, &QPushButton::clicked, this, &VorgaengeRe::cmdJahr_Click);
    // setChecked does not send clicked, so ticking a box in Form_Load or chkart_Click does not run
    // the handler again.
    for (int i = 0; i < 4; ++i)
        connect(chkart[i], &QCheckBox::clicked, this, [this, i] { chkart_Click(i); });
    connect(druck->cmdLL, &QPushButton::clicked, this, &VorgaengeRe::cmdLL_Click);
    connect(cmdVerbuchen, &QPushButton::clicked, this, &VorgaengeRe::cmdVerbuchen_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &VorgaengeRe::cmdschliessen_Click);
    // Leaving a period field refills the lists, whether or not the date changed.
    for (DateField *f : {txtDatumVon, txtDatumBis})
        onLostFocus(f, [this] {
            // AuswahllistenFuellen sets no wait cursor of its own; this handler and periode each
            // set one around their call.
            WaitCursor warten;
            AuswahllistenFuellen();
        });
    onGotFocus(txtLiDatum, [this] { txtLiDatum_GotFocus(); });
    // These widgets and the seven lists below pass their Enter key through eventFilter;
    // enterSuccessor decides where it leads.
    for (QWidget *w :
         {static_cast<QWidget *>(txtbelegnummer), static_cast<QWidget *>(txtReDatum),
          static_cast<QWidget *>(txtLiDatum), static_cast<QWidget *>(optWiegung), static_cast<QWidget *>(optTM),
          static_cast<QWidget *>(optArtikel), static_cast<QWidget *>(txtDatumVon), static_cast<QWidget *>(txtDatumBis),
          static_cast<QWidget *>(txtTMVon), static_cast<QWidget *>(txtTMBis), static_cast<QWidget *>(chkEin),
          static_cast<QWidget *>(chkAus), static_cast<QWidget *>(cboLLFilter)})
        w->installEventFilter(this);
    for (QListWidget *l : m_listen)
        l->installEventFilter(this);
    // Loading comes before the size is fixed, so the captions set there count towards the size
    // hint.
    Form_Load();
    setFixedSize(sizeHint());
}

VorgaengeRe::~VorgaengeRe() = default;

// Sets the starting state: today's period with every entry selected, grouping by article, preview
// as output and today in txtReDatum.
void VorgaengeRe::Form_Load()
{
    formularuebersetzen(this);
    druck->cboLL->clear();
    for (int i = 0; i <= 5; ++i)
        druck->cboLL->addItem(textlesen(QStringLiteral("LLButton"), QStringLiteral("cmdll%1").arg(i)));
    druck->setModus(Ausgabemodus::Vorschau);
    int index = 0;
    ReportAuswahlFuellen(this, Vorlage, QString(), index);
    // While the journal shows its whole period the buttons stand for the current month and year.
    const int monat = Period::journalMonat();
    // A month outside 1 to 12 leaves the button with the caption it already has.
    if (monat >= 1 && monat <= 12)
        cmdMonat->setText(Period::monthCaption(monat));
    cmdJahr->setText(QString::number(Period::journalJahr()));
    // Only weighings with a full and a tare weight can be invoiced.
    for (int i : {0, 3}) {
        // The index of a box is the value of Leergewichtverwenden it stands for. Locking 0 and 3
        // leaves 1 and 2, the same two modes that periodEntries looks at.
        chkart[i]->setChecked(false);
        chkart[i]->setEnabled(false);
    }
    chkart[1]->setChecked(true);
    chkart[2]->setChecked(true);
    // This also fills the lists, the dry matter range and the two directions from today's
    // weighings, so m_listen must be complete by now.
    cmdHeute_Click();
    optArtikel->setChecked(true);
    txtReDatum->setValue(heute());
    // Stays empty until the field gets the focus; txtLiDatum_GotFocus then takes over the other
    // date.
    txtLiDatum->setValue(QString());
    BelegnummerVorschlagen();
}

// m_gezeigt limits the tool window setup and the positioning to the first showing; later ones
// leave both alone.
void VorgaengeRe::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    Windows::toolWindow(this);
    FensterPositionieren(this);
}

// Activation replaces the number in the field with a fresh proposal, which takes in documents
// stored while another window was in front.
void VorgaengeRe::Form_Activate()
{
    BelegnummerVorschlagen();
    Windows::showNormally(this);
}

// After a database error the field keeps the value it had.
void VorgaengeRe::BelegnummerVorschlagen()
{
    try {
        txtbelegnummer->setValue(
            Currency::fromDouble(WiegungenFiltern::belegnummerVorschlag(PlantDb::databaseOrError(), g().JournalArt)));
    } catch (const DbError &e) {
        reportError(QStringLiteral("Laden"), e);
    }
}

// Refills everything that depends on the period. All queries are done before the first list is
// cleared, so a failed read leaves lists and fields as they were. A selection made by the user is
// not carried over: each list comes back with every entry selected.
void VorgaengeRe::AuswahllistenFuellen()
{
    try {
        const WiegungenFiltern::PeriodEntries a = WiegungenFiltern::periodEntries(PlantDb::databaseOrError(), txtDatumVon->value(),
                                                                      txtDatumBis->value(), g().JournalArt);
        for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
            QListWidget *liste = m_listen[l];
            liste->clear();
            for (const WiegungenFiltern::Eintrag &e : a.listen[l]) {
                auto *item = new QListWidgetItem(e.text, liste);
                // auswahl reads this key back; the text is for display only, so two entries with
                // the same text stay distinct.
                item->setData(Qt::UserRole, e.schluessel);
            }
            chooseAll(liste);
        }
        // Values typed here before give way to the range and the directions found in the new
        // period.
        txtTMVon->setValue(a.tmVon);
        txtTMBis->setValue(a.tmBis);
        chkEin->setChecked(a.ein);
        chkAus->setChecked(a.aus);
    } catch (const DbError &e) {
        reportError(QStringLiteral("Laden"), e);
    }
}

// Both ends are set before the refill, so the lists are read for the finished period and not for
// one new end with one old one.
void VorgaengeRe::periode(const QString &von, const QString &bis)
{
    WaitCursor warten;
    txtDatumVon->setValue(von);
    txtDatumBis->setValue(bis);
    AuswahllistenFuellen();
}

// Runs from the oldest weighing to today. An empty table and a failed read both leave erste empty,
// and the period becomes today alone; the lists are refilled either way.
void VorgaengeRe::cmdAlle_Click()
{
    std::optional<QString> erste;
    try {
        erste = WiegungenFiltern::ersteWiegung(PlantDb::databaseOrError());
    } catch (const DbError &e) {
        reportError(QStringLiteral("Laden"), e);
    }
    periode(erste.value_or(heute()), heute());
}

void VorgaengeRe::cmdHeute_Click()
{
    periode(heute(), heute());
}

void VorgaengeRe::cmdMonat_Click()
{
    // The clamp keeps the date valid for a month outside the year: 0 becomes January, 13 becomes
    // December. February 2024 gives 20240201 to 20240229, because 29 - 1 = 28 days are added to
    // the first.
    const QDate erster(Period::journalJahr(), std::clamp(Period::journalMonat(), 1, 12), 1);
    periode(erster.toString(QStringLiteral("yyyyMMdd")),
            erster.addDays(erster.daysInMonth() - 1).toString(QStringLiteral("yyyyMMdd")));
}

void VorgaengeRe::cmdJahr_Click()
{
    const QString jahr = QString::number(Period::journalJahr());
    periode(jahr + QStringLiteral("0101"), jahr + QStringLiteral("1231"));
}

// Fills the date only while it is empty, so a date already entered survives a return to the field.
void VorgaengeRe::txtLiDatum_GotFocus()
{
    if (txtLiDatum->value().isEmpty() && !txtReDatum->value().isEmpty())
        txtLiDatum->setValue(txtReDatum->value());
}

void VorgaengeRe::chooseAll(QListWidget *liste)
{
    if (liste->count() > 0 && liste->item(0)->isSelected())
        liste->item(0)->setSelected(false);
    for (int i = liste->count() - 1; i >= 0; --i)
        liste->item(i)->setSelected(true);
}

// clicked arrives after the box has changed state. If a box is still ticked nothing happens;
// otherwise the one just cleared is ticked again. One mode thus remains, without which bedingung
// would give no condition at all.
void VorgaengeRe::chkart_Click(int index)
{
    for (QCheckBox *c : chkart)
        if (c->isChecked())
            return;
    chkart[index]->setChecked(true);
}

// Collects the state of the window without touching the database. Each list passes its number of
// entries beside the selected keys, since bedingung compares the two: 5 of 5 selected adds no
// condition, 3 of 5 lists three keys.
WiegungenFiltern::Auswahl VorgaengeRe::auswahl() const
{
    WiegungenFiltern::Auswahl a;
    a.datumVon = txtDatumVon->value();
    a.datumBis = txtDatumBis->value();
    // An empty field counts as 0, at the upper end as well as at the lower.
    a.tmVon = txtTMVon->value().value_or(Currency());
    a.tmBis = txtTMBis->value().value_or(Currency());
    a.ein = chkEin->isChecked();
    a.aus = chkAus->isChecked();
    for (int i = 0; i < 4; ++i)
        a.art[i] = chkart[i]->isChecked();
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
        QListWidget *liste = m_listen[l];
        a.listen[l].eintraege = liste->count();
        for (int i = liste->count() - 1; i >= 0; --i)
            if (liste->item(i)->isSelected())
                a.listen[l].gewaehlt << liste->item(i)->data(Qt::UserRole).toLongLong();
    }
    return a;
}

// Shared by printing and invoicing, whether no condition could be built or the condition led to no
// usable result.
void VorgaengeRe::filterFehler()
{
    dialogs().message(textlesen(QStringLiteral("ll"), QStringLiteral("Allgemein"), QStringLiteral("GlobalerFilter"),
                                QStringLiteral("fehler")) +
                          QStringLiteral("\n\n") +
                          textlesen(QStringLiteral("ll"), QStringLiteral("Allgemein"), QStringLiteral("GlobalerFilter"),
                                    QStringLiteral("fehler1")),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}

// Serves preview, printing, export and designer alike. The report host gets its title, connections
// and variables first, then the recordset, and only a recordset with rows goes on to the output,
// in the designer too.
void VorgaengeRe::cmdLL_Click()
{
    const int modus = druck->modus();
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Pdf)
        return;
    WaitCursor warten;
    // Paper needs a printer; the preview, the designer and the exports lay out pages themselves.
    if ((modus == Ausgabemodus::Drucken || modus == Ausgabemodus::Auswahl) &&
        Report::PrinterCatalog::instance().count() == 0) {
        // The wait cursor ends before a message opens; the other early exits and the error
        // handlers here do the same.
        warten.restore();
        Report::PrinterOutput::noPrinterMessage();
        return;
    }
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        ReportHost &h = frmAus9();
        h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
        QString erweiterung;
        QString name;
        LLVorlagePfad(this, erweiterung, name);
        // The export is named after the chosen report and the day, such as Liste_05.03.2024.
        const QString exportName =
            cboLLFilter->currentText() + u'_' + Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        // With true the condition tests Artikel.Aktiv, which needs the joins of druckAbfrage, and
        // it includes the address list.
        const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, auswahl(), true);
        if (f) {
            QString sql = WiegungenFiltern::druckAbfrage(db) + f->whereClause();
            // The sorting goes last because SQL expects it after the where clause. It adds no
            // bound values, so the binds of the filter still match the placeholders.
            sql += SortierungAusVorlage(h.LLVorlage, h.schemaFelder());
            h.datLL1 = RecordsetOeffnen(sql, f->binds());
        }
        // f is tested first: without a condition datLL1 was not set in this call and may hold an
        // earlier result.
        if (!f || h.datLL1.isEmpty()) {
            warten.restore();
            filterFehler();
            return;
        }
        // A Null setting passes no such field to the report.
        if (const std::optional<int> links = WiegungenFiltern::richtungLinks(db))
            LLFelderAusRecordset(1, false, QStringLiteral("Richtunglinks"), *links);
        if (modus == Ausgabemodus::Design)
            LLDesignListe(nullptr);
        else
            LLDruckListe(nullptr, modus, exportName);
    } catch (const DbError &e) {
        warten.restore();
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        // This error brings its own number and text, which are handed on as a StepError.
        warten.restore();
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}

// Resolves the selection and the addresses first, then reads the document fields, and leaves the
// work to Lauf, which reports back through melden while it runs.
void VorgaengeRe::cmdVerbuchen_Click()
{
    Globals &gl = g();
    // Read once, so that the rights check and the documents use the same kind throughout.
    const int art = gl.JournalArt;
    try {
        // The run follows the user's right on the kind as a disabled button would.
        if (JournalLink::artNurLesen(art).value_or(0) != 0)
            return;
        WaitCursor warten;
        const QSqlDatabase db = PlantDb::databaseOrError();
        const WiegungenFiltern::Auswahl a = auswahl();
        // With false the address list stays out of the condition; adressen applies it instead and
        // returns the addresses to work through.
        const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, a, false);
        // A missing condition carries over as missing addresses, so the one test below covers both
        // and f holds a value when the run starts.
        const std::optional<QList<qint64>> adressen = f ? WiegungenFiltern::adressen(db, *f, a) : std::nullopt;
        if (!adressen) {
            warten.restore();
            filterFehler();
            return;
        }
        Wiegungsverrechnung::Beleg beleg;
        beleg.art = art;
        beleg.reDatum = txtReDatum->value();
        beleg.liDatum = txtLiDatum->value();
        // Grouping by article is also the outcome when none of the options is set.
        beleg.gruppierung = optWiegung->isChecked() ? Wiegungsverrechnung::Gruppierung::Wiegung
                            : optTM->isChecked()    ? Wiegungsverrechnung::Gruppierung::TM
                                                    : Wiegungsverrechnung::Gruppierung::Artikel;
        // An empty number field gives a start of 0.
        const double start = txtbelegnummer->value().value_or(Currency()).toDouble();
        // Works on locals of this method by reference, so it must not be kept beyond the call of
        // Lauf. The wait cursor ends with the first message.
        const auto melden = [&](const Wiegungsverrechnung::Meldung &m) {
            warten.restore();
            switch (m.art) {
            case Wiegungsverrechnung::Meldung::NummerVergeben:
                dialogs().message(textlesen(QStringLiteral("vorgänge1"), QStringLiteral("Allgemein"),
                                            QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                                      QStringLiteral("\n\n") +
                                      textlesen(QStringLiteral("vorgänge1"), QStringLiteral("Allgemein"),
                                                QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
                                  gl.MeldungTitel2, Dialogs::Icon::Critical);
                break;
            case Wiegungsverrechnung::Meldung::Fehler:
                reportError(QStringLiteral("speichern"), StepError{m.fehler.nummer, m.fehler.text});
                break;
            case Wiegungsverrechnung::Meldung::Abbruch:
                dialogs().message(text(QStringLiteral("Allgemein"), {}, QStringLiteral("Fehler1")) +
                                      QStringLiteral("\n\n") +
                                      text(QStringLiteral("Allgemein"), {}, QStringLiteral("Fehler2")),
                                  gl.MeldungTitel2, Dialogs::Icon::Critical);
                break;
            }
        };
        // Declared outside the inner block, whose end removes the progress display before the
        // journal opens.
        bool fertig = false;
        {
            // The documents so far are stored whole, each by itself: the run may stop between two.
            ProgressDisplay fortschritt(QStringLiteral("Wiegungen verrechnen"), true);
            fertig = m_verrechnung.Lauf(db, *f, *adressen, start, beleg, m_positionen, melden, &fortschritt);
        }
        // An unfinished run leaves the window as it stands; only a finished one proposes the next
        // number and opens the journal.
        if (!fertig)
            return;
        BelegnummerVorschlagen();
        WindowFactory::open(WindowName::Journal);
    } catch (const DbError &e) {
        reportError(QStringLiteral("speichern"), e);
    }
}

void VorgaengeRe::cmdschliessen_Click()
{
    close();
}

// The button and Escape both go through close() and so arrive here too; the chosen report is
// handed over for saving before the base class handles the event.
void VorgaengeRe::closeEvent(QCloseEvent *event)
{
    ReportEinstellungSpeichern(this, cboLLFilter->currentText(), 0);
    WindowBase::closeEvent(event);
}

void VorgaengeRe::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Moving the focus ends the input in the current field, and DoEvents lets the events this
        // raised be handled before the window closes.
        cmdschliessen->setFocus(Qt::OtherFocusReason);
        DoEvents();
        cmdschliessen_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

// Gives the widget Enter leads to, or nullptr for one without a successor. The chain runs from the
// number through dates, grouping, period, dry matter, directions and lists to the output button.
QWidget *VorgaengeRe::enterSuccessor(QObject *w) const
{
    if (w == txtbelegnummer)
        return txtReDatum;
    if (w == txtReDatum)
        return txtLiDatum;
    // Enters the group at the option that is set, so moving through with Enter does not land on
    // one of the others.
    if (w == txtLiDatum)
        return optArtikel->isChecked() ? optArtikel : optWiegung->isChecked() ? optWiegung : optTM;
    if (w == optWiegung || w == optTM || w == optArtikel)
        return txtDatumVon;
    if (w == txtDatumVon)
        return txtDatumBis;
    if (w == txtDatumBis)
        return txtTMVon;
    if (w == txtTMVon)
        return txtTMBis;
    // chkAus is the target whenever chkEin is not ticked, even if neither is.
    if (w == txtTMBis)
        return chkEin->isChecked() ? chkEin : chkAus;
    if (w == chkEin || w == chkAus)
        return lstArtikel;
    // A widget that is no list gives the index ListenAnzahl and falls through. Of the seven lists
    // lstFahrer, at 6, has no next one and leads to cboLLFilter.
    const int l = int(std::find(m_listen.begin(), m_listen.end(), w) - m_listen.begin());
    if (l < WiegungenFiltern::ListenAnzahl)
        return l + 1 < WiegungenFiltern::ListenAnzahl ? static_cast<QWidget *>(m_listen[l + 1]) : cboLLFilter;
    if (w == cboLLFilter)
        return druck->cmdLL;
    return nullptr;
}

bool VorgaengeRe::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the main block or the keypad moves on only while EnterAlsTab is 1. Returning true
    // keeps the key from the widget; without a successor the event takes its usual way.
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int taste = static_cast<QKeyEvent *>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
            if (QWidget *ziel = enterSuccessor(watched)) {
                ziel->setFocus(Qt::TabFocusReason);
                return true;
            }
    }
    return WindowBase::eventFilter(watched, event);
}

// Has to run before the window can be opened by its name through the factory.
void vorgaengeReRegistrieren()
{
    WindowFactory::registerWindow(Fenstername, [](QWidget *parent) -> QWidget * { return new VorgaengeRe(parent); });
}
