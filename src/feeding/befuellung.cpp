/*
 * Edits a feeding: a mixer and the components put into it, with dry matter, target and actual
 * quantity and the storage place of each. The visible rows are a section of the position array;
 * fillRow and saveRow carry values between the two, and Berechnen sums both. The three kinds of
 * number field share numberEntered, numberLeft and numberKey. Checks report through the globals
 * KontrolleGlobal (checks armed) and FehlerGlobal (entry refused), so the order of focus changes
 * and of the steps in Kontrolle matters. Speichern hands the whole array to FeedingStore.
 */
#include "befuellung.h"

#include "feedingstore.h"
#include "feedinglists.h"

#include "common/sqlidentifier.h"
#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/voucherstore.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/vbcolor.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/waitcursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>

namespace {

// For constants written with a decimal comma. The text must be a valid number, since the result of
// the parse is taken without a test.
Currency zahl(const char16_t *text)
{
    return *Currency::parse(QStringView(text));
}

} // namespace

// Needs no window: the constructor passes the result to the base before the object's own members
// exist, and the registration at the end of the file takes the form name from it.
VoucherSwitches befuellung::schalterwerte()
{
    VoucherSwitches s;
    s.form = QStringLiteral("befüllung");
    s.art = 25;
    s.richtung = 0;
    s.tmColumn = true;
    s.mengensumme = VoucherSwitches::Mengensumme::Kilograms;
    s.stampsChange = true;
    s.newDate = VoucherSwitches::NewDate::Today;
    s.copyDate = VoucherSwitches::CopyDate::Today;
    s.messages = VoucherSwitches::Messages::TextKey;
    s.titleWithoutArticle = 2;
    s.inputRow = true;
    s.lastRowRemovable = false;
    return s;
}

befuellung::befuellung(QWidget *parent) : Belegformular(schalterwerte(), QStringLiteral("Befüllung"), parent)
{
    buildForm();
}

// ---- The window -----------------------------------------------------------------------------

