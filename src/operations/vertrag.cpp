/*
 * Edits one contract: its head fields run through the list m_fields, its positions live in m_pos,
 * and eight visible rows show a window onto that array. PositionRows carries values between rows
 * and array through the hooks set in zeilenAufbauen, while the key of a row's field or variety
 * travels in the combo's tag, not in its text. The leave checks share two globals: KontrolleGlobal
 * at 1 arms a check, and FehlerGlobal at 1 reports its failure. Kontrolle runs the same checks
 * again before a save. Printing checks and saves first and then works from the stored key, so
 * m_lnummer decides whether a later save changes the contract or adds one.
 */
#include "vertrag.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"
#include "reports/vertragsdruck.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/lookuproutines.h"
#include "ui/numberfield.h"
#include "ui/reportauswahl.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The constructor hands this name to the base class and the registration uses it too, so both must
// go on sharing the one constant.
const QString Form = QStringLiteral("Vertrag");
const QString FormFilter = QStringLiteral("Vorgänge_Vertrag_Formular");

// Reads a constant written with a decimal comma. The result is dereferenced without a test, so the
// text must be a literal known to parse, never user input.
Currency zahl(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// An empty field counts as zero here. Callers that must tell empty from zero, such as
// wert_LostFocus, read value() themselves.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// The display pattern for a number of decimals: 0 gives "###,###,##0" without a point, 2 gives
// "###,###,##0.00". The callers MengenFormat and PreisFormat let through 0 to 4 only.
QString muster(int stellen)
{
    return stellen == 0 ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.") + QString(stellen, u'0');
}

// The item role that marks a harvest year added for a stored contract outside the offered span.
constexpr int AddedYear = Qt::UserRole + 1;

// The ranges of the fields checked on leaving, both bounds included.
const Currency AreaMax = zahl("999999,99");
const Currency QuantityMin = zahl("-99999999,99");
const Currency QuantityMax = zahl("999999999,9999");

// Starts from the plain number family of the table and changes only what the rows need. It returns
// a new object each time, so the two row families keep theirs in a static.
LookupFamily rowFamily(const QString &tabelle, const QString &element, LookupFamily::Anzeige anzeige,
                       LookupFamily::SecondKey zweit)
{
    LookupFamily f = Families::numberFamily(tabelle, element);
    f.anzeige = anzeige;
    f.secondKey = zweit;
    // An empty or unknown text reads as number 0: the built-in row.
    f.emptyError = false;
    f.armed = LookupFamily::Armed::Global;
    f.messageMaster = false;
    return f;
}

} // namespace

// Built on the first call and kept until the program ends. The row handlers hold a reference to
// it, so it must not become a temporary or a member of the window.
const LookupFamily &Vertrag::schlagFamilie()
{
    static const LookupFamily f = rowFamily(QStringLiteral("Schläge"), QStringLiteral("cboSchlag"),
                                            LookupFamily::Anzeige::N4, LookupFamily::SecondKey::Number4);
    return f;
}

const LookupFamily &Vertrag::supplierFamily()
{
    // The suppliers grow with the plant: read as the list is shown.
    static const LookupFamily f = [] {
        // A copy, so that the long list set on the next line stays with this window's family and
        // does not reach other users of the shared supplier family.
        LookupFamily f = Families::Lieferant();
        f.longList = true;
        return f;
    }();
    return f;
}

const LookupFamily &Vertrag::varietyFamily()
{
    static const LookupFamily f = rowFamily(QStringLiteral("Sorten"), QStringLiteral("cboSorte"),
                                            LookupFamily::Anzeige::N3, LookupFamily::SecondKey::Number3Rounded);
    return f;
}

Vertrag::Vertrag(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation();
    buildForm();
    // Must follow buildForm: the commands are set on m_zeilen, which zeilenAufbauen creates there.
    zeilenbefehleEinrichten();
}

void Vertrag::zeilenbefehleEinrichten()
{
    PositionRows::CommandHooks b = rowCommands(cmdloeschen, cmdok);
    // A delete closes the gap in the numbers.
    b.switches = {.checkFirst = true, .lastRowDeletable = false, .renumberAfterDelete = true, .newRowEntered = false};
    // Appending is refused by returning false once the contract holds ContractStore::MaxPositionen
    // positions. Below that, newPosition gets the count plus one: a contract with three positions
    // receives number 4.
    b.onAppend = [this] {
        const int anzahl = m_pos.PositionenAnzahl();
        if (anzahl >= ContractStore::MaxPositionen)
            return false;
        // Also the first position of a contract stored without any gets the built-in field and
        // variety, which the relations of the positions require.
        newPosition(anzahl + 1);
        return true;
    };
    // StellenMenge is read when the hook runs, not when it is set, so rows opened after a change
    // of article take that article's decimals.
    b.onFormats = [this] { MengenFormat(StellenMenge); };
    b.rowField = [this](int z) { return cboSchlag[z]; };
    m_zeilen->setCommands(std::move(b));
}

// Gathers what a look-up family needs to act on one combo of this window. The casts drop the const
// of this method because the binding takes a window that can be changed. It is built anew for
// every call, so changes made to a returned binding do not carry over to the next.
LookupBinding Vertrag::bindung(LookupCombo *c, DataControl *d, int index) const
{
    LookupBinding b;
    b.combo = c;
    b.data = d;
    b.window = const_cast<Vertrag *>(this);
    b.editState = const_cast<Vertrag *>(this);
    b.tab = tabVertrag;
    b.index = index;
    return b;
}

// ---- Layout -----------------------------------------------------------------------------------

