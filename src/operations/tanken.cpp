#include "tanken.h"

#include "common/datacontrol.h"
#include "common/documenttotals.h"
#include "common/plantdb.h"
#include "common/positionpricing.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/formsupport.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>

namespace {

const QString Form = QStringLiteral("Tanken");
using F = LookupFamily;

Currency zahl(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

QString muster(int stellen)
{
    return stellen == 0 ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.") + QString(stellen, u'0');
}

// The range of each line field, both bounds included.
struct Range
{
    Currency von, bis;
    const char *element, *erster, *zweiter;
};
const Range &bereich(int w)
{
    static const Range b[] = {
        {zahl("-99999999,9999"), zahl("999999999,9999"), "txtmenge", "fehler2", "fehler3"},
        {zahl("-99999999,99"), zahl("999999999,9999"), "txtpreis", "fehler1", "fehler2"},
        {zahl("-99999999,99"), zahl("999999999,99"), "txtBetrag", "fehler1", "fehler2"},
    };
    return b[w];
}

// The five look-up families: every list holds what may be chosen and the row already chosen.
F familie(const QString &tabelle, const QString &element, const QString &bedingung)
{
    F f = Families::numberFamily(tabelle, element);
    f.neuBedingung = bedingung;
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(bedingung);
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = bedingung;
    f.armed = F::Armed::Global;
    return f;
}

F preislisten()
{
    return familie(QStringLiteral("Preislisten"), QStringLiteral("cbopreisliste"), QStringLiteral("aktiv > 0"));
}

F fahrzeuge()
{
    return familie(QStringLiteral("Fahrzeuge"), QStringLiteral("cboFahrzeug"),
                   QStringLiteral("aktiv = 1 and Tanken = 1"));
}

F zapfsaeulen()
{
    F f = familie(QStringLiteral("Zapfsäulen"), QStringLiteral("cboWartungen"), QStringLiteral("aktiv <> 0"));
    f.numberColumnName = QStringLiteral("Kürzel");
    f.sortOrder = QStringLiteral("Kürzel");
    f.secondKey = F::SecondKey::Number3;
    return f;
}

F artikel()
{
    F f = Families::Artikel(0);
    const QString b = QStringLiteral("aktiv = 1 and TankstellenArtikel = 1");
    f.neuBedingung = b;
    f.ladenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(b);
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = b;
    f.messageElement = QStringLiteral("cboArtikel");
    return f;
}

F lagerstellen()
{
    F f = Families::Lagerstelle();
    f.armed = F::Armed::Global;
    return f;
}

} // namespace

Tanken::Tanken(QWidget *parent) : RecordEditor(Form, parent)
{
    requestPreparation({.keepsWindowState = true});
    buildForm();
    zeilenbefehleEinrichten();
}

void Tanken::zeilenbefehleEinrichten()
{
    PositionRows::CommandHooks b = rowCommands(cmdloeschen, cmdok);
    // A new line is typed into at once; a delete leaves the numbers as they are.
    b.switches = {.checkFirst = true, .lastRowDeletable = false, .renumberAfterDelete = false, .newRowEntered = true};
    b.onAppend = [this] { return m_pos.add(0); };
    b.onFormats = [this] {
        MengenFormat(MengenStellen);
        PreisFormat(PreisStellen);
    };
    b.rowField = [this](int z) { return cboArtikel[z]; };
    m_zeilen->setCommands(std::move(b));
}

void Tanken::buildForm()
{
    setupUi(this);
    txtbelegnummer->setFormat(QStringLiteral("########"));
    txtBh->setFormat(QStringLiteral("###,###,##0.00"));

    // The form's line grid: the column heads in row 0, the sums under the lines.
    static_assert(PositionRows::RowCount == 8, "tanken.ui places its sums under eight lines");
    QGridLayout *raster = zeilenLayout;
    const auto numberField = [this](const QString &name, int i) {
        auto *f = named<NumberField>(QStringLiteral("%1_%2").arg(name).arg(i), this);
        f->setFormat(muster(0));
        f->setFixedWidth(110);
        return f;
    };
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        cboArtikel << new LookupCombo(QStringLiteral("cboArtikel_%1").arg(i), this);
        cbolagerstelle << new LookupCombo(QStringLiteral("cbolagerstelle_%1").arg(i), this);
        txtmenge << numberField(QStringLiteral("txtmenge"), i);
        paneinheit << panel(QStringLiteral("paneinheit_%1").arg(i), QString(), this);
        txtPreis << numberField(QStringLiteral("txtPreis"), i);
        panpreiseinheit << panel(QStringLiteral("panpreiseinheit_%1").arg(i), QString(), this);
        txtbetrag << numberField(QStringLiteral("txtbetrag"), i);
        cboArtikel[i]->setMinimumWidth(220);
        cbolagerstelle[i]->setMinimumWidth(150);
        paneinheit[i]->setMinimumWidth(40);
        panpreiseinheit[i]->setMinimumWidth(40);
        // The storage place is the line's last field: Enter in the quantity goes on to it.
        const QList<QWidget *> zeile{cboArtikel[i],      txtmenge[i],  paneinheit[i],    txtPreis[i],
                                     panpreiseinheit[i], txtbetrag[i], cbolagerstelle[i]};
        for (int k = 0; k < zeile.size(); ++k)
            raster->addWidget(zeile[k], i + 1, k);
    }
    for (NumberField *s : {txtSummeMenge, txtsummebetrag})
        s->setFormat(muster(0));

