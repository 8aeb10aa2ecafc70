// The weighing window's look-up fields, its checks and its commands.

#include "wiegungen.h"

#include "common/datacontrol.h"
#include "common/journallink.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/windowfront.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"
#include "ui/waitcursor.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

#include <array>
#include <cmath>

namespace {

using F = LookupFamily;

const QString Fenstername = QStringLiteral("Wiegungen");

qint64 tagZahl(const LookupCombo *c)
{
    return qint64(Val(c->tag()));
}

// The look-ups of this window are armed by the program-wide flags, name their messages after the
// window, and read the text as typed: the first character as typed chooses the search column, the
// short name is what stands before the first blank, the number what stands in the first places.
F grund(const QString &tabelle, const QString &element)
{
    F f;
    f.tabelle = tabelle;
    f.numberColumnName = QStringLiteral("Nummer");
    f.nameColumnName = QStringLiteral("Bezeichnung");
    f.sortOrder = QStringLiteral("Nummer");
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("Nummer"), QStringLiteral("Bezeichnung"),
                     QStringLiteral("aktiv")};
    f.oeffnenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.suchenBedingung = QStringLiteral("aktiv <> 0");
    f.anzeige = F::Anzeige::N3;
    f.secondKey = F::SecondKey::Number3;
    // A number field reads an empty text as number 0.
    f.emptyError = false;
    f.armed = F::Armed::Global;
    f.rawTextMode = true;
    f.messageElement = element;
    return f;
}

// Driver and address: short name and name line; `FilterArtikel` makes them search by short name.
F adresse(const QString &element)
{
    F f = grund(QStringLiteral("Kunden"), element);
    f.numberColumnName = QStringLiteral("Kürzel");
    f.nameColumnName = QStringLiteral("Namenszeile");
    f.sortOrder = QStringLiteral("Kürzel");
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("Kürzel"), QStringLiteral("Namenszeile"),
                     QStringLiteral("aktiv")};
    f.anzeige = F::Anzeige::KN;
    f.secondKey = F::SecondKey::Kuerzel;
    f.emptyError = true;
    f.codeColumn = F::Switches::FilterArtikel;
    f.codeFilter = F::Switches::FilterArtikel;
    return f;
}

F artikel()
{
    F f = adresse(QStringLiteral("cboArtikel"));
    f.tabelle = QStringLiteral("Artikel");
    f.nameColumnName = QStringLiteral("Bezeichnung");
    // The take-over reads dry matter and storage place from the chosen row.
    f.gridColumns = {QStringLiteral("lnummer"), QStringLiteral("Kürzel"), QStringLiteral("Bezeichnung"),
                     QStringLiteral("aktiv"),   QStringLiteral("TM"),     QStringLiteral("lagerstelle")};
    // Typing never offers the built-in article.
    f.suchenBedingung = QStringLiteral("aktiv = 1");
    return f;
}

F fahrzeug(int n)
{
    F f = grund(QStringLiteral("Fahrzeuge"), QStringLiteral("cbofahrzeug%1").arg(n));
    f.gridColumns << QStringLiteral("wiegen") << QStringLiteral("Zugmaschine") << QStringLiteral("Eigengewicht")
                  << QStringLiteral("Mitarbeiter") << QStringLiteral("Anhänger1") << QStringLiteral("Anhänger2");
    // The tractor field offers tractors, the trailer fields the other vehicles that are weighed.
    f.suchenBedingung =
        QStringLiteral("aktiv = -1 or (aktiv = 1 and wiegen = 1 and Zugmaschine = %1)").arg(n == 1 ? 1 : 0);
    f.oeffnenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(f.suchenBedingung);
    return f;
}

} // namespace

// ---- Look-up fields -------------------------------------------------------------------------

