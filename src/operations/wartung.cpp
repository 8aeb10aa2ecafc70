/*
 * Runs the window for one maintenance record: a job done on a vehicle at a number of operating
 * hours, with the articles used in the position rows. `Belegformular` carries the voucher's common
 * head and rows; this class adds the job, vehicle and hours and narrows the articles to
 * consumables. The tag of each head combo holds the chosen key, its text only the display, so
 * saving and reloading lists go by the tag. Checks report through the shared `FehlerGlobal` and
 * `KontrolleGlobal`, which `Kontrolle` reads after every step. `Laden` builds on `Neu`, and
 * `Speichern` hands head and positions to `MaintenanceStore`.
 */
#include "wartung.h"

#include "fuellingstore.h"
#include "maintenancestore.h"

#include "common/sqlidentifier.h"
#include "common/datacontrol.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// An empty field counts as 0, so callers can't tell it from an entered 0.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// Numbers are padded to three places so that they line up: 7 becomes two spaces and "7", while
// 1234 stays whole.
QString numberAndName(const DataControl *d, int r)
{
    return d->value(r, QStringLiteral("nummer")).toString().rightJustified(3, u' ') + u' ' +
           d->value(r, QStringLiteral("bezeichnung")).toString();
}

} // namespace

Wartung::Wartung(QWidget *parent) : Belegformular(MaintenanceStore::schalterwerte(), QStringLiteral("Wartung"), parent)
{
    panueartikel->setText(QStringLiteral("Artikel"));
    Ui::Wartung::setupUi(this);
    // Takes the data control by reference, as it creates the member itself; the window is its
    // parent and deletes it.
    const auto suche = [this](LookupCombo *c, DataControl *&d, const QString &datName) {
        d = new DataControl(datName, this);
        c->setDataControl(d);
        c->setColumns({QStringLiteral("nummer"), QStringLiteral("bezeichnung")});
        c->setColumnCaption(QStringLiteral("nummer"), QStringLiteral("Nummer"));
        c->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
        c->setListField(QStringLiteral("bezeichnung"));
    };
    suche(cboWartungen, datWartung, QStringLiteral("datWartung"));
    suche(cboFahrzeug, datFahrzeug, QStringLiteral("datFahrzeug"));
    // Eight digits, the same upper limit that `txtBh_LostFocus` checks; change both together.
    txtBh->setFormat(QStringLiteral("########"));
    txtBh->setRange(Currency(), Currency::fromInt(99999999));
    // The job stands where the other vouchers have their price list; the vehicle and its hours
    // make a line of their own under the remark.
    QGridLayout *kopf = headGrid();
    kopf->addWidget(panWartungen, 0, 4);
    kopf->addWidget(cboWartungen, 0, 5);
    kopf->addWidget(panFahrzeug, 2, 0);
    kopf->addWidget(cboFahrzeug, 2, 1, 1, 3);
    kopf->addWidget(panBh, 2, 4);
    kopf->addWidget(txtBh, 2, 5, Qt::AlignLeft);

    // The head's own stored fields in the order of the load, with what a new record shows: the
    // first job and vehicle, no operating hours.
    m_wartungsarbeit.emplace(headField(wartungen()));
    m_fahrzeug.emplace(headField(fahrzeug()));
    using K = RecordField::Kind;
    // The entries point into the two optionals filled just above, so those must be set first and
    // not be replaced while the list is in use. The presets are functions, so the first job and
    // vehicle are looked up when asked for, not when the window is built.
    m_fields = {
        {"Wartungsarbeit", K::Key, nullptr, &*m_wartungsarbeit,
         [] { return QVariant(MaintenanceStore::ersteWartungsarbeit(PlantDb::databaseOrError())); }},
        {"Fahrzeug", K::Key, nullptr, &*m_fahrzeug,
         [] { return QVariant(MaintenanceStore::erstesFahrzeug(PlantDb::databaseOrError())); }},
        {"Bh", K::Amount, txtBh, nullptr, [] { return QVariant::fromValue(Currency()); }},
    };

    // Qt builds the order pair by pair, so each call continues from the widget the one before
    // ended with.
    setTabOrder(txtdatum, cboWartungen);
    setTabOrder(cboWartungen, cboFahrzeug);
    setTabOrder(cboFahrzeug, txtBh);
    setTabOrder(txtBh, txtanmerkung);
    setTabOrder(txtanmerkung, cboArtikel[0]);
    enterChain({{txtdatum, cboWartungen}, {cboWartungen, cboFahrzeug}, {cboFahrzeug, txtBh}, {txtBh, txtanmerkung}});
    for (int i = 0; i < RowCount; ++i)
        enterChain({{txtanzahl[i], txtmenge[i]}, {txtmenge[i], cbolagerstelle[i]}});

    onGotFocus(cboWartungen, [this] { cboWartungen_GotFocus(); });
    onLostFocus(cboWartungen, [this] { cboWartungen_LostFocus(); });
    connect(cboWartungen, &LookupCombo::userTextChanged, this, [this] { cboWartungen_Change(); });
    // The tag has to take the chosen key first, since `showNumbered` is given the key read back
    // from it.
    connect(cboWartungen, &LookupCombo::rowChosen, this, [this] {
        cboWartungen->setTag(cboWartungen->boundText());
        showNumbered(cboWartungen, datWartung, tagKey(cboWartungen));
    });
    onGotFocus(cboFahrzeug, [this] { cboFahrzeug_GotFocus(); });
    onLostFocus(cboFahrzeug, [this] { cboFahrzeug_LostFocus(); });
    connect(cboFahrzeug, &LookupCombo::userTextChanged, this, [this] { cboFahrzeug_Change(); });
    connect(cboFahrzeug, &LookupCombo::rowChosen, this, [this] {
        cboFahrzeug->setTag(cboFahrzeug->boundText());
        showNumbered(cboFahrzeug, datFahrzeug, tagKey(cboFahrzeug));
    });
    onGotFocus(txtBh, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtBh, [this] { txtBh_LostFocus(); });
    connect(txtBh, &EntryField::invalidEntry, this, [this] { noteRejectedEntry(txtBh, QStringLiteral("txtBh")); });
}