void befuellung::buildForm()
{
    // The voucher's price, count and remark columns have no place in a feeding.
    for (QWidget *w : std::initializer_list<QWidget *>{panpreisliste, cbopreisliste, pananmerkung, txtanmerkung,
                                                       panueanzahl, panuegebinde, panuepreis, panuepreiseinheit,
                                                       panuebetrag, txtSummeMenge, txtsummebetrag, panEinheiten})
        w->hide();
    for (int i = 0; i < RowCount; ++i)
        for (QWidget *w : std::initializer_list<QWidget *>{txtanzahl[i], pangebinde[i], txtPreis[i], panpreiseinheit[i],
                                                           txtbetrag[i]})
            w->hide();
    panueartikel->setText(QStringLiteral("Komponente"));
    panuemenge->setText(QStringLiteral("Menge IST"));
    panuelagerstelle->setText(QStringLiteral("von Lagerstelle"));

    const auto panel = [this](const QString &name, const QString &text, QFrame::Shadow schatten) {
        auto *l = named<QLabel>(name, this);
        l->setText(text);
        l->setFrameStyle(QFrame::Panel | schatten);
        return l;
    };
    auto *kopf = new QWidget(this);
    Ui::befuellungKopf::setupUi(kopf);
    headGrid()->addWidget(kopf, 0, 4, 1, 2);
    datmischer = new DataControl(QStringLiteral("datmischer"), this);
    cbomischer->setDataControl(datmischer);
    cbomischer->setColumns({QStringLiteral("nummer"), QStringLiteral("bezeichnung")});
    cbomischer->setColumnCaption(QStringLiteral("nummer"), QStringLiteral("Nummer"));
    cbomischer->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
    cbomischer->setListField(QStringLiteral("bezeichnung"));
    // The tag carries the key of the chosen record as text, and -1 stands for no choice. tagKey
    // reads it back, so code that changes the text of such a field has to keep the tag in step.
    cbomischer->setTag(QStringLiteral("-1"));

    QGridLayout *raster = rowsGrid();
    panuemengesoll = panel(QStringLiteral("panümengesoll"), QStringLiteral("Menge SOLL"), QFrame::Raised);
    raster->addWidget(panuemengesoll, 0, 3);
    const QString vier = QStringLiteral("###,###,##0.0000");
    for (int i = 0; i < RowCount; ++i) {
        auto *f = named<NumberField>(QStringLiteral("txtmengesoll_%1").arg(i), this);
        f->setFormat(vier);
        // The range reaches below zero because Laden reverses the signs of a cancelled feeding.
        // numberLeft refuses values outside these limits.
        f->setRange(-zahl(u"99999999,9999"), zahl(u"999999999,9999"));
        f->setFixedWidth(95);
        txtmengesoll << f;
        // Grid row 0 holds the captions, so form row i sits in grid row i + 1 and the two sum rows
        // follow at RowCount + 1 and RowCount + 2.
        raster->addWidget(f, i + 1, 3);
        txtmengeist[i]->setObjectName(QStringLiteral("txtmengeist_%1").arg(i));
        txtmengeist[i]->setFormat(vier);
        txtmengeist[i]->setRange(-zahl(u"99999999,9999"), zahl(u"999999999,9999"));
        txtTM[i]->setObjectName(QStringLiteral("txtTM_%1").arg(i));
        positionRows()->setRowFields(i, {cboArtikel[i], txtTM[i], txtmengesoll[i], txtmengeist[i], cbolagerstelle[i]});
        cboArtikel[i]->setTag(QStringLiteral("-1"));
        cbolagerstelle[i]->setTag(QStringLiteral("-1"));
        onGotFocus(f, [this, i] { txtmengesoll_GotFocus(i); });
        onLostFocus(f, [this, i] { txtmengesoll_LostFocus(i); });
        connect(f, &EntryField::keyPress, this, [this, i](int &k) { txtmengesoll_KeyPress(i, k); });
        connect(f, &EntryField::invalidEntry, this, [this, f] { noteRejectedEntry(f, elementName(Zahl::Soll)); });
        // A refused typed value is reported under the feeding's own element names.
        for (Zahl z : {Zahl::Ist, Zahl::TM}) {
            NumberField *n = numberField(z, i);
            // This cuts the signal's existing connections to the window, so that a refused value
            // is reported once and under one name. A connection of this signal to the window made
            // earlier is lost here, too.
            disconnect(n, &EntryField::invalidEntry, this, nullptr);
            connect(n, &EntryField::invalidEntry, this, [this, n, z] { noteRejectedEntry(n, elementName(z)); });
        }
        setTabOrder(txtTM[i], f);
        setTabOrder(f, txtmengeist[i]);
    }

    // The two sum rows under dry matter, target and actual quantity: mass, then dry matter, in kg.
    const auto summe = [this](const char *name, const QString &format) {
        auto *f = named<NumberField>(QString::fromUtf8(name), this);
        f->setFormat(format);
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::NoFocus);
        f->setFixedWidth(95);
        return f;
    };
    // Starting formats. MengenFormat later gives the four quantity sums the same number of
    // decimals as the rows.
    const QString soll = QStringLiteral("####,###,##0.0000"), ist = QStringLiteral("####,###,##0.00");
    txtSummeTM = summe("txtSummeTM", QStringLiteral("##0.00"));
    txtSummeSoll = summe("txtSummeSoll", soll);
    txtSummeIst = summe("txtSummeIst", ist);
    txtSumme2TM = summe("txtSumme2TM", QStringLiteral("##0.00"));
    txtSumme2Soll = summe("txtSumme2Soll", soll);
    txtSumme2Ist = summe("txtSumme2Ist", ist);
    txtSummeTM->setFixedWidth(60);
    txtSumme2TM->setFixedWidth(60);
    // The second row sums the dry matter of the first.
    panuesumme2 = panel(QStringLiteral("panüsumme_1"), QStringLiteral(" Summe TM:"), QFrame::Raised);
    panuesumme2->setFrameShape(QFrame::NoFrame);
    auto *kg1 = panel(QStringLiteral("panEinheiten_2"), QStringLiteral("kg"), QFrame::Plain);
    panEinheiten2 = panel(QStringLiteral("panEinheiten_3"), QStringLiteral("kg"), QFrame::Plain);
    raster->addWidget(txtSummeTM, RowCount + 1, 2);
    raster->addWidget(txtSummeSoll, RowCount + 1, 3);
    // Each sum under the column it sums, its unit under the rows' units.
    int zeile = 0, spalte = 0, hoehe = 0, breite = 0;
    // The column is asked of the layout, so that the sums follow the actual quantity wherever the
    // base form has placed it.
    raster->getItemPosition(raster->indexOf(txtmengeist[0]), &zeile, &spalte, &hoehe, &breite);
    raster->addWidget(txtSummeIst, RowCount + 1, spalte);
    raster->addWidget(kg1, RowCount + 1, spalte + 1);
    raster->addWidget(panuesumme2, RowCount + 2, 0, 1, 2);
    raster->addWidget(txtSumme2TM, RowCount + 2, 2);
    raster->addWidget(txtSumme2Soll, RowCount + 2, 3);
    raster->addWidget(txtSumme2Ist, RowCount + 2, spalte);
    raster->addWidget(panEinheiten2, RowCount + 2, spalte + 1);

    // Tab and Enter take the same way here, from the date over the mixer to the first component; a
    // change to one order needs the same change in the other.
    setTabOrder(txtdatum, cbomischer);
    setTabOrder(cbomischer, cboArtikel[0]);
    QList<std::pair<QWidget *, QWidget *>> enter{{txtdatum, cbomischer}, {cbomischer, cboArtikel[0]}};
    enterChain(enter);
    onGotFocus(cbomischer, [this] { cbomischer_GotFocus(); });
    onLostFocus(cbomischer, [this] { cbomischer_LostFocus(); });
    connect(cbomischer, &LookupCombo::userTextChanged, this, [this] { cbomischer_Change(); });
    connect(cbomischer, &LookupCombo::rowChosen, this, [this] {
        // The key goes into the tag first, because the next line reads it from there.
        cbomischer->setTag(cbomischer->boundText());
        textanzeigemischer(tagKey(cbomischer));
    });
}