LookupFamily Wiegungen::schlagFamilie() const
{
    F f = grund(QStringLiteral("Schläge"), QStringLiteral("cboschlag"));
    f.anzeige = F::Anzeige::N4;
    f.secondKey = F::SecondKey::Number4;
    // The owner rule: the fields of the built-in address whatever their state, the built-in
    // ones, the active fields of the address chosen now, and the field the weighing refers to.
    // Typing narrows by it in either mode.
    const QString besitz = QStringLiteral("eigentümer = %1 or aktiv = -1 or (aktiv <> 0 and eigentümer = %2) or "
                                          "lnummer = %3")
                               .arg(LNrKundeNichtZugeordnet)
                               .arg(tagZahl(cboadresse))
                               .arg(tagZahl(cboSchlag));
    f.suchenBedingung = besitz;
    // A contract delivery offers the fields named in the supplier's contracts, of any year and
    // state, besides the built-in ones and the field chosen now.
    f.oeffnenBedingung =
        chkvertragslieferung->isChecked()
            ? QStringLiteral("aktiv = -1 or lnummer in (select d.Schlag from VertraegeDetails d join Vertraege v "
                             "on v.lnummer = d.LNrVertrag where v.Lieferant = %1) or lnummer = ?")
                  .arg(tagZahl(cboadresse))
            : QStringLiteral("(%1) or lnummer = ?").arg(besitz);
    return f;
}

LookupFamily Wiegungen::adresseFamilie() const
{
    F f = adresse(QStringLiteral("cboadresse"));
    // A contract delivery offers the suppliers that hold a contract, whatever their state.
    if (chkvertragslieferung->isChecked())
        f.oeffnenBedingung =
            QStringLiteral("aktiv = -1 or lnummer in (select Lieferant from Vertraege) or lnummer = ?");
    return f;
}