// ---- Head look-ups ------------------------------------------------------------------------------

Wartung::Kopfsuche Wartung::wartungen() const
{
    // Describes one head look-up for the shared functions below: combo, data control, table,
    // condition for the rows on offer, and the name used when a check refuses it. Table and
    // condition go into the SQL as text.
    return {cboWartungen, datWartung, QStringLiteral("Wartungsarbeit"), QStringLiteral("aktiv <> 0"),
            QStringLiteral("cboWartungen")};
}

// The outer brackets of the condition matter: `headTyped` appends "and bezeichnung like", and
// without them the built-in vehicle would match whatever was typed.
Wartung::Kopfsuche Wartung::fahrzeug() const
{
    // The built-in vehicle is offered too: a new record proposes it.
    return {cboFahrzeug, datFahrzeug, QStringLiteral("Fahrzeuge"),
            QStringLiteral("(aktiv = -1 or (aktiv <> 0 and warten = 1))"), QStringLiteral("cboFahrzeug")};
}

// Ties a head combo to its stored key. The callbacks run long after this call and the description
// passed in is a temporary, so `k` is captured by value.
KeyFieldLookup Wartung::headField(const Kopfsuche &k)
{
    return KeyFieldLookup(
        k.cbo,
        [this, k](const QVariant &key) {
            headList(k, key.toLongLong());
            showNumbered(k.cbo, k.d, key.toLongLong());
        },
        [this, k](const QVariant &key) {
            // Unlike the callback before it, this one empties text and tag, so nothing of the
            // previous choice remains when the key is shown.
            headList(k, key.toLongLong());
            k.cbo->setText(QString());
            k.cbo->setTag(QString());
            showNumbered(k.cbo, k.d, key.toLongLong());
        },
        [this, c = k.cbo] { return QVariant(tagKey(c)); });
}

// The key's own row is listed even if it is no longer on offer, so an older record can still show
// a job or vehicle since made inactive. `headTyped` makes no such exception.
void Wartung::headList(const Kopfsuche &k, qint64 lnummer)
{
    runQuery(k.d,
             QStringLiteral("select * from %1 where %2 or lnummer = ? order by nummer").arg(k.tabelle, k.angeboten),
             {lnummer});
}