    // The rows go between the head's last field and the scroll bar of the form's Tab order.
    QList<QWidget *> folge{txtanmerkung};
    for (int i = 0; i < PositionRows::RowCount; ++i)
        folge << cboArtikel[i] << txtmenge[i] << txtPreis[i] << txtbetrag[i] << cbolagerstelle[i];
    for (int k = 1; k < folge.size(); ++k)
        setTabOrder(folge[k - 1], folge[k]);

    PositionRows::Hooks h;
    h.onFill = [this](int z, Belegposition &p, PositionRows::Filling) { zeileFuellen(z, p); };
    h.speichern = [this](int z, Belegposition &p) { zeileSpeichern(z, p); };
    h.clearRow = [this](int z) { zeileLeeren(z); };
    h.onPaint = [this](int z, const Belegposition &p) { zeileMalen(z, p); };
    h.pruefen = [this] {
        Kontrolle();
        return g().FehlerGlobal != 1;
    };
    h.berechnen = [this] { Berechnen(); };
    m_zeilen = new PositionRows(m_pos, vsb1, std::move(h), this);
    for (int i = 0; i < PositionRows::RowCount; ++i)
        m_zeilen->setRowFields(i, {cboArtikel[i], cbolagerstelle[i], txtmenge[i], txtPreis[i], txtbetrag[i]});

    lookupsEinrichten();

    onGotFocus(txtbelegnummer, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtbelegnummer, [this] { txtbelegnummer_LostFocus(); });
    onLostFocus(txtdatum, [this] { txtdatum_LostFocus(); });
    onLostFocus(txtzeit, [this] { txtzeit_LostFocus(); });
    onLostFocus(txtBh, [this] { txtBh_LostFocus(); });
    onGotFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    onLostFocus(txtanmerkung, [] { g().KontrolleGlobal = 1; });
    // What a field refuses (letters, a date that does not exist) is reported by its check.
    const auto abgewiesen = [this](EntryField *f, const QString &element) {
        connect(f, &EntryField::invalidEntry, this, [this, f, element] { noteRejectedEntry(f, element); });
    };
    abgewiesen(txtbelegnummer, QStringLiteral("txtbelegnummer"));
    abgewiesen(txtBh, QStringLiteral("txtBh"));
    abgewiesen(txtdatum, QStringLiteral("txtdatum"));
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        abgewiesen(txtmenge[i], QString::fromUtf8(bereich(int(Wert::Menge)).element));
        abgewiesen(txtPreis[i], QString::fromUtf8(bereich(int(Wert::Preis)).element));
        abgewiesen(txtbetrag[i], QString::fromUtf8(bereich(int(Wert::Betrag)).element));
        // A price typed to more decimals than the fuelling shows is rounded to them.
        txtPreis[i]->setExcessDecimals(NumberField::ExcessDecimals::Round);
    }
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        onGotFocus(txtmenge[i], [this, i] { txtmenge_GotFocus(i); });
        onGotFocus(txtPreis[i], [this, i] { txtPreis_GotFocus(i); });
        onGotFocus(txtbetrag[i], [this, i] { txtbetrag_GotFocus(i); });
        onLostFocus(txtmenge[i], [this, i] { txtmenge_LostFocus(i); });
        onLostFocus(txtPreis[i], [this, i] { txtPreis_LostFocus(i); });
        onLostFocus(txtbetrag[i], [this, i] { txtbetrag_LostFocus(i); });
        for (NumberField *f : {txtmenge[i], txtPreis[i], txtbetrag[i]})
            connect(f, &EntryField::keyPress, this, [this, i](int &k) {
                if (k == 'n' || k == 'N') {
                    k = 0;
                    QMetaObject::invokeMethod(this, &Tanken::cmdneu_Click, Qt::QueuedConnection);
                    return;
                }
                if (g().EnterAlsTab == 1 && k == 13) {
                    k = 0;
                    focusField(cbolagerstelle[i]);
                    return;
                }
                if (k == '.')
                    k = ',';
            });
    }
    enterChain({{txtbelegnummer, txtdatum},
                {txtdatum, txtzeit},
                {txtzeit, cboWartungen},
                {txtBh, cbopreisliste},
                {txtanmerkung, cboArtikel[0]}});

    connect(cmdneu, &QPushButton::clicked, this, [this] { cmdneu_Click(); });
    connect(cmdloeschen, &QPushButton::clicked, this, [this] { cmdloeschen_Click(); });
    connect(cmdoben, &QPushButton::clicked, this, [this] { cmdoben_Click(); });
    connect(cmdunten, &QPushButton::clicked, this, [this] { cmdunten_Click(); });
    connectCommands();
}