void Wiegungen::lookupsEinrichten()
{
    const auto fest = [](F f) { return [f] { return f; }; };
    const QList<std::tuple<LookupCombo *, DataControl *, std::function<LookupFamily()>, QWidget *>> felder{
        {cboFahrer, datFahrer, fest(adresse(QStringLiteral("cboFahrer"))), cboadresse},
        {cboadresse, datadresse, [this] { return adresseFamilie(); }, cboSchlag},
        {cboArtikel, datArtikel, fest(artikel()), txtTM},
        {cbolagerstelle, datlagerstelle, fest(grund(QStringLiteral("Lagerstellen"), QStringLiteral("cboLagerstelle"))),
         cbozuordnung},
        {cbozuordnung, datzuordnung, fest([] {
             F f = grund(QStringLiteral("Zuordnungen"), QStringLiteral("cbozuordnung"));
             f.searchOrder = QStringLiteral("Nummer");
             return f;
         }()),
         cmdok},
        {cboSchlag, datSchlag, [this] { return schlagFamilie(); }, txtKm},
        {cbofahrzeug1, datfahrzeug1, fest(fahrzeug(1)), cbofahrzeug2},
        {cbofahrzeug2, datfahrzeug2, fest(fahrzeug(2)), cbofahrzeug3},
        {cbofahrzeug3, datfahrzeug3, fest(fahrzeug(3)), cboFahrer},
        {cboKalibrierung, datKalibrierung,
         fest(grund(QStringLiteral("Kalibrierung"), QStringLiteral("cboKalibrierung"))), cboMesswerte},
    };
    // A failing query is reported like any error of the window; the field stays as it is.
    const auto gemeldet = [this](const std::function<void()> &schritt) {
        Steps(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); })(schritt);
    };
    for (const auto &[cbo, dat, lookupFamily, weiter] : felder) {
        Nachschlag &n = m_lookups[cbo];
        n.aktuell = lookupFamily;
        n.familie = lookupFamily();
        n.bindung.combo = cbo;
        n.bindung.data = dat;
        n.bindung.window = this;
        n.bindung.tab = tabwiegungen;
        cbo->setListField(QStringLiteral("Bezeichnung"));
        const QHash<QString, QString> titel{{QStringLiteral("kürzel"), QStringLiteral("Kürzel")},
                                            {QStringLiteral("Namenszeile"), QStringLiteral("Name")},
                                            {QStringLiteral("nummer"), QStringLiteral("Nummer")},
                                            {QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung")}};
        for (const QString &spalte : cbo->columns())
            cbo->setColumnCaption(spalte, titel.value(spalte, spalte));
        onGotFocus(cbo, [this, &n, gemeldet, cbo = cbo] {
            gemeldet([&] {
                m_ladelisten.erase(n.bindung.data);
                n.familie = n.aktuell();
                n.familie.OpenList(n.bindung);
                if (cbo == cboArtikel)
                    ArtikelAlt = Val(cbo->tag());
                if (cbo == cboSchlag)
                    SchlagAlt = Val(cbo->tag());
                if (cbo == cboKalibrierung)
                    KalibrierungAlt = tagZahl(cbo);
                if (qint64 *alt = fahrzeugAlt(cbo))
                    *alt = qint64(std::llround(Val(cbo->tag())));
            });
        });
        onLostFocus(cbo, [this, gemeldet, cbo = cbo] { gemeldet([&] { lookupVerlassen(cbo); }); });
        connect(cbo, &LookupCombo::userTextChanged, this, [this, &n, gemeldet] {
            gemeldet([&] {
                m_ladelisten.erase(n.bindung.data);
                n.familie = n.aktuell();
                n.familie.Search(n.bindung);
            });
        });
        connect(cbo, &LookupCombo::rowChosen, this, [&n, gemeldet] { gemeldet([&] { n.familie.Take(n.bindung); }); });
        enterChain({{cbo, weiter}});
    }
}

void Wiegungen::lookupVerlassen(LookupCombo *cbo)
{
    const auto it = m_lookups.find(cbo);
    if (it == m_lookups.end())
        return;
    const bool armed = g().KontrolleGlobal == 1;
    // The check resolves against the list the load gave the field; that list is read only when
    // the table alone does not show that the text names the row the field holds.
    if (armed && !ladezeileGefunden(it->second))
        listeVervollstaendigen(it->second.bindung.data);
    if (it->second.familie.Pruefen(it->second.bindung) != 1)
        return;
    if (cbo == cboArtikel)
        artikelUebernehmen();
    else if (cbo == cboSchlag && armed)
        schlagUebernehmen();
    else if (cbo == cboKalibrierung && armed && tagZahl(cbo) != KalibrierungAlt)
        kalibrierungUebernehmen();
    else if (armed && fahrzeugAlt(cbo))
        fahrzeugUebernehmen(cbo == cbofahrzeug1 ? 1 : cbo == cbofahrzeug2 ? 2 : 3);
}

bool Wiegungen::ladezeileGefunden(const Nachschlag &n) const
{
    const DataControl *dat = n.bindung.data;
    const auto liste = m_ladelisten.find(n.bindung.data);
    if (liste == m_ladelisten.end() || dat->currentRow() < 0 || dat->eof())
        return false;
    const std::optional<qint64> schluessel =
        n.familie.checkedKey(*n.bindung.combo, dat->database(), liste->second.unordered(), liste->second.binds);
    return schluessel && *schluessel == dat->field(QStringLiteral("lnummer")).toLongLong();
}

qint64 *Wiegungen::fahrzeugAlt(const LookupCombo *cbo)
{
    return cbo == cbofahrzeug1   ? &Fahrzeug1Alt
           : cbo == cbofahrzeug2 ? &Fahrzeug2Alt
           : cbo == cbofahrzeug3 ? &Fahrzeug3Alt
                                 : nullptr;
}

void Wiegungen::fahrzeugUebernehmen(int fahrzeug)
{
    const std::array<LookupCombo *, 3> felder{cbofahrzeug1, cbofahrzeug2, cbofahrzeug3};
    const std::array<NumberField *, 3> taren{txtfahrzeuggewicht1, txtfahrzeuggewicht2, txtfahrzeuggewicht3};
    LookupCombo *cbo = felder[size_t(fahrzeug - 1)];
    DataControl *dat = cbo->dataControl();
    // A driver chosen before is never replaced.
    if (fahrzeug == 1 && tagZahl(cboFahrer) == g().StdLNrKunden)
        TextAnzeigeFahrer(dat->field(QStringLiteral("Mitarbeiter")).toLongLong());
    if (tagZahl(cbo) != *fahrzeugAlt(cbo)) {
        taren[size_t(fahrzeug - 1)]->setValue(Currency::fromSql(dat->field(QStringLiteral("Eigengewicht"))));
        if (fahrzeug == 1) {
            const qint64 anhaenger1 = dat->field(QStringLiteral("Anhänger1")).toLongLong();
            const qint64 anhaenger2 = dat->field(QStringLiteral("Anhänger2")).toLongLong();
            TextAnzeigeFahrzeug2(anhaenger1);
            TextAnzeigeFahrzeug3(anhaenger2);
        }
    }
    g().KontrolleGlobal = 1;
}

void Wiegungen::artikelUebernehmen()
{
    Globals &gl = g();
    gl.KontrolleGlobal = 1;
    // Read by the field's own key: after a leave without check the list may stand elsewhere.
    const qint64 schluessel = tagZahl(cboArtikel);
    if (double(schluessel) == ArtikelAlt)
        return;
    dattemp->setRecordSource(QStringLiteral("SELECT TM, lagerstelle FROM Artikel WHERE lnummer = ?"), {schluessel});
    dattemp->refresh();
    if (dattemp->isEmpty())
        return;
    ArtikelAlt = double(schluessel);
    const Currency tm = Currency::fromSql(dattemp->field(QStringLiteral("TM")));
    const qint64 lagerstelle = dattemp->field(QStringLiteral("lagerstelle")).toLongLong();
    if (txtTM->value().value_or(Currency()) == Currency())
        txtTM->setValue(tm);
    else if (dialogs().message(textlesen(Fenstername, QStringLiteral("cboartikel"), {}, QStringLiteral("tm")),
                               MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                               Dialogs::Answer::No) == Dialogs::Answer::Yes)
        txtTM->setValue(tm);
    // A storage place chosen before stays.
    if (tagZahl(cbolagerstelle) == gl.StdLNrLagerstellen)
        TextAnzeigeLagerstelle(lagerstelle);
}

// ---- Checks ---------------------------------------------------------------------------------

void Wiegungen::zahlPruefen(NumberField *feld)
{
    Globals &gl = g();
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        return;
    }
    gl.FehlerGlobal = 0;
    const std::optional<Currency> v = feld->value();
    if (v && ((feld->minimum() && *v < *feld->minimum()) || (feld->maximum() && *v > *feld->maximum())))
        fieldError(feld);
}