void Vertrag::buildForm()
{
    setupUi(this);
    txtbelegnummer->setFormat(QStringLiteral("########"));
    txtPreis->setFormat(muster(2));
    txttmbasis->setFormat(QStringLiteral("##0.00"));
    txttmzuschlag->setFormat(QStringLiteral("###,##0.00"));
    txttmabschlag->setFormat(QStringLiteral("###,##0.00"));
    txtkopien->setFormat(QStringLiteral("#0"));
    txtkopien->setRange(Currency(), Currency::fromInt(99));
    // The rows have to exist before the Tab order and the Enter chain further down, since both
    // take the row fields by index.
    zeilenAufbauen();

    cmdok->installEventFilter(this);
    connect(druck->cmdLL, &QPushButton::clicked, this, [this] { cmdLL_Click(); });

    datLieferant = new DataControl(QStringLiteral("datLieferant"), this);
    datArtikel = new DataControl(QStringLiteral("datArtikel"), this);
    datEinheit = new DataControl(QStringLiteral("datEinheit"), this);
    kopfLookup(cboLieferant, datLieferant, supplierFamily());
    kopfLookup(cboArtikel, datArtikel, Families::Artikel(1));
    kopfLookup(cboEinheit, datEinheit, Families::EinheitVorgang());

    // The stored head fields in the order of the load, with what a new contract shows: the next
    // number, active, today's date and year, the built-in supplier, article and unit, no price,
    // neither settlement, no factors, the form and copies the plant presets, no texts. The
    // number is shown only for a change, the date not for a copy. Kept beside them: the number
    // formats and the totals, which follow the article and the rows.
    const KeyFieldLookup::Step schritt = [this](const QString &teil, const std::function<void()> &f) {
        runEditorStep(teil, f);
    };
    // The address of the stored element goes into m_fields and is used for as long as the window
    // lives. The container must therefore not move its elements when it grows, and no entry may be
    // removed later.
    const auto nachschlag = [this](KeyFieldLookup l) {
        m_lookups.push_back(std::move(l));
        return &m_lookups.back();
    };
    // The two display callbacks differ in one point: the first may add a year that the list lacks,
    // the second may not and falls back to the first offered year.
    FieldLookup *jahr = nachschlag(KeyFieldLookup(
        cboErnteJahr, [this](const QVariant &j) { jahrWaehlen(j.toInt(), true); },
        [this](const QVariant &j) { jahrWaehlen(j.toInt(), false); },
        [this] { return QVariant(cboErnteJahr->currentData().toInt()); }));
    FieldLookup *lieferant =
        nachschlag(KeyFieldLookup::family(supplierFamily(), bindung(cboLieferant, datLieferant), schritt));
    FieldLookup *artikel =
        nachschlag(KeyFieldLookup::family(Families::Artikel(1), bindung(cboArtikel, datArtikel), schritt));
    FieldLookup *einheit =
        nachschlag(KeyFieldLookup::family(Families::Einheit(), bindung(cboEinheit, datEinheit), schritt));
    // A form the list does not offer keeps the one shown.
    const auto formularZeigen = [this](const QVariant &name) {
        // No name leaves the selection alone. Otherwise the name is searched among the offered
        // forms, and an index of -1 changes nothing either.
        if (name.isNull())
            return;
        if (const int i = cboLLFilter->findText(name.toString()); i >= 0)
            cboLLFilter->setCurrentIndex(i);
    };
    FieldLookup *formular = nachschlag(KeyFieldLookup(cboLLFilter, formularZeigen, formularZeigen,
                                                      [this] { return QVariant(cboLLFilter->currentText()); }));
    using K = RecordField::Kind;
    const auto null = [] { return QVariant::fromValue(Currency()); };
    m_fields = {
        {.column = "Nummer", .kind = K::Amount, .control = txtbelegnummer, .preset = [this] {
             // Starts as a null value and receives the number inside the step. If the step yields
             // none, null is returned, and keepWhenNull is set for this field.
             QVariant n;
             runEditorStep(QStringLiteral("neu"), [&n] {
                 n = QVariant::fromValue(Currency::fromDouble(ContractStore::nextNumber(PlantDb::databaseOrError())));
             });
             return n;
         }, .keepWhenNull = true},
        {"Aktiv", K::Flag, chkaktiv, nullptr, [] { return QVariant(1); }},
        {.column = "Datum", .kind = K::Date, .control = txtdatum, .preset = [] { return QVariant(Clock::today().toString(QStringLiteral("yyyyMMdd"))); }, .keepWhenNull = true},
        {"Erntejahr", K::Key, nullptr, jahr, [] { return QVariant(Clock::today().year()); }},
        {"Lieferant", K::Key, nullptr, lieferant, [] { return QVariant(g().StdLNrKunden); }},
        {"Artikel", K::Key, nullptr, artikel, [] { return QVariant(g().StdLNrArtikel); }},
        {"Einheit", K::Key, nullptr, einheit, [] { return QVariant(g().StdLNrEinheiten); }},
        {"Preis", K::Amount, txtPreis, nullptr, null},
        {"VerrechnungTM", K::Flag, chkTM},
        {"VerrechnungTMBasis", K::Flag, chktmbasis},
        {"TMBasis", K::Amount, txttmbasis, nullptr, null},
        {"ZuschlagTMBasis", K::Amount, txttmzuschlag, nullptr, null},
        {"AbschlagTMBasis", K::Amount, txttmabschlag, nullptr, null},
        {"FormularName", K::Key, nullptr, formular,
         [this] {
             // This preset also fetches the copies, which the next entry reads from m_printPreset,
             // so the form has to stay ahead of the copies in the list. The reset comes first so
             // that a failed read leaves both without a preset instead of repeating the one of an
             // earlier contract.
             m_printPreset.reset();
             runEditorStep(QStringLiteral("neu"),
                           [this] { m_printPreset = ContractStore::druckvorgabe(PlantDb::databaseOrError()); });
             return m_printPreset ? QVariant(m_printPreset->formular) : QVariant();
         }},
        {"Kopien", K::Whole, txtkopien, nullptr,
         [this] { return m_printPreset ? QVariant(m_printPreset->kopien) : QVariant(); }},
        {"Anmerkung", K::Verbatim, txtanmerkung},
        {"Vertragsbedingungen", K::Verbatim, txtBesondereVertragsbedingungen},
    };

    onLostFocus(cboLieferant, [this] { cboLieferant_LostFocus(); });
    onLostFocus(cboArtikel, [this] { cboArtikel_LostFocus(); });
    onLostFocus(cboEinheit, [this] { cboEinheit_LostFocus(); });

    // wert_GotFocus disarms the next check by setting KontrolleGlobal to 0. Entering one of these
    // fields arms it again, so a skipped check in a row does not silence the check of a head
    // field.
    const auto armed = [] { g().KontrolleGlobal = 1; };
    for (QWidget *w : QList<QWidget *>{txtbelegnummer, txtdatum, txtPreis, cboErnteJahr, chkaktiv, chkTM, chktmbasis,
                                       txttmbasis, txttmzuschlag, txttmabschlag, txtanmerkung,
                                       txtBesondereVertragsbedingungen, cboLLFilter, txtkopien})
        onGotFocus(w, armed);
    // These fields have no range of their own to check; leaving them just keeps the following
    // check armed.
    for (QWidget *w : QList<QWidget *>{chkaktiv, chkTM, chktmbasis, txtanmerkung, txtBesondereVertragsbedingungen})
        onLostFocus(w, armed);
    onLostFocus(txtbelegnummer, [this] { txtbelegnummer_LostFocus(); });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onLostFocus(txtPreis, [this] { txtPreis_LostFocus(); });
    for (NumberField *f : {txttmbasis, txttmzuschlag, txttmabschlag})
        onLostFocus(f, [this, f] { tm_LostFocus(f); });
    for (QCheckBox *c : {chkTM, chktmbasis})
        connect(c, &QCheckBox::clicked, this, [this, c] { chk_Click(c); });
    // The handler gets the key by reference and may replace it: a typed point becomes the decimal
    // comma before the field sees it.
    for (NumberField *f : {txtPreis, txttmbasis, txttmzuschlag, txttmabschlag})
        connect(f, &EntryField::keyPress, this, [](int &k) {
            if (k == '.')
                k = ',';
        });

    // The rows go between the head's last field and the scroll bar of the form's Tab order, the
    // print switch after the copies.
    QList<QWidget *> folge{txttmabschlag};
    // Tab runs row by row: field, variety, area, quantity, then the same in the next row. The loop
    // below links each widget to the one before it, so the list's order is the Tab order.
    for (int i = 0; i < RowCount; ++i)
        folge << cboSchlag[i] << cbosorte[i] << txtFlaeche[i] << txtmenge[i];
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);
    setTabOrder(txtkopien, druck->cmdLL);
    QList<std::pair<QWidget *, QWidget *>> enter{
        {chkaktiv, txtbelegnummer},   {txtbelegnummer, txtdatum},  {txtdatum, cboErnteJahr},
        {cboErnteJahr, cboLieferant}, {cboLieferant, cboArtikel},  {cboArtikel, txtPreis},
        {txtPreis, cboEinheit},       {cboEinheit, chkTM},         {chkTM, chktmbasis},
        {chktmbasis, txttmbasis},     {txttmbasis, txttmzuschlag}, {txttmzuschlag, txttmabschlag},
        {txttmabschlag, cboSchlag[0]}};
    // The chain ends at each row's area. Enter in area and quantity is handled by their key
    // handler in zeilenAufbauen, because the next stop there depends on whether a following row is
    // open.
    for (int i = 0; i < RowCount; ++i)
        enter << std::pair<QWidget *, QWidget *>{cboSchlag[i], cbosorte[i]}
              << std::pair<QWidget *, QWidget *>{cbosorte[i], txtFlaeche[i]};
    enterChain(enter);
    multiLine(txtanmerkung);
    multiLine(txtBesondereVertragsbedingungen);

    connect(cmdneu, &QPushButton::clicked, this, [this] { cmdneu_Click(); });
    connect(cmdloeschen, &QPushButton::clicked, this, [this] { cmdloeschen_Click(); });
    connect(cmdoben, &QPushButton::clicked, this, [this] { cmdoben_Click(); });
    connect(cmdunten, &QPushButton::clicked, this, [this] { cmdunten_Click(); });
    connectCommands();
}

