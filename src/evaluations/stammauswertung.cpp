/*
 * Runs a master-data evaluation window whose lists, columns, orders and reports all come from one
 * parameter table. The first tab turns the activity choice and the selection lists into a
 * condition; the take-over writes that condition into the Status mark, and the second tab shows
 * the master in a grid where marks are changed. Printing follows the open tab: the first prints by
 * the condition itself, the other by Status = 1. The constructor builds and connects the widgets,
 * and the first show loads their data. Lists, their buttons and the parameter entries share one
 * index throughout.
 */
#include "stammauswertung.h"

#include "stammauswahl.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "ui/filtergrid.h"
#include "ui/filterlist.h"
#include "ui/formularuebersetzen.h"
#include "ui/reportauswahl.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

QString s(const char *t)
{
    // The parameter table holds UTF-8 literals with umlauts; a null pointer gives an empty string.
    return QString::fromUtf8(t);
}

// An order list of the fixed tables ("Kürzel,Bezeichnung") as SQL.
QString orderBySql(const QString &liste, const QString &tabelle)
{
    // Each entry is quoted as a bare column name and qualified with the table, so the order stays
    // unambiguous when a print query joins other tables. Empty entries are dropped.
    QStringList out;
    for (const QString &f : liste.split(u',', Qt::SkipEmptyParts))
        out << Db::quotedName(tabelle) + u'.' + Db::quotedName(f.trimmed());
    return out.join(QStringLiteral(", "));
}

} // namespace

// Builds and connects the widgets from the parameters; rows and captions wait for Form_Load.
Stammauswertung::Stammauswertung(const StammParameter &p, QWidget *parent)
    : AuswertungsDruck(s(p.fenster), parent), m_p(p)
{
    setupUi(this);
    dat = new DataControl(s(p.dat), this);
    setWindowTitle(s(p.titel));
    tab->setObjectName(s(p.tab));
    grid->setObjectName(s(p.grid));
    panLL->setBuddy(cboLLFilter);

    // The first tab: activity, one framed list per catalogue with its "Alle" button, take-over;
    // as many columns as the evaluation has catalogues.
    auto *l1 = new QGridLayout(panTab1);
    l1->addWidget(panFilter, 0, 0);
    // The activity box starts in column 1 and fills the rest of the row: four lists give a span of
    // 3. The lower bound of 1 keeps the span valid with one list or none.
    l1->addWidget(cboFilter, 0, 1, 1, std::max<int>(1, int(p.listen.size()) - 1));
    for (int i = 0; i < p.listen.size(); ++i) {
        const StammListe &d = p.listen[i];
        auto *rahmen = new QGroupBox(s(d.rahmen), panTab1);
        // The first three characters of the list's name are replaced, so "lstOrt" would become
        // "fraOrt".
        rahmen->setObjectName(QStringLiteral("fra") + s(d.name).mid(3));
        auto *liste = new FilterList(rahmen);
        liste->setObjectName(s(d.name));
        auto *alle = new QPushButton(QStringLiteral("Alle"), rahmen);
        alle->setObjectName(s(d.knopf));
        auto *v = new QVBoxLayout(rahmen);
        v->addWidget(liste);
        v->addWidget(alle);
        l1->addWidget(rahmen, 1, i);
        // Both containers are filled in the order of the parameter entries, because later code
        // uses the same index for the list, its button and its parameters.
        listen << liste;
        alleKnoepfe << alle;
        // The index is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(alle, &QPushButton::clicked, this, [this, i] { alle_Click(i); });
        liste->installEventFilter(this);
    }
    l1->addWidget(cmdUebernehmen, 2, 0, 1, std::max<int>(1, int(p.listen.size())), Qt::AlignRight);

    QList<Column> spalten;
    for (const StammSpalte &c : p.spalten)
        spalten.append({s(c.caption), s(c.feld)});
    grid->bindControl(dat, spalten);
    grid->installEventFilter(this);

    // The print group is the evaluation base's: the print switch, the chooser beside the form's
    // caption, and close.
    unten->insertWidget(0, druck);
    unten->insertSpacing(1, 12);
    unten->addWidget(cboLLFilter, 1);
    unten->addSpacing(12);
    unten->addWidget(cmdschliessen);
    resize(760, 560);

    // These widgets, like the lists above, send their key presses through eventFilter, which moves
    // the focus on Enter; the grid is watched for its 0 and 1 keys instead.
    for (QWidget *w : {static_cast<QWidget *>(cboFilter), static_cast<QWidget *>(cboSortierung),
                       static_cast<QWidget *>(cboLLFilter), static_cast<QWidget *>(opt1), static_cast<QWidget *>(opt2)})
        w->installEventFilter(this);

    // Tab walks the window top to bottom, as the form has it: the global choices, the band (its
    // lists after the filter), the grid, then the print.
    QList<QWidget *> kette{cboFilter};
    for (int i = 0; i < listen.size(); ++i)
        kette << listen[i] << alleKnoepfe[i];
    TabOrder::apply(kette);
    tabToPrintGroup(cmdDeaktivieren);

    connect(cboFilter, &QComboBox::activated, this, [this] { Anzeige(); });
    connect(cmdUebernehmen, &QPushButton::clicked, this, &Stammauswertung::cmdUebernehmen_Click);
    connect(cmdAktivieren, &QPushButton::clicked, this, &Stammauswertung::cmdAktivieren_Click);
    connect(cmdDeaktivieren, &QPushButton::clicked, this, &Stammauswertung::cmdDeaktivieren_Click);
    connect(grid, &FilterGrid::filterChange, this, &Stammauswertung::Anzeige);
    connect(grid, &FilterGrid::headClick, this, &Stammauswertung::grid_HeadClick);
    connect(grid, &FilterGrid::rowPicked, this, [this](int zeile) { dat->moveTo(zeile); });
    connect(opt1, &QRadioButton::clicked, this, &Stammauswertung::opt1_Click);
    connect(opt2, &QRadioButton::clicked, this, &Stammauswertung::opt2_Click);
}