NumberField *befuellung::numberField(Zahl z, int Index) const
{
    return rowNumberField<Zahl>({{Zahl::Soll, &txtmengesoll}, {Zahl::Ist, &txtmengeist}, {Zahl::TM, &txtTM}}, z, Index);
}

// The names under which messages and refused entries are reported, the same for every row. TM
// leaves the switch by break, so that the function ends in a return on every path.
QString befuellung::elementName(Zahl z)
{
    switch (z) {
    case Zahl::Soll:
        return QStringLiteral("txtmengesoll");
    case Zahl::Ist:
        return QStringLiteral("txtmengeist");
    case Zahl::TM:
        break;
    }
    return QStringLiteral("txtTM");
}

// Asked by the handlers that run when a field is left: a user on the way back to the date is not
// held by a check of the field just left.
bool befuellung::isForDate() const
{
    return QApplication::focusWidget() == txtdatum;
}

// ---- New and load -----------------------------------------------------------------------------

void befuellung::mixerMissing()
{
    Globals &gl = g();
    dialogs().message(
        Texte::textlesen(QStringLiteral("allgemein"), QStringLiteral("mischer"), {}, QStringLiteral("vorhanden")),
        gl.MeldungTitel2, Dialogs::Icon::Critical);
    // The checks are disarmed before the focus moves, because the move can run handlers that look
    // at KontrolleGlobal.
    gl.Eingabeart.clear();
    gl.KontrolleGlobal = 0;
    focusField(cmdabbrechen);
    toJournal();
}

// Empties the form for a new feeding, and Laden also starts with it. Number, date and mixer are
// preset for a new one, a copy and a cancellation; for a change Laden supplies all three from the
// record.
void befuellung::Neu()
{
    const Globals &gl = g();
    if (aktion() != JournalLink::Aendern) {
        // The finding is carried out of the step, so that the message and the return to the
        // journal happen after the step has ended.
        bool ohneMischer = false;
        runEditorStep(QStringLiteral("neu"), [&] {
            const QSqlDatabase db = PlantDb::databaseOrError();
            MengenStellen = 0;
            MengenFormat(MengenStellen);
            txtbelegnummer->setValue(Currency::fromDouble(VoucherStore::nextNumber(db, switches().art)));
            txtdatum->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd")));
            runQuery(datmischer, FeedingLists::mischer);
            if (datmischer->isEmpty())
                ohneMischer = true;
            else
                textanzeigemischer(datmischer->value(0, QStringLiteral("lnummer")).toLongLong());
        });
        if (ohneMischer) {
            mixerMissing();
            return;
        }
    }
    positionArray().neu(gl.StdLNrEinheiten);
    positionRows()->clearEdited();
    positionRows()->setRowEdited(0, 1);
    // 0 stands for no loaded number until Laden has read one or a save has succeeded.
    m_geladeneNummer = 0;
    // A copy, change or cancellation shows its rows from Laden, once the positions have been read.
    if (aktion() == JournalLink::Neu)
        runEditorStep(QStringLiteral("neu"), [this] { felderanzeige(); });
}

void befuellung::Laden()
{
    Neu();
    runEditorStep(QStringLiteral("laden"), [this] {
        QSqlQuery k = abfrage(QStringLiteral("select nummer, kommastellenmenge, Datum1, lagerstelle from \"Vorgänge\" "
                                             "where Lnummer = ?"),
                              {schluessel()});
        // Without the record nothing further is read, and the form stays as Neu left it.
        if (!k.next()) {
            recordMissing();
            return;
        }
        m_geladeneNummer = k.value(0).toDouble();
        // A copy and a cancellation keep the next number that Neu has set. The loaded number is
        // remembered for them as well and goes to the store on saving.
        if (aktion() == JournalLink::Aendern)
            txtbelegnummer->setValue(Currency::fromDouble(m_geladeneNummer));
        MengenStellen = k.value(1).toInt();
        // A copy is dated today, while a change and a cancellation take the date of the record.
        txtdatum->setValue(aktion() == JournalLink::Kopieren ? Clock::today().toString(QStringLiteral("yyyyMMdd"))
                                                             : k.value(2).toString());
        // A changed feeding finds its mixer among every storage place; a copy or a cancellation
        // among the mixers, and keeps the first mixer when its own is none any more.
        if (aktion() == JournalLink::Aendern)
            runQuery(datmischer, FeedingLists::alleLagerstellen);
        textanzeigemischer(k.value(3).toLongLong());

        const bool storno = aktion() == JournalLink::Stornieren;
        PositionArray &a = positionArray();
        a.beginLoad();
        QSqlQuery q = abfrage(QStringLiteral("select position, artikel, Einheit, lagerstelle, TM, gebinde1, gebinde2, "
                                             "gebinde3, mengesoll, mengeist from Bewegungen where Richtung = 0 and "
                                             "Vorgang = ? order by position"),
                              {schluessel()});
        while (q.next()) {
            Belegposition *p = a.appendLoaded();
            // No element means that the array takes no further position. The exception ends the
            // step before the rows are shown, so a feeding cut short does not appear as a complete
            // one.
            if (!p)
                throw DbError::make(DbError::Kind::Other, 7, QStringLiteral("Zu viele Positionen."));
            p->position = q.value(0).toInt();
            p->artikel = q.value(1).toLongLong();
            p->einheit = q.value(2).toLongLong();
            p->lagerstelle = q.value(3).toLongLong();
            p->tm = Currency::fromSql(q.value(4));
            p->gebinde1 = q.value(5).toLongLong();
            p->gebinde2 = q.value(6).toLongLong();
            p->gebinde3 = q.value(7).toLongLong();
            p->mengesoll = Currency::fromSql(q.value(8));
            p->mengeist = Currency::fromSql(q.value(9));
            // The quantities change sign and the dry matter percentage does not, so the dry mass
            // turns with them: 200 kg at 35 per cent count 70 kg, and the cancellation counts -200
            // kg and -70 kg.
            if (storno) {
                p->mengesoll = -p->mengesoll;
                p->mengeist = -p->mengeist;
            }
        }
        positionRows()->clearEdited();
        // The order matters: MengenFormat formats the target fields of rows whose component field
        // is enabled, and Berechnen reads the visible rows from their fields, so the rows have to
        // be shown first.
        felderanzeige();
        MengenFormat(MengenStellen);
        Berechnen();
        endLoad();
    });
}