void Vertrag::zeilenAufbauen()
{
    // The form's line grid: the column heads in row 0, the sums and the row commands under the
    // lines.
    static_assert(RowCount == 8, "vertrag.ui places its sums under eight lines");
    QGridLayout *raster = zeilenLayout;
    // Each pass appends one entry to every list, so index i is valid only after the append of the
    // same pass. New widgets must be appended before the settings that address them.
    for (int i = 0; i < RowCount; ++i) {
        panPos << panel(QStringLiteral("panPos_%1").arg(i), QString(), this);
        cboSchlag << new LookupCombo(QStringLiteral("cboSchlag_%1").arg(i), this);
        cbosorte << new LookupCombo(QStringLiteral("cbosorte_%1").arg(i), this);
        txtFlaeche << named<NumberField>(QStringLiteral("txtFlaeche_%1").arg(i), this);
        paneinheit << panel(QStringLiteral("paneinheit_%1").arg(i), QString(), this);
        txtmenge << named<NumberField>(QStringLiteral("txtmenge_%1").arg(i), this);
        datSchlag << new DataControl(QStringLiteral("datSchlag_%1").arg(i), this);
        datsorte << new DataControl(QStringLiteral("datsorte_%1").arg(i), this);
        panPos[i]->setFixedWidth(40);
        paneinheit[i]->setFixedWidth(50);
        cboSchlag[i]->setMinimumWidth(230);
        cbosorte[i]->setMinimumWidth(180);
        txtFlaeche[i]->setFormat(QStringLiteral("###,##0.00"));
        txtFlaeche[i]->setFixedWidth(100);
        txtmenge[i]->setFormat(muster(4));
        txtmenge[i]->setFixedWidth(130);
        const QList<QWidget *> zeile{panPos[i], cboSchlag[i], cbosorte[i], txtFlaeche[i], paneinheit[i], txtmenge[i]};
        for (int k = 0; k < zeile.size(); ++k)
            raster->addWidget(zeile[k], i + 1, k);
        zeilenLookup(i, true);
        zeilenLookup(i, false);
        for (NumberField *f : {txtFlaeche[i], txtmenge[i]}) {
            onGotFocus(f, [this, i, f] { wert_GotFocus(i, f); });
            onLostFocus(f, [this, i, f] { wert_LostFocus(i, f); });
            connect(f, &EntryField::keyPress, this, [this, i, f](int &k) {
                if (k == 'n' || k == 'N') {
                    // Clearing the key keeps the letter out of the number. The row is added
                    // through the event queue, so the command runs only after this key handler has
                    // returned.
                    k = 0;
                    QMetaObject::invokeMethod(this, &Vertrag::cmdneu_Click, Qt::QueuedConnection);
                    return;
                }
                // Enter goes from the area to the quantity, and from there to the next row's field
                // if that row is open, otherwise to OK. In the last line i + 1 is 8, so the bounds
                // test fails first and rowActive is not asked about a row that does not exist.
                if (g().EnterAlsTab == 1 && k == 13) {
                    k = 0;
                    if (f == txtFlaeche[i])
                        focusField(txtmenge[i]);
                    else if (i + 1 < RowCount && m_zeilen->rowActive(i + 1))
                        focusField(cboSchlag[i + 1]);
                    else
                        focusField(cmdok);
                    return;
                }
                if (k == '.')
                    k = ',';
            });
        }
    }
    txtSummeFlaeche->setFormat(QStringLiteral("###,##0.00"));
    txtSummeMenge->setFormat(QStringLiteral("####,###,##0.0000"));

    // PositionRows knows nothing of this form's widgets and reaches them through these hooks. They
    // are moved into it on construction, so they must all be set before that line.
    PositionRows::Hooks h;
    h.onFill = [this](int z, Belegposition &p, PositionRows::Filling art) { zeileFuellen(z, p, art); };
    h.speichern = [this](int z, Belegposition &p) { zeileSpeichern(z, p); };
    h.clearRow = [this](int z) { zeileLeeren(z); };
    h.onPaint = [this](int z, const Belegposition &) { zeileMalen(z); };
    // Kontrolle returns nothing; its result is read from FehlerGlobal, which it resets to 0 at its
    // start.
    h.pruefen = [this] {
        Kontrolle();
        return g().FehlerGlobal != 1;
    };
    h.berechnen = [this] { Berechnen(); };
    m_zeilen = new PositionRows(m_pos, vsb1, std::move(h), this);
    for (int i = 0; i < RowCount; ++i)
        m_zeilen->setRowFields(i, {cboSchlag[i], cbosorte[i], txtFlaeche[i], txtmenge[i]});
}

// Typing searches, choosing a row takes it over, and gaining the focus opens the list, each with a
// fresh binding. The handlers keep the family by reference, so it must outlive the window; a
// family built on the caller's stack would be gone by the first key press.
void Vertrag::kopfLookup(LookupCombo *c, DataControl *d, const LookupFamily &f)
{
    c->setDataControl(d);
    c->setColumns({f.numberColumnName, f.nameColumnName});
    c->setListField(f.nameColumnName);
    connect(c, &LookupCombo::userTextChanged, this,
            [this, c, d, &f] { runEditorStep(QStringLiteral("laden"), [&] { f.Search(bindung(c, d)); }); });
    connect(c, &LookupCombo::rowChosen, this,
            [this, c, d, &f] { runEditorStep(QStringLiteral("laden"), [&] { f.Take(bindung(c, d)); }); });
    onGotFocus(c, [this, c, d, &f] { runEditorStep(QStringLiteral("laden"), [&] { f.OpenList(bindung(c, d)); }); });
}