void Wartung::headTyped(const Kopfsuche &k)
{
    const QString t = k.cbo->text().trimmed();
    // Only the first character decides how the list is searched: "1" switches to the numbers, "F"
    // to the names. Further characters leave that choice alone, so a name may contain digits.
    if (t.size() == 1)
        k.cbo->setListField(t[0].isDigit() ? QStringLiteral("nummer") : QStringLiteral("bezeichnung"));
    // Searching by number works on the rows already listed; only a name search asks the database
    // again.
    if (k.cbo->listField() != QStringLiteral("bezeichnung"))
        return;
    runEditorStep(QStringLiteral("laden"), [&] {
        runQuery(k.d,
                 QStringLiteral("select * from %1 where %2 and bezeichnung like ? escape '\\' order by bezeichnung")
                     .arg(k.tabelle, k.angeboten),
                 {Db::likePrefixPattern(t)});
    });
}

// Looks for the text among the rows the data control holds, so the list must have been loaded
// before. Empty text is refused like an unknown one. A hit writes the key to the tag and replaces
// the text by number and name; a refusal changes neither here.
bool Wartung::checkHead(const Kopfsuche &k)
{
    const std::optional<int> r = k.cbo->text().trimmed().isEmpty() ? std::nullopt : hit(k.d, k.cbo->text(), false);
    if (!r) {
        fieldRejected(k.cbo, k.element);
        return false;
    }
    k.d->moveTo(*r);
    k.cbo->setTag(k.d->value(*r, QStringLiteral("lnummer")).toString());
    k.cbo->setText(numberAndName(k.d, *r));
    g().KontrolleGlobal = 1;
    return true;
}

void Wartung::cboWartungen_GotFocus()
{
    g().KontrolleGlobal = 1;
    // Typing may have narrowed the list to some names, so entering the field loads it in full
    // again, including the current row.
    runEditorStep(QStringLiteral("laden"), [this] { headList(wartungen(), tagKey(cboWartungen)); });
}

void Wartung::cboWartungen_Change()
{
    headTyped(wartungen());
}

void Wartung::cboWartungen_LostFocus()
{
    if (strictChecks())
        checkHead(wartungen());
}

void Wartung::cboFahrzeug_GotFocus()
{
    g().KontrolleGlobal = 1;
    runEditorStep(QStringLiteral("laden"), [this] { headList(fahrzeug(), tagKey(cboFahrzeug)); });
}

void Wartung::cboFahrzeug_Change()
{
    headTyped(fahrzeug());
}

// With strict checks on, a refused vehicle gets no proposal, as the tag may still hold the one
// before.
void Wartung::cboFahrzeug_LostFocus()
{
    // The hours are proposed for the vehicle shown even when its check was skipped.
    if (!strictChecks() || checkHead(fahrzeug()))
        presetHours();
}

// Fills the hours only while they are empty or 0, so an entered figure isn't overwritten when the
// vehicle is left again. Without a vehicle key there is nothing to propose from.
void Wartung::presetHours()
{
    if (wert(txtBh) != Currency() || tagKey(cboFahrzeug) == 0)
        return;
    runEditorStep(QStringLiteral("laden"), [this] {
        txtBh->setValue(FuellingStore::BetriebsstundenVorbelegen(PlantDb::databaseOrError(), tagKey(cboFahrzeug)));
    });
}

// Both limits are allowed: 99999999 passes, 100000000 is refused. An empty field counts as 0 and
// passes.
void Wartung::txtBh_LostFocus()
{
    if (!leaveCheckStarts(txtBh, QStringLiteral("txtBh")))
        return;
    const Currency h = wert(txtBh);
    if (h < Currency() || h > Currency::fromInt(99999999))
        fieldRejected(txtBh, QStringLiteral("txtBh"));
    else
        g().KontrolleGlobal = 1;
}

// ---- Row look-ups -------------------------------------------------------------------------------

RecordSource Wartung::articleEntry() const
{
    // The placeholder takes the row's own article, so one that is inactive or no longer a
    // consumable still shows in a stored row.
    return articleList(QStringLiteral("(aktiv = 1 and VerbrauchsArtikel = 1) or lnummer = ?"));
}

// A column name can't be bound as a value, so it goes into the SQL quoted; only the typed pattern
// is bound.
RecordSource Wartung::articleTyped(const QString &spalte) const
{
    return articleList(
        QStringLiteral("aktiv = 1 and VerbrauchsArtikel = 1 and %1 like ? escape '\\'").arg(quoted(spalte)), spalte);
}

