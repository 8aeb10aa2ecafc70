/*
 * Builds and runs the editor for one working-time record. buildForm binds the two look-ups, lists
 * the stored fields in m_fields and wires the focus handlers; that one list then serves the
 * presets in Neu, the display in Laden and the values Speichern collects. The handlers share two
 * global flags: KontrolleGlobal at 1 arms a field's leave check, and FehlerGlobal carries a
 * refusal. The hours are computed from the two times on loading, on leaving the end time and in
 * Kontrolle, so an amount typed by hand lasts until one of these runs again.
 */
#include "frmarbeitszeit.h"

#include "arbeitszeitstunden.h"
#include "frmanalysen.h"
#include "workingtimestore.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/writerecord.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

const QString Form = QStringLiteral("frmArbeitszeit");

} // namespace

const LookupFamily &frmArbeitszeit::employeeFamily()
{
    // The employees are the addresses in the employee role, as for the analyses' samplers.
    static const LookupFamily f = [] {
        // Works on a copy, so the samplers' family keeps its own messageElement. The result is a
        // static that lives until the program ends, which the handlers in buildForm rely on
        // because they hold the family by reference.
        LookupFamily f = frmAnalysen::probenehmerFamilie();
        f.messageElement = QStringLiteral("cboMitarbeiter");
        return f;
    }();
    return f;
}

frmArbeitszeit::frmArbeitszeit(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation();
    buildForm();
}

LookupBinding frmArbeitszeit::bindung(LookupCombo *c, DataControl *d) const
{
    LookupBinding b;
    b.combo = c;
    b.data = d;
    // The binding wants mutable pointers while this method is const. The cast is valid because the
    // form itself is created as a non-const object.
    b.window = const_cast<frmArbeitszeit *>(this);
    b.editState = const_cast<frmArbeitszeit *>(this);
    return b;
}