// Sets up the field combo or the variety combo of one row. Their lists depend on the head: fields
// belong to the current supplier, varieties to the current article.
void Vertrag::zeilenLookup(int i, bool schlag)
{
    LookupCombo *c = schlag ? cboSchlag[i] : cbosorte[i];
    DataControl *d = schlag ? datSchlag[i] : datsorte[i];
    const LookupFamily &f = schlag ? schlagFamilie() : varietyFamily();
    c->setDataControl(d);
    c->setColumns({QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")});
    c->setListField(QStringLiteral("Bezeichnung"));
    if (schlag) {
        onGotFocus(c, [this, i] { cboSchlag_GotFocus(i); });
        // A click rebuilds the whole list, also while the combo has the focus.
        onMousePress(c, [this, i] { cboSchlag_GotFocus(i); });
        onLostFocus(c, [this, i] { cboSchlag_LostFocus(i); });
    } else {
        onGotFocus(c, [this, i] { cbosorte_GotFocus(i); });
        onLostFocus(c, [this, i] { cbosorte_LostFocus(i); });
    }
    connect(c, &LookupCombo::userTextChanged, this, [this, c, d, schlag, &f] {
        runEditorStep(QStringLiteral("laden"), [&] {
            // The first character decides what is searched: "4" switches the combo to the number
            // column, "W" to the name column. Longer text leaves the column as it is, so "W2"
            // still searches names.
            const QString t = c->text().trimmed();
            if (t.size() == 1)
                c->setListField(t[0] >= u'0' && t[0] <= u'9' ? QStringLiteral("Nummer")
                                                             : QStringLiteral("Bezeichnung"));
            // A number is looked up in the list already filled on focus; only typing a name
            // queries again.
            if (c->listField() != QStringLiteral("Bezeichnung"))
                return;
            c->dropDown();
            const QString besitz = schlag ? QStringLiteral("\"Eigentümer\"") : QStringLiteral("Kultur");
            // The built-in row (aktiv = -1) stays on offer whatever is typed, and the other rows
            // must match both the prefix and the owner or crop. Only the column name is put into
            // the text, chosen from two constants; the typed text is bound as a value.
            f.fillList(
                *d,
                QStringLiteral("aktiv = -1 or (Bezeichnung like ? escape '\\' and aktiv > 0 and %1 = ?)").arg(besitz),
                {Db::likePrefixPattern(t), aktuellerSchluessel(schlag ? datLieferant : datArtikel)},
                QStringLiteral("Bezeichnung"));
        });
    });
    connect(c, &LookupCombo::rowChosen, this, [this, c, i, schlag] {
        // The tag carries the key of the chosen row, and zeileSpeichern reads it from there. A
        // change that sets the text alone would leave the position on its former field or variety.
        c->setTag(c->boundText());
        const qint64 k = c->tag().toLongLong();
        if (schlag)
            TextAnzeigeSchlag(i, k);
        else
            TextAnzeigeSorte(i, k);
    });
}

// ---- Load, activation -------------------------------------------------------------------------

QWidget *Vertrag::firstField() const
{
    return txtbelegnummer;
}

void Vertrag::prepareWindow()
{
    const Globals &gl = g();
    int von = gl.ErstesJahr, bis = gl.LetztesJahr;
    // A missing or reversed span is replaced by this year and the next, so the list holds at least
    // one year. With 0 and 0 in the year 2024 it offers 2024 and 2025.
    if (von <= 0 || bis < von) {
        von = Clock::today().year();
        bis = von + 1;
    }
    {
        const QSignalBlocker sperre(cboErnteJahr);
        cboErnteJahr->clear();
        for (int j = von; j <= bis; ++j)
            cboErnteJahr->addItem(QString::number(j), j);
    }
    jahrWaehlen(gl.JournalJahr, false);
    int index = 0;
    ReportAuswahlFuellen(this, FormFilter, {}, index);
}

// Selects a year without sending the combo's signals. A year that is not listed is added on
// request, otherwise the first entry is selected.
void Vertrag::jahrWaehlen(int jahr, bool hinzufuegen)
{
    const QSignalBlocker sperre(cboErnteJahr);
    // A year a stored contract added leaves the list again, so that a new contract never takes it
    // for the list's first year.
    for (int k = cboErnteJahr->count() - 1; k >= 0; --k)
        if (cboErnteJahr->itemData(k, AddedYear).toBool())
            cboErnteJahr->removeItem(k);
    int i = cboErnteJahr->findData(jahr);
    if (i < 0 && hinzufuegen && jahr > 0) {
        // A stored year outside the offered span is offered too, so that saving keeps it.
        i = 0;
        // Finds the place that keeps the years ascending. With 2023 to 2025 offered, 2020 goes in
        // at index 0 and 2030 at index 3.
        while (i < cboErnteJahr->count() && cboErnteJahr->itemData(i).toInt() < jahr)
            ++i;
        cboErnteJahr->insertItem(i, QString::number(jahr), jahr);
        cboErnteJahr->setItemData(i, true, AddedYear);
    }
    cboErnteJahr->setCurrentIndex(i >= 0 ? i : 0);
}

// In both fields -1 stands for "not known". The checks of supplier and article fill them again, so
// merely showing a contract brings in no list price or article default.
void Vertrag::afterTakeOver()
{
    tabVertrag->setCurrentIndex(0);
    PreislisteLieferant = -1;
    ArtikelLnummer = -1;
}

void Vertrag::beginTakeOver()
{
    beginLoad();
    DoEvents();
}

// Resets the form to a new contract with one built-in position. Laden calls it too: for a copy the
// presets stay under the loaded values, while for a change the head and m_lnummer are left to
// Laden.
void Vertrag::Neu()
{
    if (aktion() != JournalLink::Aendern) {
        m_lnummer = 0;
        RecordFields::presetAll(m_fields);
    }
    m_pos.setCount(0);
    newPosition(1);
    m_pos.setPositionErsteZeile(1);
    m_pos.setPositionAktuell(1);
    m_zeilen->clearEdited();
    // Marks the first row as edited, since Kontrolle passes over rows that are not. An untouched
    // new contract thus still has its first position checked.
    m_zeilen->setRowEdited(0, 1);
    // Only a new contract is shown from here; for a change or a copy Laden shows the rows after it
    // has read the positions.
    if (aktion() == JournalLink::Neu)
        runEditorStep(QStringLiteral("neu"), [this] { m_zeilen->showFirstRows(); });
}

// Makes position index the last one and fills it with the built-in field and variety. Positions
// count from 1. The count is set to index, so a smaller index than the present count would cut off
// the positions behind it.
void Vertrag::newPosition(int index)
{
    m_pos.setCount(index);
    Belegposition &p = m_pos[index];
    p = Belegposition();
    p.position = index;
    p.schlag = g().StdLNrSchlaege;
    p.sorte = g().StdLNrSorten;
}

// The head is found by its own key, the positions by their reference to it. Speichern hands the
// record loaded from these parts to the store.
QList<LoadedRecord::Part> Vertrag::recordParts() const
{
    return {{QStringLiteral("Vertraege"), QStringLiteral("Lnummer")},
            {QStringLiteral("VertraegeDetails"), QStringLiteral("LNrVertrag")}};
}

void Vertrag::Laden()
{
    // Comes before the read, so that a failed or missing record leaves one built-in position
    // instead of rows of the contract shown before.
    Neu();
    std::optional<ContractStore::Kopf> satz;
    try {
        satz = ContractStore::load(PlantDb::databaseOrError(), schluessel(), m_pos);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    if (!satz) {
        recordMissing();
        return;
    }
    const ContractStore::Kopf &k = *satz;
    // Only a change takes over the key. A copy keeps the 0 set by Neu, and Speichern then adds a
    // contract instead of overwriting the source.
    if (aktion() == JournalLink::Aendern)
        m_lnummer = schluessel();
    // A reference outside its list keeps the built-in row Neu showed.
    const auto ja = [](int v) { return QVariant(v != 0 ? 1 : 0); };
    // The keys must be spelled as the column names in m_fields, because a column not found here
    // reads as null. A copy passes null for number and date on purpose: it keeps the next free
    // number and today's date from Neu.
    const QVariantMap gespeichert{
        {QStringLiteral("Nummer"),
         aktion() == JournalLink::Aendern ? QVariant::fromValue(Currency::fromDouble(k.nummer)) : QVariant()},
        {QStringLiteral("Aktiv"), ja(k.aktiv)},
        {QStringLiteral("Datum"), aktion() != JournalLink::Kopieren ? QVariant(k.datum) : QVariant()},
        {QStringLiteral("Erntejahr"), k.erntejahr},
        {QStringLiteral("Lieferant"), k.lieferant},
        {QStringLiteral("Artikel"), k.artikel},
        {QStringLiteral("Einheit"), k.einheit},
        {QStringLiteral("Preis"), QVariant::fromValue(k.preis)},
        {QStringLiteral("VerrechnungTM"), ja(k.verrechnungTM)},
        {QStringLiteral("VerrechnungTMBasis"), ja(k.verrechnungTMBasis)},
        {QStringLiteral("TMBasis"), QVariant::fromValue(k.tmBasis)},
        {QStringLiteral("ZuschlagTMBasis"), QVariant::fromValue(k.zuschlagTMBasis)},
        {QStringLiteral("AbschlagTMBasis"), QVariant::fromValue(k.abschlagTMBasis)},
        {QStringLiteral("FormularName"), k.formularName},
        {QStringLiteral("Kopien"), k.kopien},
        {QStringLiteral("Anmerkung"), k.anmerkung},
        {QStringLiteral("Vertragsbedingungen"), k.vertragsbedingungen},
    };
    RecordFields::showRecord(
        m_fields, [&gespeichert](const char *spalte) { return gespeichert.value(QString::fromUtf8(spalte)); });
    const QString teil = QStringLiteral("laden");
    // The decimals are set before the rows are shown, as the row formats read StellenMenge.
    // MengenFormat runs again afterwards because it reaches open rows only.
    StellenMenge = k.kommastellenMenge;
    StellenPreis = k.kommastellenPreis;
    PreisFormat(StellenPreis);
    m_zeilen->clearEdited();
    runEditorStep(teil, [this] { m_zeilen->showFirstRows(); });
    MengenFormat(StellenMenge);
    endLoad();
}

// ---- Rows -------------------------------------------------------------------------------------

qint64 Vertrag::aktuellerSchluessel(const DataControl *d) const
{
    if (d->isEmpty() || d->eof() || d->currentRow() < 0)
        return 0;
    return d->field(QStringLiteral("lnummer")).toLongLong();
}

// Fills one row's list with the built-in entry, the active entries of the current supplier or
// article, and the row's own key. The own key keeps a stored field or variety on show even if it
// has since become inactive or belongs to another supplier or crop.
void Vertrag::zeilenListe(int index, bool schlag, qint64 eigener)
{
    if (schlag)
        schlagFamilie().fillList(*datSchlag[index],
                                 QStringLiteral("aktiv = -1 or lnummer = ? or (aktiv > 0 and \"Eigentümer\" = ?)"),
                                 {eigener, aktuellerSchluessel(datLieferant)});
    else
        varietyFamily().fillList(*datsorte[index],
                                 QStringLiteral("aktiv = -1 or lnummer = ? or (aktiv > 0 and Kultur = ?)"),
                                 {eigener, aktuellerSchluessel(datArtikel)});
}

// Passes 0 as own key, so the lists shrink to the built-in row and the fields of the current
// supplier.
void Vertrag::Schlag_Laden()
{
    for (int i = 0; i < RowCount; ++i)
        zeilenListe(i, true, 0);
}

void Vertrag::Sorte_Laden()
{
    for (int i = 0; i < RowCount; ++i)
        zeilenListe(i, false, 0);
}

bool Vertrag::TextAnzeigeSchlag(int zeile, qint64 lnummer)
{
    return schlagFamilie().anzeigen(lnummer, *datSchlag[zeile], *cboSchlag[zeile]) == 1;
}

// Searches the list already loaded, so zeilenListe must have run with this key. A hit moves the
// data control, sets the tag and shows number and name, such as "   12 Raps" for number 12.
// Without a hit the combo stays untouched and the caller has to clear it.
bool Vertrag::TextAnzeigeSorte(int zeile, qint64 lnummer)
{
    DataControl *d = datsorte[zeile];
    for (int r = 0; r < d->recordCount(); ++r) {
        if (d->value(r, QStringLiteral("lnummer")).toLongLong() != lnummer)
            continue;
        d->moveTo(r);
        cbosorte[zeile]->setTag(QString::number(lnummer));
        cbosorte[zeile]->setText(QStringLiteral("   ") + d->value(r, QStringLiteral("Nummer")).toString().trimmed() +
                                 u' ' + d->value(r, QStringLiteral("Bezeichnung")).toString().trimmed());
        return true;
    }
    return false;
}

void Vertrag::zeileFuellen(int z, const Belegposition &p, PositionRows::Filling art)
{
    // Both lists come first, because the displays below look for the position's keys in them.
    zeilenListe(z, true, p.schlag);
    zeilenListe(z, false, p.sorte);
    panPos[z]->setText(QString::number(p.position));
    // A row never keeps the key of the position it showed before.
    if (p.schlag == 0 || !TextAnzeigeSchlag(z, p.schlag)) {
        cboSchlag[z]->setText(QString());
        // A key that cannot be displayed still goes into the tag, so zeileSpeichern writes the
        // same key back instead of 0.
        cboSchlag[z]->setTag(p.schlag == 0 ? QString() : QString::number(p.schlag));
    }
    if (p.sorte == 0 || !TextAnzeigeSorte(z, p.sorte)) {
        cbosorte[z]->setText(QString());
        cbosorte[z]->setTag(p.sorte == 0 ? QString() : QString::number(p.sorte));
    }
    txtmenge[z]->setValue(p.menge);
    txtFlaeche[z]->setValue(p.flaeche);
    if (art == PositionRows::Filling::Anzeige)
        paneinheit[z]->setText(p.schlag != 0 ? QStringLiteral(" ha") : QString());
}

void Vertrag::zeileSpeichern(int z, Belegposition &p)
{
    // The number follows from the row's place: with position 4 in the first row, row index 2 is
    // position 6.
    p.position = m_pos.PositionErsteZeile() + z;
    // The keys come from the tags; an empty tag converts to 0. Empty area and quantity fields are
    // stored as zero.
    p.schlag = cboSchlag[z]->tag().trimmed().toLongLong();
    p.sorte = cbosorte[z]->tag().trimmed().toLongLong();
    p.flaeche = wert(txtFlaeche[z]);
    p.menge = wert(txtmenge[z]);
}

// Empties a row that shows no position. The tags are cleared with the texts so that no key stays
// behind, and the numbers become empty, not zero.
void Vertrag::zeileLeeren(int z)
{
    panPos[z]->clear();
    for (LookupCombo *c : {cboSchlag[z], cbosorte[z]}) {
        c->setText(QString());
        c->setTag(QString());
    }
    txtFlaeche[z]->setValue(std::nullopt);
    txtmenge[z]->setValue(std::nullopt);
    paneinheit[z]->clear();
}

void Vertrag::zeileMalen(int z)
{
    for (QWidget *c : {static_cast<QWidget *>(cboSchlag[z]), static_cast<QWidget *>(cbosorte[z])})
        PositionRows::colourField(c, PositionRows::inputColour(), PositionRows::textColour());
}

void Vertrag::cboSchlag_GotFocus(int index)
{
    // Marks the row for the checks of Kontrolle, which skip rows not entered.
    m_zeilen->setRowEdited(index, 1);
    g().KontrolleGlobal = 1;
    m_pos.setPositionAktuell(index + 1);
    cboSchlag[index]->setToolTip(QString());
    try {
        // Read again on every entry because the supplier may have changed since. The row's present
        // key is passed along so that its own field stays in the list.
        zeilenListe(index, true, cboSchlag[index]->tag().trimmed().toLongLong());
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void Vertrag::cbosorte_GotFocus(int index)
{
    m_zeilen->setRowEdited(index, 1);
    g().KontrolleGlobal = 1;
    m_pos.setPositionAktuell(index + 1);
    cbosorte[index]->setToolTip(QString());
    try {
        zeilenListe(index, false, cbosorte[index]->tag().trimmed().toLongLong());
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

// Checks the row's field and stops at a refusal. An area that is empty or zero is then filled from
// the stored area of the field, while a typed one is kept. The sums follow, as the area may just
// have changed.
void Vertrag::cboSchlag_LostFocus(int index)
{
    if (schlagFamilie().Pruefen(bindung(cboSchlag[index], datSchlag[index], index)) != 1)
        return;
    g().KontrolleGlobal = 1;
    DataControl *d = datSchlag[index];
    if (wert(txtFlaeche[index]) == Currency() && !d->isEmpty() && !d->eof())
        txtFlaeche[index]->setValue(Currency::fromSql(d->field(QStringLiteral("Fläche"))));
    Berechnen();
}

void Vertrag::cbosorte_LostFocus(int index)
{
    if (varietyFamily().Pruefen(bindung(cbosorte[index], datsorte[index], index)) != 1)
        return;
    g().KontrolleGlobal = 1;
}

void Vertrag::wert_GotFocus(int index, NumberField *feld)
{
    if (!cboSchlag[index]->text().isEmpty()) {
        m_zeilen->setRowEdited(index, 1);
        g().KontrolleGlobal = 1;
        m_pos.setPositionAktuell(index + 1);
        feld->setToolTip(QString());
        return;
    }
    // No area or quantity before the row has a field.
    const QString element = feld == txtFlaeche[index] ? QStringLiteral("txtFlaeche") : QStringLiteral("txtmenge");
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    // Moving the focus away triggers the leave check of this number field. The 0 makes that check
    // pass once without a range test, so no second message follows the one just shown; the check
    // then arms itself again.
    g().KontrolleGlobal = 0;
    focusField(cboSchlag[index]);
}

// Checks the range only while armed, but arms and sums up again in either case. An area of -5 is
// refused, a quantity of -5 passes because its range starts below zero.
void Vertrag::wert_LostFocus(int index, NumberField *feld)
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        const bool flaeche = feld == txtFlaeche[index];
        const std::optional<Currency> v = feld->value();
        // An empty field passes.
        if (v && (flaeche ? (*v < Currency() || *v > AreaMax) : (*v < QuantityMin || *v > QuantityMax))) {
            fieldError(feld, flaeche ? QStringLiteral("txtFlaeche") : QStringLiteral("txtmenge"));
            return;
        }
    }
    gl.KontrolleGlobal = 1;
    Berechnen();
}

void Vertrag::Berechnen()
{
    // While the rows are being filled, fields and array do not match yet, so no sum is taken.
    if (m_zeilen->LadeSperre != 0)
        return;
    Currency flaeche, menge;
    try {
        const int erste = m_pos.PositionErsteZeile();
        for (int i = 1; i <= m_pos.PositionenAnzahl(); ++i) {
            // Translates a position into its visible row. With 12 positions and the first row at
            // 4, positions 4 to 11 map to rows 0 to 7 and are read from the fields; 1 to 3 and 12
            // fall outside and come from the array.
            const int z = i - erste;
            if (z >= 0 && z < RowCount) {
                // The rows on show count as typed: they reach the array only when stored.
                if (!m_zeilen->rowActive(z))
                    continue;
                flaeche += wert(txtFlaeche[z]);
                menge += wert(txtmenge[z]);
            } else {
                flaeche += m_pos[i].flaeche;
                menge += m_pos[i].menge;
            }
        }
    } catch (const CurrencyError &) {
        // If adding up raises a currency error, both sums keep their former values, since they are
        // set only after the whole loop.
        return;
    }
    txtSummeFlaeche->setValue(flaeche);
    txtSummeMenge->setValue(menge);
}

// Ignores decimals outside 0 to 4. Rows that are not open are left out and get their format
// through the onFormats hook. The value is taken before the format changes and set again after it,
// so the field shows it in the new format.
void Vertrag::MengenFormat(int stellen)
{
    if (stellen < 0 || stellen > 4)
        return;
    QList<NumberField *> felder;
    for (int z = 0; z < RowCount; ++z)
        if (m_zeilen->rowActive(z))
            felder << txtmenge[z];
    felder << txtSummeMenge;
    for (NumberField *f : felder) {
        const std::optional<Currency> v = f->value();
        f->setFormat(muster(stellen));
        f->setValue(v);
    }
}

void Vertrag::PreisFormat(int stellen)
{
    if (stellen < 0 || stellen > 4)
        return;
    const std::optional<Currency> v = txtPreis->value();
    txtPreis->setFormat(muster(stellen));
    txtPreis->setValue(v);
}

// ---- Head -------------------------------------------------------------------------------------

bool Vertrag::bereich(NumberField *feld, const QString &element, Currency von, Currency bis)
{
    Globals &gl = g();
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        return true;
    }
    gl.FehlerGlobal = 0;
    const Currency v = wert(feld);
    if (v < von || v > bis) {
        fieldError(feld, element);
        return false;
    }
    gl.KontrolleGlobal = 1;
    return true;
}

void Vertrag::txtbelegnummer_LostFocus()
{
    bereich(txtbelegnummer, QStringLiteral("txtbelegnummer"), Currency::fromInt(1), Currency::fromInt(99999999));
}

void Vertrag::txtPreis_LostFocus()
{
    bereich(txtPreis, QStringLiteral("txtPreis"), zahl("-99999999,99"), zahl("999999999,99"));
}

// The dry-matter basis ends at 100, surcharge and deduction at 999999,99, and none may be
// negative. The object's name selects the message, so renaming a field in the form changes which
// text is looked up.
void Vertrag::tm_LostFocus(NumberField *feld)
{
    const Currency bis = feld == txttmbasis ? Currency::fromInt(100) : zahl("999999,99");
    bereich(feld, feld->objectName(), Currency(), bis);
}

void Vertrag::txtdatum_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        // An empty date becomes the first of January of the current year, for example 20240101 in
        // 2024. The second test refuses the field only if it is still empty after that.
        if (txtdatum->value().trimmed().isEmpty())
            txtdatum->setValue(QString::number(Clock::today().year()).rightJustified(4, u'0') + QStringLiteral("0101"));
        if (txtdatum->value().trimmed().isEmpty()) {
            fieldError(txtdatum, QStringLiteral("txtdatum"));
            return;
        }
    }
    gl.KontrolleGlobal = 1;
}

void Vertrag::cboLieferant_LostFocus()
{
    try {
        supplierFamily().Pruefen(bindung(cboLieferant, datLieferant));
        if (g().FehlerGlobal == 1) {
            // After a refused supplier the old price list must not price the contract any more.
            PreislisteLieferant = -1;
            return;
        }
        const QVariant liste = datLieferant->isEmpty() || datLieferant->eof()
                                   ? QVariant()
                                   : datLieferant->field(QStringLiteral("preisliste"));
        // A supplier without a price list has none.
        PreislisteLieferant = liste.isNull() ? -1 : liste.toDouble();
        // The price is fetched only when price list and article are both known and no price stands
        // yet; a typed price other than zero is kept.
        if (PreislisteLieferant >= 0 && ArtikelLnummer >= 0 && wert(txtPreis) == Currency())
            LieferantenpreisLaden();
    } catch (const DbError &e) {
        // A database error counts as a failed check, so that a save or print testing this flag
        // does not go on with an unchecked supplier.
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("laden"), e);
    }
}

void Vertrag::cboArtikel_LostFocus()
{
    try {
        ArtikelVertragPruefen(bindung(cboArtikel, datArtikel));
        // A refused article gives -1, which the next test treats as unknown.
        ArtikelLnummer = g().FehlerGlobal == 1 ? -1 : double(aktuellerSchluessel(datArtikel));
        if (PreislisteLieferant < 0 || ArtikelLnummer < 0)
            return;
        articleDefaults();
    } catch (const DbError &e) {
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("laden"), e);
    }
}