// The built-in storage place is offered as well: an emptied field means it.
QString Wartung::storagePlaceEntry() const
{
    return QStringLiteral("select * from Lagerstellen where aktiv <> 0 or lnummer = ? order by nummer");
}

// Has no clause for the row's own place, unlike the list on entry: while typing, only matching
// names are wanted.
QString Wartung::storagePlaceTyped() const
{
    return QStringLiteral(
        "select * from Lagerstellen where aktiv <> 0 and bezeichnung like ? escape '\\' order by bezeichnung");
}

// ---- Count and quantity --------------------------------------------------------------------------

void Wartung::number_LostFocus(Feld feld, int Index)
{
    // A count fills an empty quantity with its contents; the base then derives nothing more.
    const NumberField *f = txtanzahl[Index];
    const std::optional<Currency> anzahl = f->value();
    // A count outside the field's limits fills nothing, so no quantity is derived from a figure
    // that is out of range. An existing quantity is kept. With a count of 3 and contents of 20 the
    // quantity becomes 60.
    if (feld == Feld::Anzahl && g().KontrolleGlobal == 1 && anzahl && !txtmenge[Index]->value() &&
        (!f->minimum() || *anzahl >= *f->minimum()) && (!f->maximum() || *anzahl <= *f->maximum())) {
        runEditorStep(QStringLiteral("laden"), [&] {
            QSqlQuery q =
                abfrage(QStringLiteral("select Inhalt1 from Artikel where Lnummer = ?"), {tagKey(cboArtikel[Index])});
            // If the row has no stored article, the quantity stays empty.
            if (q.next())
                txtmenge[Index]->setValue(*anzahl * Currency::fromSql(q.value(0)));
        });
    }
    // Has to come after the filling, so that the base check already finds the quantity.
    Belegformular::number_LostFocus(feld, Index);
}

// ---- New, load, check, save -----------------------------------------------------------------------

bool Wartung::VerbrauchsartikelTest()
{
    // Starts as true, so only a completed read that finds no consumable switches the commands off.
    bool da = true;
    runEditorStep(QStringLiteral("laden"), [&] {
        QSqlQuery q =
            abfrage(QStringLiteral("select 1 from Artikel where aktiv <> 0 and VerbrauchsArtikel = 1 limit 1"), {});
        da = q.next();
    });
    // Kept for `newRowAllowed`, which answers without asking the database again. The command for a
    // new row isn't disabled below, as it explains itself with a message.
    m_verbrauchsartikel = da;
    for (QPushButton *b : {cmdloeschen, cmdoben, cmdunten})
        b->setEnabled(da);
    return da;
}

// The test goes first, so the base class takes the record over with the answer already known.
void Wartung::takeOver(int aktion)
{
    VerbrauchsartikelTest();
    Belegformular::takeOver(aktion);
}