bool befuellung::textanzeigemischer(qint64 lnummer)
{
    return showNumbered(cbomischer, datmischer, lnummer) == 1;
}

// ---- Rows ------------------------------------------------------------------------------------

void befuellung::fillRow(int z, Belegposition &p, PositionRows::Filling)
{
    readArticleRow(z, articleList(FeedingLists::komponentenAnzeige), p.artikel);
    runQuery(datlagerstelle[z], FeedingLists::lagerstellenAnzeige, {p.lagerstelle});
    panPos[z]->setText(QString::number(p.position));
    // Text and tag are cleared first, so that a position without a component doesn't keep the one
    // this row showed before. The storage place below is handled in the same way.
    cboArtikel[z]->setText(QString());
    cboArtikel[z]->setTag(QStringLiteral("-1"));
    if (p.artikel != 0)
        TextAnzeigeArtikel(z, p.artikel);
    txtTM[z]->setValue(p.tm);
    txtmengesoll[z]->setValue(p.mengesoll);
    txtmengeist[z]->setValue(p.mengeist);
    QString einheit;
    if (p.einheit != 0) {
        // A unit that isn't found leaves the caption empty here; artikeldatenladen and Berechnen
        // treat the same case as an error.
        QSqlQuery q = abfrage(QStringLiteral("select kurzbezeichnung from Einheiten where Lnummer = ?"), {p.einheit});
        if (q.next())
            einheit = u' ' + q.value(0).toString();
    }
    paneinheit[z]->setText(einheit);
    cbolagerstelle[z]->setText(QString());
    cbolagerstelle[z]->setTag(QStringLiteral("-1"));
    if (p.lagerstelle != 0)
        TextAnzeigeLagerstelle(z, p.lagerstelle);
}

void befuellung::saveRow(int z, Belegposition &p)
{
    // An emptied field counts as 0.
    const auto wert = [](const NumberField *f) { return f->value().value_or(Currency()); };
    // Unit and containers are not taken from the row, since it has no entry fields for them;
    // artikeldatenladen has written them into the position already.
    p.artikel = tagKey(cboArtikel[z]);
    p.tm = wert(txtTM[z]);
    p.mengesoll = wert(txtmengesoll[z]);
    p.mengeist = wert(txtmengeist[z]);
    p.lagerstelle = tagKey(cbolagerstelle[z]);
}

void befuellung::clearRow(int z)
{
    panPos[z]->clear();
    paneinheit[z]->clear();
    for (LookupCombo *c : {cboArtikel[z], cbolagerstelle[z]}) {
        c->setText(QString());
        c->setTag(QStringLiteral("-1"));
    }
    // Cleared fields are empty, not 0. Berechnen leaves an empty quantity out, and
    // rowDefaultsFromArticle fills a dry matter of 0 but not an empty one.
    for (NumberField *f : {txtTM[z], txtmengesoll[z], txtmengeist[z]})
        f->setValue(std::nullopt);
}

void befuellung::paintRow(int z, const Belegposition &)
{
    const QColor gelb = PositionRows::inputColour();
    PositionRows::colourField(cboArtikel[z], gelb, PositionRows::textColour());
    PositionRows::colourField(cbolagerstelle[z], gelb, PositionRows::textColour());
    // The target quantity is entered only while the feeding controller is in use; read anew for
    // every row, since the controller's settings page may change it meanwhile.
    int controller = -1;
    // If the setting can't be read, controller stays at -1, neither branch below applies, and the
    // target field keeps its present state.
    runEditorStep(QStringLiteral("laden"), [&] {
        QSqlQuery q = abfrage(QStringLiteral("select biovorluxverwenden from Einstellungen limit 1"), {});
        if (q.next())
            controller = q.value(0).toInt();
    });
    NumberField *soll = txtmengesoll[z];
    if (controller == 0) {
        soll->setValue(Currency());
        soll->setEnabled(false);
        const QColor grau = fromVbColor(g().Feldfarbe);
        // Text and background get the same colour, so the 0 in the disabled field can't be seen.
        PositionRows::colourField(soll, grau, grau);
    } else if (controller == 1) {
        soll->setEnabled(true);
        PositionRows::colourField(soll, PositionRows::weiss(), PositionRows::textColour());
    }
    // A disabled field can't take the focus, so Enter then goes from the component straight to the
    // actual quantity. The chain is set anew with each painting because the setting may have
    // changed.
    enterChain({{cboArtikel[z], soll->isEnabled() ? soll : txtmengeist[z]}});
}

