/*
 * Builds the entry window for a laboratory analysis, fills it for a new or a stored record, checks
 * it and saves it. buildForm binds each look-up to its family and describes the head columns in
 * m_fields, which Neu, Laden and Speichern all work from; the parameter slots are handled by loops
 * beside that table. A look-up's tag carries the chosen key, and m_analysisOnEntry keeps the
 * kind's tag so that only a newly chosen kind fills the slots. The leave handlers share the flags
 * in g() with Kontrolle, which runs the same checks again in one pass.
 */
#include "frmanalysen.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed both to the RecordEditor base and to registerEditor, so the window and its registration
// carry the same name.
const QString Form = QStringLiteral("frmAnalysen");

// Today as the text a DateField takes, year first and zero-padded: 5 March ends in "0305". Clock
// supplies the day, as it does the time in jetzt().
QString heute()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

// The time of day as a TimeField takes it, 24 hours without separators: five past two in the
// afternoon gives "140500".
QString jetzt()
{
    return Clock::now().time().toString(QStringLiteral("HHmmss"));
}

// The keystroke Alt plus `taste` sent to the window: the enabled command whose caption has that
// access key is pressed; without one the keystroke does nothing.
void setAccessKey(QWidget *fenster, char taste)
{
    // Qt's key codes for A to Z equal the capital letters' character codes, so `taste` must be a
    // capital; a small letter would not match a mnemonic.
    const QKeySequence alt(QKeyCombination(Qt::AltModifier, Qt::Key(taste)));
    for (QAbstractButton *b : fenster->findChildren<QAbstractButton *>())
        if (b->isEnabled() && b->isVisibleTo(fenster) && QKeySequence::mnemonic(b->text()) == alt) {
            b->click();
            return;
        }
}

// The sampler and the examiner: the addresses of a role. A single typed character chooses the
// short name when it is a digit or the customer setting is on, while the article setting decides
// whether a short name narrows the list; a narrowed list holds the active addresses only.
LookupFamily adressen(const QString &rolle, const QString &element)
{
    LookupFamily f = Families::Kunde(0);
    // In SQL `and` binds tighter than `or`, so rows with aktiv = -1 are offered whatever their
    // role, while rows with a positive aktiv must also meet `rolle`.
    const QString bedingung = QStringLiteral("aktiv = -1 or (aktiv > 0 and %1)").arg(rolle);
    f.neuBedingung = bedingung;
    // The extra key test keeps the row with the given key in the list even if it no longer meets
    // the condition, so a stored address that has since lost its role can still be shown.
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(bedingung);
    f.oeffnenBedingung = f.ladenBedingung;
    // Tests aktiv = 1 where the lists above test aktiv > 0: a row with aktiv 2 and the right role
    // is in the full list but not in the narrowed one.
    f.suchenBedingung = QStringLiteral("aktiv = -1 or (aktiv = 1 and %1)").arg(rolle);
    f.codeColumn = LookupFamily::Switches::FilterKunde;
    f.codeFilter = LookupFamily::Switches::FilterArtikel;
    f.armed = LookupFamily::Armed::Global;
    f.messageMaster = false;
    f.messageElement = element;
    f.longList = true;
    return f;
}

} // namespace

// Built on the first call and kept until the program ends. The handlers made in anbinden hold a
// reference to it, so it must not become a local or a temporary; the same holds for the three
// families below.
const LookupFamily &frmAnalysen::probenehmerFamilie()
{
    static const LookupFamily f =
        adressen(QStringLiteral("ZuordnungMitarbeiter = 1"), QStringLiteral("cboProbenehmer"));
    return f;
}

const LookupFamily &frmAnalysen::untersucherFamilie()
{
    // The brackets around the role are needed because it is inserted after an `and`: without them,
    // ZuordnungFirma = 1 alone would let a row through whatever its aktiv.
    static const LookupFamily f =
        adressen(QStringLiteral("(ZuordnungMitarbeiter = 1 or ZuordnungFirma = 1)"), QStringLiteral("cboUntersucher"));
    return f;
}

const LookupFamily &frmAnalysen::parameterFamily()
{
    // The inner f is a modified copy, made once by the lambda called on the spot; the outer f is
    // const from then on.
    static const LookupFamily f = [] {
        LookupFamily f = Families::numberFamily(QStringLiteral("Analyseparameter"), QStringLiteral("cboAParameter"));
        f.armed = LookupFamily::Armed::Global;
        f.messageMaster = false;
        return f;
    }();
    return f;
}