bool Wartung::newRowAllowed()
{
    if (m_verbrauchsartikel)
        return true;
    dialogs().message(text(QStringLiteral("cmdNeu"), {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(QStringLiteral("cmdNeu"), {}, QStringLiteral("fehler2")),
                      MessageTitle(5), Dialogs::Icon::Information);
    return false;
}

// Resets key and number, so that nothing of the record shown before is carried into the next save.
// For a change the presets are left out, because `Laden` fills these fields from the stored
// record.
void Wartung::Neu()
{
    Belegformular::Neu();
    m_lnummer = 0;
    m_geladeneNummer = 0;
    if (aktion() == JournalLink::Aendern)
        return;
    runEditorStep(QStringLiteral("neu"), [this] { RecordFields::presetAll(m_fields); });
}

void Wartung::Laden()
{
    Neu();
    runEditorStep(QStringLiteral("laden"), [this] {
        const std::optional<MaintenanceStore::Kopf> k = MaintenanceStore::load(
            PlantDb::databaseOrError(), schluessel(), aktion() == JournalLink::Stornieren, positionArray());
        // Leaves before `endLoad`, with the window as `Neu` set it.
        if (!k) {
            recordMissing();
            return;
        }
        // Only a change takes over the stored number and key. For other actions `m_lnummer` stays
        // 0, while the loaded number is remembered below in either case.
        if (aktion() == JournalLink::Aendern) {
            txtbelegnummer->setValue(Currency::fromDouble(k->nummer));
            m_lnummer = schluessel();
        }
        m_geladeneNummer = k->nummer;
        MengenStellen = k->mengenStellen;
        txtdatum->setValue(k->datum);
        // Called with a column name; whatever isn't one of the two keys gets the hours. A further
        // entry in `m_fields` therefore needs its own branch here.
        RecordFields::showRecord(m_fields, [&k](const char *spalte) -> QVariant {
            if (qstrcmp(spalte, "Wartungsarbeit") == 0)
                return k->wartungsarbeit;
            if (qstrcmp(spalte, "Fahrzeug") == 0)
                return k->fahrzeug;
            return QVariant::fromValue(k->bh);
        });
        txtanmerkung->setText(k->anmerkung);
        // The loaded rows count as unedited from here on, which is why `Kontrolle` passes over
        // them until they are changed.
        positionRows()->clearEdited();
        felderanzeige();
        MengenFormat(MengenStellen);
        Berechnen();
        endLoad();
    });
}

// The vehicle is checked before the hours because leaving it may propose them, and the proposal is
// then checked too. The steps run only after the list is complete, so they capture row and field
// by value.
void Wartung::Kontrolle()
{
    // The head in its order, then every row entered since it was last stored; the first check
    // that fails stops the rest.
    QList<std::function<void()>> schritte{[this] { txtbelegnummer_LostFocus(); }, [this] { txtdatum_LostFocus(); },
                                          [this] { cboFahrzeug_LostFocus(); }, [this] { txtBh_LostFocus(); },
                                          [this] { cboWartungen_LostFocus(); }};
    for (int r = 0; r < RowCount; ++r) {
        if (!positionRows()->rowActive(r) || positionRows()->rowEdited(r) != 1)
            continue;
        schritte << [this, r] {
            ArtikelTextAlt = cboArtikel[r]->text();
            cboArtikel_LostFocus(r);
        };
        // Both count and quantity are checked, neither deriving the sums.
        for (Feld f : {Feld::Anzahl, Feld::Menge})
            schritte << [this, r, f] {
                // Names the base version explicitly, so a count doesn't fill an empty quantity
                // during this check. `LadeSperre` is set for this one call and released again
                // before the next step.
                positionRows()->LadeSperre = 1;
                Belegformular::number_LostFocus(f, r);
                positionRows()->LadeSperre = 0;
            };
        schritte << [this, r] { cbolagerstelle_LostFocus(r); };
    }
    for (const auto &schritt : std::as_const(schritte)) {
        schritt();
        if (g().FehlerGlobal == 1)
            return;
    }
}

void Wartung::Speichern()
{
    if (!saveAllowed())
        return;
    MaintenanceStore::Kopf k;
    k.nummer = wert(txtbelegnummer).toDouble();
    k.datum = txtdatum->value();
    // The values are fetched by column name; a name that differs from `m_fields` would give 0
    // without any error.
    const QVariantMap w = RecordFields::writtenRecord(m_fields);
    k.wartungsarbeit = w.value(QStringLiteral("Wartungsarbeit")).toLongLong();
    k.fahrzeug = w.value(QStringLiteral("Fahrzeug")).toLongLong();
    k.bh = w.value(QStringLiteral("Bh")).value<Currency>();
    k.anmerkung = txtanmerkung->text();
    k.mengenStellen = MengenStellen;
    k.mengensumme = storedQuantitySum();
    VoucherStore::SaveResult e;
    try {
        e = MaintenanceStore::save(PlantDb::databaseOrError(),
                                   {aktion(), m_lnummer, m_geladeneNummer, k, loadedRecord()}, positionArray());
    } catch (const DbError &f) {
        // A database error is put into the result, so `reportSaveResult` deals with it in the same
        // way as with the store's own answers.
        e.fehler = f;
    }
    // Key and number move on only after a successful save, so a following save refers to the
    // record just written; after a failure the former ones still hold.
    if (e.outcome == VoucherStore::SaveResult::Outcome::Saved) {
        m_lnummer = e.lnummer;
        m_geladeneNummer = k.nummer;
    }
    reportSaveResult(e);
}

// Registers under the same form name that the constructor's switch values carry; the editor itself
// is made only when the function is called.
void wartungFensterRegistrieren()
{
    RecordEditor::registerEditor(MaintenanceStore::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new Wartung(parent); });
}