// ---- Look-up fields ---------------------------------------------------------------------------

void befuellung::cbomischer_GotFocus()
{
    // Entering the field arms the checks again after an earlier refusal has disarmed them. The
    // list is read anew with the present key as its parameter.
    g().KontrolleGlobal = 1;
    runEditorStep(QStringLiteral("laden"),
                  [this] { runQuery(datmischer, FeedingLists::mischerEintritt, {tagKey(cbomischer)}); });
}

void befuellung::cbomischer_Change()
{
    const QString t = cbomischer->text().trimmed();
    // The first character decides which column is searched: "1" switches to the numbers, "m" to
    // the names. Longer text keeps that choice, so a name may contain digits further on.
    if (t.size() == 1)
        cbomischer->setListField(t[0].isDigit() ? QStringLiteral("nummer") : QStringLiteral("bezeichnung"));
    // A search by number works on the list as it was read on entry; a search by name reads the
    // list anew with each change of the text.
    if (cbomischer->listField() != QStringLiteral("bezeichnung"))
        return;
    runEditorStep(QStringLiteral("laden"),
                  [&] { runQuery(datmischer, FeedingLists::mischerGetippt, {Db::likePrefixPattern(t)}); });
}

void befuellung::cbomischer_LostFocus()
{
    if (isForDate()) {
        g().FehlerGlobal = 0;
        return;
    }
    if (!strictChecks())
        return;
    // An empty text is refused like an unknown one, so a feeding can't pass this check without a
    // mixer.
    const std::optional<int> r =
        cbomischer->text().trimmed().isEmpty() ? std::nullopt : hit(datmischer, cbomischer->text(), false);
    if (!r) {
        fieldRejected(cbomischer, QStringLiteral("cbomischer"));
        return;
    }
    // The field is set from the record that was hit, so that the key belongs to the text even when
    // it was typed and not picked from the list.
    textanzeigemischer(datmischer->value(*r, QStringLiteral("lnummer")).toLongLong());
    g().KontrolleGlobal = 1;
}

void befuellung::cboArtikel_LostFocus(int Index)
{
    // The check is skipped on the way back to the date, and an error left by an earlier field is
    // cleared with it.
    if (isForDate()) {
        g().FehlerGlobal = 0;
        return;
    }
    Belegformular::cboArtikel_LostFocus(Index);
    // A refused component keeps the checks disarmed; a field the focus passed on its way back to
    // a refused one was not checked, but still takes its component's defaults.
    if (g().KontrolleGlobal == 0)
        return;
    runEditorStep(QStringLiteral("laden"), [&] { rowDefaultsFromArticle(Index); });
}

RecordSource befuellung::articleEntry() const
{
    return articleList(FeedingLists::komponentenEintritt);
}

RecordSource befuellung::articleTyped(const QString &spalte) const
{
    // A column name can't be a bound parameter, so it goes into the query's text as a quoted name.
    return articleList(FeedingLists::komponentenGetippt.arg(quoted(spalte)), spalte);
}

QString befuellung::storagePlaceEntry() const
{
    return FeedingLists::lagerstellenEintritt;
}

QString befuellung::storagePlaceTyped() const
{
    return FeedingLists::lagerstellenGetippt;
}

void befuellung::rowDefaultsFromArticle(int Index)
{
    DataControl *d = datArtikel[Index];
    // Without a current record in the row's article list there is nothing to take defaults from.
    if (d->isEmpty() || d->currentRow() < 0 || d->eof())
        return;
    QSqlQuery q = abfrage(QStringLiteral("select TM, lagerstelle from Artikel where lnummer = ?"),
                          {d->field(QStringLiteral("lnummer"))});
    if (!q.next())
        return;
    // The article's value fills a field that holds exactly 0. An entered 35 stays, and so does an
    // emptied field, since an empty value is not equal to 0.
    if (txtTM[Index]->value() == Currency())
        txtTM[Index]->setValue(Currency::fromSql(q.value(0)));
    ownStoragePlace(Index, q.value(1).toLongLong());
}

// Replaces the built-in storage place alone; a place the user has chosen stays. The tag is
// compared, not the text, so the field must have been resolved to a record before.
void befuellung::ownStoragePlace(int Index, qint64 lagerstelle)
{
    if (tagKey(cbolagerstelle[Index]) == g().StdLNrLagerstellen)
        TextAnzeigeLagerstelle(Index, lagerstelle);
}