const LookupFamily &frmAnalysen::artikelFamilie()
{
    static const LookupFamily f = [] {
        LookupFamily f = Families::Artikel(0);
        // A digit typed first chooses the short name whatever the settings, and the customer
        // setting, not the article one, lets the short name narrow the list.
        f.codeColumn = LookupFamily::Switches::Aus;
        f.codeFilter = LookupFamily::Switches::FilterKunde;
        f.longList = true;
        return f;
    }();
    return f;
}

frmAnalysen::frmAnalysen(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation();
    buildForm();
}

// Gathers what a family needs to work on one look-up: the combo, its data and this window. It is
// built afresh for each call, so nothing in it can go stale. The const_casts are there because the
// method is const while the binding takes a mutable window.
LookupBinding frmAnalysen::bindung(LookupCombo *c, DataControl *d) const
{
    LookupBinding b;
    b.combo = c;
    b.data = d;
    b.window = const_cast<frmAnalysen *>(this);
    b.editState = const_cast<frmAnalysen *>(this);
    // Only a parameter combo gets its slot number; for the head look-ups the index keeps the
    // default of LookupBinding. The combos are compared by address, so the slots must be created
    // before bindung is called for them.
    for (int i = 0; i < Slots; ++i)
        if (c == cboAParameter[i])
            b.index = i;
    return b;
}

// Connects a look-up to its data and its family: typing searches, choosing a row takes it,
// entering opens the list and leaving checks the entry. `f` is captured by reference in the
// handlers and so has to outlive the window.
void frmAnalysen::anbinden(LookupCombo *c, DataControl *d, const LookupFamily &f)
{
    c->setDataControl(d);
    c->setColumns({f.numberColumnName, f.nameColumnName});
    c->setListField(f.nameColumnName);
    connect(c, &LookupCombo::userTextChanged, this, [this, c, d, &f] { f.Search(bindung(c, d)); });
    connect(c, &LookupCombo::rowChosen, this, [this, c, d, &f] { f.Take(bindung(c, d)); });
    // Entering and leaving the kind must also compare its key, which the general handlers do not
    // do. buildForm connects cboAnalyse_GotFocus and cboAnalyse_LostFocus for it instead.
    if (c == cboAnalyse)
        return; // its own entering and leaving steps
    onGotFocus(c, [this, c, d, &f] {
        try {
            f.OpenList(bindung(c, d));
        } catch (const DbError &) {
            // Entering keeps the list it had.
        }
    });
    // Stays -1 for a head look-up, which then gets the plain family check on leaving. A slot goes
    // through cboAParameter_LostFocus, the same method Kontrolle calls.
    int slot = -1;
    for (int i = 0; i < Slots; ++i)
        if (c == cboAParameter[i])
            slot = i;
    if (slot >= 0)
        onLostFocus(c, [this, slot] { cboAParameter_LostFocus(slot); });
    else
        onLostFocus(c, [this, c, d, &f] { f.Pruefen(bindung(c, d)); });
}