// ---- Look-up fields ---------------------------------------------------------------------------

void Tanken::lookupsEinrichten()
{
    datWartung = new DataControl(QStringLiteral("datWartung"), this);
    datFahrzeug = new DataControl(QStringLiteral("datFahrzeug"), this);
    datPreisliste = new DataControl(QStringLiteral("datPreisliste"), this);
    lookup(cboWartungen, datWartung, zapfsaeulen(), -1, cboFahrzeug);
    lookup(cboFahrzeug, datFahrzeug, fahrzeuge(), -1, txtBh);
    lookup(cbopreisliste, datPreisliste, preislisten(), -1, txtanmerkung);
    for (int i = 0; i < PositionRows::RowCount; ++i) {
        datArtikel << new DataControl(QStringLiteral("datArtikel_%1").arg(i), this);
        datlagerstelle << new DataControl(QStringLiteral("datlagerstelle_%1").arg(i), this);
        lookup(cboArtikel[i], datArtikel[i], artikel(), i, txtmenge[i]);
        lookup(cbolagerstelle[i], datlagerstelle[i], lagerstellen(), i,
               i + 1 < PositionRows::RowCount ? static_cast<QWidget *>(cboArtikel[i + 1]) : cmdok);
    }
}

void Tanken::lookup(LookupCombo *cbo, DataControl *dat, const LookupFamily &lookupFamily, int index, QWidget *weiter)
{
    Nachschlag &l = m_lookups[cbo];
    l.familie = lookupFamily;
    l.bindung.combo = cbo;
    l.bindung.data = dat;
    l.bindung.window = this;
    l.bindung.editState = this;
    l.bindung.index = index;
    cbo->setDataControl(dat);
    cbo->setColumns({lookupFamily.numberColumnName, lookupFamily.nameColumnName});
    cbo->setColumnCaption(lookupFamily.numberColumnName, lookupFamily.numberColumnName == QStringLiteral("Nummer")
                                                             ? QStringLiteral("Nummer")
                                                             : QStringLiteral("Kürzel"));
    cbo->setColumnCaption(lookupFamily.nameColumnName, QStringLiteral("Bezeichnung"));
    cbo->setListField(lookupFamily.nameColumnName);
    // A failing query is reported like any error of the window; the field stays as it is.
    onGotFocus(cbo, [this, cbo] {
        runEditorStep(QStringLiteral("anzeige"), [&] {
            if (cbo == cboFahrzeug)
                m_previousVehicle = tagSchluessel(cbo);
            if (const int z = cboArtikel.indexOf(cbo); z >= 0) {
                m_artikelAlt[z] = tagSchluessel(cbo);
                m_zeilen->setRowEdited(z, 1);
                m_pos.setPositionAktuell(z + 1);
            }
            if (const int z = cbolagerstelle.indexOf(cbo); z >= 0)
                m_zeilen->setRowEdited(z, 1);
            n(cbo).familie.OpenList(n(cbo).bindung);
        });
    });
    onLostFocus(cbo, [this, cbo] { runEditorStep(QStringLiteral("anzeige"), [&] { lookupVerlassen(cbo); }); });
    connect(cbo, &LookupCombo::userTextChanged, this,
            [this, cbo] { runEditorStep(QStringLiteral("anzeige"), [&] { n(cbo).familie.Search(n(cbo).bindung); }); });
    connect(cbo, &LookupCombo::rowChosen, this,
            [this, cbo] { runEditorStep(QStringLiteral("anzeige"), [&] { n(cbo).familie.Take(n(cbo).bindung); }); });
    enterChain({{cbo, weiter}});
}

void Tanken::anzeigen(LookupCombo *cbo, qint64 key, bool laden)
{
    Nachschlag &l = n(cbo);
    if (laden)
        l.familie.LoadList(l.bindung, key);
    if (l.familie.Anzeigen(key, l.bindung) != 1) {
        cbo->setTag(QString());
        cbo->setText(QString());
    }
}

qint64 Tanken::tagSchluessel(const LookupCombo *cbo) const
{
    bool ok = false;
    const qint64 k = cbo->tag().trimmed().toLongLong(&ok);
    return ok ? k : 0;
}