void befuellung::cbolagerstelle_LostFocus(int Index)
{
    if (isForDate()) {
        g().FehlerGlobal = 0;
        return;
    }
    // Read before the base handler runs, because that call may change the flag; the question is
    // whether the checks were armed on leaving the field.
    const bool geprueft = g().KontrolleGlobal == 1;
    Belegformular::cbolagerstelle_LostFocus(Index);
    // The save's check of the row books the component's own place for the built-in one; the
    // row shows that place as soon as the field resolves to the built-in row, so that what the
    // window shows is what is booked.
    if (!geprueft || g().FehlerGlobal != 0 || tagKey(cbolagerstelle[Index]) != g().StdLNrLagerstellen)
        return;
    runEditorStep(QStringLiteral("laden"), [&] {
        QSqlQuery q =
            abfrage(QStringLiteral("select lagerstelle from Artikel where lnummer = ?"), {tagKey(cboArtikel[Index])});
        if (q.next())
            ownStoragePlace(Index, q.value(0).toLongLong());
    });
}

// ---- Number fields of a row -------------------------------------------------------------------

void befuellung::numberEntered(Zahl z, int Index)
{
    Globals &gl = g();
    // A quantity needs its component first, because the unit and its factor come from there. The
    // user is told so and sent back to the component.
    if (cboArtikel[Index]->text().isEmpty()) {
        // The dry matter shares the target quantity's text.
        const QString element = z == Zahl::Ist ? elementName(Zahl::Ist) : elementName(Zahl::Soll);
        dialogs().message(text(element, {}, QStringLiteral("fehler0")), gl.MeldungTitel2, Dialogs::Icon::Critical);
        // Disarmed before the focus moves, so that leaving this number field doesn't raise a
        // second complaint.
        gl.KontrolleGlobal = 0;
        focusField(cboArtikel[Index]);
        return;
    }
    rowEntered(Index);
}

// Common end of the three number fields: it refuses a value outside the field's limits, otherwise
// renews the sums and arms the checks for the next field.
void befuellung::numberLeft(Zahl z, int Index)
{
    NumberField *f = numberField(z, Index);
    if (!leaveCheckStarts(f, elementName(z)))
        return;
    const std::optional<Currency> v = f->value();
    // An empty field passes, and a limit that isn't set is not tested. Both limits themselves are
    // valid values.
    if (v && ((f->minimum() && *v < *f->minimum()) || (f->maximum() && *v > *f->maximum()))) {
        fieldRejected(f, elementName(z));
        return;
    }
    // Does nothing while LadeSperre is set, which Kontrolle uses to check several fields without
    // summing after each.
    Berechnen();
    g().KontrolleGlobal = 1;
}

void befuellung::numberKey(Zahl z, int Index, int &KeyAscii)
{
    // 13 is the character code of Enter. Setting the code to 0 below marks the key as used; with
    // EnterAlsTab off it is left as it came.
    if (KeyAscii == 13) {
        if (g().EnterAlsTab != 1)
            return;
        KeyAscii = 0;
        // Target leads to actual quantity. Dry matter leads there too while that field is visible,
        // otherwise to the target. The actual quantity leads on to the storage place.
        if (z == Zahl::Soll || z == Zahl::TM)
            focusField(txtmengeist[Index]->isVisible() || z == Zahl::Soll ? txtmengeist[Index] : txtmengesoll[Index]);
        else
            focusField(cbolagerstelle[Index]);
        return;
    }
    // "n" for a new row and the decimal comma as in every voucher row.
    Belegformular::number_KeyPress(Feld::TM, Index, KeyAscii);
}

void befuellung::number_GotFocus(Feld feld, int Index)
{
    // The base form's Feld has more kinds than this window shows; whatever is not dry matter
    // counts as the actual quantity, here and in the two handlers below. The target quantity has
    // handlers of its own.
    numberEntered(feld == Feld::TM ? Zahl::TM : Zahl::Ist, Index);
}

void befuellung::number_LostFocus(Feld feld, int Index)
{
    numberLeft(feld == Feld::TM ? Zahl::TM : Zahl::Ist, Index);
}

void befuellung::number_KeyPress(Feld feld, int Index, int &KeyAscii)
{
    numberKey(feld == Feld::TM ? Zahl::TM : Zahl::Ist, Index, KeyAscii);
}

void befuellung::txtmengesoll_GotFocus(int Index)
{
    numberEntered(Zahl::Soll, Index);
}

void befuellung::txtmengesoll_LostFocus(int Index)
{
    numberLeft(Zahl::Soll, Index);
}

void befuellung::txtmengesoll_KeyPress(int Index, int &KeyAscii)
{
    numberKey(Zahl::Soll, Index, KeyAscii);
}

// ---- Article data, formats, sums ----------------------------------------------------------------