void frmAnalysen::buildForm()
{
    // Has to come first: the fields, the layout and the head look-ups used below are members that
    // exist only after it.
    setupUi(this);
    const auto combo = [this](const QString &name) {
        auto *c = new LookupCombo(name, this);
        c->setMinimumWidth(250);
        return c;
    };
    const auto daten = [this](const QString &name) { return new DataControl(name, this); };
    txtnummer->setFormat(QStringLiteral("##,###,##0"));
    txtnummer->setRange(Currency::fromInt(0), Currency::fromInt(99999999));
    txthUntersuchung->setRange(Currency::fromInt(0), Currency::fromInt(23));
    txtminUntersuchung->setRange(Currency::fromInt(0), Currency::fromInt(59));
    for (NumberField *f : {txthUntersuchung, txtminUntersuchung})
        f->setFormat(QStringLiteral("##0"));

    // The parameter rows go below the form's heading row of the examination.
    const Currency grenze = *Currency::parse(u"999999999,99");
    for (int i = 0; i < Slots; ++i) {
        cboAParameter[i] = combo(QStringLiteral("cboAParameter_%1").arg(i));
        datAParameter[i] = daten(QStringLiteral("datAParameter_%1").arg(i));
        txtWert[i] = named<NumberField>(QStringLiteral("txtWert_%1").arg(i), this);
        txtWert[i]->setFormat(QStringLiteral("###,###,##0.00"));
        txtWert[i]->setRange(-grenze, grenze);
        txtWert[i]->setFixedWidth(120);
        // Grid rows 0 to 3 belong to the form, so slot 0 sits in row 4: its label in column 0, the
        // combo across columns 1 to 3, the value in column 4. The label counts from 1 and the
        // field names from 0, so panWert1 stands beside cboAParameter_0 and txtWert_0.
        untersuchungLayout->addWidget(panel(QStringLiteral("panWert%1").arg(i + 1), QString::number(i + 1), this),
                                      4 + i, 0);
        untersuchungLayout->addWidget(cboAParameter[i], 4 + i, 1, 1, 3);
        untersuchungLayout->addWidget(txtWert[i], 4 + i, 4);
    }

    datAnalyse = daten(QStringLiteral("datAnalyse"));
    datArtikel = daten(QStringLiteral("datArtikel"));
    datlagerstelle = daten(QStringLiteral("datlagerstelle"));
    datProbenehmer = daten(QStringLiteral("datProbenehmer"));
    datUntersucher = daten(QStringLiteral("datUntersucher"));
    anbinden(cboAnalyse, datAnalyse, Families::AnalyseVorgang());
    anbinden(cboArtikel, datArtikel, artikelFamilie());
    anbinden(cbolagerstelle, datlagerstelle, Families::Lagerstelle());
    anbinden(cboProbenehmer, datProbenehmer, probenehmerFamilie());
    anbinden(cboUntersucher, datUntersucher, untersucherFamilie());
    // Runs after the loop that creates the combos, because anbinden finds the slot number by
    // looking the combo up in cboAParameter.
    for (int i = 0; i < Slots; ++i)
        anbinden(cboAParameter[i], datAParameter[i], parameterFamily());

    // The stored head fields in the order of the load, with what a new record shows: the next
    // number, active, the built-in kind, article, storage place (its list also offers the place
    // with key 1), sampler and examiner, no dates or times, no duration. A stored Null keeps what
    // the new record shows; the number is shown only for a change.
    const KeyFieldLookup::Step schritt = [this](const QString &teil, const std::function<void()> &f) {
        runEditorStep(teil, f);
    };
    const auto mitStandard = [](const LookupFamily &f, const LookupBinding &b, qint64 k) { f.NewList(b, k); };
    const auto nachschlag = [&](LookupCombo *c, DataControl *d, const LookupFamily &f,
                                KeyFieldLookup::ListForNew liste = {}) {
        // The deque matters here: push_back on a deque leaves the addresses of its elements valid,
        // and m_fields keeps these pointers. A vector or QList could move the look-ups when it
        // grows.
        m_lookups.push_back(KeyFieldLookup::family(f, bindung(c, d), schritt, std::move(liste)));
        return &m_lookups.back();
    };
    FieldLookup *analyse = nachschlag(cboAnalyse, datAnalyse, Families::AnalyseVorgang());
    FieldLookup *artikel = nachschlag(cboArtikel, datArtikel, artikelFamilie(), mitStandard);
    FieldLookup *lagerstelle =
        nachschlag(cbolagerstelle, datlagerstelle, Families::Lagerstelle(),
                   [](const LookupFamily &f, const LookupBinding &b, qint64) { f.LoadList(b, 1); });
    FieldLookup *probenehmer = nachschlag(cboProbenehmer, datProbenehmer, probenehmerFamilie(), mitStandard);
    FieldLookup *untersucher = nachschlag(cboUntersucher, datUntersucher, untersucherFamilie(), mitStandard);
    using K = RecordField::Kind;
    // Preset for the two duration fields: they start at 0, not empty.
    const auto null = [] { return QVariant(0); };
    // The column names are used again elsewhere by their spelling: Laden compares "Nummer" and
    // "Aktiv", and Speichern reads the written record under the same names. QVariantMap keys are
    // case-sensitive, so a name changed only here would give Speichern an empty value.
    m_fields = {
        {.column = "Nummer", .kind = K::Whole, .control = txtnummer, .preset = [this] {
             // `n` is filled inside the step and returned after it. If fetching the number fails,
             // it is still an invalid variant, and the failure is reported under "neu".
             QVariant n;
             runEditorStep(QStringLiteral("neu"), [&n] { n = AnalysisStore::nextNumber(PlantDb::databaseOrError()); });
             return n;
         }, .keepWhenNull = true},
        {.column = "Aktiv", .kind = K::Flag, .control = chkaktiv, .preset = [] { return QVariant(1); }, .keepWhenNull = true},
        {"Analyse", K::Key, nullptr, analyse, [] { return QVariant(g().StdLNrAnalyse); }},
        {"Artikel", K::Key, nullptr, artikel, [] { return QVariant(g().StdLNrArtikel); }},
        {"Lagerstelle", K::Key, nullptr, lagerstelle, [] { return QVariant(g().StdLNrLagerstellen); }},
        {"Probenehmer", K::Key, nullptr, probenehmer, [] { return QVariant(g().StdLNrKunden); }},
        {"Untersucher", K::Key, nullptr, untersucher, [] { return QVariant(g().StdLNrKunden); }},
        {"DatumProbennahme", K::Date, txtdatum},
        {"UhrzeitProbennahme", K::Time, txtzeit},
        {"DatumUntersuchung", K::Date, txtUntersuchungDatum},
        {"UhrzeitUntersuchung", K::Time, txtUntersuchungZeit},
        {.column = "StundenUntersuchung", .kind = K::Whole, .control = txthUntersuchung, .preset = null, .keepWhenNull = true},
        {.column = "MinutenUntersuchung", .kind = K::Whole, .control = txtminUntersuchung, .preset = null, .keepWhenNull = true},
        {"Anmerkung", K::Verbatim, txtanmerkung},
    };

    onGotFocus(cboAnalyse, [this] { cboAnalyse_GotFocus(); });
    onLostFocus(cboAnalyse, [this] { cboAnalyse_LostFocus(); });
    onGotFocus(txtnummer, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtnummer, [this] { txtnummer_LostFocus(); });
    onLostFocus(chkaktiv, [] { g().KontrolleGlobal = 1; });
    // Entering an empty date field puts today into it, so merely walking through the window with
    // Tab fills the date. A date already there is kept. The time fields below work the same way
    // with the time of now.
    for (DateField *f : {txtdatum, txtUntersuchungDatum})
        onGotFocus(f, [f] {
            g().KontrolleGlobal = 1;
            if (f->value().isEmpty())
                f->setValue(heute());
        });
    for (TimeField *f : {txtzeit, txtUntersuchungZeit})
        onGotFocus(f, [f] {
            g().KontrolleGlobal = 1;
            if (f->value().isEmpty())
                f->setValue(jetzt());
        });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onLostFocus(txtzeit, [this] { txtzeit_LostFocus(); });
    onLostFocus(txtUntersuchungDatum, [this] { txtUntersuchungDatum_LostFocus(); });
    onLostFocus(txtUntersuchungZeit, [this] { txtUntersuchungZeit_LostFocus(); });
    for (NumberField *f : {txthUntersuchung, txtminUntersuchung})
        onGotFocus(f, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txthUntersuchung, [this] { txthUntersuchung_LostFocus(); });
    onLostFocus(txtminUntersuchung, [this] { txtminUntersuchung_LostFocus(); });
    // The remark is never checked; typing in it arms the checks again after a refusal elsewhere.
    connect(txtanmerkung, &QPlainTextEdit::textChanged, this, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    for (int i = 0; i < Slots; ++i) {
        onGotFocus(txtWert[i], [this, i] { txtWert_GotFocus(i); });
        // The key code is passed by reference: the handler can replace the character or set it to
        // 0.
        connect(txtWert[i], &EntryField::keyPress, this, [this, i](int &k) { txtWert_KeyPress(i, k); });
        onLostFocus(txtWert[i], [this, i] { txtWert_LostFocus(i); });
    }

    // The parameters with their values go between the examination's time and the remark of the
    // form's Tab order; Enter walks the same way up to the remark.
    QList<QWidget *> werte{txtminUntersuchung};
    for (int i = 0; i < Slots; ++i)
        werte << cboAParameter[i] << txtWert[i];
    // Links neighbours pairwise, starting at the examination's minutes: minutes to parameter 0,
    // parameter 0 to value 0, value 0 to parameter 1, and so on.
    for (int k = 1; k < werte.size(); ++k)
        setTabOrder(werte[k - 1], werte[k]);
    const QList<QWidget *> folge =
        QList<QWidget *>{txtnummer,           chkaktiv,        cboAnalyse, cboArtikel,     cbolagerstelle,
                         cboProbenehmer,      txtdatum,        txtzeit,    cboUntersucher, txtUntersuchungDatum,
                         txtUntersuchungZeit, txthUntersuchung} +
        werte + QList<QWidget *>{txtanmerkung};
    QList<std::pair<QWidget *, QWidget *>> enter;
    // Each field is paired with its successor, so n fields give n - 1 pairs, the last being last
    // value to remark. That pair is the one taken out again below, and it is the last only while
    // the remark ends `folge`.
    for (int k = 0; k + 1 < folge.size(); ++k)
        enter << std::pair<QWidget *, QWidget *>{folge[k], folge[k + 1]};
    // The last value's Enter goes to OK, or to cancel while OK is off: its key press decides.
    enter.removeLast();
    enterChain(enter);

    // A refused entry reports once the focus move that left the field is done: a refusal on
    // leaving waits for the leave check, which reports it once (queued, it came after that check
    // and was reported a second time).
    const auto abgelehnt = [this](EntryField *f, const QString &element) {
        connect(f, &EntryField::invalidEntry, this, [this, f, element] { noteRejectedEntry(f, element); });
    };
    abgelehnt(txtnummer, QStringLiteral("txtnummer"));
    abgelehnt(txtdatum, QStringLiteral("txtdatum"));
    abgelehnt(txtzeit, QStringLiteral("txtzeit"));
    abgelehnt(txtUntersuchungDatum, QStringLiteral("txtUntersuchungDatum"));
    abgelehnt(txtUntersuchungZeit, QStringLiteral("txtUntersuchungZeit"));
    abgelehnt(txthUntersuchung, QStringLiteral("txthUntersuchung"));
    abgelehnt(txtminUntersuchung, QStringLiteral("txtminUntersuchung"));
    // All values report under the one name "txtWert" without a slot number, as their range check
    // does.
    for (NumberField *f : txtWert)
        abgelehnt(f, QStringLiteral("txtWert"));

    connectCommands();
}

QWidget *frmAnalysen::firstField() const
{
    return txtnummer;
}

void frmAnalysen::beginTakeOver()
{
    // Cleared before DoEvents, so that handlers run by the pending events already see the window
    // as not loaded.
    LoadComplete = false;
    DoEvents();
}

// ---- New, load, display -------------------------------------------------------------------------

void frmAnalysen::Neu()
{
    // For a change the defaults are skipped altogether, and no new number is fetched. Laden relies
    // on this, as it calls Neu in every case.
    if (aktion() == JournalLink::Aendern)
        return;
    const Globals &gl = g();
    RecordFields::presetAll(m_fields);
    // The lists come before the loop that shows the built-in parameter in each slot. The slots are
    // not part of m_fields, so presetAll does not reach them.
    runEditorStep(QStringLiteral("neu"), [this] { AParameter_Laden(); });
    for (int i = 0; i < Slots; ++i) {
        TextAnzeigeAParameter(gl.StdLNrAnalyseparameter, i);
        txtWert[i]->setValue(Currency());
    }
    // Takes the preset kind as the starting point; otherwise the first leave check would see it as
    // newly chosen and fill the slots.
    m_analysisOnEntry = cboAnalyse->tag();
}

void frmAnalysen::AParameter_Laden()
{
    for (int i = 0; i < Slots; ++i)
        parameterFamily().NewList(bindung(cboAParameter[i], datAParameter[i]));
}

// Passes the key to the family's display and hands its result back unchanged, as do the three
// methods below for their look-ups.
int frmAnalysen::TextAnzeigeAnalyse(qint64 lnummer)
{
    return Families::AnalyseVorgang().Anzeigen(lnummer, bindung(cboAnalyse, datAnalyse));
}

int frmAnalysen::TextAnzeigeAParameter(qint64 lnummer, int slot)
{
    return parameterFamily().Anzeigen(lnummer, bindung(cboAParameter[slot], datAParameter[slot]));
}

int frmAnalysen::TextAnzeigeProbenehmer(qint64 lnummer)
{
    return probenehmerFamilie().Anzeigen(lnummer, bindung(cboProbenehmer, datProbenehmer));
}

int frmAnalysen::TextAnzeigeUntersucher(qint64 lnummer)
{
    return untersucherFamilie().Anzeigen(lnummer, bindung(cboUntersucher, datUntersucher));
}

QList<LoadedRecord::Part> frmAnalysen::recordParts() const
{
    return {{QStringLiteral("Analysen")}};
}

void frmAnalysen::Laden()
{
    // Puts the defaults in first unless the record is being changed, so that a stored Null leaves
    // a usable entry behind when a new record is made from an existing one.
    Neu();
    std::optional<QVariantMap> satz;
    try {
        satz = AnalysisStore::load(PlantDb::databaseOrError(), schluessel());
    } catch (const DbError &e) {
        // After a failed read, as after a missing record below, the method ends without endLoad,
        // so the load is not marked as finished.
        reportError(QStringLiteral("laden"), e);
        return;
    }
    if (!satz) {
        recordMissing();
        return;
    }
    const QVariantMap &r = *satz;
    // A field without a value is passed over and keeps what it shows.
    const auto spalte = [&r](const char *name) { return r.value(QString::fromUtf8(name).toLower()); };
    // The lambda supplies each column's value to the field table. An invalid variant counts as no
    // value, which is how the number is held back below.
    RecordFields::showRecord(m_fields, [&](const char *name) -> QVariant {
        // The names are put in lower case before the look-up, so the map has to hold lower-case
        // keys: "DatumProbennahme" is looked up as "datumprobennahme".
        const QVariant v = spalte(name);
        if (qstrcmp(name, "Nummer") == 0)
            return aktion() == JournalLink::Aendern ? v : QVariant();
        // Any stored value other than 0 becomes 1, so a stored -1 shows as ticked.
        if (qstrcmp(name, "Aktiv") == 0 && !v.isNull())
            return v.toLongLong() != 0 ? 1 : 0;
        return v;
    });
    // Slot 0 reads aparameter1 and awert1. Each parameter is a step of its own, so an error in one
    // slot is reported and the others still load. Parameter and value are tested for Null
    // separately; one can be taken over without the other.
    for (int i = 0; i < Slots; ++i) {
        const QVariant k = spalte(QStringLiteral("Aparameter%1").arg(i + 1).toUtf8().constData());
        if (!k.isNull())
            runEditorStep(QStringLiteral("laden"), [&] {
                const auto b = bindung(cboAParameter[i], datAParameter[i]);
                // The list is loaded for the stored key before that key is shown.
                parameterFamily().LoadList(b, k.toLongLong());
                parameterFamily().Anzeigen(k.toLongLong(), b);
            });
        const QVariant w = spalte(QStringLiteral("awert%1").arg(i + 1).toUtf8().constData());
        if (!w.isNull())
            txtWert[i]->setValue(Currency::fromSql(w));
    }
    // The stored kind is now the one to compare with. Without this, leaving the field untouched
    // after a load could pass for a new choice and replace stored values with targets.
    m_analysisOnEntry = cboAnalyse->tag();
    endLoad();
}

// ---- Checks -------------------------------------------------------------------------------------

void frmAnalysen::rangeLeft(NumberField *feld, const QString &element, bool emptyError)
{
    // The base decides whether a leave check may run now; if not, the field is left as it is.
    if (!leaveCheckStarts(feld, element))
        return;
    // The field refuses a typed value outside its limits, but not one set by code (a stored
    // record, a target value), which is checked here.
    const std::optional<Currency> v = feld->value();
    // The limits themselves are allowed and a missing limit is not tested. With the hours' range
    // of 0 to 23, a stored 23 passes and a stored 24 is refused; an empty field is refused only
    // when `emptyError` is set.
    const bool falsch =
        v ? (feld->minimum() && *v < *feld->minimum()) || (feld->maximum() && *v > *feld->maximum()) : emptyError;
    if (falsch)
        fieldError(feld, element);
}

void frmAnalysen::txtnummer_LostFocus()
{
    // Without a number the record could not be found again by the journal's number.
    rangeLeft(txtnummer, QStringLiteral("txtnummer"), true);
}

void frmAnalysen::txthUntersuchung_LostFocus()
{
    rangeLeft(txthUntersuchung, QStringLiteral("txthUntersuchung"));
}

void frmAnalysen::txtminUntersuchung_LostFocus()
{
    rangeLeft(txtminUntersuchung, QStringLiteral("txtminUntersuchung"));
}

void frmAnalysen::txtdatum_LostFocus()
{
    dateLeft(txtdatum, QStringLiteral("txtdatum"));
}

void frmAnalysen::txtUntersuchungDatum_LostFocus()
{
    dateLeft(txtUntersuchungDatum, QStringLiteral("txtUntersuchungDatum"));
}

void frmAnalysen::timeLeft(TimeField *feld, const QString &element)
{
    if (!leaveCheckStarts(feld, element))
        return;
    // Kontrolle comes through here too, so a time the user never entered can be filled with the
    // time of the check.
    if (feld->value().isEmpty())
        feld->setValue(jetzt());
}

void frmAnalysen::txtzeit_LostFocus()
{
    timeLeft(txtzeit, QStringLiteral("txtzeit"));
}

void frmAnalysen::txtUntersuchungZeit_LostFocus()
{
    timeLeft(txtUntersuchungZeit, QStringLiteral("txtUntersuchungZeit"));
}

void frmAnalysen::cboAnalyse_GotFocus()
{
    // Noted before the user can choose, so that leaving can tell a new kind from the old one.
    m_analysisOnEntry = cboAnalyse->tag();
    try {
        Families::AnalyseVorgang().OpenList(bindung(cboAnalyse, datAnalyse));
    } catch (const DbError &) {
        // Entering keeps the list it had.
    }
}

void frmAnalysen::cboAnalyse_LostFocus()
{
    try {
        Families::AnalyseVorgang().Pruefen(bindung(cboAnalyse, datAnalyse));
    } catch (const DbError &e) {
        // A database error counts as a refusal: the flag makes Kontrolle stop here and not go on
        // with an unchecked kind.
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("laden"), e);
        return;
    }
    // A refused entry changes neither the slots nor the remembered kind.
    if (g().FehlerGlobal != 0)
        return;
    // Only a kind chosen anew fills the slots, so that values typed since are never replaced.
    const bool geaendert = cboAnalyse->tag() != m_analysisOnEntry;
    // Updated before the slots are filled, so that one choice counts once. Kontrolle calls this
    // method again; if the kind's first parameter were the built-in one, slot 0 would still pass
    // the test below and the typed values would be overwritten.
    m_analysisOnEntry = cboAnalyse->tag();
    // Slot 0 stands for all: once it holds another parameter, the slots count as filled in and a
    // new kind leaves them alone.
    if (geaendert && qint64(cboAParameter[0]->tag().toLongLong()) == g().StdLNrAnalyseparameter)
        fillIn();
}