void Tanken::lookupVerlassen(LookupCombo *cbo)
{
    const bool armed = g().KontrolleGlobal == 1;
    if (n(cbo).familie.Pruefen(n(cbo).bindung) != 1)
        return;
    if (!armed)
        return;
    if (cbo == cboFahrzeug) {
        cboFahrzeug_LostFocus();
    } else if (cbo == cbopreisliste) {
        BruttoNetto();
    } else if (const int z = cboArtikel.indexOf(cbo); z >= 0) {
        cboArtikel_LostFocus(z);
    } else if (const int z2 = cbolagerstelle.indexOf(cbo); z2 >= 0) {
        element(z2).lagerstelle = tagSchluessel(cbo);
    }
}

void Tanken::cboFahrzeug_LostFocus()
{
    // Only a field still at 0 is preset, so hours the user typed are never replaced.
    if (wert(txtBh) != Currency())
        return;
    txtBh->setValue(FuellingStore::BetriebsstundenVorbelegen(PlantDb::databaseOrError(), tagSchluessel(cboFahrzeug)));
}

void Tanken::cboArtikel_LostFocus(int index)
{
    const qint64 key = tagSchluessel(cboArtikel[index]);
    if (key != m_artikelAlt.value(index, -1)) {
        m_artikelAlt[index] = key;
        artikeldatenladen(index);
    }
}

// ---- Lines ------------------------------------------------------------------------------------

void Tanken::zeileFuellen(int z, const Belegposition &p)
{
    try {
        anzeigen(cboArtikel[z], p.artikel, true);
        anzeigen(cbolagerstelle[z], p.lagerstelle, true);
        einheitZeigen(z, p.einheit);
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
    }
    m_artikelAlt[z] = p.artikel;
    txtmenge[z]->setValue(p.mengeist);
    txtPreis[z]->setValue(p.preis);
    txtbetrag[z]->setValue(p.wert);
}

void Tanken::zeileSpeichern(int z, Belegposition &p)
{
    p.artikel = tagSchluessel(cboArtikel[z]);
    p.lagerstelle = tagSchluessel(cbolagerstelle[z]);
    p.mengeist = wert(txtmenge[z]);
    p.preis = wert(txtPreis[z]);
    p.wert = wert(txtbetrag[z]);
}

void Tanken::zeileLeeren(int z)
{
    for (LookupCombo *c : {cboArtikel[z], cbolagerstelle[z]}) {
        c->setText(QString());
        c->setTag(QString());
    }
    for (NumberField *f : {txtmenge[z], txtPreis[z], txtbetrag[z]})
        f->setValue(std::nullopt);
    paneinheit[z]->clear();
    panpreiseinheit[z]->clear();
}

void Tanken::zeileMalen(int z, const Belegposition &p)
{
    const QColor e = PositionRows::inputColour(), w = PositionRows::weiss(), t = PositionRows::textColour();
    PositionRows::colourField(txtmenge[z], p.anzahleingabe == 0 ? e : w, t);
    PositionRows::colourField(txtPreis[z], p.preiseingabe == 1 ? e : w, t);
    PositionRows::colourField(txtbetrag[z], p.preiseingabe == 1 ? w : e, t);
}

void Tanken::einheitZeigen(int z, qint64 einheit)
{
    QSqlQuery q(PlantDb::databaseOrError());
    if (DbError e = Db::query(q, QStringLiteral("select kurzbezeichnung from Einheiten where Lnummer = ?"), {einheit}))
        throw e;
    paneinheit[z]->setText(q.next() ? QStringLiteral(" ") + q.value(0).toString() : QString());
    if (element(z).verrechnungeinheit == 1)
        panpreiseinheit[z]->setText(paneinheit[z]->text());
}

void Tanken::artikeldatenladen(int index)
{
    const qint64 key = tagSchluessel(cboArtikel[index]);
    try {
        n(cboArtikel[index]).familie.LoadList(n(cboArtikel[index]).bindung, key);
        QSqlQuery q(PlantDb::databaseOrError());
        if (DbError e = Db::query(q,
                                  QStringLiteral("select kommamenge, kommapreis, Einheit, Verrechnungeinheit, "
                                                 "lagerstelle from Artikel where Lnummer = ?"),
                                  {key}))
            throw e;
        if (!q.next())
            return;
        // Quantity decimals only rise; the price decimals follow the article that raised them.
        if (!q.value(0).isNull() && q.value(0).toInt() > MengenStellen) {
            MengenStellen = q.value(0).toInt();
            MengenFormat(MengenStellen);
            PreisStellen = q.value(1).toInt();
            PreisFormat(PreisStellen);
        }
        Belegposition &p = element(index);
        p.einheit = q.value(2).toLongLong();
        p.verrechnungeinheit = q.value(3).toInt();
        einheitZeigen(index, p.einheit);
        if (cbolagerstelle[index]->text().trimmed().isEmpty()) {
            p.lagerstelle = q.value(4).toLongLong();
            anzeigen(cbolagerstelle[index], p.lagerstelle, true);
        }
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
    }
}

