/*
 * Lets the user choose a harvest year, suppliers and crops and prints the matching contracts. A
 * plain template runs through the base class with the filter from `GlobalerFilter`, and
 * `rowDeclared` adds the yields to each position. A grouped template takes the separate path in
 * `cmdLL_Click`, where `DatenAufbereiten` first checks for lines and later reads and prints them.
 * Both paths report a stop, an error or an empty result through `Abbruch` = 1. The sums in
 * `m_yields` belong to one year, so `vorbedingung` drops them before they can serve another print.
 */
#include "ausvertraege.h"

#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "platform/report/reportcodes.h"
#include "platform/report/reporttexts.h"
#include "reports/reporthost.h"
#include "reports/reportoutput.h"
#include "ui/evaluationtree.h"
#include "ui/formularuebersetzen.h"
#include "ui/waitcursor.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Part of a template name that marks the grouped list; `gruppiert` looks for it.
const QString Gruppierung = QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung");

} // namespace

AusVertraege::AusVertraege(QWidget *parent) : AuswertungsDruck(WindowName::ContractEvaluation, parent)
{
    setupUi(this);
    // The print group is the evaluation base's: the chooser, the print switch and close.
    cboLLFilter->setMinimumWidth(280);
    druckLayout->addWidget(cboLLFilter);
    druckLayout->addWidget(druck);
    druckLayout->addStretch();
    druckLayout->addWidget(cmdschliessen);

    // Until `Form_Load` has set `m_geladen`, a change of year is ignored, so the lists are not
    // read while the window is still being set up.
    connect(cboErnteJahr, &QComboBox::currentIndexChanged, this, [this] {
        if (m_geladen)
            FilterlistenFuellen();
    });
    connect(cmdLieferant, &QPushButton::clicked, this, [this] { cmdLieferant_Click(); });
    connect(cmdKultur, &QPushButton::clicked, this, [this] { cmdKultur_Click(); });
    // These four widgets send their key presses through `eventFilter`, which moves the focus on
    // Enter.
    for (QWidget *w : QList<QWidget *>{cboErnteJahr, lstLieferant, lstKultur, cboLLFilter})
        w->installEventFilter(this);
    setTabOrder(cmdKultur, cboLLFilter);
    setTabOrder(cboLLFilter, druck->cmdLL);
    setTabOrder(druck->cmdLL, cmdschliessen);
}

// Loading waits for the first show and happens once, so hiding the window and showing it again
// keeps the year and the selections.
void AusVertraege::showEvent(QShowEvent *event)
{
    if (!m_geladen)
        Form_Load();
    AuswertungsDruck::showEvent(event);
}

void AusVertraege::Form_Load()
{
    formularuebersetzen(this);
    const Globals &gl = g();
    {
        const QSignalBlocker sperre(cboErnteJahr);
        cboErnteJahr->clear();
        for (int j = gl.ErstesJahr; j <= gl.LetztesJahr; ++j)
            cboErnteJahr->addItem(QString::number(j), j);
        // A journal year outside the range from ErstesJahr to LetztesJahr is not found (-1), and
        // the first year is taken instead.
        const int i = cboErnteJahr->findData(gl.JournalJahr);
        cboErnteJahr->setCurrentIndex(i >= 0 ? i : 0);
    }
    // From here on a change of year refills the lists by signal. The current year was set with
    // signals blocked, so the first fill is called directly.
    m_geladen = true;
    FilterlistenFuellen();
    berichteFuellen(QStringLiteral("Vorgänge_Vertraege_Liste"));
}

// The year comes from the item's data, not its text; an empty chooser gives 0.
int AusVertraege::jahr() const
{
    return cboErnteJahr->currentData().toInt();
}

