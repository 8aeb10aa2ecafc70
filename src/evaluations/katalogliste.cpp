/*
 * One window class serves all the master-data lists; a row of the parameter table gives each its
 * name, caption, table, report, sort column and keyboard behaviour. registrieren enters every row
 * in the EvaluationTree with a factory that builds a Katalogliste for it. The first showing runs
 * Form_Load, which translates the captions and fills the filter and the reports. For output,
 * auswahl turns the filter entry into a condition on "Aktiv" and, outside the design and
 * printer-setup modes, first looks whether a row matches.
 */
#include "katalogliste.h"

#include "reports/reporthost.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/globals.h"
#include "ui/evaluationtree.h"
#include "ui/formularuebersetzen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Twips to pixels at 15 twips per pixel.
constexpr int px(int twips)
{
    // Adding 7 before the integer division rounds to the nearest pixel for values from 0 up: 2800
    // gives 2807 / 15 = 187, where plain division would give 186.
    return (twips + 7) / 15;
}

QRect twips(int x, int y, int w, int h)
{
    return {px(x), px(y), px(w), px(h)};
}

} // namespace

// The table is static and built once, so references and pointers to its rows stay valid until the
// program ends; the lookup and the factories below depend on that. Report and table names are
// spelled out because they do not follow from the window name: AusWartungsarbeit prints
// "Stammdaten_Tätigkeiten_Liste", and AusGrafik reads "Grafiken".
const QList<CatalogueListParameters> &Katalogliste::parameter()
{
    // window, caption, table, report name, order, wide row filter, Enter walks on
    static const QList<CatalogueListParameters> t = {
        {"AusArtikelgruppen", "Auswertung Artikelgruppen", "Artikelgruppen", "Stammdaten_Artikelgruppen_Liste",
         "nummer", false, true},
        {"AusBankverbindungen", "Auswertung Bankverbindung", "Bankverbindungen", "Stammdaten_Bankverbindungen_Liste",
         "nummer", false, true},
        {"AusBezirke", "Auswertung Bezirke", "Bezirke", "Stammdaten_Bezirke_Liste", "nummer", false, true},
        {"AusEigentümer", "Auswertung Eigentümer", "Eigentümer", "Stammdaten_Eigentümer_Liste", "nummer", false, false},
        {"AusEinheiten", "Auswertung Einheiten", "Einheiten", "Stammdaten_Einheiten_Liste", "nummer", false, true},
        {"AusFahrzeuge", "Auswertung Fahrzeuge", "Fahrzeuge", "Stammdaten_Fahrzeuge_Liste", "nummer", false, true},
        {"AusGebinde", "Auswertung Gebinde", "Gebinde", "Stammdaten_Gebinde_Liste", "nummer", true, true},
        {"AusKostenstellen", "Auswertung Kostenstellen", "Kostenstellen", "Stammdaten_Kostenstellen_Liste", "nummer",
         false, true},
        {"AusKundengruppen", "Auswertung Kundengruppen", "Kundengruppen", "Stammdaten_Kundengruppen_Liste", "nummer",
         false, true},
        {"AusLagerstellen", "Auswertung Lagerstellen", "Lagerstellen", "Stammdaten_Lagerstellen_Liste", "nummer", false,
         true},
        {"AusLänder", "Auswertung Länder", "Länder", "Stammdaten_Länder_Liste", "nummer", true, true},
        {"AusMesswerte", "Auswertung Messwerte", "Messwerte", "Stammdaten_Messwerte_Liste", "nummer", true, true},
        {"AusMitarbeiter", "Auswertung Mitarbeiter", "Mitarbeiter", "Stammdaten_Mitarbeiter_Liste", "nummer", true,
         false},
        {"AusPreisliste", "Auswertung Preisliste", "Preislisten", "Stammdaten_Preisliste_Liste", "nummer", true, true},
        {"AusQualitätskriterien", "Auswertung Qualitätskriterien", "Qualitätskriterien",
         "Stammdaten_Qualitätskriterien_Liste", "nummer", false, true},
        {"AusSchläge", "Auswertung Schläge", "Schläge", "Stammdaten_Schläge_Liste", "nummer", false, true},
        {"AusStaaten", "Auswertung Staaten", "Staaten", "Stammdaten_Staaten_Liste", "nummer", false, true},
        {"AusStandorte", "Auswertung Standorte", "Standorte", "Stammdaten_Standorte_Liste", "nummer", false, true},
        {"AusSteuergruppen", "Auswertung Steuergruppen", "Steuergruppen", "Stammdaten_Steuergruppen_Liste", "nummer",
         false, true},
        {"AusSteuersätze", "Auswertung Steuersätze", "Steuersätze", "Stammdaten_Steuersätze_Liste", "nummer", false,
         true},
        {"AusTouren", "Auswertung Touren", "Touren", "Stammdaten_Touren_Liste", "nummer", false, true},
        {"AusZahlungsziele", "Auswertung Zahlungsziele", "Zahlungsziele", "Stammdaten_Zahlungsziele_Liste", "nummer",
         false, true},
        {"AusZapfsäulen", "Auswertung Zapfsäulen", "Zapfsäulen", "Stammdaten_Zapfsäulen_Liste", "kürzel", false, true},
        {"AusWartungsarbeit", "Auswertung Wartungsarbeit", "Wartungsarbeit", "Stammdaten_Tätigkeiten_Liste", "nummer",
         false, true},
        {"AusZuordnungen", "Auswertung Zuordnungen", "Zuordnungen", "Stammdaten_Zuordnungen_Liste", "nummer", false,
         true},
        {"AusGrafik", "Auswertung Grafik", "Grafiken", "Stammdaten_Grafik_Liste", "nummer", false, true},
        {"AusKalibrierung", "Auswertung Kalibrierung", "Kalibrierung", "Stammdaten_Kalibrierung_Liste", "nummer", false,
         true},
        {"AusArbeitsbereiche", "Auswertung Arbeitsbereiche", "Arbeitsbereiche", "Stammdaten_Arbeitsbereiche_Liste",
         "nummer", false, true},
        {"AusAnalyse", "Auswertung Analyse", "Analyse", "Stammdaten_Analyse_Liste", "nummer", false, true},
        {"AusAnalyseparameter", "Auswertung Analyseparameter", "Analyseparameter", "Stammdaten_Analyseparameter_Liste",
         "nummer", false, true},
    };
    return t;
}