void Stammauswertung::showEvent(QShowEvent *event)
{
    AuswertungsDruck::showEvent(event);
    // The flag is set before loading, so a show event that arrives during Form_Load does not start
    // a second load, and hiding and showing the window keeps the user's choices.
    if (!m_geladen) {
        m_geladen = true;
        Form_Load();
    }
}

void Stammauswertung::Form_Load()
{
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        // Without the text database the German captions stay.
    }
    // setChecked does not emit clicked, so the handler is called by hand to fill the report
    // chooser for the first kind.
    opt1->setChecked(true);
    opt1_Click();
    dat->setDatabase(PlantDb::plantDatabase());
    // The masters grow with the plant: the grid reads the rows it shows.
    dat->setChunked(true);
    m_listenSortierung = s(m_p.standardSortierung);
    // Only an order of the grid's own list is taken from the registry; any other text stays
    // unused, since it would become SQL.
    const QString gespeichert = SortierungLaden(s(m_p.sortSchluessel), m_listenSortierung);
    for (const StammSpalte &c : m_p.spalten)
        if (c.sortierung && gespeichert == s(c.sortierung))
            m_listenSortierung = gespeichert;
    {
        // Filling a combo box changes its current index; the blocker keeps those changes from
        // reaching connected slots before the window is fully loaded.
        const QSignalBlocker b(cboFilter);
        cboFilter->clear();
        cboFilter->addItems(filterEntries());
        cboFilter->setCurrentIndex(0);
    }
    Anzeige();
    {
        const QSignalBlocker b(cboSortierung);
        cboSortierung->clear();
        // Text keys count from 1 while the box counts from 0: "Sortierung1" captions
        // sortierungen[0], which auswahlOrdnung later finds by the box index.
        for (int i = 1; i <= m_p.sortierungen.size(); ++i)
            cboSortierung->addItem(text(QStringLiteral("Sortierung%1").arg(i)));
        cboSortierung->setCurrentIndex(0);
    }
    // Each list is filled before its "Alle" handler runs, so the window opens with everything
    // selected.
    for (int i = 0; i < listen.size(); ++i) {
        fillSelectionList(i);
        alle_Click(i);
    }
    listsLoaded();
    tab->setCurrentIndex(0);
}