// Reads both lists anew for the chosen year and then selects every entry, so a new year starts
// without a restriction and earlier selections are lost. After a database error the lists stay as
// far as they were filled: a failure in the crops leaves the suppliers in place.
void AusVertraege::FilterlistenFuellen()
{
    lstLieferant->clear();
    lstKultur->clear();
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        const auto fuellen = [](QListWidget *lst, const QList<Vertragsauswertung::Eintrag> &eintraege) {
            for (const Vertragsauswertung::Eintrag &e : eintraege) {
                auto *item = new QListWidgetItem(e.name, lst);
                // `auswahl` reads the key back from this role; the visible name is never used to
                // find a record.
                item->setData(Qt::UserRole, e.lnummer);
            }
        };
        fuellen(lstLieferant, Vertragsauswertung::lieferanten(db, jahr()));
        fuellen(lstKultur, Vertragsauswertung::kulturen(db, jahr()));
    } catch (const DbError &e) {
        dialogs().message(e.text, MessageTitle(2), Dialogs::Icon::Critical);
    }
    cmdLieferant_Click();
    cmdKultur_Click();
}

// Every entry selected as one range: selecting them one by one costs a selection change and
// a repaint of the whole selection per entry. The current entry stays where it was.
void AusVertraege::cmdLieferant_Click()
{
    lstLieferant->selectAll();
}

void AusVertraege::cmdKultur_Click()
{
    lstKultur->selectAll();
}

// Gives the keys of the selected entries from bottom to top. A caller that needs the order of the
// list has to reverse the result, as `readGroupedLines` does for the crops. No selection gives an
// empty list.
QList<qint64> AusVertraege::auswahl(const QListWidget *liste) const
{
    // From the last entry to the first, as the old list helper gave them.
    QList<qint64> r;
    for (int i = liste->count() - 1; i >= 0; --i)
        if (liste->item(i)->isSelected())
            r << liste->item(i)->data(Qt::UserRole).toLongLong();
    return r;
}

// Sets `Abbruch` along with the message, so callers only have to return. `form` chooses the text
// group: the window's own name for the check in `GlobalerFilter`, "AusBaum" for the grouped lines.
void AusVertraege::noContracts(const QString &form)
{
    Abbruch = 1;
    dialogs().message(Texte::textlesen(form, QStringLiteral("Allgemein"), {}, QStringLiteral("Datensatz")) +
                          QStringLiteral("\n\n") +
                          Texte::textlesen(form, QStringLiteral("Allgemein"), {}, QStringLiteral("Datensatz1")),
                      MessageTitle(2), Dialogs::Icon::Critical);
}

// Clears `Abbruch` first, so that a stop in an earlier print does not end this one. Both error
// types are caught here: the caller sees an empty result after the message has been shown and
// needs no message of its own.
std::optional<ReportFilter> AusVertraege::GlobalerFilter()
{
    Abbruch = 0;
    const QList<qint64> lieferanten = auswahl(lstLieferant), kulturen = auswahl(lstKultur);
    try {
        if (!Vertragsauswertung::vertraegeVorhanden(PlantDb::databaseOrError(), jahr(), lieferanten, kulturen)) {
            noContracts(objectName());
            return std::nullopt;
        }
        // The template's order is taken only as names of the contract table's columns.
        return Vertragsauswertung::filter(jahr(), lieferanten, kulturen, SortierungAusVorlage(frmAus9().LLVorlage));
    } catch (const DbError &e) {
        Abbruch = 1;
        dialogs().message(e.text, MessageTitle(2), Dialogs::Icon::Critical);
    } catch (const NumberedError &e) {
        Abbruch = 1;
        dialogs().message(e.description(), MessageTitle(2), Dialogs::Icon::Critical);
    }
    return std::nullopt;
}

// Dropping the sums makes the next print read the deliveries again for the year then chosen. A
// missing printer stops only the Drucken mode; the other modes go on without one.
bool AusVertraege::vorbedingung()
{
    m_yields.reset();
    if (druck->modus() == Ausgabemodus::Drucken && Report::PrinterCatalog::instance().count() == 0) {
        Report::PrinterOutput::noPrinterMessage();
        return false;
    }
    return true;
}

// Matches anywhere in the name and in any case, so a template with further text around the
// grouping name still takes the grouped path.
bool AusVertraege::gruppiert(const QString &vorlage)
{
    return vorlage.contains(Gruppierung, Qt::CaseInsensitive);
}