void befuellung::artikeldatenladen(int Index)
{
    // Writes straight into the position of the row: containers and unit have no entry field, so
    // saveRow couldn't bring them there later.
    Belegposition &p = element(Index);
    DataControl *d = datArtikel[Index];
    runQuery(d, FeedingLists::artikel, {tagKey(cboArtikel[Index])});
    const auto feld = [d](const char *name) { return d->field(QString::fromUtf8(name)); };
    p.gebinde1 = feld("gebinde1").toLongLong();
    p.gebinde2 = feld("gebinde2").toLongLong();
    p.gebinde3 = feld("gebinde3").toLongLong();
    // The number of decimals only grows within a feeding: components with 1, 3 and 2 decimals end
    // with 3 for all rows. Going back would hide digits already entered for another component.
    if (feld("kommamenge").toInt() > MengenStellen) {
        MengenStellen = feld("kommamenge").toInt();
        MengenFormat(MengenStellen);
    }
    const qint64 einheit = feld("Einheit").toLongLong();
    QSqlQuery q =
        abfrage(QStringLiteral("select Lnummer, kurzbezeichnung from Einheiten where Lnummer = ?"), {einheit});
    // A missing unit is an error, not an empty caption, because Berechnen can't weigh the position
    // without the unit's factor.
    if (!q.next())
        throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Die Einheit %1 fehlt.").arg(einheit));
    paneinheit[Index]->setText(u' ' + q.value(1).toString());
    p.einheit = q.value(0).toLongLong();
    // A storage place already in the field is kept. An empty field takes the article's own place,
    // and the position gets it at once as well.
    if (cbolagerstelle[Index]->text().isEmpty()) {
        const qint64 lager = feld("lagerstelle").toLongLong();
        runQuery(datlagerstelle[Index], FeedingLists::lagerstellenEintritt, {lager});
        TextAnzeigeLagerstelle(Index, lager);
        p.lagerstelle = lager;
    }
}

void befuellung::MengenFormat(int stellen)
{
    // The voucher's own quantity fields are the actual quantities.
    Belegformular::MengenFormat(stellen);
    // stellen is the index into Muster, and five values, 0 to 4, are accepted here. Other values
    // leave the target fields and the sums as they are.
    if (stellen < 0 || stellen > 4)
        return;
    QList<NumberField *> felder;
    for (int i = 0; i < RowCount; ++i)
        if (cboArtikel[i]->isEnabled())
            felder << txtmengesoll[i];
    // The sums follow only when at least one row is enabled; on an empty form they keep their
    // format.
    if (!felder.isEmpty())
        felder << txtSummeSoll << txtSummeIst << txtSumme2Soll << txtSumme2Ist;
    for (NumberField *f : std::as_const(felder)) {
        // The value is taken out before the format changes and set again after it, so that the
        // field writes the same value in the new pattern. An empty field stays empty.
        const std::optional<Currency> v = f->value();
        f->setFormat(Muster[stellen]);
        f->setValue(v);
    }
}

// Sums the whole feeding, not just the visible rows, in two pairs: mass and dry matter, for target
// and actual quantity. The results go to the fields together at the end.
void befuellung::Berechnen()
{
    if (positionRows()->LadeSperre != 0)
        return;
    // Keeps the factors for one run, so that ten positions in the same unit cost one query. The
    // next run reads them anew.
    QHash<qint64, Currency> faktoren;
    const auto faktor = [&](qint64 einheit) {
        auto it = faktoren.constFind(einheit);
        if (it == faktoren.cend()) {
            QSqlQuery q = abfrage(QStringLiteral("select faktor from Einheiten where Lnummer = ?"), {einheit});
            if (!q.next())
                throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Die Einheit %1 fehlt.").arg(einheit));
            it = faktoren.insert(einheit, Currency::fromSql(q.value(0)));
        }
        return *it;
    };
    // Mass and dry matter of the target and the actual quantities; an empty field adds nothing.
    Currency masseSoll, masseIst, tmSoll, tmIst;
    const Currency hundert = Currency::fromInt(100);
    // The factor turns the quantity into kilograms, and the dry matter is a percentage of that: 2
    // of a unit with factor 1000 at 35 per cent add 2000 kg of mass and 700 kg of dry matter. A
    // quantity without a percentage counts as mass alone.
    const auto addieren = [&](Currency f, std::optional<Currency> soll, std::optional<Currency> ist,
                              std::optional<Currency> tm) {
        if (soll) {
            masseSoll += *soll * f;
            if (tm)
                tmSoll += Currency::mulDiv(*soll * f, *tm, hundert);
        }
        if (ist) {
            masseIst += *ist * f;
            if (tm)
                tmIst += Currency::mulDiv(*ist * f, *tm, hundert);
        }
    };
    // Set as the last act of the step. If a factor is missing or a query fails, it stays false and
    // the fields keep their earlier sums instead of showing part of the new ones.
    bool fertig = false;
    runEditorStep(QStringLiteral("laden"), [&] {
        const PositionArray &a = positionArray();
        const int erste = a.PositionErsteZeile();
        for (int i = 1; i <= a.PositionenAnzahl(); ++i) {
            const Belegposition &p = a[i];
            // Positions count from 1 and form rows from 0: with position 5 in the first row,
            // position 7 stands in row 2, and position 4 gives -1, which is off the screen.
            const int z = i - erste;
            if (z >= 0 && z < RowCount) {
                // A visible row counts with what it shows, entered or not yet stored.
                if (positionRows()->rowActive(z))
                    addieren(faktor(p.einheit), txtmengesoll[z]->value(), txtmengeist[z]->value(), txtTM[z]->value());
            } else {
                // A position scrolled out of sight has no fields, so the values stored in the
                // array count.
                addieren(faktor(p.einheit), p.mengesoll, p.mengeist, p.tm);
            }
        }
        fertig = true;
    });
    if (!fertig)
        return;
    txtSumme2Soll->setValue(tmSoll);
    txtSumme2Ist->setValue(tmIst);
    txtSummeSoll->setValue(masseSoll);
    txtSummeIst->setValue(masseIst);
}