void Stammauswertung::fillSelectionList(int i)
{
    // There are three ways to fill a list: without a catalogue, distinct texts of the master on
    // demand; with jedeZeile, catalogue rows on demand; otherwise all catalogue rows at once.
    const StammListe &d = m_p.listen[i];
    listen[i]->clear();
    try {
        if (!d.katalog) {
            // Texts used by thousands of rows (every postcode of a large customer base): read once,
            // shown as far as the list is seen, each entry keyed by its place in the order.
            auto texte = std::make_shared<std::optional<Stammauswahl::Texte>>();
            listen[i]->fillWhenNeeded([this, i, texte](int limit) -> std::optional<FilterList::Entries> {
                // The optional is shared by all copies of the lambda, so the texts are read once
                // and later calls only convert more of them. A failed read leaves it empty, and
                // the next call tries again.
                if (!*texte) {
                    try {
                        *texte = Stammauswahl::verwendeteTexte(PlantDb::plantDatabase(), s(m_p.tabelle),
                                                               s(m_p.listen[i].referenz));
                    } catch (const DbError &e) {
                        reportError(QStringLiteral("anzeige"), e);
                        return std::nullopt;
                    }
                }
                FilterList::Entries e;
                e.texts = (*texte)->erste(limit);
                e.keys.reserve(e.texts.size());
                // These keys are only positions 0, 1, 2 and so on, not database keys;
                // AuswahlBedingung therefore compares such lists by their texts.
                for (qsizetype k = 0; k < e.texts.size(); ++k)
                    e.keys << k;
                return e;
            });
            return;
        }
        // Captures the index and looks the parameters up again, because a list filled on demand
        // calls this after the function has returned and its locals are gone.
        const auto lesen = [this, i](int limit) -> std::optional<FilterList::Entries> {
            const StammListe &l = m_p.listen[i];
            try {
                return FilterList::entries(Stammauswahl::verwendeteZeilen(PlantDb::plantDatabase(), s(l.katalog),
                                                                          s(l.nameSpalte), s(l.ordnung), s(m_p.tabelle),
                                                                          s(l.referenz), l.jedeZeile, limit));
            } catch (const DbError &e) {
                reportError(QStringLiteral("anzeige"), e);
                return std::nullopt;
            }
        };
        if (d.jedeZeile)
            listen[i]->fillWhenNeeded(lesen);
        else if (const auto e = lesen(-1))
            listen[i]->addEntries(e->texts, e->keys);
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
    }
}

QString Stammauswertung::spalte(const QString &feld) const
{
    // For the field "aktiv" of the table Artikel this names Artikel's own column, even where a
    // joined table has one of the same name.
    return Db::quotedName(s(m_p.tabelle)) + u'.' + Db::quotedName(feld);
}

void Stammauswertung::aktivitaet(SqlFilter &f, int index) const
{
    // Index 0 selects active rows, 1 inactive ones, 2 both. An empty box has index -1, which the
    // clamp turns into 0. Rows with a negative mark match none of the three.
    static const char *const Vergleich[] = {" = 1", " = 0", " >= 0"};
    f.add(spalte(QStringLiteral("aktiv")) + QString::fromLatin1(Vergleich[std::clamp(index, 0, 2)]));
}

