#include "messwerte.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"


namespace {

const QString Form = QStringLiteral("Messwerte");
const QString ValueFormat = QStringLiteral("###,###,##0.0000");
const QStringList Muster{QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                         QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"), ValueFormat};
// The rows stand in three columns: 17, 17 and 16 rows.
constexpr int RowsPerColumn = 17;

} // namespace

Messwerte::Messwerte(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation({.dataSources = false, .keepsWindowState = true});
    buildForm();
}

void Messwerte::buildForm()
{
    setupUi(this);
    txtStunde->setFormat(QStringLiteral("##"));
    // A stored 24 still loads; new entries stop at 23 (Kontrolle).
    txtStunde->setRange(Currency::fromInt(0), Currency::fromInt(24));

    // The value rows fill the form's empty grid, three columns of rows.
    const Currency grenze = *Currency::parse(u"999999999,9999");
    for (int i = 0; i < MesswerteAnzahl; ++i) {
        QLabel *l = panel(QStringLiteral("panMesswert_%1").arg(i), QString(), fraMesswerte);
        // A caption beside its field, not a button.
        l->setFrameShape(QFrame::NoFrame);
        l->setFixedWidth(97);
        auto *f = named<NumberField>(QStringLiteral("txtMesswert_%1").arg(i), fraMesswerte);
        f->setFormat(ValueFormat);
        f->setRange(-grenze, grenze);
        f->setFixedWidth(97);
        const int spalte = i / RowsPerColumn;
        raster->addWidget(l, i % RowsPerColumn, spalte * 2);
        raster->addWidget(f, i % RowsPerColumn, spalte * 2 + 1);
        panMesswert << l;
        txtMesswert << f;
    }

    // The values go between the hour and the commands of the form's Tab order.
    QList<QWidget *> folge{txtStunde};
    for (NumberField *f : std::as_const(txtMesswert))
        folge << f;
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);

    // A refused entry reports once the focus move that left the field is done, and takes the
    // focus back.
    const auto abgelehnt = [this](NumberField *f, const QString &element) {
        connect(
            f, &EntryField::invalidEntry, this, [this, f, element] { fieldError(f, element); }, Qt::QueuedConnection);
    };
    abgelehnt(txtStunde, QStringLiteral("txtStunde"));
    for (NumberField *f : std::as_const(txtMesswert))
        abgelehnt(f, QStringLiteral("txtMesswert"));
    connect(
        txtdatum, &EntryField::invalidEntry, this, [this] { fieldError(txtdatum, QStringLiteral("txtdatum")); },
        Qt::QueuedConnection);

    // The head: the date and hour of one moment, now. A stored row without an hour, or with a
    // date the field does not take, keeps them.
    using K = RecordField::Kind;
    m_fields = {
        {.column = "Datum", .kind = K::Date, .control = txtdatum, .preset = [this] { return QVariant(m_now.date().toString(QStringLiteral("yyyyMMdd"))); }, .keepWhenNull = true},
        {.column = "Stunde", .kind = K::Whole, .control = txtStunde, .preset = [this] { return QVariant(m_now.time().hour()); }, .keepWhenNull = true},
    };

    connectCommands();
    enterChain({{txtdatum, txtStunde}});
    for (NumberField *f : std::as_const(txtMesswert)) {
        f->setEnabled(false);
        f->setBackgroundColor(panMesswert[txtMesswert.indexOf(f)]->palette().color(QPalette::Window));
    }
    setEnterChain();
}

QWidget *Messwerte::firstField() const
{
    return txtStunde;
}

void Messwerte::beginTakeOver()
{
    // Neu and Laden set every field of the window, so nothing of the record before can stay;
    // until a load completes, nothing is saved.
    LoadComplete = false;
    DoEvents();
}

// ---- Rows ---------------------------------------------------------------------------------------

void Messwerte::ZeilenAufbauen()
{
    // Each row's state is worked out first and only what differs from what it shows is changed:
    // a row without a definition, and every row after a definition that cannot be built, ends
    // empty and disabled, as if emptied before the building.
    struct Zeile
    {
        QString beschriftung;
        QString muster;
        bool frei = false;
    };
    QVector<Zeile> soll(MesswerteAnzahl);
    for (int i = 0; i < MesswerteAnzahl; ++i)
        soll[i].muster = txtMesswert[i]->displayFormat();
    const auto anwenden = [this, &soll] {
        bool folgeNeu = false;
        for (int i = 0; i < MesswerteAnzahl; ++i) {
            const Zeile &z = soll[i];
            if (panMesswert[i]->text() != z.beschriftung)
                panMesswert[i]->setText(z.beschriftung);
            NumberField *f = txtMesswert[i];
            if (f->displayFormat() != z.muster || f->editFormat() != z.muster)
                f->setFormat(z.muster);
            const QColor farbe = z.frei ? QColor(Qt::white) : panMesswert[i]->palette().color(QPalette::Window);
            if (f->palette().color(QPalette::Base) != farbe)
                f->setBackgroundColor(farbe);
            if (f->isEnabled() != z.frei) {
                f->setEnabled(z.frei);
                folgeNeu = true;
            }
        }
        // Enter follows the rows that may be edited.
        if (folgeNeu || !m_chainSet)
            setEnterChain();
    };
    try {
        const QList<MeasuredValueStore::Definition> defs = MeasuredValueStore::definitionen(PlantDb::databaseOrError());
        for (const MeasuredValueStore::Definition &d : defs) {
            const int i = d.nummer - 1;
            if (i < 0 || i >= MesswerteAnzahl)
                continue; // a number no row stands for
            if (!d.einheit)
                throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
            soll[i].beschriftung = QStringLiteral(" %1 [%2]").arg(d.kurzbezeichnung, *d.einheit);
            if (d.dezimalstellen >= 0 && d.dezimalstellen < Muster.size())
                soll[i].muster = Muster[d.dezimalstellen];
            if (d.aktiv == 1)
                soll[i].frei = true;
        }
    } catch (const DbError &) {
        anwenden();
        throw;
    }
    anwenden();
}