// Handles grouped templates itself and leaves the others to the base class. The order matters:
// precondition, template path, contracts, lines, and only then the job, so an empty choice ends
// with a message before a job is opened.
void AusVertraege::cmdLL_Click()
{
    if (!gruppiert(cboLLFilter->currentText())) {
        AuswertungsDruck::cmdLL_Click();
        return;
    }
    // The test relies on the numeric order of the output modes; a value outside Vorschau to Pdf
    // ends the click without output.
    const int modus = druck->modus();
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Pdf)
        return;
    WaitCursor warten;
    Abbruch = 0;
    // While `m_printing` is set, the sample pass only asks whether lines exist instead of reading
    // them all; `m_checked` remembers a yes, so the question is put once per print.
    m_printing = true;
    m_checked = false;
    // Clears both flags on every way out, including the early returns and exceptions. Left set,
    // they would make a later sample pass outside a print skip its reading.
    const auto ende = qScopeGuard([this] {
        m_printing = false;
        m_checked = false;
    });
    try {
        if (!vorbedingung())
            return;
        ReportHost &h = frmAus9();
        h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
        QString erweiterung, name;
        LLVorlagePfad(this, erweiterung, name);
        // Only the check for contracts and its message are wanted here. The filter itself is
        // dropped, because the grouped lines are read by `Vertragsauswertung::zeilen` from the
        // same selections.
        if (!GlobalerFilter())
            return;
        // Whether any line exists, before a job is opened.
        DatenAufbereiten(Aufbereitung::TestUebergabe);
        if (Abbruch == 1)
            return;
        if (modus == Ausgabemodus::Design)
            LLDesignVertraege(this);
        else
            LLDruckVertraege(this, modus, exportName());
    } catch (const DbError &e) {
        // `warten` lives until the function ends, so the cursor is given back by hand before the
        // message waits for the user.
        warten.restore();
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        warten.restore();
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}

bool AusVertraege::readGroupedLines()
{
    QList<qint64> kulturen = auswahl(lstKultur);
    // The crops in the order of their list.
    std::reverse(kulturen.begin(), kulturen.end());
    const QList<qint64> lieferanten = auswahl(lstLieferant);
    const int j = jahr();
    const QSqlDatabase db = PlantDb::databaseOrError();
    Report::ReportEngine &e = frmAus9().ListLabel1;
    // Without a running job or its box there is nothing to show progress in or to stop from, so
    // the lines are read directly on the plant's connection.
    if (!e.isRunning() || !e.hasBox()) {
        Datenzeilen = Vertragsauswertung::zeilen(db, j, kulturen, lieferanten);
        return true;
    }
    // A running job reads its lines on a connection of its own, the box counting them and
    // taking a stop, as the list prints read their rows.
    std::atomic<bool> stop{false};
    // `anzahl` carries the row count from the reading to the box, `stop` the user's stop the other
    // way. Relaxed order is enough, as neither flag guards other data: `zeilen` is used here only
    // after `readOnOwnConnection` has returned.
    std::atomic<qint64> anzahl{0};
    QVector<Vertragsauswertung::Datenzeile> zeilen;
    const QString lesen = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("lesen"));
    e.setBoxCount(lesen, 0, 0);
    const bool gelesen = readOnOwnConnection(
        e, db, QStringLiteral("fermo_vertraege"),
        [&](const QSqlDatabase &eigene) {
            // The year's sums and each crop's query are single statements: the ticks let a
            // stop end them.
            const Db::StatementTicks ticks(eigene, [&] { return !stop.load(std::memory_order_relaxed); });
            zeilen = Vertragsauswertung::zeilen(eigene, j, kulturen, lieferanten, [&](qint64 n) {
                anzahl.store(n, std::memory_order_relaxed);
                return !stop.load(std::memory_order_relaxed);
            });
        },
        [&] { stop = true; }, [&] { e.setBoxCount(lesen, anzahl.load(std::memory_order_relaxed), 0); });
    // `stop` is tested beside the result, so a stop that arrives just as the reading ends still
    // counts. `Datenzeilen` then keeps its former content.
    if (!gelesen || stop)
        return false;
    Datenzeilen = std::move(zeilen);
    return true;
}