// Finds the row by exact window name, case included; an unknown name gives nullptr, which the
// caller has to test.
const CatalogueListParameters *Katalogliste::parameter(const QString &fenster)
{
    for (const CatalogueListParameters &p : parameter())
        if (fenster == QString::fromUtf8(p.fenster))
            return &p;
    return nullptr;
}

void Katalogliste::registrieren()
{
    // The lambda keeps a reference to the row and runs long after this loop. That works because
    // `p` refers into the static table, not to a copy.
    for (const CatalogueListParameters &p : parameter())
        EvaluationTree::registerWindow(QString::fromUtf8(p.fenster),
                                       [&p](QWidget *parent) -> QWidget * { return new Katalogliste(p, parent); });
}

Katalogliste::Katalogliste(const CatalogueListParameters &p, QWidget *parent)
    : AuswertungsDruck(QString::fromUtf8(p.fenster), parent), m_p(p)
{
    setupUi(this);
    setWindowTitle(QString::fromUtf8(p.titel));
    // Only the width changes, to 187 pixels; the height stays as the form sets it.
    if (p.breiterFilter)
        cboFilter->resize(px(2800), cboFilter->height());
    // The print group is the evaluation base's, placed as the form's other controls are.
    cboLLFilter->setParent(panHintergrund);
    // Geometry counts from the parent's corner, so the parent is set first. The box lands at 80,
    // 453 and measures 486 by 21 pixels.
    cboLLFilter->setGeometry(twips(1200, 6795, 7290, 315));
    druck->setGeometry(twips(60, 7425, 1605, 375));
    cmdschliessen->setGeometry(twips(8385, 7425, 1575, 375));
    // A shortcut in the label's caption then moves the focus to the report box.
    panLL->setBuddy(cboLLFilter);

    // Two ways through the window. With enterWeiter the tab order starts at the row filter, ends
    // at the close button, and the two boxes get the event filter that lets Enter walk on.
    // Otherwise it starts at the close button, ends at the report box, and no filter is installed
    // here.
    if (p.enterWeiter) {
        setTabOrder(cboFilter, cboLLFilter);
        setTabOrder(cboLLFilter, druck->cmdLL);
        setTabOrder(druck->cmdLL, druck->cmdLLDown);
        setTabOrder(druck->cmdLLDown, cmdschliessen);
        cboFilter->installEventFilter(this);
        cboLLFilter->installEventFilter(this);
    } else {
        setTabOrder(cmdschliessen, cboFilter);
        setTabOrder(cboFilter, druck->cmdLLDown);
        setTabOrder(druck->cmdLLDown, druck->cmdLL);
        setTabOrder(druck->cmdLL, cboLLFilter);
    }
}