void frmArbeitszeit::buildForm()
{
    setupUi(this);
    txtArbeitszeit->setFormat(QStringLiteral("##0.00"));
    // The raw value counts ten-thousandths, so 9999900 is an upper limit of 999.99 hours, which
    // fits the two decimals of the format.
    txtArbeitszeit->setRange(Currency::fromInt(0), Currency::fromRaw(9999900));

    datMitarbeiter = new DataControl(QStringLiteral("datMitarbeiter"), this);
    datArbeitsbereich = new DataControl(QStringLiteral("datArbeitsbereich"), this);
    // The handlers capture c and d by value but f by reference, so a family passed here must
    // outlive the form. A temporary would leave the handlers with a dangling reference.
    const auto anbinden = [this](LookupCombo *c, DataControl *d, const LookupFamily &f) {
        c->setDataControl(d);
        c->setColumns({f.numberColumnName, f.nameColumnName});
        c->setListField(f.nameColumnName);
        connect(c, &LookupCombo::userTextChanged, this, [this, c, d, &f] { f.Search(bindung(c, d)); });
        connect(c, &LookupCombo::rowChosen, this, [this, c, d, &f] { f.Take(bindung(c, d)); });
        onGotFocus(c, [this, c, d, &f] {
            try {
                f.OpenList(bindung(c, d));
            } catch (const DbError &) {
                // Entering keeps the list it had.
            }
        });
        onLostFocus(c, [this, c, d, &f] { f.Pruefen(bindung(c, d)); });
    };
    anbinden(cboMitarbeiter, datMitarbeiter, employeeFamily());
    anbinden(cboArbeitsbereich, datArbeitsbereich, Families::ArbeitsbereichVorgang());

    // The stored fields in the order of the load, with what a new record shows: the built-in
    // employee and working area, no day or times, no hours. The hours shown on loading follow the
    // two times; the names beside the keys are copied from the look-ups' rows on saving.
    const KeyFieldLookup::Step schritt = [this](const QString &teil, const std::function<void()> &f) {
        runEditorStep(teil, f);
    };
    // Both look-ups must be filled before m_fields is assigned, because the field list stores
    // their addresses. Emplacing them needs the combos and data controls, which is why they are
    // optional members and not built with the form.
    m_mitarbeiter.emplace(
        KeyFieldLookup::family(employeeFamily(), bindung(cboMitarbeiter, datMitarbeiter), schritt,
                               [](const LookupFamily &f, const LookupBinding &b, qint64 k) { f.NewList(b, k); }));
    m_arbeitsbereich.emplace(KeyFieldLookup::family(Families::ArbeitsbereichVorgang(),
                                                    bindung(cboArbeitsbereich, datArbeitsbereich), schritt));
    using K = RecordField::Kind;
    // The names are the columns of the table: Laden reads the row by them and Speichern fetches
    // the written values under the same names, so a rename has to reach all three places. Both
    // times must stand ahead of Arbeitszeit, whose shown value is computed from them. The defaults
    // are functions, so the built-in keys are read when a preset asks for them.
    m_fields = {
        {"Mitarbeiter", K::Key, nullptr, &*m_mitarbeiter, [] { return QVariant(g().StdLNrKunden); }},
        {"Arbeitsbereich", K::Key, nullptr, &*m_arbeitsbereich, [] { return QVariant(g().StdLNrArbeitsbereiche); }},
        {"Datum", K::Date, txtdatum},
        {"UhrzeitVon", K::Time, txtZeitVon},
        {"UhrzeitBis", K::Time, txtZeitBis},
        {"Arbeitszeit", K::Amount, txtArbeitszeit, nullptr, [] { return QVariant::fromValue(Currency()); }},
        {"Anmerkung", K::Verbatim, txtanmerkung},
    };

    onGotFocus(txtdatum, [this] {
        // Entering the field arms its leave check. An empty date is then filled with today, while
        // a date already present stays.
        g().KontrolleGlobal = 1;
        if (txtdatum->value().isEmpty())
            txtdatum->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd")));
    });
    for (TimeField *f : {txtZeitVon, txtZeitBis})
        onGotFocus(f, [f] {
            g().KontrolleGlobal = 1;
            if (f->value().isEmpty())
                f->setValue(Clock::now().time().toString(QStringLiteral("HHmmss")));
        });
    onGotFocus(txtArbeitszeit, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    const auto nurScharf = [] {
        // An old refusal is cleared when the check is armed. With any other value of
        // KontrolleGlobal the refusal stays for this one leaving, and the flag is armed again for
        // the next.
        Globals &gl = g();
        if (gl.KontrolleGlobal == 1)
            gl.FehlerGlobal = 0;
        gl.KontrolleGlobal = 1;
    };
    onLostFocus(txtZeitVon, nurScharf);
    onLostFocus(txtArbeitszeit, nurScharf);
    onLostFocus(txtZeitBis, [this] { txtZeitBis_LostFocus(); });
    connect(txtanmerkung, &QPlainTextEdit::textChanged, this, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    // Directly, as the document editor: a refusal on leaving waits for the leave check, which
    // reports it once; queued, it came after that check and was reported a second time.
    connect(txtdatum, &EntryField::invalidEntry, this,
            [this] { noteRejectedEntry(txtdatum, QStringLiteral("txtdatum")); });

    // The remark is left out of the chain: Enter goes from the hours straight to cmdok.
    enterChain({{cboMitarbeiter, cboArbeitsbereich},
                {cboArbeitsbereich, txtdatum},
                {txtdatum, txtZeitVon},
                {txtZeitVon, txtZeitBis},
                {txtZeitBis, txtArbeitszeit},
                {txtArbeitszeit, cmdok}});

    connectCommands();
}

QWidget *frmArbeitszeit::firstField() const
{
    return cboMitarbeiter;
}

void frmArbeitszeit::beginTakeOver()
{
    // The flag falls before DoEvents, so handlers that run while pending events are processed
    // already see a form that is not loaded.
    LoadComplete = false;
    DoEvents();
}

int frmArbeitszeit::TextAnzeigeMitarbeiter(qint64 lnummer)
{
    return employeeFamily().Anzeigen(lnummer, bindung(cboMitarbeiter, datMitarbeiter));
}

void frmArbeitszeit::Neu()
{
    // Laden calls this first as well. When a record is changed the presets are left out; with
    // another action they fill the form before the row is shown, so a key without a value in the
    // row keeps its preset.
    if (aktion() == JournalLink::Aendern)
        return;
    RecordFields::presetAll(m_fields);
    cboMitarbeiter->lineEdit()->selectAll();
}

QList<LoadedRecord::Part> frmArbeitszeit::recordParts() const
{
    return {{QStringLiteral("Arbeitszeit")}};
}

void frmArbeitszeit::Laden()
{
    Neu();
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q, QStringLiteral("SELECT * FROM Arbeitszeit WHERE Lnummer = ?"), {schluessel()})) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    if (!q.next()) {
        recordMissing();
        return;
    }
    const QSqlRecord r = q.record();
    // A key without a value is passed over and keeps what it shows; the hours follow the two
    // times as they are shown.
    RecordFields::showRecord(m_fields, [&](const char *spalte) -> QVariant {
        // The amount stored in the row is not shown. hours() reads the two time fields, which
        // showRecord has filled by then because they come earlier in m_fields.
        if (qstrcmp(spalte, "Arbeitszeit") == 0)
            return QVariant::fromValue(hours());
        return r.value(QString::fromUtf8(spalte));
    });
    endLoad();
}