void Vertrag::articleDefaults()
{
    const auto feld = [this](const char *name) { return datArtikel->field(QString::fromUtf8(name)); };
    const auto ganz = [&](const char *name) {
        // A null column counts as 0, so it leaves a settlement unticked and the decimals at none.
        const QVariant v = feld(name);
        return v.isNull() ? 0 : v.toInt();
    };
    // Setting a box by code acts as its click: the two settlements exclude each other.
    chkTM->setChecked(ganz("verrechnungtm") == 1);
    // setChecked does not emit clicked, so the rule that the two boxes exclude each other has to
    // be called by hand.
    chk_Click(chkTM);
    // If the article asks for both settlements, the second wins: chkTM is ticked first, then
    // chktmbasis is ticked and its click rule clears chkTM again.
    if (!chktmbasis->isChecked()) {
        chktmbasis->setChecked(ganz("Verrechnungtmbasis") == 1);
        chk_Click(chktmbasis);
    }
    const QList<std::pair<NumberField *, const char *>> faktoren{
        {txttmbasis, "TMBasis"}, {txttmzuschlag, "Zuschlagtmbasis"}, {txttmabschlag, "Abschlagtmbasis"}};
    // Only factors that are empty or zero are filled from the article; others stay as entered.
    for (const auto &[f, spalte] : faktoren)
        if (wert(f) == Currency())
            f->setValue(Currency::fromSql(feld(spalte)));
    StellenMenge = ganz("kommamenge");
    StellenPreis = ganz("kommapreis");
    MengenFormat(StellenMenge);
    PreisFormat(StellenPreis);
    if (wert(txtPreis) == Currency())
        LieferantenpreisLaden();
    // The article's unit replaces only the built-in one; a unit chosen before is kept.
    if (cboEinheit->tag().trimmed().toLongLong() == g().StdLNrEinheiten)
        EinheitAnzeigen(feld("Einheit").toLongLong(), bindung(cboEinheit, datEinheit));
}