void Katalogliste::showEvent(QShowEvent *event)
{
    AuswertungsDruck::showEvent(event);
    // A window can be shown many times, but loading again would reset the chosen filter. The flag
    // is set before the call, so a show event during loading does not start a second one.
    if (!m_geladen) {
        m_geladen = true;
        Form_Load();
    }
}

void Katalogliste::Form_Load()
{
    try {
        // Runs before the filter entries are added; a failure here is swallowed and loading goes
        // on.
        formularuebersetzen(this);
    } catch (const DbError &) {
        // Without the text database the German captions stay.
    }
    cboFilter->clear();
    // The entries' positions, not their texts, carry the meaning: auswahl uses the index to pick
    // its condition. An entry with an empty text therefore still has to be added.
    for (int i = 1; i <= 3; ++i)
        cboFilter->addItem(Texte::textOrEmpty(objectName(), QStringLiteral("Filtereintrag%1").arg(i)));
    // Preselects the first entry, which stands for rows with "Aktiv" = 1.
    cboFilter->setCurrentIndex(0);
    berichteFuellen(QString::fromUtf8(m_p.bericht));
    (m_p.enterWeiter ? static_cast<QWidget *>(cboFilter) : cmdschliessen)->setFocus();
}

// Returns the condition and sort order for the job, or nothing once the user has been told that no
// row matches.
std::optional<ReportFilter> Katalogliste::auswahl()
{
    // In the order of the filter entries; the third lets both 1 and 0 through. A NULL in "Aktiv"
    // meets none of the three. The leading blank separates the condition from the table name it is
    // appended to below.
    static const char *const Bedingung[] = {" WHERE \"Aktiv\" = 1", " WHERE \"Aktiv\" = 0", " WHERE \"Aktiv\" <> -1"};
    // A combo box without a current entry reports -1, which becomes 0.
    const int i = std::clamp(cboFilter->currentIndex(), 0, 2);
    // A catalogue without a row of the filter prints no empty page but says so, as the other
    // evaluations do; the designer opens all the same, and a table the plant lacks is left to
    // the job to report.
    const int modus = druck->modus();
    QSqlQuery q(PlantDb::plantDatabase());
    // The order of the tests matters: the query runs only outside the two setup modes, and next()
    // is asked only if it succeeded. A failed query makes the whole test false, so the code goes
    // on to build the filter.
    if (modus != Ausgabemodus::Design && modus != Ausgabemodus::Druckereinrichtung &&
        !Db::query(q, QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1")
                          .arg(Db::quotedName(QString::fromUtf8(m_p.tabelle)), QString::fromLatin1(Bedingung[i]))) &&
        !q.next()) {
        keineDatensaetzeMelden(QStringLiteral("AusLagerbestand"));
        return std::nullopt;
    }
    // The same condition as in the check above, so the check and the report select the same rows.
    ReportFilter f = ReportFilter::bedingung(QString::fromLatin1(Bedingung[i]));
    f.sortierung(QString::fromUtf8(m_p.ordnung), frmAus9().schemaFelder());
    return f;
}

bool Katalogliste::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves the focus only while the global setting EnterAlsTab is 1.
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboFilter) {
                cboLLFilter->setFocus();
                // Returning true consumes the key press, so the box does not react to it as well.
                return true;
            }
            if (watched == cboLLFilter) {
                // The walk ends on the print button; a further Enter is not caught by these
                // branches.
                druck->cmdLL->setFocus();
                return true;
            }
        }
    }
    // Everything not handled above goes to the base, so its own event handling keeps working.
    return AuswertungsDruck::eventFilter(watched, event);
}