void Tanken::applyFormats(const QList<NumberField *> &felder, int stellen)
{
    for (NumberField *f : felder) {
        const std::optional<Currency> v = f->value();
        f->setFormat(muster(stellen));
        f->setValue(v);
    }
}

void Tanken::MengenFormat(int stellen)
{
    if (stellen < 0 || stellen > 4)
        return;
    QList<NumberField *> felder;
    for (int z = 0; z < PositionRows::RowCount; ++z)
        if (m_zeilen->rowActive(z))
            felder << txtmenge[z];
    if (!felder.isEmpty())
        felder << txtSummeMenge;
    applyFormats(felder, stellen);
}

void Tanken::PreisFormat(int stellen)
{
    if (stellen < 0 || stellen > 4)
        return;
    QList<NumberField *> felder;
    for (int z = 0; z < PositionRows::RowCount; ++z)
        if (m_zeilen->rowActive(z))
            felder << txtPreis[z] << txtbetrag[z];
    if (!felder.isEmpty())
        felder << txtsummebetrag;
    applyFormats(felder, stellen);
}

void Tanken::BruttoNetto()
{
    const int z = datPreisliste->currentRow();
    const bool netto =
        z >= 0 && z < datPreisliste->recordCount() && datPreisliste->value(z, QStringLiteral("netto")).toInt() == 1;
    const QString art = netto ? QStringLiteral("captionnetto") : QStringLiteral("captionbrutto");
    panuepreis->setText(text(QStringLiteral("panüpreis"), {}, art));
    panuebetrag->setText(text(QStringLiteral("panübetrag"), {}, art));
}

Currency Tanken::faktor(qint64 einheit)
{
    if (einheit == 0)
        return Currency::fromInt(1);
    if (const auto it = m_faktoren.constFind(einheit); it != m_faktoren.cend())
        return *it;
    QSqlQuery q(PlantDb::databaseOrError());
    if (DbError e = Db::query(q, QStringLiteral("select faktor from Einheiten where Lnummer = ?"), {einheit}))
        throw e;
    const Currency f = q.next() ? Currency::fromSql(q.value(0)) : Currency();
    m_faktoren.insert(einheit, f);
    return f;
}

void Tanken::Berechnen()
{
    if (m_zeilen->LadeSperre == 1)
        return;
    Currency menge, betrag;
    UnitSum gezeigt;
    try {
        m_faktoren.clear();
        const int erste = m_pos.PositionErsteZeile();
        for (int i = 1; i <= m_pos.PositionenAnzahl(); ++i) {
            const int z = i - erste;
            if (z >= 0 && z < PositionRows::RowCount) {
                if (!m_zeilen->rowActive(z))
                    continue;
                menge += wert(txtmenge[z]) * faktor(m_pos[i].einheit);
                gezeigt.add(m_pos[i].einheit, wert(txtmenge[z]));
                betrag += wert(txtbetrag[z]);
            } else {
                menge += m_pos[i].mengeist * faktor(m_pos[i].einheit);
                gezeigt.add(m_pos[i].einheit, m_pos[i].mengeist);
                betrag += m_pos[i].wert;
            }
        }
        // The fuelling stores its weight in kilograms; the sum under the rows is in their unit
        // (the litres of the fuel), none for rows of several units.
        if (const DbError e = showUnitSum(PlantDb::databaseOrError(), gezeigt, txtSummeMenge, panSummeEinheit))
            throw e;
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
        return;
    } catch (const CurrencyError &) {
        return;
    }
    m_mengensumme = menge;
    txtsummebetrag->setValue(betrag);
}

// ---- Quantity, price and amount ---------------------------------------------------------------

bool Tanken::positionRowEntered(int z, bool menge)
{
    if (!cboArtikel[z]->text().trimmed().isEmpty()) {
        m_zeilen->setRowEdited(z, 1);
        g().KontrolleGlobal = 1;
        m_pos.setPositionAktuell(z + 1);
        return true;
    }
    const QString eins =
        text(menge ? QStringLiteral("txtAnzahl") : QStringLiteral("cboartikel"), {}, QStringLiteral("fehler1"));
    dialogs().message(menge ? eins
                            : eins + QStringLiteral("\n\n") +
                                  text(QStringLiteral("cboartikel"), {}, QStringLiteral("fehler2")),
                      MessageTitle(menge ? 2 : 1), Dialogs::Icon::Critical);
    g().KontrolleGlobal = 0;
    focusField(cboArtikel[z]);
    return false;
}