// Runs twice in a print: `cmdLL_Click` calls the sample pass itself, and the live pass follows
// when the job runs. Callers have to look at `Abbruch` afterwards, since nothing is returned.
void AusVertraege::DatenAufbereiten(Aufbereitung modus)
{
    if (modus == Aufbereitung::TestUebergabe) {
        // Whether any line exists, before the job opens its box; a print reads its lines under
        // the box, when the job runs.
        QList<qint64> kulturen = auswahl(lstKultur);
        std::reverse(kulturen.begin(), kulturen.end());
        // Three cases: a print that has already checked asks nothing, a print that has not asks
        // `hasLines`, and outside a print the lines are all read into `Datenzeilen` as a side
        // effect of the test.
        const bool vorhanden =
            m_printing ? (m_checked || Vertragsauswertung::hasLines(PlantDb::databaseOrError(), jahr(), kulturen,
                                                                            auswahl(lstLieferant)))
                       : !(Datenzeilen = Vertragsauswertung::zeilen(PlantDb::databaseOrError(), jahr(), kulturen,
                                                                     auswahl(lstLieferant)))
                              .isEmpty();
        if (!vorhanden) {
            noContracts(QStringLiteral("AusBaum"));
            return;
        }
        m_checked = m_printing;
        // The plant's data are the same for every line.
        LLSatzVariablenDefinieren(false, this, QStringLiteral("Betrieb1"), 0);
        DatenSchreiben(100, Vertragsauswertung::muster());
        return;
    }
    if (!readGroupedLines()) {
        Abbruch = 1;
        return;
    }
    // The lines are read anew after the check in the sample pass, so they can have gone in the
    // meantime.
    if (Datenzeilen.isEmpty()) {
        noContracts(QStringLiteral("AusBaum"));
        return;
    }
    LLSatzVariablenDefinieren(false, this, QStringLiteral("Betrieb1"), 0);
    Report::ReportEngine &e = frmAus9().ListLabel1;
    const QString zeilen = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("zeilen"));
    const qint64 n = Datenzeilen.size();
    for (qint64 i = 1; i <= n; ++i) {
        if (e.isRunning())
            e.setBoxCount(zeilen, i, n);
        // The percentage is rounded to the nearest whole number: of 3 lines the first gives (100 +
        // 1) / 3 = 33, the second 67, the third 100. `n` is not 0 here because of the empty test
        // above.
        DatenSchreiben(int((i * 100 + n / 2) / n), Datenzeilen[i - 1]);
        // A stop in the box ends the lines at once; the job ends without output.
        if (e.isRunning() && e.boxAborted()) {
            Abbruch = 1;
            return;
        }
    }
}

// Declares the fields of one line and, if a job is running, prints it. Without a job it stops
// after declaring, which is all the sample pass needs.
void AusVertraege::DatenSchreiben(int prozent, const Vertragsauswertung::Datenzeile &z)
{
    ReportHost &h = frmAus9();
    Report::ReportEngine &e = h.ListLabel1;
    if (e.isRunning())
        h.LLFehler = e.setBoxText(h.LLDruckTitel, prozent);
    const auto text = [](const char *name, const QString &wert) {
        LLFelderAusRecordset(4, true, QStringLiteral("Datenzeile.") + QString::fromUtf8(name), 0, {}, false, wert);
    };
    const auto zahl = [](const char *name, double wert) {
        LLFelderAusRecordset(1, true, QStringLiteral("Datenzeile.") + QString::fromUtf8(name), wert);
    };
    text("ArtikelKuerzel", z.ArtikelKuerzel);
    text("ArtikelBezeichnung", z.ArtikelBezeichnung);
    text("KatGemeindeNummer", z.KatGemeindeNummer);
    text("KatGemeindeBezeichnung", z.KatGemeindeBezeichnung);
    text("LieferantKuerzel", z.LieferantKuerzel);
    text("LieferantBezeichnung", z.LieferantBezeichnung);
    text("LieferantStrasse", z.LieferantStrasse);
    text("LieferantPlz", z.LieferantPlz);
    text("LieferantOrt", z.LieferantOrt);
    // The templates know the field number under this name.
    zahl("SchlangNummer", z.SchlagNummer);
    text("SchlagBezeichnung", z.SchlagBezeichnung);
    zahl("MFA", z.MFA);
    zahl("Flaeche", z.Flaeche);
    zahl("Ertrag", z.Ertrag);
    zahl("ErtragTM", z.ErtragTM);
    text("Telefon", z.Telefon);
    text("Telefax", z.Telefax);
    text("Mobile", z.Mobile);
    text("EMail", z.EMail);
    if (!e.isRunning())
        return;
    // As long as `printFields` answers Repeat, the line has not been taken: `print` is called and
    // the same line is sent again. The fields declared above still hold, so they are not set
    // twice.
    int r = e.printFields();
    while (r == Report::Code::Repeat) {
        h.LLFehler = e.print();
        r = e.printFields();
    }
}