void Wiegungen::Kontrolle()
{
    const QList<std::function<void()>> pruefungen{
        [this] { lookupVerlassen(cboArtikel); },
        [this] { lookupVerlassen(cboadresse); },
        [this] { lookupVerlassen(cboFahrer); },
        [this] { zahlPruefen(txtKm); },
        [this] { zahlPruefen(txtH); },
        [this] { zahlPruefen(txtTM); },
        [this] { lookupVerlassen(cboSchlag); },
        [this] { lookupVerlassen(cbozuordnung); },
        [this] { lookupVerlassen(cbofahrzeug1); },
        [this] { lookupVerlassen(cbofahrzeug2); },
        [this] { lookupVerlassen(cbofahrzeug3); },
    };
    // A check that cannot read its rows is reported and counts as failed.
    Steps schritt(Steps::Then::End, [this](const StepError &e) {
        g().FehlerGlobal = 1;
        reportError(QStringLiteral("anzeige"), e);
    });
    for (const auto &p : pruefungen) {
        schritt(p);
        if (g().FehlerGlobal == 1)
            return;
    }
}

// An empty date or time gets its default; one the field still refuses is reported.
void Wiegungen::zeitpunktVorgabe(QWidget *feld, const std::function<QString()> &wert,
                                 const std::function<void(const QString &)> &setzen)
{
    if (!wert().isEmpty())
        return;
    setzen(feld == txtdatum ? QString::number(Clock::now().date().year()) + QStringLiteral("0101")
                            : Clock::now().toString(QStringLiteral("HHmmss")));
    if (!wert().isEmpty())
        return;
    Globals &gl = g();
    gl.FehlerGlobal = 1;
    dialogs().plainMessage(textlesen(Fenstername, feld->objectName(), {}, QStringLiteral("fehler1")));
    gl.KontrolleGlobal = 0;
    if (feld->isVisible())
        feld->setFocus(Qt::OtherFocusReason);
}

void Wiegungen::txtdatum_LostFocus()
{
    zeitpunktVorgabe(
        txtdatum, [this] { return txtdatum->value(); }, [this](const QString &v) { txtdatum->setValue(v); });
}

void Wiegungen::txtzeit_LostFocus()
{
    zeitpunktVorgabe(
        txtzeit, [this] { return txtzeit->value(); }, [this](const QString &v) { txtzeit->setValue(v); });
}

void Wiegungen::gewichtFarbe()
{
    if (!m_gewichtPanel)
        m_gewichtPanel = findChild<QLabel *>(QStringLiteral("lblgewicht1"));
    QLabel *panel = m_gewichtPanel;
    if (!panel)
        return;
    // While the user types, the weight is what the text reads as: a whole weight is taken as it
    // stands, so taking it changes no text and sends no further change.
    const std::optional<Currency> gewicht = txtgewicht1->isModified()
                                                ? NumberField::read(txtgewicht1->text(), txtgewicht1->editFormat())
                                                : txtgewicht1->value();
    const bool leer = gewicht.value_or(Currency()) == Currency();
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, leer ? QColor(255, 0, 0) : QColor(192, 255, 192));
    panel->setPalette(p);
}