// Joins the activity choice and every list that restricts; a list that does not restrict adds no
// condition, so rows whose reference is empty stay in.
SqlFilter Stammauswertung::AuswahlBedingung() const
{
    SqlFilter f;
    aktivitaet(f, cboFilter->currentIndex());
    for (int i = 0; i < listen.size(); ++i) {
        if (!listen[i]->restricts())
            continue;
        QVariantList keys;
        // Catalogue lists compare the master's reference with row keys, text lists with the texts
        // themselves. One value is bound per picked entry: three picks make an IN list with three
        // placeholders.
        if (m_p.listen[i].katalog) {
            for (qint64 k : listen[i]->selectedKeysLastToFirst())
                keys << k;
        } else {
            for (const QString &t : listen[i]->selectedTextsLastToFirst())
                keys << t;
        }
        // The column is qualified, since the price-list fill joins other tables to the master.
        if (keys.isEmpty())
            f.in(s(m_p.listen[i].referenz), keys);
        else
            f.add(ReportFilter::inListe(spalte(s(m_p.listen[i].referenz)), int(keys.size())), keys);
    }
    return f;
}

QStringList Stammauswertung::filterEntries() const
{
    QStringList out;
    for (int i = 1; i <= 3; ++i)
        out << text(QStringLiteral("Filtereintrag%1").arg(i));
    return out;
}

QString Stammauswertung::filterField(int spalte) const
{
    return s(m_p.spalten[spalte].feld);
}

QString Stammauswertung::printOrder() const
{
    // The order box belongs to the first tab, so a print from the grid tab returns an empty order
    // and its callers add no ORDER BY.
    return tab->currentIndex() == 0 ? auswahlOrdnung() : QString();
}

QString Stammauswertung::labelQuery() const
{
    // Must end where a WHERE can follow, because printLabels appends the condition and then the
    // order to this text.
    return QStringLiteral("SELECT * FROM %1").arg(Db::quotedName(s(m_p.tabelle)));
}

QString Stammauswertung::auswahlOrdnung() const
{
    const int i = cboSortierung->currentIndex();
    // An empty box reports -1, which gives no order instead of an index outside the list.
    if (i < 0 || i >= m_p.sortierungen.size())
        return {};
    return orderBySql(s(m_p.sortierungen[i]), s(m_p.tabelle));
}

RecordSource Stammauswertung::gridSource(const QString &tabelle, const QStringList &felder, const SqlFilter &bedingung,
                                         const QString &sortierung)
{
    RecordSource liste;
    liste.columns = felder.join(QStringLiteral(", "));
    liste.from = Db::quotedName(tabelle);
    liste.filter = bedingung.sql();
    liste.binds = bedingung.binds();
    for (const QString &spalte : sortierung.split(u',', Qt::SkipEmptyParts))
        liste.order.append(RecordSource::OrderTerm(spalte.trimmed()));
    return liste;
}

SqlFilter Stammauswertung::druckAuswahl() const
{
    // On the second tab the marks alone decide: the lists and the activity box of the first tab
    // have no effect there until a take-over writes them into Status.
    if (tab->currentIndex() == 0)
        return AuswahlBedingung();
    return SqlFilter(spalte(QStringLiteral("Status")) + QStringLiteral(" = 1"));
}

// The grid's condition is shared by Anzeige and markList, so marking covers the rows the filter
// row describes, including those the grid has not read yet.
SqlFilter Stammauswertung::ListenBedingung() const
{
    SqlFilter f(QStringLiteral("aktiv <> -1"));
    // Column 0 is left out, so text in its filter cell has no effect. In the others, "Ber" becomes
    // "begins with Ber", and text of blanks alone adds no condition.
    for (int i = 1; i < m_p.spalten.size(); ++i) {
        if (!m_p.spalten[i].filter)
            continue;
        const QString getippt = grid->filterText(i).trimmed();
        if (!getippt.isEmpty())
            Stammauswahl::beginntMit(f, filterField(i), getippt);
    }
    return f;
}