// Finds the contract's article and supplier, then asks the year's sums for that pair on the given
// field. `lnrVertragDetails` is only tested for 0 and plays no part in the sum.
Vertragsauswertung::Ertrag AusVertraege::Berechnung(qint64 lnrVertragDetails, qint64 lnrSchlag, qint64 lnrVertrag)
{
    if (lnrVertragDetails == 0 || lnrSchlag == 0 || lnrVertrag == 0)
        return {};
    const RowCopy v =
        RecordsetOeffnen(QStringLiteral("SELECT Artikel, Lieferant FROM Vertraege WHERE lnummer = ?"), {lnrVertrag});
    if (v.isEmpty())
        return {};
    // The year's weighings are summed once per print.
    if (!m_yields)
        m_yields = std::make_unique<Vertragsauswertung::Ertraege>(PlantDb::databaseOrError(), jahr());
    // The column numbers follow the SELECT above: 0 is Artikel, 1 is Lieferant.
    return m_yields->von(lnrSchlag, v.value(0, 0).toLongLong(), v.value(0, 1).toLongLong());
}

// Adds two computed fields to each position row of the plain list; rows with another prefix are
// left alone.
void AusVertraege::rowDeclared(const QString &prefix, const RowCopy &rows)
{
    if (prefix != QStringLiteral("VertraegeDetails."))
        return;
    // An empty or finished row set gives 0 for each key, and `Berechnung` then returns an empty
    // yield. The two fields are thus declared even when there is no row.
    const auto wert = [&rows](const char *name) {
        return rows.isEmpty() || rows.eof() ? qint64(0) : rows.field(QString::fromUtf8(name)).toLongLong();
    };
    const Vertragsauswertung::Ertrag e = Berechnung(wert("Lnummer"), wert("Schlag"), wert("LNrVertrag"));
    LLFelderAusRecordset(1, true, QStringLiteral("VertraegeDetails.Ertrag"), e.ertrag);
    LLFelderAusRecordset(1, true, QStringLiteral("VertraegeDetails.ErtragTM"), e.ertragTM);
}

// With EnterAlsTab at 1, Enter walks from year to suppliers, crops, template and print button. The
// key is consumed on the way, so the widget left behind does not act on it. The print button is
// not in the chain, so Enter there goes on to the base.
bool AusVertraege::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QWidget *weiter = watched == cboErnteJahr   ? static_cast<QWidget *>(lstLieferant)
                              : watched == lstLieferant ? static_cast<QWidget *>(lstKultur)
                              : watched == lstKultur    ? static_cast<QWidget *>(cboLLFilter)
                              : watched == cboLLFilter  ? static_cast<QWidget *>(druck->cmdLL)
                                                        : nullptr;
            if (weiter) {
                weiter->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return AuswertungsDruck::eventFilter(watched, event);
}

// Has to run before the evaluation tree can open this window by its name; the new window belongs
// to the parent handed in.
void ausVertraegeRegistrieren()
{
    EvaluationTree::registerWindow(WindowName::ContractEvaluation,
                                   [](QWidget *parent) -> QWidget * { return new AusVertraege(parent); });
}