// Takes the parameters from the current row of datAnalyse, so the kind has to be checked first, as
// cboAnalyse_LostFocus does. An empty column gives key 0.
void frmAnalysen::fillIn()
{
    std::array<qint64, Slots> keys{};
    for (int i = 0; i < Slots; ++i)
        keys[i] = datAnalyse->field(QStringLiteral("Aparameter%1").arg(i + 1)).toLongLong();
    try {
        for (int i = 0; i < Slots; ++i)
            TextAnzeigeAParameter(keys[i], i);
        // Fetches the targets of all slots in one call. The values are set only after it returns,
        // so if it fails the old values stay.
        const std::array<Currency, Slots> soll = AnalysisStore::sollwerte(PlantDb::databaseOrError(), keys);
        for (int i = 0; i < Slots; ++i)
            txtWert[i]->setValue(soll[i]);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

// Leaving a slot and Kontrolle both end here, so a database error counts as a refusal in either
// case.
void frmAnalysen::cboAParameter_LostFocus(int index)
{
    try {
        parameterFamily().Pruefen(bindung(cboAParameter[index], datAParameter[index]));
    } catch (const DbError &e) {
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("laden"), e);
    }
}

void frmAnalysen::txtWert_GotFocus(int index)
{
    // Arms the checks again before the test below, which may refuse the entry at once.
    g().KontrolleGlobal = 1;
    // No value without a parameter.
    if (cboAParameter[index]->text().isEmpty())
        fieldError(cboAParameter[index], QStringLiteral("cboAParameter"));
}

void frmAnalysen::txtWert_KeyPress(int index, int &KeyAscii)
{
    // A number has no use for the letter N, so it serves as a shortcut without Alt. The key is set
    // to 0 first so that the letter does not also reach the field.
    if (KeyAscii == 'n' || KeyAscii == 'N') {
        KeyAscii = 0;
        setAccessKey(this, 'N');
        return;
    }
    // Key 13 is Enter. From value 0 it leads to parameter 1; after the last value it leads to OK,
    // or to cancel while OK is disabled and could not take the focus.
    if (KeyAscii == 13 && g().EnterAlsTab == 1) {
        KeyAscii = 0;
        if (index + 1 < Slots)
            focusField(cboAParameter[index + 1]);
        else
            focusField(cmdok->isEnabled() ? static_cast<QWidget *>(cmdok) : cmdabbrechen);
        return;
    }
    // Lets the point be used as the decimal key: typing 12.5 enters 12,5.
    if (KeyAscii == '.')
        KeyAscii = ',';
}

void frmAnalysen::txtWert_LostFocus(int index)
{
    rangeLeft(txtWert[index], QStringLiteral("txtWert"));
}

void frmAnalysen::Kontrolle()
{
    Globals &gl = g();
    // Starts from a clean flag, since a refusal left over from earlier would make
    // cboAnalyse_LostFocus return early.
    gl.FehlerGlobal = 0;
    if (!commitEntry())
        return;
    // The steps call the handlers used on leaving, so a rule changed there applies here too. The
    // two steps that only set KontrolleGlobal stand for the active box and the remark, which have
    // nothing to check but arm the checks for what follows.
    QList<std::function<void()>> schritte{
        [this] { txtnummer_LostFocus(); },
        [] { g().KontrolleGlobal = 1; },
        [this] { cboAnalyse_LostFocus(); },
        [this] { artikelFamilie().Pruefen(bindung(cboArtikel, datArtikel)); },
        [this] { Families::Lagerstelle().Pruefen(bindung(cbolagerstelle, datlagerstelle)); },
        [this] { probenehmerFamilie().Pruefen(bindung(cboProbenehmer, datProbenehmer)); },
        [this] { txtdatum_LostFocus(); },
        [this] { txtzeit_LostFocus(); },
        [] { g().KontrolleGlobal = 1; }, // the remark
        [this] { untersucherFamilie().Pruefen(bindung(cboUntersucher, datUntersucher)); },
        [this] { txtUntersuchungDatum_LostFocus(); },
        [this] { txtUntersuchungZeit_LostFocus(); },
        [this] { txthUntersuchung_LostFocus(); },
        [this] { txtminUntersuchung_LostFocus(); },
    };
    // Parameter and value alternate as in the Tab order, so the first refusal is also the first
    // one the user meets in the window.
    for (int i = 0; i < Slots; ++i) {
        schritte << [this, i] { cboAParameter_LostFocus(i); };
        schritte << [this, i] { txtWert_LostFocus(i); };
    }
    checkSteps(schritte);
}

// ---- Save and commands --------------------------------------------------------------------------

AnalysisStore::Verweis frmAnalysen::verweis(const DataControl *d, const char *nummer, const char *name) const
{
    // Without a current row there is no number or name to read. The exception stops the save
    // before anything is written, as Speichern collects all references before it calls the store.
    if (d->bof() || d->eof())
        throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    AnalysisStore::Verweis v;
    v.lnummer = d->field(QStringLiteral("lnummer")).toLongLong();
    v.nummer = d->field(QString::fromUtf8(nummer));
    v.bezeichnung = d->field(QString::fromUtf8(name)).toString();
    return v;
}

// Turns the window's contents into one record for the store. Every DbError on the way, from
// reading a look-up or from the save itself, ends in the same report as a regular outcome.
void frmAnalysen::Speichern()
{
    if (!saveAllowed())
        return;
    const QVariantMap w = RecordFields::writtenRecord(m_fields);
    AnalysisStore::Satz s;
    s.nummer = w.value(QStringLiteral("Nummer")).toLongLong();
    const int a = aktion();
    AnalysisStore::SaveResult e;
    // A head look-up's row: the key the field table writes, the number and name beside it.
    const auto kopf = [&](const char *spalte, const DataControl *d, const char *nummer, const char *name) {
        AnalysisStore::Verweis v = verweis(d, nummer, name);
        // Replaces the key read from the row, so the key saved is the one the field table holds.
        v.lnummer = w.value(QString::fromUtf8(spalte)).toLongLong();
        return v;
    };
    try {
        s.aktiv = w.value(QStringLiteral("Aktiv")).toInt();
        s.analyse = kopf("Analyse", datAnalyse, "Nummer", "Bezeichnung");
        s.artikel = kopf("Artikel", datArtikel, "Kürzel", "Bezeichnung");
        s.lagerstelle = kopf("Lagerstelle", datlagerstelle, "Nummer", "Bezeichnung");
        s.probenehmer = kopf("Probenehmer", datProbenehmer, "Kürzel", "Namenszeile");
        s.untersucher = kopf("Untersucher", datUntersucher, "Kürzel", "Namenszeile");
        s.datumProbennahme = w.value(QStringLiteral("DatumProbennahme")).toString();
        s.uhrzeitProbennahme = w.value(QStringLiteral("UhrzeitProbennahme")).toString();
        s.datumUntersuchung = w.value(QStringLiteral("DatumUntersuchung")).toString();
        s.uhrzeitUntersuchung = w.value(QStringLiteral("UhrzeitUntersuchung")).toString();
        s.stundenUntersuchung = w.value(QStringLiteral("StundenUntersuchung")).toInt();
        s.minutenUntersuchung = w.value(QStringLiteral("MinutenUntersuchung")).toInt();
        for (int i = 0; i < Slots; ++i) {
            s.parameter[i] = verweis(datAParameter[i], "Nummer", "Bezeichnung");
            // An empty value is saved as a default Currency, the same one Neu puts into the field.
            s.werte[i] = txtWert[i]->value().value_or(Currency());
        }
        s.anmerkung = w.value(QStringLiteral("Anmerkung")).toString();
        // loadedRecord() goes along with the new contents, so the store has the record as loaded
        // beside the one to write.
        e = AnalysisStore::save(PlantDb::databaseOrError(), {a, schluessel(), s, loadedRecord()});
    } catch (const DbError &f) {
        // The exception becomes a result with the outcome Failed, which leaves reportSaveOutcome
        // as the only place that reports.
        e.outcome = AnalysisStore::SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    reportSaveOutcome(e);
}

// Has to run before this window can be opened by its name; the window itself is created only when
// the registered function is called.
void analysenFensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new frmAnalysen(parent); });
}