void Tanken::txtmenge_GotFocus(int index)
{
    if (!positionRowEntered(index, true))
        return;
    element(index).anzahleingabe = 0;
    zeileMalen(index, element(index));
}

void Tanken::txtPreis_GotFocus(int index)
{
    if (!positionRowEntered(index, false))
        return;
    element(index).preiseingabe = 1;
    zeileMalen(index, element(index));
}

void Tanken::txtbetrag_GotFocus(int index)
{
    if (!positionRowEntered(index, false))
        return;
    element(index).preiseingabe = 0;
    zeileMalen(index, element(index));
}

void Tanken::meldung(QWidget *feld, const QString &element, const QString &erster, const QString &zweiter)
{
    Globals &gl = g();
    gl.FehlerGlobal = 1;
    dialogs().message(text(element, {}, erster) + QStringLiteral("\n\n") + text(element, {}, zweiter), MessageTitle(1),
                      Dialogs::Icon::Critical);
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

void Tanken::rejectField(QWidget *feld, const QString &element)
{
    for (int k = 0; k < 3; ++k)
        if (element == QString::fromUtf8(bereich(k).element)) {
            meldung(feld, element, QString::fromUtf8(bereich(k).erster), QString::fromUtf8(bereich(k).zweiter));
            return;
        }
    if (feld == txtdatum) {
        refuseDate();
        return;
    }
    meldung(feld, element, QStringLiteral("fehler1"), QStringLiteral("fehler2"));
}

void Tanken::valueLeft(int z, Wert w)
{
    Globals &gl = g();
    NumberField *felder[] = {txtmenge[z], txtPreis[z], txtbetrag[z]};
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        forgetRejectedEntry(felder[int(w)]);
        return;
    }
    gl.FehlerGlobal = 0;
    if (rejectionReported(felder[int(w)], QString::fromUtf8(bereich(int(w)).element)))
        return;
    if (!bereichPruefen(z, w))
        return;
    Belegposition &p = element(z);
    PositionRow row;
    row.menge = wert(txtmenge[z]);
    row.preis = wert(txtPreis[z]);
    row.betrag = wert(txtbetrag[z]);
    // A fuelling prices by quantity, whatever the article's billing unit.
    PositionCharging charging;
    charging.preiseingabe = p.preiseingabe == 1;
    charging.verrechnungEinheit = true;
    PricingArticle art;
    const qint64 artikelKey = tagSchluessel(cboArtikel[z]);
    const qint64 liste = tagSchluessel(cbopreisliste);
    const QSqlDatabase db = PlantDb::databaseOrError();
    const auto preiszeile = [&]() -> std::optional<PriceRow> {
        QSqlQuery q(db);
        if (DbError e = Db::query(q,
                                  QStringLiteral("select a.menge1, a.menge2, a.Menge3, p.preis, p.preis1, p.preis2, "
                                                 "p.preis3 from Preise p join Artikel a on a.Lnummer = p.artikel "
                                                 "where p.artikel = ? and p.preisliste = ?"),
                                  {artikelKey, liste}))
            throw e;
        if (!q.next())
            return std::nullopt;
        art.menge1 = Currency::fromSql(q.value(0));
        art.menge2 = Currency::fromSql(q.value(1));
        art.menge3 = Currency::fromSql(q.value(2));
        return PriceRow{Currency::fromSql(q.value(3)), Currency::fromSql(q.value(4)), Currency::fromSql(q.value(5)),
                        Currency::fromSql(q.value(6))};
    };
    const PositionPricing::Feld pf = w == Wert::Menge   ? PositionPricing::Feld::Menge
                                     : w == Wert::Preis ? PositionPricing::Feld::Preis
                                                        : PositionPricing::Feld::Betrag;
    std::optional<PositionPricing::Feld> abgelehnt;
    try {
        abgelehnt = PositionPricing::leaveField(pf, row, charging, art, preiszeile, PreisStellen);
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
        return;
    }
    if (abgelehnt) {
        const int k = *abgelehnt == PositionPricing::Feld::Betrag  ? 2
                      : *abgelehnt == PositionPricing::Feld::Preis ? 1
                                                                   : 0;
        const Range &a = bereich(k);
        meldung(felder[k], QString::fromUtf8(a.element), QString::fromUtf8(a.erster), QString::fromUtf8(a.zweiter));
        return;
    }
    txtPreis[z]->setValue(row.preis);
    txtbetrag[z]->setValue(row.betrag);
    if (!m_berechnenGesperrt)
        Berechnen();
    gl.KontrolleGlobal = 1;
}

bool Tanken::bereichPruefen(int z, Wert w)
{
    NumberField *felder[] = {txtmenge[z], txtPreis[z], txtbetrag[z]};
    const Range &b = bereich(int(w));
    const Currency v = wert(felder[int(w)]);
    if (v >= b.von && v <= b.bis)
        return true;
    meldung(felder[int(w)], QString::fromUtf8(b.element), QString::fromUtf8(b.erster), QString::fromUtf8(b.zweiter));
    return false;
}