void Messwerte::setEnterChain()
{
    QWidget *naechstes = cmdok;
    QList<std::pair<QWidget *, QWidget *>> paare;
    for (int i = MesswerteAnzahl - 1; i >= 0; --i) {
        paare << std::pair<QWidget *, QWidget *>{txtMesswert[i], naechstes};
        if (txtMesswert[i]->isEnabled())
            naechstes = txtMesswert[i];
    }
    paare << std::pair<QWidget *, QWidget *>{txtStunde, naechstes};
    enterChain(paare);
    m_chainSet = true;
}

// ---- New and load -------------------------------------------------------------------------------

void Messwerte::Neu()
{
    for (int i = 0; i < MesswerteAnzahl; ++i)
        txtMesswert[i]->setValue(Currency());
    newWithoutValues();
}

void Messwerte::newWithoutValues()
{
    m_now = Clock::now();
    RecordFields::presetAll(m_fields);
    // The captions are emptied by the row building, which sets them anew.
    m_lnummer = 0;
    m_loadedHour.reset();
    try {
        ZeilenAufbauen();
    } catch (const DbError &e) {
        reportError(QStringLiteral("neu"), e);
    }
}

void Messwerte::showValues(const MeasuredValueStore::Stunde &s, bool negieren)
{
    RecordFields::showRecord(m_fields, [&s](const char *spalte) -> QVariant {
        if (qstrcmp(spalte, "Stunde") == 0)
            return s.stunde ? QVariant(*s.stunde) : QVariant();
        return QDate::fromString(s.datum, QStringLiteral("yyyyMMdd")).isValid() ? QVariant(s.datum) : QVariant();
    });
    for (int i = 0; i < MesswerteAnzahl; ++i) {
        const std::optional<Currency> &w = s.werte[i];
        txtMesswert[i]->setValue(w && negieren ? std::optional<Currency>(-*w) : w);
    }
}

QList<LoadedRecord::Part> Messwerte::recordParts() const
{
    return {{QStringLiteral("MesswerteStunde")}};
}

void Messwerte::Laden()
{
    // As Neu, but the values are set once, from the row (0 where it cannot be read).
    newWithoutValues();
    MeasuredValueStore::Stunde leer;
    leer.werte.fill(Currency());
    try {
        const std::optional<MeasuredValueStore::Stunde> s =
            MeasuredValueStore::load(PlantDb::databaseOrError(), schluessel());
        if (!s) {
            showValues(leer, false);
            recordMissing();
            return;
        }
        showValues(*s, aktion() == JournalLink::Stornieren);
        if (aktion() == JournalLink::Aendern) {
            m_lnummer = schluessel();
            m_loadedHour = s->stunde;
        }
        endLoad();
    } catch (const DbError &e) {
        showValues(leer, false);
        reportError(QStringLiteral("laden"), e);
    }
}

// ---- Save and commands --------------------------------------------------------------------------

void Messwerte::Kontrolle()
{
    Globals &gl = g();
    gl.FehlerGlobal = 0;
    if (!commitEntry())
        return;
    if (txtdatum->value().isEmpty()) {
        fieldError(txtdatum, QStringLiteral("txtdatum"));
        return;
    }
    const std::optional<Currency> h = txtStunde->value();
    // Hour 24 is kept only by the change of a row stored with it.
    const bool gespeicherte24 = aktion() == JournalLink::Aendern && m_loadedHour == 24;
    if (!h || *h < Currency() || *h > Currency::fromInt(gespeicherte24 ? 24 : 23))
        fieldError(txtStunde, QStringLiteral("txtStunde"));
}

void Messwerte::Speichern()
{
    if (!saveAllowed())
        return;
    const QVariantMap w = RecordFields::writtenRecord(m_fields);
    MeasuredValueStore::Stunde s;
    s.datum = w.value(QStringLiteral("Datum")).toString();
    s.stunde = w.value(QStringLiteral("Stunde")).toInt();
    // Every column is written, rows without an active definition as they stand.
    for (int i = 0; i < MesswerteAnzahl; ++i)
        s.werte[i] = txtMesswert[i]->value().value_or(Currency());
    const int a = aktion();
    MeasuredValueStore::SaveResult e;
    try {
        e = MeasuredValueStore::save(PlantDb::databaseOrError(), {a, m_lnummer, s, loadedRecord()});
    } catch (const DbError &f) {
        e.outcome = MeasuredValueStore::SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    using Outcome = MeasuredValueStore::SaveResult::Outcome;
    if (e.outcome == Outcome::Saved && a == JournalLink::Aendern)
        m_loadedHour = s.stunde;
    reportSaveOutcome(e, [&](Outcome o) {
        switch (o) {
        case Outcome::SlotTaken:
            dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("speichern1"), QStringLiteral("fehler")),
                              MessageTitle(2), Dialogs::Icon::Critical);
            break;
        case Outcome::CheckFailed:
            dialogs().message(QStringLiteral("Beim Laden der Tabelle 'MesswerteStunde' ist folgender Fehler "
                                             "aufgetreten:\n\n") +
                                  e.fehler.text + u'.',
                              MessageTitle(2), Dialogs::Icon::Critical);
            break;
        case Outcome::Saved:
        case Outcome::RecordGone:
        case Outcome::Failed:
            break; // reported by the base
        }
        return false;
    });
}

void messwerteFensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new Messwerte(parent); });
}