// Both keys are held as floating numbers with -1 for unknown, so callers must test them for at
// least 0 before coming here. If the list has no price for the article, the field stays as it is.
void Vertrag::LieferantenpreisLaden()
{
    if (const auto preis = ContractStore::lieferantenpreis(PlantDb::databaseOrError(), qint64(ArtikelLnummer),
                                                           qint64(PreislisteLieferant)))
        txtPreis->setValue(*preis);
}

void Vertrag::cboEinheit_LostFocus()
{
    try {
        EinheitPruefenVorgang(bindung(cboEinheit, datEinheit));
    } catch (const DbError &e) {
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("laden"), e);
    }
}

// Ticking one box clears the other; clearing a box leaves the other alone, so neither may be set.
// The setChecked call emits no clicked signal and does not lead back here.
void Vertrag::chk_Click(QCheckBox *box)
{
    QCheckBox *andere = box == chkTM ? chktmbasis : chkTM;
    if (box->isChecked() && andere->isChecked())
        andere->setChecked(false);
}

// ---- Check, save, commands --------------------------------------------------------------------

void Vertrag::Kontrolle()
{
    Globals &gl = g();
    // Armed at the start, since a 0 left by wert_GotFocus would let the first check pass untested.
    gl.KontrolleGlobal = 1;
    gl.FehlerGlobal = 0;
    if (!commitEntry())
        return;
    // The supplier comes before the article: its check finds the price list that the article's
    // check needs for the defaults and the price.
    QList<std::function<void()>> schritte{
        [this] { txtbelegnummer_LostFocus(); }, [this] { txtdatum_LostFocus(); },
        [this] { txtPreis_LostFocus(); },       [this] { cboLieferant_LostFocus(); },
        [this] { cboArtikel_LostFocus(); },     [this] { cboEinheit_LostFocus(); },
        [this] { tm_LostFocus(txttmbasis); },   [this] { tm_LostFocus(txttmzuschlag); },
        [this] { tm_LostFocus(txttmabschlag); }};
    for (int z = 0; z < RowCount; ++z) {
        // Whether the row is open and edited is tested when the step runs, not when the list is
        // built, so earlier steps may still change the answer.
        schritte << [this, z] {
            if (m_zeilen->rowActive(z) && m_zeilen->rowEdited(z) == 1)
                cboSchlag_LostFocus(z);
        };
        schritte << [this, z] {
            if (m_zeilen->rowActive(z) && m_zeilen->rowEdited(z) == 1)
                cbosorte_LostFocus(z);
        };
        schritte << [this, z] {
            if (m_zeilen->rowActive(z) && m_zeilen->rowEdited(z) == 1)
                wert_LostFocus(z, txtFlaeche[z]);
        };
        schritte << [this, z] {
            if (m_zeilen->rowActive(z) && m_zeilen->rowEdited(z) == 1)
                wert_LostFocus(z, txtmenge[z]);
        };
    }
    checkSteps(schritte);
}