void Tanken::txtmenge_LostFocus(int index)
{
    valueLeft(index, Wert::Menge);
}

void Tanken::txtPreis_LostFocus(int index)
{
    valueLeft(index, Wert::Preis);
}

void Tanken::txtbetrag_LostFocus(int index)
{
    valueLeft(index, Wert::Betrag);
}

// ---- Head -------------------------------------------------------------------------------------

bool Tanken::kopfBereich(NumberField *feld, const QString &element, Currency von, Currency bis)
{
    Globals &gl = g();
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        forgetRejectedEntry(feld);
        return true;
    }
    gl.FehlerGlobal = 0;
    if (rejectionReported(feld, element))
        return false;
    const Currency v = wert(feld);
    if (v < von || v > bis) {
        meldung(feld, element, QStringLiteral("fehler1"), QStringLiteral("fehler2"));
        return false;
    }
    gl.KontrolleGlobal = 1;
    return true;
}

void Tanken::txtbelegnummer_LostFocus()
{
    kopfBereich(txtbelegnummer, QStringLiteral("txtbelegnummer"), Currency::fromInt(1), Currency::fromInt(99999999));
}

void Tanken::txtBh_LostFocus()
{
    kopfBereich(txtBh, QStringLiteral("txtBh"), Currency(), Currency::fromInt(99999999));
}

void Tanken::txtdatum_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        if (rejectionReported(txtdatum, QStringLiteral("txtdatum")))
            return;
        if (txtdatum->value().trimmed().isEmpty())
            txtdatum->setValue(QString::number(Clock::today().year()).rightJustified(4, u'0') + QStringLiteral("0101"));
        if (txtdatum->value().trimmed().isEmpty()) {
            refuseDate();
            return;
        }
    } else {
        forgetRejectedEntry(txtdatum);
    }
    gl.KontrolleGlobal = 1;
}

void Tanken::refuseDate()
{
    Globals &gl = g();
    gl.FehlerGlobal = 1;
    dialogs().message(text(QStringLiteral("txtdatum"), {}, QStringLiteral("fehler1")), gl.ProgramTitle);
    gl.KontrolleGlobal = 0;
    if (txtdatum->isVisible())
        focusField(txtdatum);
}

void Tanken::txtzeit_LostFocus()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal == 1) {
        gl.FehlerGlobal = 0;
        if (txtzeit->value().trimmed().isEmpty())
            txtzeit->setValue(Clock::now().time().toString(QStringLiteral("HHmmss")));
    }
    gl.KontrolleGlobal = 1;
}

// ---- New, load, check, save -------------------------------------------------------------------

QWidget *Tanken::firstField() const
{
    return txtbelegnummer;
}

void Tanken::beginTakeOver()
{
    beginLoad();
}

void Tanken::Neu()
{
    if (aktion() != JournalLink::Aendern) {
        MengenStellen = 0;
        PreisStellen = 0;
        try {
            const QSqlDatabase db = PlantDb::databaseOrError();
            txtbelegnummer->setValue(Currency::fromDouble(FuellingStore::nextNumber(db)));
            const QDateTime jetzt = Clock::now();
            txtdatum->setValue(jetzt.date().toString(QStringLiteral("yyyyMMdd")));
            txtzeit->setValue(jetzt.time().toString(QStringLiteral("HHmmss")));
            // The first row of each list: the active price list, pump and fuelling vehicle with
            // the lowest number.
            for (LookupCombo *c : {cbopreisliste, cboWartungen, cboFahrzeug}) {
                Nachschlag &l = n(c);
                l.familie.NewList(l.bindung);
                DataControl *d = l.bindung.data;
                if (d->recordCount() > 0)
                    anzeigen(c, d->value(0, QStringLiteral("lnummer")).toLongLong(), false);
            }
            BruttoNetto();
        } catch (const DbError &e) {
            reportError(QStringLiteral("neu"), e);
        }
        txtBh->setValue(Currency());
        txtanmerkung->clear();
    }
    m_pos.neu(0);
    m_zeilen->clearEdited();
    m_zeilen->setRowEdited(0, 1);
    m_lnummer = 0;
    if (aktion() == JournalLink::Neu) {
        m_zeilen->showFirstRows();
        MengenFormat(MengenStellen);
        PreisFormat(PreisStellen);
        Berechnen();
    }
}

QList<LoadedRecord::Part> Tanken::recordParts() const
{
    return documentParts();
}