Currency frmArbeitszeit::hours() const
{
    // Turns hundredths of an hour into the currency's ten-thousandths: 7.5 hours are 750
    // hundredths, raw 75000, shown as 7.50. Widening to qint64 first keeps the product from
    // overflowing an int.
    return Currency::fromRaw(qint64(WorkingHours::hundredths(txtZeitVon->value(), txtZeitBis->value())) * 100);
}

void frmArbeitszeit::txtdatum_LostFocus()
{
    dateLeft(txtdatum, QStringLiteral("txtdatum"));
}

void frmArbeitszeit::txtZeitBis_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1)
        gl.FehlerGlobal = 0;
    // Runs whether or not the check is armed; KontrolleGlobal decides about the error flag alone.
    txtArbeitszeit->setValue(hours());
    gl.KontrolleGlobal = 1;
}

void frmArbeitszeit::Kontrolle()
{
    Globals &gl = g();
    gl.FehlerGlobal = 0;
    if (!commitEntry())
        return;
    // The steps follow the order of the fields, and the fourth stands for the start time. The
    // hours have no step of their own because the end time's step fills them.
    const QList<std::function<void()>> schritte{
        [this] { employeeFamily().Pruefen(bindung(cboMitarbeiter, datMitarbeiter)); },
        [this] { Families::ArbeitsbereichVorgang().Pruefen(bindung(cboArbeitsbereich, datArbeitsbereich)); },
        [this] { txtdatum_LostFocus(); },
        [] {
            if (g().KontrolleGlobal == 1)
                g().FehlerGlobal = 0;
            g().KontrolleGlobal = 1;
        },
        [this] { txtZeitBis_LostFocus(); },
        [] { g().KontrolleGlobal = 1; }, // the remark
    };
    checkSteps(schritte);
}

void frmArbeitszeit::Speichern()
{
    if (!saveAllowed())
        return;
    g().FehlerGlobal = 0;
    WorkingTimeStore::SaveResult e;
    try {
        // The look-ups must stand on a row, since the short name, name line, number and
        // description are copied from it below. The throw lands in the catch of this method and
        // turns the save into a failed one.
        const auto zeile = [](const DataControl *d) {
            if (d->bof() || d->eof())
                throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
        };
        zeile(datMitarbeiter);
        zeile(datArbeitsbereich);
        const QVariantMap w = RecordFields::writtenRecord(m_fields);
        WorkingTimeStore::Satz s;
        s.mitarbeiter = w.value(QStringLiteral("Mitarbeiter")).toLongLong();
        s.mitarbeiterKuerzel = datMitarbeiter->field(QStringLiteral("kürzel"));
        s.mitarbeiterNamenszeile = datMitarbeiter->field(QStringLiteral("Namenszeile"));
        s.arbeitsbereich = w.value(QStringLiteral("Arbeitsbereich")).toLongLong();
        s.arbeitsbereichNummer = datArbeitsbereich->field(QStringLiteral("nummer"));
        s.arbeitsbereichBezeichnung = datArbeitsbereich->field(QStringLiteral("bezeichnung"));
        s.datum = w.value(QStringLiteral("Datum")).toString();
        s.uhrzeitVon = w.value(QStringLiteral("UhrzeitVon"));
        s.uhrzeitBis = w.value(QStringLiteral("UhrzeitBis"));
        // The way back from hours(): raw 75000 / 100 gives 750 hundredths, which toText writes
        // out. The integer division drops anything finer than a hundredth.
        s.arbeitszeit = WorkingHours::toText(int(w.value(QStringLiteral("Arbeitszeit")).value<Currency>().raw() / 100));
        s.anmerkung = w.value(QStringLiteral("Anmerkung")).toString();
        e = WorkingTimeStore::save(PlantDb::databaseOrError(), {aktion(), schluessel(), s, loadedRecord()});
    } catch (const DbError &f) {
        // Errors thrown while collecting the values take the same path as a result returned by the
        // store, so both are reported once, at the end.
        e.outcome = WorkingTimeStore::SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    // A working time has only the common outcomes, and no number of its own: the journal goes to
    // its key.
    reportSaveOutcome(e);
}

QWidget *frmArbeitszeit::fieldOfColumn(const QString &column) const
{
    // The prefix covers the key and the columns copied beside it, in any case of letters.
    // Arbeitszeit shares just "Arbeits" with the second prefix and so falls through to nullptr,
    // like the day and the times.
    if (column.startsWith(QLatin1String("Mitarbeiter"), Qt::CaseInsensitive))
        return cboMitarbeiter;
    if (column.startsWith(QLatin1String("Arbeitsbereich"), Qt::CaseInsensitive))
        return cboArbeitsbereich;
    return nullptr;
}

void arbeitszeitFensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new frmArbeitszeit(parent); });
}