// ---- Checks, save and commands --------------------------------------------------------------------

void befuellung::Kontrolle()
{
    // The checks in their order; the first that fails stops the rest.
    QList<std::function<void()>> schritte{[this] { txtbelegnummer_LostFocus(); }, [this] { txtdatum_LostFocus(); },
                                          [this] { cbomischer_LostFocus(); }};
    for (int r = 0; r < RowCount; ++r) {
        // Rows without a position and rows that weren't edited are passed over. This is decided
        // while the list is built, before the first check runs, so a check that changes a row's
        // state doesn't change which rows are checked.
        if (!positionRows()->rowActive(r) || positionRows()->rowEdited(r) != 1)
            continue;
        // The row is checked as it stands: a component that resolves as shown loads nothing anew.
        schritte << [this, r] {
            ArtikelTextAlt = cboArtikel[r]->text();
            cboArtikel_LostFocus(r);
        };
        // No sums between the two quantities.
        for (Zahl z : {Zahl::Soll, Zahl::Ist})
            schritte << [this, r, z] {
                // numberLeft would sum after each quantity, and Berechnen returns at once while
                // this lock is set. It is lifted again directly after the call, because the sums
                // must work when the user goes on.
                positionRows()->LadeSperre = 1;
                numberLeft(z, r);
                positionRows()->LadeSperre = 0;
            };
        schritte << [this, r] { cbolagerstelle_LostFocus(r); };
    }
    for (const auto &schritt : std::as_const(schritte)) {
        // A step has no result of its own; it reports a refusal through FehlerGlobal. Stopping
        // there leaves the message and the focus at the first refused field.
        schritt();
        if (g().FehlerGlobal == 1)
            return;
    }
}

void befuellung::Speichern()
{
    if (!saveAllowed())
        return;
    const double nummer = txtbelegnummer->value().value_or(Currency()).toDouble();
    const bool aendern = aktion() == JournalLink::Aendern;
    // A kind carried by the voucher itself goes before the form's own; 0 means that the voucher
    // has none.
    const int art = this->art() != 0 ? this->art() : switches().art;
    FeedingStore::SaveResult e;
    try {
        // Opened inside the try, so that a missing database ends in the same report as a failed
        // save.
        const QSqlDatabase db = PlantDb::databaseOrError();
        // The key is passed for a change alone. A copy or a cancellation gets 0, so that the
        // record it was loaded from is not taken for the one to write.
        FeedingStore::Feeding f = FeedingStore::ausFenster(aktion(), aendern ? schluessel() : 0);
        f.art = art;
        f.nummer = nummer;
        f.datum1 = txtdatum->value();
        f.mischer = tagKey(cbomischer);
        f.kommastellenmenge = MengenStellen;
        // The two stored sums are mass and dry matter of the actual quantities, as Berechnen last
        // showed them; an empty field counts as 0.
        f.mengensumme = txtSummeIst->value().value_or(Currency());
        f.mengensumme2 = txtSumme2Ist->value().value_or(Currency());
        const PositionArray &a = positionArray();
        for (int i = 1; i <= a.PositionenAnzahl(); ++i) {
            const Belegposition &p = a[i];
            f.components.append({p.position, p.artikel, p.gebinde1, p.gebinde2, p.gebinde3, p.einheit, p.tm,
                                 p.mengesoll, p.mengeist, p.lagerstelle});
        }
        e = FeedingStore::save(db, {f, m_geladeneNummer, loadedRecord()});
    } catch (const DbError &f) {
        e.fehler = f;
    }
    // From now on the saved number is the loaded one, so a further save from the same window
    // starts from what the database holds. After a failure the old number stays.
    if (e.outcome == FeedingStore::SaveResult::Outcome::Saved)
        m_geladeneNummer = nummer;
    reportSaveOutcome(e);
}

void befuellung::checkFields()
{
    Kontrolle();
    // The refused check has left its own mark in FehlerGlobal; this extra message comes only with
    // the command that goes on to the next record.
    if (g().FehlerGlobal == 1 && saveCommand() == SaveCommand::Next)
        dialogs().message(QStringLiteral("Fehler"), g().ProgramTitle, Dialogs::Icon::None);
}

void befuellungFensterRegistrieren()
{
    // Registered under the same form name that the window's switches carry, so the two can't drift
    // apart. The window is created when the function is called and belongs to the parent it is
    // given.
    RecordEditor::registerEditor(befuellung::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new befuellung(parent); });
}