void Tanken::Laden()
{
    Neu();
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        const FuellingStore::Geladen l = FuellingStore::load(db, schluessel(), m_pos, aktion() == JournalLink::Stornieren);
        if (!l.gefunden) {
            recordMissing();
            return;
        }
        const FuellingStore::Kopf &k = l.head;
        if (aktion() == JournalLink::Aendern) {
            txtbelegnummer->setValue(Currency::fromDouble(k.nummer));
            m_lnummer = schluessel();
        }
        MengenStellen = k.mengenStellen;
        PreisStellen = PositionPricing::kommastellenPreis(k.preisStellen);
        if (aktion() != JournalLink::Kopieren) {
            txtdatum->setValue(k.datum);
            txtzeit->setValue(k.zeit);
        }
        anzeigen(cboFahrzeug, k.fahrzeug, true);
        txtBh->setValue(k.bh);
        anzeigen(cboWartungen, k.zapfsaeule, true);
        anzeigen(cbopreisliste, k.preisliste, true);
        BruttoNetto();
        txtanmerkung->setText(k.werbetext);
        m_zeilen->clearEdited();
        m_zeilen->showFirstRows();
        MengenFormat(MengenStellen);
        PreisFormat(PreisStellen);
        txtsummebetrag->setValue(k.betragssumme);
        Berechnen();
        endLoad();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void Tanken::Kontrolle()
{
    Globals &gl = g();
    const auto weiter = [&gl] { return gl.FehlerGlobal != 1; };
    txtbelegnummer_LostFocus();
    if (!weiter())
        return;
    txtdatum_LostFocus();
    if (!weiter())
        return;
    lookupVerlassen(cboFahrzeug);
    if (!weiter())
        return;
    txtBh_LostFocus();
    if (!weiter())
        return;
    lookupVerlassen(cboWartungen);
    if (!weiter())
        return;
    for (int z = 0; z < PositionRows::RowCount; ++z) {
        if (!m_zeilen->rowActive(z) || m_zeilen->rowEdited(z) != 1)
            continue;
        lookupVerlassen(cboArtikel[z]);
        if (!weiter())
            return;
        // The quantity's and the leading value's leave checks as the line was entered; every
        // other field of the line still gets its range check, so a value out of range that was
        // typed before the line's mode changed cannot be saved.
        m_berechnenGesperrt = true;
        const bool preis = element(z).preiseingabe == 1;
        const QList<std::pair<Wert, bool>> schritte{{Wert::Menge, element(z).anzahleingabe == 1},
                                                    {preis ? Wert::Preis : Wert::Betrag, true},
                                                    {Wert::Menge, false},
                                                    {preis ? Wert::Betrag : Wert::Preis, false}};
        for (const auto &[w, compute] : schritte) {
            if (compute)
                valueLeft(z, w);
            else
                bereichPruefen(z, w);
            if (!weiter()) {
                m_berechnenGesperrt = false;
                return;
            }
        }
        m_berechnenGesperrt = false;
        lookupVerlassen(cbolagerstelle[z]);
        if (!weiter())
            return;
    }
}

void Tanken::Speichern()
{
    Globals &gl = g();
    if (!saveAllowed())
        return;
    const double nummer = wert(txtbelegnummer).toDouble();
    FuellingStore::Kopf k;
    k.nummer = nummer;
    k.datum = txtdatum->value();
    k.zeit = txtzeit->value();
    // A list without a row to choose leaves its field empty; the head then names the built-in row.
    const auto oder = [](qint64 key, qint64 eingebaut) { return key != 0 ? key : eingebaut; };
    k.zapfsaeule = oder(tagSchluessel(cboWartungen), gl.StdLNrZapfsaeulen);
    k.fahrzeug = oder(tagSchluessel(cboFahrzeug), gl.StdLNrFahrzeuge);
    k.bh = wert(txtBh);
    k.preisliste = oder(tagSchluessel(cbopreisliste), gl.StdLNrPreislisten);
    k.werbetext = txtanmerkung->text();
    k.mengenStellen = MengenStellen;
    k.preisStellen = PreisStellen;
    k.betragssumme = wert(txtsummebetrag);
    k.mengensumme = m_mengensumme;
    const FuellingStore::SaveResult e =
        FuellingStore::save(PlantDb::databaseOrError(), {aktion(), m_lnummer, k, loadedRecord()}, m_pos);
    if (e.outcome == FuellingStore::SaveResult::Outcome::Saved)
        m_lnummer = e.lnummer;
    reportSaveOutcome(e);
}

// ---- Commands ---------------------------------------------------------------------------------

void Tanken::prepareSave()
{
    m_zeilen->storeRows();
    Berechnen();
}

void Tanken::abbrechen()
{
    RecordEditor::abbrechen();
}

void tankenFensterRegistrieren()
{
    RecordEditor::registerEditor(Form, [](QWidget *parent) -> RecordEditor * { return new Tanken(parent); });
}