// Writes head and positions and returns the contract's key, or 0 if saving is not allowed or
// failed. The positions are taken from m_pos, so the caller must run the checks and prepareSave
// first, as cmdLL_Click does.
qint64 Vertrag::Speichern()
{
    if (!saveAllowed())
        return 0;
    const QVariantMap w = RecordFields::writtenRecord(m_fields);
    const auto betrag = [&w](const char *spalte) { return w.value(QString::fromUtf8(spalte)).value<Currency>(); };
    const auto ganz = [&w](const char *spalte) { return w.value(QString::fromUtf8(spalte)).toInt(); };
    ContractStore::Kopf k;
    k.nummer = betrag("Nummer").toDouble();
    ContractStore::SaveResult e;
    // Errors inside, including the missing look-up row raised here, are turned into a failed
    // outcome, so they are reported in one place at the end.
    try {
        // Each look-up stands on a row: its key is the one written.
        for (const DataControl *d : {datLieferant, datArtikel, datEinheit})
            if (d->isEmpty() || d->eof())
                throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
        k.aktiv = ganz("Aktiv");
        k.datum = w.value(QStringLiteral("Datum")).toString();
        k.erntejahr = ganz("Erntejahr");
        k.lieferant = w.value(QStringLiteral("Lieferant")).toLongLong();
        k.artikel = w.value(QStringLiteral("Artikel")).toLongLong();
        k.einheit = w.value(QStringLiteral("Einheit")).toLongLong();
        k.preis = betrag("Preis");
        k.verrechnungTM = ganz("VerrechnungTM");
        k.verrechnungTMBasis = ganz("VerrechnungTMBasis");
        k.tmBasis = betrag("TMBasis");
        k.zuschlagTMBasis = betrag("ZuschlagTMBasis");
        k.abschlagTMBasis = betrag("AbschlagTMBasis");
        k.kommastellenMenge = StellenMenge;
        k.kommastellenPreis = StellenPreis;
        // The totals come from the sum fields, so they are as current as the last run of
        // Berechnen.
        k.vertragsflaeche = wert(txtSummeFlaeche);
        k.vertragsmenge = wert(txtSummeMenge);
        k.formularName = w.value(QStringLiteral("FormularName")).toString();
        k.kopien = ganz("Kopien");
        k.anmerkung = w.value(QStringLiteral("Anmerkung")).toString();
        k.vertragsbedingungen = w.value(QStringLiteral("Vertragsbedingungen")).toString();
        // Once stored (a print saves first), the contract is changed by its key, never added twice.
        const int art = m_lnummer != 0 ? int(JournalLink::Aendern) : aktion();
        e = ContractStore::save(PlantDb::databaseOrError(), {art, m_lnummer, k, loadedRecord()}, m_pos);
    } catch (const DbError &f) {
        e.outcome = ContractStore::SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    // Kept for the next save: if a print stored a new contract under key 57, OK then changes
    // contract 57.
    if (e.outcome == ContractStore::SaveResult::Outcome::Saved)
        m_lnummer = e.lnummer;
    return reportSaveOutcome(e) ? e.lnummer : 0;
}

void Vertrag::cmdLL_Click()
{
    WaitCursor warten;
    const int modus = druck->modus();
    // Paper needs a printer; preview, design and the exports do not.
    if (modus == Ausgabemodus::Drucken && Report::PrinterCatalog::instance().count() == 0) {
        warten.restore();
        Report::PrinterOutput::noPrinterMessage();
        return;
    }
    checkFields();
    if (g().FehlerGlobal == 1 || reportRejectedEntry())
        return;
    prepareSave();
    const qint64 gespeichert = Speichern();
    // Speichern also returns 0 when saving is not allowed. Only a real failure ends the print
    // here; the other case goes on with the key already held.
    if (g().FehlerGlobal == 1)
        return;
    // The stored contract prints by its key, never one found by number; a read-only user prints
    // the stored state of a contract he changes, and nothing of one never stored.
    const qint64 schluessel = gespeichert != 0 ? gespeichert : m_lnummer;
    if (schluessel == 0) {
        warten.restore();
        dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("ll"), QStringLiteral("ungespeichert")),
                          MessageTitle(2), Dialogs::Icon::Critical);
        return;
    }
    // Contract 17 on 5 March 2024 gives "Vertrag_17_05.03.2024". The fixed notation matters, as
    // the default one would turn a number such as 12345678 into an exponent.
    const QString exportName = QStringLiteral("Vertrag_") + QString::number(wert(txtbelegnummer).toDouble(), 'f', 0) +
                               u'_' + Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
    try {
        VertragDrucken(this, schluessel, modus, cboLLFilter->currentText(), int(wert(txtkopien).toDouble()),
                       exportName);
    } catch (const DbError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), e);
    } catch (const NumberedError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), StepError{e.number(), e.description()});
    }
}

bool Vertrag::eventFilter(QObject *watched, QEvent *event)
{
    // "N" on the OK button adds a row instead of saving.
    if (watched == cmdok && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (t == QStringLiteral("n") || t == QStringLiteral("N")) {
            // Queued so that the row is added after the key event is finished. Returning true
            // keeps the key from the button itself; other events go on to the base class.
            QMetaObject::invokeMethod(this, &Vertrag::cmdneu_Click, Qt::QueuedConnection);
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

// Makes the editor available under its form name; the base class gets a function that creates a
// new window on each call.
void vertragFensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new Vertrag(parent); });
}