void Stammauswertung::Anzeige()
{
    WaitCursor warten;
    const SqlFilter f = ListenBedingung();
    // The refresh can lose the current cell, so the column is kept and set again below; -1 means
    // that there was none.
    const int spalteVorher = grid->currentIndex().column();
    // The grid reads its own columns only: a master table has dozens, and the list is read again
    // after every marking of all its rows.
    QStringList felder{QStringLiteral("lnummer")};
    // grid_KeyDown edits Status through the same record source, so the parameter columns have to
    // include that field.
    for (const StammSpalte &c : m_p.spalten)
        felder << Db::quotedName(s(c.feld));
    dat->setRecordSource(gridSource(s(m_p.tabelle), felder, f, m_listenSortierung));
    try {
        dat->refresh();
    } catch (const DbError &e) {
        // The wait cursor is taken back before the message, so the user does not answer it under
        // an hourglass.
        warten.restore();
        reportError(QStringLiteral("anzeige"), e);
    }
    // Row and column come from different places: the row is the record source's current one,
    // raised to 0 if it has none, and the column is the one kept from before.
    if (spalteVorher >= 0 && dat->recordCount() > 0)
        grid->setCurrentIndex(grid->model()->index(std::max(0, dat->currentRow()), spalteVorher));
}

void Stammauswertung::alle_Click(int liste)
{
    listen[liste]->selectAll();
}