// ---- Commands -------------------------------------------------------------------------------

void Wiegungen::cmdleer_Click(int fahrzeug)
{
    DataControl *dat = fahrzeug == 1 ? datfahrzeug1 : fahrzeug == 2 ? datfahrzeug2 : datfahrzeug3;
    const Currency gewicht = txtgewicht1->value().value_or(Currency());
    if (gewicht == Currency() || dat->currentRow() < 0 || dat->eof())
        return;
    const qint64 schluessel = dat->field(QStringLiteral("lnummer")).toLongLong();
    if (schluessel == g().StdLNrFahrzeuge)
        return;
    // The right may have been taken away since the window was opened: a read-only user changes
    // no vehicle.
    BenutzerVerwaltung();
    if (nurLesen() == 1)
        return;
    const QString frage =
        QStringLiteral("Soll das Gewicht von ") + txtgewicht1->text().trimmed() +
        QStringLiteral(" kg als Leergewicht für dieses Fahrzeug in die Stammdaten übernommen werden?");
    if (dialogs().message(frage, MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    Steps(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("speichern"), e); })([&] {
        const QDateTime jetzt = Clock::now();
        QSqlQuery q(PlantDb::databaseOrError());
        Db::query(q,
                  QStringLiteral("UPDATE Fahrzeuge SET Eigengewicht = ?, Eigengewichtdatum = ?, "
                                 "Eigengewichtuhrzeit = ? WHERE lnummer = ?"),
                  {QVariant::fromValue(gewicht), jetzt.toString(QStringLiteral("yyyyMMdd")),
                   jetzt.toString(QStringLiteral("HHmmss")), schluessel});
    });
}

// Wires the fields' checks, keys and commands; called once by the constructor.
void Wiegungen::befehleEinrichten()
{
    lookupsEinrichten();
    leerverwiegungEinrichten();
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onLostFocus(txtzeit, [this] { txtzeit_LostFocus(); });
    const auto armed = [] { g().KontrolleGlobal = 1; };
    for (QWidget *w : QList<QWidget *>{txtnummer, txtdatum, txtzeit, txtgewicht1, txtKm, txtH, txtTM, txtanmerkung,
                                       chkvertragslieferung})
        onGotFocus(w, armed);
    onLostFocus(chkvertragslieferung, armed);
    connect(txtgewicht1, &QLineEdit::textChanged, this, [this] { gewichtFarbe(); });
    // The vehicle field's check compares with the vehicle whose tare the field holds.
    for (auto [tara, cbo] : {std::pair{txtfahrzeuggewicht1, cbofahrzeug1}, std::pair{txtfahrzeuggewicht2, cbofahrzeug2},
                             std::pair{txtfahrzeuggewicht3, cbofahrzeug3}})
        connect(tara, &QLineEdit::textChanged, this, [this, cbo = cbo] { *fahrzeugAlt(cbo) = tagZahl(cbo); });
    gewichtFarbe();
    enterChain({{txtnummer, txtdatum},
                {txtdatum, txtzeit},
                {txtgewicht1, cbofahrzeug1},
                {chkvertragslieferung, cbofahrzeug1},
                {txtKm, txtH},
                {txtH, cboArtikel},
                {txtTM, cbolagerstelle},
                {cboleerverwiegung, cbofahrzeug1}});
    const std::array<QPushButton *, 3> leer{cmdleer1, cmdleer2, cmdleer3};
    for (int i = 0; i < 3; ++i)
        connect(leer[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdleer_Click(i + 1); });
    connect(cmdweiter, &QPushButton::clicked, this, [this] { cmdweiter_Click(); });
    connect(cmdzurueck, &QPushButton::clicked, this, [this] { cmdzurueck_Click(); });
    connect(cmdprotokoll, &QPushButton::clicked, this, [this] {
        if (JournalLink *j = JournalLink::journal())
            j->vorschau();
        WindowFront::activate(this);
    });
}

void Wiegungen::zeitWeiter()
{
    // Enter in the time field goes to the weight when it can be typed; else a changed weighing
    // goes on with the tractor and a new one with the request button.
    QWidget *nach = txtgewicht1->isEnabled()           ? static_cast<QWidget *>(txtgewicht1)
                    : aktion() == JournalLink::Aendern ? static_cast<QWidget *>(cbofahrzeug1)
                                                       : static_cast<QWidget *>(cmdImportieren);
    enterChain({{txtzeit, nach}});
}