bool Stammauswertung::askToMark(const QString &element)
{
    // No is the default answer, and anything other than Yes counts as refusal, since a confirmed
    // question can change the marks of the whole table.
    return dialogs().message(text(element, {}, QStringLiteral("frage")), g().MeldungTitel3, Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

void Stammauswertung::cmdUebernehmen_Click()
{
    WaitCursor warten;
    const SqlFilter auswahl = AuswahlBedingung();
    if (!askToMark(QStringLiteral("cmdUebernehmen")))
        return;
    // From here on the grid tab is open, so the user sees the result and a following print goes by
    // the new marks. After a failure Anzeige reads the table again and shows the marks that still
    // hold.
    tab->setCurrentIndex(1);
    if (const DbError e = Stammauswahl::uebernehmen(PlantDb::plantDatabase(), s(m_p.tabelle), auswahl)) {
        warten.restore();
        reportError(QStringLiteral("cmdUebernehmen"), e);
    }
    Anzeige();
}

void Stammauswertung::cmdAktivieren_Click()
{
    // Only marks that are 0 become 1, and only in the rows of the grid's filter.
    markList(QStringLiteral("cmdAktivieren"), 0, 1);
}

void Stammauswertung::cmdDeaktivieren_Click()
{
    markList(QStringLiteral("cmdDeaktivieren"), 1, 0);
}

void Stammauswertung::markList(const QString &knopf, int von, int nach)
{
    // The question comes before the wait cursor and before the filter is read, so the condition is
    // the one in force when the user has agreed.
    if (!askToMark(knopf))
        return;
    WaitCursor warten;
    if (const DbError e =
            Stammauswahl::markieren(PlantDb::plantDatabase(), s(m_p.tabelle), ListenBedingung(), von, nach)) {
        warten.restore();
        reportError(knopf, e);
    }
    Anzeige();
}

void Stammauswertung::grid_HeadClick(int spalte)
{
    // A click on a column without an order keeps the present one. The text saved here is accepted
    // by Form_Load only while it equals one of the columns' orders.
    if (spalte >= 0 && spalte < m_p.spalten.size() && m_p.spalten[spalte].sortierung)
        m_listenSortierung = s(m_p.spalten[spalte].sortierung);
    SortierungSpeichern(s(m_p.sortSchluessel), m_listenSortierung);
    Anzeige();
}

void Stammauswertung::grid_KeyDown(int key)
{
    int von = 0;
    int nach = 0;
    // Both values start at 0, so each branch sets just one: key 0 turns 1 into 0, key 1 turns 0
    // into 1. Any other key returns without touching the row.
    if (key == Qt::Key_0) {
        von = 1;
    } else if (key == Qt::Key_1) {
        nach = 1;
    } else {
        return;
    }
    const int zeile = grid->currentIndex().row();
    if (zeile < 0 || zeile >= dat->recordCount())
        return;
    // The one field of the current row is written as it stands; nothing else of the row, and the
    // row stays where it is.
    try {
        // edit() works on the record source's current row, which has to be the grid's row first,
        // or the wrong mark would change.
        if (dat->currentRow() != zeile)
            dat->moveTo(zeile);
        dat->edit();
        const QVariant jetzt = dat->field(QStringLiteral("Status"));
        // A mark that is null, already at the target or holds another value is left alone; the
        // edit is then cancelled so the row does not stay in edit mode.
        if (!jetzt.isNull() && jetzt.toInt() == von) {
            dat->setField(QStringLiteral("Status"), nach);
            dat->update();
        } else {
            dat->cancelUpdate();
        }
    } catch (const DbError &e) {
        dat->cancelUpdate();
        reportError(QStringLiteral("anzeige"), e);
    }
}

bool Stammauswertung::etiketten() const
{
    // The second option prints labels only where the parameters say so; otherwise it is a second
    // list report and takes the base class's print path.
    return opt2->isChecked() && m_p.zweiterIstEtikett;
}

void Stammauswertung::opt1_Click()
{
    berichteFuellen(s(m_p.listenBericht));
    kindChosen();
}

void Stammauswertung::opt2_Click()
{
    // The label chooser is filled directly rather than through berichteFuellen; the index the call
    // needs is not used afterwards.
    if (m_p.zweiterIstEtikett) {
        int index = 0;
        ReportAuswahlFuellen(this, QString(), s(m_p.zweiterBericht), index);
    } else {
        berichteFuellen(s(m_p.zweiterBericht));
    }
    kindChosen();
}

void Stammauswertung::keineDatensaetze()
{
    keineDatensaetzeMelden(QStringLiteral("AusLagerbestand"));
}

std::optional<ReportFilter> Stammauswertung::auswahl()
{
    const SqlFilter f = druckAuswahl();
    // An empty result tells the caller not to print; the user has already had the message by then.
    if (f.matchesNothing()) {
        keineDatensaetze();
        return std::nullopt;
    }
    ReportFilter r = ReportFilter::bedingung(f.whereClause(), f.binds());
    const QString ordnung = printOrder();
    if (!ordnung.isEmpty())
        r.sortierung(ordnung, frmAus9().schemaFelder());
    return r;
}

void Stammauswertung::cmdLL_Click()
{
    if (!etiketten()) {
        AuswertungsDruck::cmdLL_Click();
        return;
    }
    const int modus = druck->modus();
    // The comparison relies on the order of the mode values from Vorschau to Druckereinrichtung; a
    // new mode has to lie between them to be printed here.
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Druckereinrichtung)
        return;
    try {
        printLabels(modus);
    } catch (const DbError &e) {
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}

void Stammauswertung::printLabels(int modus)
{
    WaitCursor warten;
    ReportHost &h = frmAus9();
    QString erweiterung = QStringLiteral(".lbl");
    QString name;
    h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
    LLVorlagePfad(this, erweiterung, name);
    const QString export_ = exportName();
    // Taken once, so the query and the check for an empty print rest on the same condition.
    const SqlFilter f = druckAuswahl();
    // Connections are closed and reopened, then the data structure and label variables are set up,
    // before the rows are opened and their fields are defined.
    LLVerbindungenSchliessen();
    LLVerbindungenOeffnen();
    LLDatenstrukturDefinieren(this);
    labelVariables();
    // A box the rows' reading opened and no job took over goes before any message.
    const auto boxZu = qScopeGuard([] { frmAus9().ListLabel1.closeBox(); });
    if (!f.matchesNothing()) {
        // Condition first, then order, as SQL requires; the values go separately as binds.
        QString sql = labelQuery() + f.whereClause();
        const QString ordnung = printOrder();
        if (!ordnung.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + ordnung;
        // The labels of a print are read while its box counts them and reads its "Abbrechen".
        if (modus == Ausgabemodus::Design || modus == Ausgabemodus::Druckereinrichtung) {
            h.datLL1 = RecordsetOeffnen(sql, f.binds());
        } else {
            // No value means that reading ended without a result, so the print stops without the
            // message about missing records. An empty result is a value and does reach that
            // message.
            std::optional<RowCopy> rows = openRecordsetWatched(sql, f.binds());
            if (!rows)
                return;
            h.datLL1 = std::move(*rows);
        }
    }
    // The filter is tested first because with one that matches nothing no rows were opened in this
    // run, and datLL1 may still hold those of an earlier print.
    if (f.matchesNothing() || h.datLL1.isEmpty()) {
        warten.restore();
        h.ListLabel1.closeBox();
        keineDatensaetze();
        return;
    }
    // The first record has to be current before the fields are defined from the rows; without this
    // the label fields would start from wherever reading ended.
    h.datLL1.moveFirst();
    LLEtikettenFelder(false, this, s(m_p.tabelle));
    if (modus == Ausgabemodus::Design) {
        h.ListLabel1.defineLayout(QStringLiteral("Design label"), Report::ProjectKind::Label, h.LLVorlage);
        return;
    }
    LLDruckEtiketten(this, modus, export_, s(m_p.tabelle));
    // The set-up is a single step: the switch goes back to printing, so the next print does not
    // open the set-up again.
    if (modus == Ausgabemodus::Druckereinrichtung)
        druck->setModus(Ausgabemodus::Drucken);
}

void Stammauswertung::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+P: the printer set-up of the chosen kind.
    if (event->key() == Qt::Key_P && event->modifiers() == Qt::ControlModifier) {
        // The mode is set first because cmdLL_Click reads it from the print switch.
        druck->setModus(Ausgabemodus::Druckereinrichtung);
        cmdLL_Click();
        return;
    }
    AuswertungsDruck::keyPressEvent(event);
}

bool Stammauswertung::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return AuswertungsDruck::eventFilter(watched, event);
    // The cast relies on the type test above, which lets only key presses through.
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == grid) {
        // Both keys are consumed even when no mark changes, so the grid never handles them itself.
        if (k->key() == Qt::Key_0 || k->key() == Qt::Key_1) {
            grid_KeyDown(k->key());
            return true;
        }
        return AuswertungsDruck::eventFilter(watched, event);
    }
    // Enter moves the focus only when the global setting is 1; Return and the keypad's Enter count
    // alike.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || g().EnterAlsTab != 1)
        return AuswertungsDruck::eventFilter(watched, event);
    QWidget *naechstes = enterSuccessor(watched);
    if (!naechstes)
        return AuswertungsDruck::eventFilter(watched, event);
    naechstes->setFocus();
    return true;
}

QWidget *Stammauswertung::enterSuccessor(QObject *watched)
{
    // For anything but a selection list the cast gives null and the index is -1. With two lists
    // Enter goes from the activity box to list 0, list 1 and then the report chooser.
    const int i = listen.indexOf(qobject_cast<FilterList *>(watched));
    if (watched == cboFilter)
        return listen.isEmpty() ? static_cast<QWidget *>(cboLLFilter) : listen.first();
    if (i >= 0)
        return i + 1 < listen.size() ? static_cast<QWidget *>(listen[i + 1]) : cboLLFilter;
    // A disabled button cannot take the focus, so Enter goes to the close button instead.
    if (watched == cboLLFilter)
        return druck->cmdLL->isEnabled() ? static_cast<QWidget *>(druck->cmdLL) : cmdschliessen;
    if (watched == cboSortierung)
        return opt1->isChecked() ? opt1 : opt2;
    if (watched == opt1 || watched == opt2) {
        // The activity box lies on the first tab, which has to be open before the caller can give
        // the box the focus.
        tab->setCurrentIndex(0);
        return cboFilter;
    }
    return nullptr;
}
