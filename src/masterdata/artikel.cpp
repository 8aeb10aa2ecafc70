#include "artikel.h"
#include "ui/formfields.h"
#include "ui_artikel.h"

#include "articletable.h"
#include "cataloguetable.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/windowfront.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/richtext.h"
#include "platform/systemshell.h"
#include "platform/vbcolor.h"
#include "ui/accesskeys.h"
#include "ui/colorswatch.h"
#include "ui/datefield.h"
#include "ui/fieldlimit.h"
#include "ui/filtergrid.h"
#include "ui/formularuebersetzen.h"
#include "ui/listrow.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/richtexttools.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace {

DbError keinDatensatz()
{
    return DbError::make(DbError::Kind::Other, Fehlernummer::NoCurrentRecord,
                         QStringLiteral("Kein aktueller Datensatz."));
}

// A number written plainly: a point before the decimals it has, no grouping ("2.5", "1000").
QString klar(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The Tab stops of a form from its first to its last: the form puts them one after the other into
// the focus chain, each followed by focus children of its own.
QList<QWidget *> formStops(QWidget *first, QWidget *last)
{
    QList<QWidget *> r{first};
    for (QWidget *w = first->nextInFocusChain(); w && w != first && r.last() != last; w = w->nextInFocusChain())
        if (std::none_of(r.cbegin(), r.cend(), [w](const QWidget *stop) { return stop->isAncestorOf(w); }))
            r << w;
    return r;
}

// The number patterns by number of decimals, 0 to 4.
const QString Muster[] = {QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                          QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
                          QStringLiteral("###,###,##0.0000")};

} // namespace

artikel::artikel(QWidget *parent) : WindowBase(WindowName::Articles, parent)
{
    setupUi(this);
    m_formStops = formStops(grdArtikel, txtBarCode);
    // The scroll bar is a stop of the form; it takes the focus only while there are more price
    // lists than rows (anzeigepreislisten).
    vsbpreislisten->setFocusPolicy(Qt::NoFocus);
    setObjectName(WindowName::Articles);
    setWindowTitle(QStringLiteral("Artikel"));

    panpreisliste = {panpreisliste_0, panpreisliste_1, panpreisliste_2, panpreisliste_3,
                     panpreisliste_4};
    panbn = {panbn_0, panbn_1, panbn_2, panbn_3, panbn_4};
    txtPreis = {txtPreis_0, txtPreis_1, txtPreis_2, txtPreis_3, txtPreis_4};
    txtpreis1 = {txtpreis1_0, txtpreis1_1, txtpreis1_2, txtpreis1_3, txtpreis1_4};
    txtpreis2 = {txtpreis2_0, txtpreis2_1, txtpreis2_2, txtpreis2_3, txtpreis2_4};
    txtpreis3 = {txtpreis3_0, txtpreis3_1, txtpreis3_2, txtpreis3_3, txtpreis3_4};

    FieldLimit::set(txtText, 255);

    // The validity's caption takes the list's number without moving the fields beside it.
    panDatum->setMinimumWidth(panDatum->fontMetrics().horizontalAdvance(panDatum->text() + QStringLiteral(" 999")));
    // The tier headings name their quantity on a second line.
    for (QLabel *l : {panPreis, panpreis1, panpreis2, panpreis3}) {
        l->setMinimumHeight(2 * l->fontMetrics().lineSpacing());
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }

    // Data controls: the list, the shown article, one list per look-up field.
    datArtikel = new DataControl(QStringLiteral("datArtikel"), this);
    // The articles grow with the plant: a keystroke in a filter cell shows the first ones at once,
    // the rest are read as the list is scrolled to them and counted when a command needs them all.
    datArtikel->setChunked(true);
    datArtikel->setCountOnDemand(true);
    datArtikel->setProperty("Enabled", true);
    m_record = new DataControl(QStringLiteral("record"), this);
    const auto liste = [this](const char *name) { return new DataControl(QString::fromUtf8(name), this); };
    datartikelgruppe = liste("datartikelgruppe");
    datEinheit = liste("datEinheit");
    datgebinde1 = liste("datgebinde1");
    datgebinde2 = liste("datgebinde2");
    datgebinde3 = liste("datgebinde3");
    // The three container fields offer one list: an article whose containers have the same key
    // reads it once.
    const auto gebinde = std::make_shared<ListShare>();
    for (DataControl *d : {datgebinde1, datgebinde2, datgebinde3})
        d->setShare(gebinde);
    datLieferant = liste("datLieferant");
    datstandort = liste("datstandort");
    datlagerstelle = liste("datlagerstelle");

    grdArtikel->setObjectName(QStringLiteral("grdArtikel"));
    grdArtikel->bindControl(datArtikel, {{QStringLiteral("Kürzel"), QStringLiteral("kürzel")},
                                         {QStringLiteral("Bezeichnung"), QStringLiteral("bezeichnung")}});
    grdArtikel->setColumnWidth(0, 90);
    grdArtikel->setColumnWidth(1, 170);
    grdArtikel->horizontalHeader()->setStretchLastSection(true);
    // Numbers of thousands of rows tell nothing; the current row shows by its colour.
    grdArtikel->verticalHeader()->hide();

    // The look-up fields, each with its list, the page its message shows and where Enter goes.
    namespace A = Families::Artikelfenster;
    registerLookup(m_artikelgruppe, cboartikelgruppe, datartikelgruppe, A::Artikelgruppe(), 0, cboEinheit);
    registerLookup(m_einheit, cboEinheit, datEinheit, A::Einheit(), 0, cbolagerstelle);
    registerLookup(m_lagerstelle, cbolagerstelle, datlagerstelle, A::Lagerstelle(), 0, cbogebinde1);
    registerLookup(m_gebinde1, cbogebinde1, datgebinde1, A::Gebinde(), 0, txtinhalt1);
    registerLookup(m_gebinde2, cbogebinde2, datgebinde2, A::Gebinde(), 0, txtinhalt2);
    registerLookup(m_gebinde3, cbogebinde3, datgebinde3, A::Gebinde(), 0, txtinhalt3);
    registerLookup(m_lieferant, cboLieferant, datLieferant, A::Lieferant(), 2, cbostandort);
    registerLookup(m_standort, cbostandort, datstandort, A::Standort(), 2, txtzeile);
    m_einheit.afterMatch = [this](const DataControl &d) {
        captionUnit(d.field(QStringLiteral("nummer")), d.field(QStringLiteral("bezeichnung")));
    };
    m_gebinde1.afterMatch = [this](const DataControl &d) {
        captionContainer1(d.field(QStringLiteral("nummer")), d.field(QStringLiteral("bezeichnung")));
    };
    m_gebinde2.afterMatch = [this](const DataControl &d) {
        captionContainer2(d.field(QStringLiteral("nummer")), d.field(QStringLiteral("bezeichnung")));
    };

    // The stored fields with the formats of their number fields; the decimals of an article
    // replace the patterns of the quantities and prices.
    declareFields();
    for (int i = 0; i < 5; ++i)
        for (NumberField *f : {txtPreis[i], txtpreis1[i], txtpreis2[i], txtpreis3[i]}) {
            f->setDisplayFormat(QStringLiteral("###,##0.0000"));
            f->setEditFormat(QStringLiteral("###,##0.0000"));
            f->setRange(Currency::parse(QStringLiteral("0")), Currency::parse(QStringLiteral("999999,9999")));
        }
    // Row and column are read as the number their text begins with ("3abc" is row 3).
    for (NumberField *f : {txtzeile, txtspalte}) {
        f->setLeadingNumber(true);
        f->setExcessDecimals(NumberField::ExcessDecimals::Cut);
    }
    // A quantity's decimals only change how it shows: the field takes what a value holds.
    for (NumberField *f : {txtinhalt1, txtinhalt2, txtinhalt3, txtmenge1, txtmenge2, txtmenge3})
        f->setExcessDecimals(NumberField::ExcessDecimals::Keep);

    registerFields();
    watchChanges();
    setUpEditing();

    // Events.
    connect(cmdschliessen, &QPushButton::clicked, this, &artikel::cmdschliessen_Click);
    onMousePress(cmdschliessen, [this] { disarmChecksForCancel(); });
    connect(cmdexport, &QPushButton::clicked, this, &artikel::cmdexport_Click);
    connect(cboArtikel, &QComboBox::currentIndexChanged, this, &artikel::cboArtikel_Click);
    connect(chkTM, &QCheckBox::clicked, this, &artikel::chkTM_Click);
    connect(chktmbasis, &QCheckBox::clicked, this, &artikel::chktmbasis_Click);
    connect(vsbpreislisten, &QScrollBar::valueChanged, this, &artikel::vsbpreislisten_Change);
    connect(grdArtikel, &FilterGrid::filterChange, this, &artikel::AnzeigeArtikel);
    connect(grdArtikel, &FilterGrid::headClick, this, &artikel::grdArtikel_HeadClick);
    connect(grdArtikel, &FilterGrid::rowActivate, this, &artikel::grdArtikel_DblClick);
    connect(grdArtikel, &FilterGrid::rowPicked, this, &artikel::rowChosen);
    connect(datArtikel, &DataControl::reposition, this, &artikel::datArtikel_Reposition);
    connect(datArtikel, &DataControl::validate, this, [this](int aktion, bool &cancel) {
        int action = aktion;
        datArtikel_Validate(action, 0);
        cancel = action == 0;
    });
    onGotFocus(grdArtikel, [this] { grdArtikel_GotFocus(); });
    onLostFocus(grdArtikel, [this] { grdArtikel_LostFocus(); });
    grdArtikel->installEventFilter(this);
    for (int i = 0; i < 2; ++i)
        grdArtikel->filterCell(i)->installEventFilter(this);
    const auto taste = [this](Qt::Key key, std::function<void()> handler) {
        auto *k = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(k, &QShortcut::activated, this, std::move(handler));
    };
    taste(Qt::Key_Escape, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    taste(Qt::Key_F1, [this] {
        int k = 112;
        Form_KeyDown(k, 0);
    });
}

artikel::~artikel() = default;

void artikel::registerFields()
{
    // The other entry fields and where Enter goes from each.
    registerField(chkaktiv, chkverkaufsartikel);
    registerField(txtKuerzel, txtbezeichnung);
    registerField(txtbezeichnung, txtKurzbezeichnung);
    registerField(txtKurzbezeichnung, chkverkaufsartikel);
    registerField(chkverkaufsartikel, chkkomponente);
    registerField(chkkomponente, chkZusatzKomponente);
    registerField(chkZusatzKomponente, chkTankstelle);
    registerField(chkTankstelle, chkVerbrauch);
    registerField(chkVerbrauch, chkerzeugnis);
    registerField(chkerzeugnis, chkZuordnungVertrag);
    registerField(chkZuordnungVertrag, txtBezeichnungVertrag);
    registerField(txtBezeichnungVertrag, txtAmaBezeichnung);
    registerField(txtAmaBezeichnung);
    setEnterTarget(txtAmaBezeichnung, [this]() -> QWidget * {
        return txttextbiovorlux->isVisibleTo(this) ? static_cast<QWidget *>(txttextbiovorlux) : chkartikeltm;
    });
    registerField(txttextbiovorlux, chkartikeltm);
    registerField(chkartikeltm, txtTM);
    registerField(txtTM, txtkommamenge);
    registerField(txtkommamenge, cboartikelgruppe);
    registerField(txtinhalt1, chkfix1);
    registerField(chkfix1, cbogebinde2);
    registerField(txtinhalt2, chkfix2);
    registerField(chkfix2, cbogebinde3);
    registerField(txtinhalt3, chkfix3);
    registerField(chkfix3);
    setEnterTarget(chkfix3, [this] { return okOrList(); });

    registerField(txtkommapreis);
    setEnterTarget(txtkommapreis, [this]() -> QWidget * {
        return optverrechnung1->isChecked()   ? static_cast<QWidget *>(optverrechnung1)
               : optverrechnung2->isChecked() ? optverrechnung2
                                              : nullptr;
    });
    registerField(optverrechnung1, txtmenge1);
    registerField(optverrechnung2, txtmenge1);
    registerField(txtmenge1, txtmenge2);
    registerField(txtmenge2, txtmenge3);
    registerField(txtmenge3);
    setEnterTarget(txtmenge3, [this]() -> QWidget * {
        return txtPreis[0]->isEnabled() ? static_cast<QWidget *>(txtPreis[0]) : chkSummenRabatt1;
    });
    for (int i = 0; i < 5; ++i) {
        onGotFocus(txtPreis[i], [this, i] { txtPreis_GotFocus(i); });
        onGotFocus(txtpreis1[i], [this, i] { txtPreis_GotFocus(i); });
        onGotFocus(txtpreis2[i], [this, i] { txtPreis_GotFocus(i); });
        onGotFocus(txtpreis3[i], [this, i] { txtPreis_GotFocus(i); });
        for (NumberField *f : {txtPreis[i], txtpreis1[i], txtpreis2[i], txtpreis3[i]}) {
            onLostFocus(f, [this] { FeldPruefung = 1; });
            f->installEventFilter(this);
        }
        setEnterTarget(txtPreis[i], [this, i] { return txtpreis1[i]; });
        setEnterTarget(txtpreis1[i], [this, i] { return txtpreis2[i]; });
        setEnterTarget(txtpreis2[i], [this, i] { return txtpreis3[i]; });
        setEnterTarget(txtpreis3[i], [this, i]() -> QWidget * {
            return i < 4 && txtPreis[i + 1]->isEnabled() ? static_cast<QWidget *>(txtPreis[i + 1]) : chkSummenRabatt1;
        });
    }
    registerField(chkSummenRabatt1, chkSummenRabatt2);
    registerField(chkSummenRabatt2, chkTM);
    registerField(chkTM, chktmbasis);
    registerField(chktmbasis, txttmbasis);
    registerField(txttmbasis, txttmzuschlag);
    registerField(txttmzuschlag, txttmabschlag);
    registerField(txttmabschlag);
    setEnterTarget(txttmabschlag, [this] { return okOrList(); });

    registerField(txtzeile, txtspalte);
    registerField(txtspalte, chkSummierung);
    registerField(txtText);
    registerField(txtschrift);
    registerField(txthintergrund);
    registerField(txtbild);
    registerField(txtFarbe);
    registerField(chkSummierung, chknullwerteanzeigen);
    registerField(chknullwerteanzeigen, cbopunktgroesse);
    registerField(cbopunktgroesse, cbostrichstaerke);
    registerField(cbostrichstaerke, txtSollWert);
    registerField(txtSollWert, cbopunktgroessesoll);
    registerField(cbopunktgroessesoll, cbostrichstaerkesoll);
    registerField(cbostrichstaerkesoll);
    setEnterTarget(cbostrichstaerkesoll, [this] { return okOrList(); });

    registerField(rtfArtikelText);
    registerField(txtanmerkung);
    registerField(txtBarCode);
    setEnterTarget(txtBarCode, [this] { return okOrList(); });
}

// ---- look-up fields --------------------------------------------------------------------------

void artikel::registerLookup(Lookup &n, LookupCombo *cbo, DataControl *dat, const LookupFamily &family, int page,
                             QWidget *next)
{
    n.family = &family;
    n.window = this;
    n.binding.combo = cbo;
    n.binding.data = dat;
    n.binding.window = this;
    n.binding.editState = this;
    // A refused field shows its own page, also the first page's unit and group when the record
    // check finds them while another page is shown: the focus cannot reach a page not shown.
    n.binding.tab = tabArtikel;
    n.binding.page = page;
    cbo->setDataControl(dat);
    const bool adresse = family.anzeige == LookupFamily::Anzeige::KN;
    cbo->setColumns({family.numberColumnName, family.nameColumnName});
    cbo->setListField(adresse ? family.nameColumnName : QStringLiteral("Bezeichnung"));
    const auto gemeldet = [this](const std::function<void()> &schritt) {
        try {
            schritt();
        } catch (const DbError &e) {
            reportError(QStringLiteral("anzeige"), e);
        }
    };
    onGotFocus(cbo, [this, &n, gemeldet] {
        FeldBetreten();
        gemeldet([&n] { n.family->OpenList(n.binding); });
    });
    onLostFocus(cbo, [this, &n, gemeldet] { gemeldet([this, &n] { leaveLookup(n); }); });
    connect(cbo, &LookupCombo::userTextChanged, this,
            [&n, gemeldet] { gemeldet([&n] { n.family->Search(n.binding); }); });
    connect(cbo, &LookupCombo::rowChosen, this, [&n, gemeldet] { gemeldet([&n] { n.family->Take(n.binding); }); });
    cbo->lineEdit()->installEventFilter(this);
    m_enter.insert(cbo->lineEdit(), [next] { return next; });
}

void artikel::leaveLookup(Lookup &n)
{
    const bool geprueft = FeldPruefung == 1;
    if (n.family->Pruefen(n.binding) == 1 && geprueft && n.afterMatch)
        n.afterMatch(*n.binding.data);
}

int artikel::showKey(Lookup &n, qint64 lnummer)
{
    if (n.binding.data->isEmpty() && !n.binding.combo->listPending())
        return 0;
    return n.family->Anzeigen(lnummer, n.binding);
}

int artikel::TextAnzeigeEinheit(qint64 lnummer)
{
    return showKey(m_einheit, lnummer);
}

int artikel::textanzeigeartikelgruppe(qint64 lnummer)
{
    return showKey(m_artikelgruppe, lnummer);
}

int artikel::textanzeigegebinde1(qint64 lnummer)
{
    return showKey(m_gebinde1, lnummer);
}

int artikel::textanzeigegebinde2(qint64 lnummer)
{
    return showKey(m_gebinde2, lnummer);
}

int artikel::textanzeigegebinde3(qint64 lnummer)
{
    return showKey(m_gebinde3, lnummer);
}

int artikel::textanzeigestandort(qint64 lnummer)
{
    return showKey(m_standort, lnummer);
}

int artikel::TextAnzeigeLagerstelle(qint64 lnummer)
{
    return showKey(m_lagerstelle, lnummer);
}

int artikel::TextAnzeigeLieferant(qint64 lnummer)
{
    return showKey(m_lieferant, lnummer);
}

void artikel::cboartikelgruppe_LostFocus()
{
    leaveLookup(m_artikelgruppe);
}

void artikel::cboEinheit_LostFocus()
{
    leaveLookup(m_einheit);
}

void artikel::cbogebinde1_LostFocus()
{
    leaveLookup(m_gebinde1);
}

void artikel::cbogebinde2_LostFocus()
{
    leaveLookup(m_gebinde2);
}

void artikel::cbogebinde3_LostFocus()
{
    leaveLookup(m_gebinde3);
}

void artikel::cboLieferant_LostFocus()
{
    leaveLookup(m_lieferant);
}

void artikel::cbostandort_LostFocus()
{
    leaveLookup(m_standort);
}

void artikel::cbolagerstelle_LostFocus()
{
    leaveLookup(m_lagerstelle);
}

// ---- captions of the measure -----------------------------------------------------------------

void artikel::setMeasureCaption(QWidget *w, const QString &text)
{
    m_captionBase.insert(w, text);
    QString t = text;
    // The tiers and the price heading carry the mark always, the options and contents only when
    // they name something.
    const bool always =
        w == txtmenge1bezeichnung || w == txtmenge2bezeichnung || w == txtmenge3bezeichnung || w == panPreis;
    if (chkTM->isChecked() && (always || t.size() > 1))
        t += QStringLiteral(" TM");
    if (auto *o = qobject_cast<QRadioButton *>(w))
        o->setText(t);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(t);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(t);
}

void artikel::showMeasureCaptions()
{
    const auto texte = m_captionBase;
    for (auto it = texte.cbegin(); it != texte.cend(); ++it)
        setMeasureCaption(it.key(), it.value());
}

void artikel::captionMeasure(QRadioButton *option, QLineEdit *inhalt, bool zugeordnet, const QString &name)
{
    if (inhalt)
        setMeasureCaption(inhalt, zugeordnet ? name : QString());
    setMeasureCaption(option, zugeordnet ? QStringLiteral("pro ") + name : QString());
    if (!option->isChecked())
        return;
    for (QLineEdit *stufe : {txtmenge1bezeichnung, txtmenge2bezeichnung, txtmenge3bezeichnung})
        setMeasureCaption(stufe, zugeordnet ? u' ' + name : QString());
    setMeasureCaption(panPreis, zugeordnet ? QStringLiteral("Preis pro ") + name : QStringLiteral("Preis"));
}

void artikel::captionUnit(const QVariant &nummer, const QVariant &name)
{
    captionMeasure(optverrechnung1, txtinhalteinheit1, nummer.toLongLong() != 0, name.toString().trimmed());
}

void artikel::captionContainer1(const QVariant &nummer, const QVariant &name)
{
    captionMeasure(optverrechnung2, txtinhalteinheit2, nummer.toLongLong() != 0, name.toString().trimmed());
}

void artikel::captionContainer2(const QVariant &nummer, const QVariant &name)
{
    setMeasureCaption(txtinhalteinheit3, nummer.toLongLong() != 0 ? name.toString().trimmed() : QString());
}

void artikel::BeschriftungTM()
{
    // The captions carry the mark exactly while the article is settled by dry matter; without it
    // the unit's captions are derived again from the unit in the field.
    if (!chkTM->isChecked())
        cboEinheit_LostFocus();
    showMeasureCaptions();
}

void artikel::chkTM_Click()
{
    BeschriftungTM();
    if (chkTM->isChecked() && chktmbasis->isChecked())
        chktmbasis->setChecked(false);
}

void artikel::chktmbasis_Click()
{
    if (chkTM->isChecked() && chktmbasis->isChecked()) {
        chkTM->setChecked(false);
        chkTM_Click();
    }
}

// ---- list, filter and states -----------------------------------------------------------------

void artikel::AnzeigeArtikel()
{
    WaitCursor sanduhr;
    const int eintrag = cboArtikel->currentIndex();
    const auto aktivitaet = eintrag == 0   ? ArticleTable::Activity::Active
                            : eintrag == 1 ? ArticleTable::Activity::Inactive
                                           : ArticleTable::Activity::All;
    const ArticleTable::Listing liste = ArticleTable::listing(
        {grdArtikel->filterText(0), grdArtikel->filterText(1), aktivitaet},
        SortierSpalte == QLatin1String("Bezeichnung") ? ArticleTable::Sort::ByName : ArticleTable::Sort::ByNumber);
    Filterbedingung = liste.condition;
    const int spalte = grdArtikel->currentIndex().column();
    try {
        datArtikel->setRecordSource(liste.source);
        // An article changed and refused by its checks keeps the list as it was.
        if (!datArtikel->refresh())
            return;
        // Nothing of an article that is no longer listed stays in the fields.
        if (datArtikel->isEmpty())
            clearFields();
    } catch (const DbError &e) {
        sanduhr.restore();
        reportError(QStringLiteral("anzeige"), e);
    }
    if (spalte >= 0 && datArtikel->currentRow() >= 0)
        grdArtikel->setCurrentIndex(grdArtikel->model()->index(datArtikel->currentRow(), spalte));
    AktivierenArtikel(0);
}

void artikel::AktivierenArtikel(int erzwingen)
{
    const bool ein = erzwingen == 1 || !datArtikel->isEmpty();
    // Copy and delete are switched with the fields once they act.
    const QList<QWidget *> felder{txtKuerzel,
                                  chkaktiv,
                                  txtbezeichnung,
                                  txtKurzbezeichnung,
                                  txtAmaBezeichnung,
                                  txtBarCode,
                                  txttextbiovorlux,
                                  cboartikelgruppe,
                                  cboEinheit,
                                  txtkommamenge,
                                  txtkommapreis,
                                  cbogebinde1,
                                  cbogebinde2,
                                  cbogebinde3,
                                  txtinhalt1,
                                  txtinhalt2,
                                  txtinhalt3,
                                  txtTM,
                                  chkTM,
                                  chktmbasis,
                                  txttmbasis,
                                  txttmzuschlag,
                                  txttmabschlag,
                                  optverrechnung1,
                                  optverrechnung2,
                                  txtmenge1,
                                  txtmenge2,
                                  txtmenge3,
                                  cboLieferant,
                                  cbostandort,
                                  cbolagerstelle,
                                  chkverkaufsartikel,
                                  chkkomponente,
                                  chkZusatzKomponente,
                                  chkerzeugnis,
                                  chkTankstelle,
                                  chkVerbrauch,
                                  txtFarbe,
                                  cmdFarbe,
                                  chkSummierung,
                                  chknullwerteanzeigen,
                                  cbopunktgroesse,
                                  cbostrichstaerke,
                                  txtSollWert,
                                  cbopunktgroessesoll,
                                  cbostrichstaerkesoll,
                                  txtanmerkung};
    for (QWidget *w : felder)
        w->setEnabled(ein);
    // Copy and delete need an article to act on.
    if (Bearbeitungsmodus != WindowMode::New && Bearbeitungsmodus != WindowMode::Copy)
        for (QWidget *w : {cmdkopieren, cmdloeschen})
            w->setEnabled(ein && m_NurLesenRecht != -1);
}

void artikel::funktionenartikel()
{
    const bool liste = Bearbeitungsmodus == WindowMode::Idle || Bearbeitungsmodus == WindowMode::Change;
    cmdschliessen->setText(text(QStringLiteral("Allgemein"), QStringLiteral("funktionen"),
                                liste ? QStringLiteral("schliessen") : QStringLiteral("abbrechen")));
    AccessKeys::labelled(cmdschliessen);
    cboArtikel->setEnabled(liste);
    cmdArtikel->setEnabled(liste);
    datArtikel->setProperty("Enabled", liste);
    // A user who may only read keeps new, copy and delete off.
    for (QPushButton *b : {cmdneu, cmdkopieren, cmdloeschen})
        b->setEnabled(liste && m_NurLesenRecht != -1);
    cmdexport->setEnabled(liste);
    cmdok->setEnabled(!liste);
}

void artikel::kontrollierenartikel()
{
    if (!isVisible())
        return;
    // The leave checks in the window's order of validation; the first wrong field ends it.
    const std::function<void()> pruefungen[] = {
        [this] { txtKuerzel_LostFocus(); },         [this] { txtbezeichnung_LostFocus(); },
        [this] { txtKurzbezeichnung_LostFocus(); }, [this] { txtAmaBezeichnung_LostFocus(); },
        [this] { cboartikelgruppe_LostFocus(); },   [this] { cboEinheit_LostFocus(); },
        [this] { cbogebinde1_LostFocus(); },        [this] { cbogebinde2_LostFocus(); },
        [this] { cbogebinde3_LostFocus(); },        [this] { txtkommamenge_LostFocus(); },
        [this] { txtkommapreis_LostFocus(); },      [this] { txtinhalt_LostFocus(1); },
        [this] { txtinhalt_LostFocus(2); },         [this] { txtinhalt_LostFocus(3); },
        [this] { cboLieferant_LostFocus(); },       [this] { cbostandort_LostFocus(); },
        [this] { cbolagerstelle_LostFocus(); },     [this] { txtBezeichnungVertrag_LostFocus(); },
    };
    bool erste = true;
    for (const auto &pruefen : pruefungen) {
        if (!erste && EingabeFehler == 1)
            return;
        erste = false;
        pruefen();
    }
}

void artikel::ueberschrift()
{
    setWindowTitle(text(QStringLiteral("bearbeiten"), {}, {}, 1));
}

void artikel::MengenFormat(int nachkommastellen)
{
    if (nachkommastellen < 0 || nachkommastellen > 4)
        return;
    for (NumberField *f : {txtinhalt1, txtinhalt2, txtinhalt3, txtmenge1, txtmenge2, txtmenge3})
        f->setFormat(Muster[nachkommastellen]);
}

void artikel::PreisFormat(int nachkommastellen)
{
    if (nachkommastellen < 0 || nachkommastellen > 4)
        return;
    for (int i = 0; i < 5; ++i)
        for (NumberField *f : {txtPreis[i], txtpreis1[i], txtpreis2[i], txtpreis3[i]})
            f->setFormat(Muster[nachkommastellen]);
}

void artikel::cboArtikel_Click()
{
    AnzeigeArtikel();
}

void artikel::grdArtikel_GotFocus()
{
    FeldPruefung = 1;
    SchliessenSperre = 0;
    EscapeSperre = 0;
}

void artikel::grdArtikel_LostFocus()
{
    FeldPruefung = 1;
    grdArtikel->endFilterEditing();
}

void artikel::grdArtikel_HeadClick(int ColIndex)
{
    if (ColIndex == 0)
        SortierSpalte = QStringLiteral("Kürzel");
    else if (ColIndex == 1)
        SortierSpalte = QStringLiteral("Bezeichnung");
    SortierungSpeichern(QStringLiteral("grdArtikel"), SortierSpalte);
    AnzeigeArtikel();
}

void artikel::grdArtikel_DblClick()
{
    if (grdArtikel->filterEditing())
        return;
    intoRecord();
}

void artikel::grdArtikel_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13 || g().EnterAlsTab != 1)
        return;
    KeyAscii = 0;
    grdArtikel->endFilterEditing();
    intoRecord();
}

void artikel::intoRecord()
{
    if (txtKuerzel->isEnabled()) {
        tabArtikel->setCurrentIndex(0);
        txtKuerzel->setFocus(Qt::OtherFocusReason);
    } else {
        cmdneu->setFocus(Qt::OtherFocusReason);
    }
}

void artikel::rowChosen(int zeile)
{
    chooseListRow(*this, *grdArtikel, zeile,
                  [this] { return Bearbeitungsmodus == WindowMode::Change && EingabeFehler == 1; });
}

void artikel::datArtikel_Reposition()
{
    if (LadenSperre == 1)
        return;
    if (!datArtikel->isEmpty() && Bearbeitungsmodus == WindowMode::Change && !showsStoredArticle())
        ladenartikel();
}

bool artikel::showsStoredArticle() const
{
    // A load would show the same: the same article, stored as it was loaded, with the same price
    // rows from the first on, and nothing entered since.
    if (!m_shown || !LoadComplete || SpeicherStatus != 0 || ErstePreiszeile != 1 || AktuellePreiszeile != 1 ||
        datArtikel->field(QStringLiteral("lnummer")).toLongLong() != m_shown->key)
        return false;
    try {
        m_record->ensureCurrentUnchanged();
        return ArticleTable::priceRows(PlantDb::plantDatabase(), m_shown->key) == m_shown->priceRows;
    } catch (const DbError &) {
        // Changed, gone or unreadable: the load shows it and reports what it meets.
        return false;
    }
}

bool artikel::canReloadRecord() const
{
    return Bearbeitungsmodus == WindowMode::Change && !datArtikel->isEmpty();
}

void artikel::reloadRecord()
{
    zeileOderListeNeuLesen(*datArtikel);
    if (!datArtikel->isEmpty())
        ladenartikel();
    SpeicherStatus = 0;
    // The refused save still keeps the list on the article, which the user now sees as stored.
    SpeicherFehler = 1;
}

void artikel::datArtikel_Validate(int &Action, int)
{
    if (LadenSperre == 1 || Bearbeitungsmodus != WindowMode::Change || datArtikel->isEmpty())
        return;
    // An article no field of which was entered is left as it was loaded.
    if (SpeicherStatus != 1)
        return;
    kontrollierenartikel();
    if (EingabeFehler == 1) {
        Action = 0;
        return;
    }
    speichernartikel();
    // A change that could not be stored keeps the article shown, so that it is not lost.
    if (SpeicherFehler == 1)
        Action = 0;
}

// ---- price rows --------------------------------------------------------------------------------

namespace {
// A price field's colours; set only when they change, since every change restyles the field.
void farben(NumberField *f, const QColor &hintergrund, const QColor &schrift)
{
    if (f->palette().color(QPalette::Base) != hintergrund)
        f->setBackgroundColor(hintergrund);
    if (f->palette().color(QPalette::Text) != schrift)
        f->setTextColor(schrift);
}
} // namespace

void artikel::felderaktivierenpreislisten(int zeile)
{
    m_rowInUse[zeile] = true;
    for (NumberField *f : {txtPreis[zeile], txtpreis1[zeile], txtpreis2[zeile], txtpreis3[zeile]}) {
        f->setEnabled(true);
        farben(f, Qt::white, fromVbColor(0x80000008));
    }
}

void artikel::felderdeaktivierenpreislisten(int zeile)
{
    m_rowInUse[zeile] = false;
    const QColor grau = fromVbColor(g().Feldfarbe);
    for (NumberField *f : {txtPreis[zeile], txtpreis1[zeile], txtpreis2[zeile], txtpreis3[zeile]}) {
        f->setValue(std::nullopt);
        f->setEnabled(false);
        farben(f, grau, grau);
    }
}

void artikel::showPriceRow(int zeile, const Preiszeile &z)
{
    panpreisliste[zeile]->setText((QStringLiteral("    ") + QString::number(z.nummer)).right(3) + u' ' +
                                  z.bezeichnung.trimmed());
    panbn[zeile]->setText(z.netto == 1 ? QStringLiteral("netto") : QStringLiteral("brutto"));
    txtPreis[zeile]->setValue(z.preis);
    txtpreis1[zeile]->setValue(z.preis1);
    txtpreis2[zeile]->setValue(z.preis2);
    txtpreis3[zeile]->setValue(z.preis3);
}

void artikel::anzeigepreislisten()
{
    PreiszeilenBereit = 0;
    vsbpreislisten->setMinimum(1);
    if (PreiszeilenAnzahl > 5) {
        vsbpreislisten->setMaximum(PreiszeilenAnzahl - 4);
        vsbpreislisten->setFocusPolicy(Qt::StrongFocus);
    } else {
        vsbpreislisten->setMaximum(1);
        vsbpreislisten->setFocusPolicy(Qt::NoFocus);
    }
    vsbpreislisten->setValue(1);
    PreiszeilenBereit = 1;
    const int n = std::min(PreiszeilenAnzahl, 5);
    for (int i = 1; i <= n; ++i) {
        showPriceRow(i - 1, Preiszeilen[i - 1]);
        felderaktivierenpreislisten(i - 1);
    }
    for (int i = n + 1; i <= 5; ++i) {
        panpreisliste[i - 1]->clear();
        felderdeaktivierenpreislisten(i - 1);
    }
    AktuellePreiszeile = 1;
    ErstePreiszeile = 1;
}

void artikel::ladenpreislisten()
{
    const int n = std::min(PreiszeilenAnzahl, 5);
    for (int i = 1; i <= n; ++i) {
        felderaktivierenpreislisten(i - 1);
        showPriceRow(i - 1, Preiszeilen[ErstePreiszeile + i - 2]);
    }
}

void artikel::speichernpreislisten()
{
    const auto wert = [](NumberField *f) {
        f->commit();
        return f->value().value_or(Currency());
    };
    for (int i = 1; i <= 5; ++i) {
        if (!m_rowInUse[i - 1])
            return;
        if (PreiszeileBetreten[i - 1] != 1)
            continue;
        Preiszeile &z = Preiszeilen[ErstePreiszeile + i - 2];
        z.preis = wert(txtPreis[i - 1]);
        z.preis1 = wert(txtpreis1[i - 1]);
        z.preis2 = wert(txtpreis2[i - 1]);
        z.preis3 = wert(txtpreis3[i - 1]);
        PreiszeileBetreten[i - 1] = 0;
    }
}

void artikel::vsbpreislisten_Change()
{
    if (PreiszeilenBereit != 1)
        return;
    vsbpreislisten->setEnabled(false);
    kontrollierenartikel();
    if (EingabeFehler == 1) {
        const QSignalBlocker still(vsbpreislisten);
        vsbpreislisten->setValue(ErstePreiszeile);
    } else {
        speichernpreislisten();
        ErstePreiszeile = vsbpreislisten->value();
        ladenpreislisten();
    }
    vsbpreislisten->setEnabled(true);
}

void artikel::AnzeigenPreisliste(int zeile)
{
    // Also called before any price row exists: then nothing changes.
    const int eintrag = ErstePreiszeile + zeile - 1;
    if (eintrag < 1 || eintrag > Preiszeilen.size() || eintrag > PreiszeilenAnzahl)
        return;
    const int nummer = Preiszeilen[eintrag - 1].nummer;
    try {
        const auto g = ArticleTable::validity(PlantDb::plantDatabase(), nummer);
        if (!g)
            return;
        txtDatumVon->setValue(g->von.toString());
        txtDatumBis->setValue(g->bis.toString());
        panDatum->setText(text(QStringLiteral("panDatum"), {}, QStringLiteral("caption")) + u' ' +
                          QString::number(nummer));
    } catch (const DbError &) {
    }
}

void artikel::txtPreis_GotFocus(int Index)
{
    PreiszeileBetreten[Index] = 1;
    // A price entered is a change of the article, stored when it is left.
    SpeicherStatus = 1;
    AktuellePreiszeile = Index + 1;
    FeldPruefung = 1;
    AnzeigenPreisliste(AktuellePreiszeile);
}

// ---- load ----------------------------------------------------------------------------------------

void artikel::clearFields(bool mitPreiszeilen)
{
    m_shown.reset();
    for (const RecordField &f : std::as_const(m_fields))
        RecordFields::clear(f);
    // What the window derives from the stored fields: the caption's font name, the captions of
    // the measure and the tier headings.
    txtschrift->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{optverrechnung1, optverrechnung2, txtinhalteinheit1,
                                                       txtinhalteinheit2, txtinhalteinheit3, txtmenge1bezeichnung,
                                                       txtmenge2bezeichnung, txtmenge3bezeichnung})
        setMeasureCaption(w, QString());
    setMeasureCaption(panPreis, QStringLiteral("Preis"));
    for (QLabel *l : {panpreis1, panpreis2, panpreis3})
        l->clear();
    if (mitPreiszeilen)
        clearPriceRows();
}

void artikel::clearPriceRows()
{
    Preiszeilen.clear();
    PreiszeilenAnzahl = 0;
    anzeigepreislisten();
}

QString artikel::tierHeading(int stufe, NumberField *menge) const
{
    // The headings' texts are read once: every load and every tier quantity shows them.
    const auto textVon = [this](const QString &element, const QString &eigenschaft) {
        const QString schluessel = element + u'/' + eigenschaft;
        if (!m_tierTexts.contains(schluessel))
            m_tierTexts.insert(schluessel, text(element, {}, eigenschaft));
        return m_tierTexts.value(schluessel);
    };
    // A tier without a quantity is as unused as one from 0 on.
    const std::optional<Currency> m = menge->value();
    if (!m || *m == Currency())
        return textVon(QStringLiteral("txtmenge%1").arg(stufe), QStringLiteral("staffel"));
    QString gezeigt = menge->text();
    return textVon(QStringLiteral("txtmenge"), QStringLiteral("preis")) + u'\n' + klar(ZahlAusText4(gezeigt));
}

void artikel::ladenartikel()
{
    if (LadenSperre == 1) {
        LadenSperre = 0;
        return;
    }
    LadenSperre = 0;
    // A load that stops half-way leaves nothing of the article before and blocks the next save.
    m_shown.reset();
    m_loadedView.reset();
    LoadComplete = false;
    SpeicherStatus = 0;
    // The price rows are shown anew by the load itself; only a load that stops before shows none.
    clearFields(false);
    Steps s(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("laden"), e); },
            {Fehlernummer::NullValue, Fehlernummer::InvalidPropertyValue});
    const QSqlDatabase db = PlantDb::plantDatabase();
    qint64 schluessel = 0;
    // The article on the list's current row.
    s([&] {
        schluessel = datArtikel->field(QStringLiteral("lnummer")).toLongLong();
        m_record->setDatabase(db);
        m_record->setRecordSource(ArticleTable::rowSql(), {schluessel});
        m_record->refresh();
        if (m_record->isEmpty())
            throw keinDatensatz();
    });
    // The look-up lists: the active rows and the one the article refers to.
    for (const RecordField &f : std::as_const(m_fields))
        if (f.kind == RecordField::Kind::Key)
            s([&] {
                const auto *l = static_cast<const Lookup *>(f.lookup);
                l->family->LoadList(l->binding, m_record->field(QString::fromUtf8(f.column)).toLongLong());
            });
    loadSection(s, Section::General);
    loadSection(s, Section::GroupAndUnit);
    loadSection(s, Section::Decimals);
    loadDecimals(s);
    loadSection(s, Section::Containers);
    loadSection(s, Section::PriceMeasure);
    loadSection(s, Section::Tiers);
    loadTierHeadings(s);
    loadMeasureCaptions(s);
    if (!loadPriceRows(s, schluessel))
        clearPriceRows();
    loadSection(s, Section::Settings);
    s([&] { txtschrift->setText(QFontInfo(txtText->font()).family()); });
    loadSection(s, Section::Rest);
    if (!s.ended()) {
        endLoad();
        m_shown = ShownArticle{schluessel, Preiszeilen, recordFields()};
        m_loadedView = FormFields::values(tabArtikel);
    }
}

void artikel::loadDecimals(Steps &s)
{
    // The patterns of the quantities and prices by the decimals just shown.
    const auto whole = [](NumberField *f) {
        const std::optional<Currency> v = f->value();
        if (!v)
            throw NumberedError::nullValue();
        return int(CIntChecked(v->toDouble()));
    };
    s([&] { MengenFormat(whole(txtkommamenge)); });
    s([&] { PreisFormat(whole(txtkommapreis)); });
}

void artikel::loadTierHeadings(Steps &s)
{
    s([&] { panpreis1->setText(tierHeading(1, txtmenge1)); });
    s([&] { panpreis2->setText(tierHeading(2, txtmenge2)); });
    s([&] { panpreis3->setText(tierHeading(3, txtmenge3)); });
}

void artikel::loadMeasureCaptions(Steps &s)
{
    // What the contents and the price are measured in. A reference that names no row (or none at
    // all) ends the load. The rows come from the look-up lists just read, which hold every row
    // an article refers to.
    const auto row = [this](const DataControl *liste, const char *feld) {
        const QVariant key = m_record->field(QString::fromUtf8(feld));
        for (int r = 0; !key.isNull() && r < liste->recordCount(); ++r)
            if (liste->value(r, QStringLiteral("lnummer")).toLongLong() == key.toLongLong())
                return std::pair{liste->value(r, QStringLiteral("nummer")).toLongLong(),
                                 liste->value(r, QStringLiteral("bezeichnung")).toString().trimmed()};
        throw keinDatensatz();
    };
    qint64 nummer1 = 0;
    qint64 nummer2 = 0;
    s([&] {
        const auto [nummer, name] = row(datgebinde2, "gebinde2");
        nummer2 = nummer;
        setMeasureCaption(txtinhalteinheit3, nummer2 == 0 ? QString() : name);
    });
    s([&] {
        const auto [nummer, name] = row(datgebinde1, "gebinde1");
        nummer1 = nummer;
        setMeasureCaption(txtinhalteinheit2, nummer1 == 0 || nummer2 == 0 ? QString() : name);
        captionMeasure(optverrechnung2, nullptr, nummer1 != 0, name);
    });
    s([&] {
        const auto [nummer, name] = row(datEinheit, "Einheit");
        setMeasureCaption(txtinhalteinheit1, nummer == 0 || nummer1 == 0 ? QString() : name);
        captionMeasure(optverrechnung1, nullptr, nummer != 0, name);
    });
    s([&] { BeschriftungTM(); });
}

bool artikel::loadPriceRows(Steps &s, qint64 key)
{
    // One price row per active price list; without any the load cannot go on.
    s([&] {
        PreiszeilenAnzahl = 0;
        ErstePreiszeile = 1;
        AktuellePreiszeile = 1;
    });
    s([&] {
        const QVector<Preiszeile> zeilen = ArticleTable::priceRows(PlantDb::plantDatabase(), key);
        if (zeilen.isEmpty())
            throw keinDatensatz();
        Preiszeilen = zeilen;
        PreiszeilenAnzahl = int(zeilen.size());
    });
    bool shown = false;
    s([&] {
        anzeigepreislisten();
        shown = true;
    });
    return shown;
}

// ---- window ------------------------------------------------------------------------------------

void artikel::FeldBetreten()
{
    BearbeitungBeginnen(*this);
    EscapeSperre = 0;
    // A field only entered is no change: Ok and Enter go on as for the article as it was.
    showWhetherChanged();
}

void artikel::showWhetherChanged()
{
    // An article being changed can be stored by Ok once it shows otherwise than its load.
    if (Bearbeitungsmodus == WindowMode::Change && !datArtikel->isEmpty() && m_NurLesenRecht != -1)
        cmdok->setEnabled(LoadComplete && m_loadedView && FormFields::values(tabArtikel) != *m_loadedView);
}

void artikel::watchChanges()
{
    // Whatever the user does in a field of the pages may change the article: once the field has
    // taken it, Ok shows whether the article now differs from its load.
    const auto pruefen = [this] { showWhetherChanged(); };
    for (QLineEdit *e : tabArtikel->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, pruefen);
    for (QAbstractButton *b : tabArtikel->findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, pruefen);
    for (QComboBox *c : tabArtikel->findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, pruefen);
    for (LookupCombo *c : tabArtikel->findChildren<LookupCombo *>()) {
        connect(c, &LookupCombo::rowChosen, this, pruefen);
        connect(c, &LookupCombo::userTextChanged, this, pruefen);
    }
    for (QPlainTextEdit *t : tabArtikel->findChildren<QPlainTextEdit *>())
        connect(t, &QPlainTextEdit::textChanged, this, pruefen);
    for (QTextEdit *t : tabArtikel->findChildren<QTextEdit *>())
        connect(t, &QTextEdit::textChanged, this, pruefen);
    // A number, date or time field takes what was typed when it is left: typed back to what it
    // held, it is no change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *alt, QWidget *) {
        if (alt && tabArtikel->isAncestorOf(alt))
            showWhetherChanged();
    });
}

void artikel::registerField(QWidget *feld, QWidget *ziel)
{
    onGotFocus(feld, [this] { FeldBetreten(); });
    onLostFocus(feld, [this] { FeldPruefung = 1; });
    feld->installEventFilter(this);
    if (ziel)
        setEnterTarget(feld, [ziel] { return ziel; });
}

void artikel::setEnterTarget(QWidget *feld, std::function<QWidget *()> ziel)
{
    m_enter.insert(feld, std::move(ziel));
    feld->installEventFilter(this);
}

QWidget *artikel::okOrList() const
{
    return cmdok->isEnabled() ? static_cast<QWidget *>(cmdok) : grdArtikel;
}

void artikel::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
    if (m_activateAfterLoad) {
        m_activateAfterLoad = false;
        WindowFront::afterActivation(this, [this] { Form_Activate(); });
    }
}

void artikel::frameActivated()
{
    // The frame becomes active as it is first shown, before this window's own show loads it: that
    // activation follows the load.
    if (!m_loaded) {
        m_activateAfterLoad = true;
        return;
    }
    Form_Activate();
}

void artikel::Form_Load()
{
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    QString schema = QStringLiteral("Artikel");
    GridSchemaLaden(schema, grdArtikel);
    Bearbeitungsmodus = WindowMode::Change;
    SchliessenSperre = 0;
    EscapeSperre = 0;
    try {
        DbError fehler;
        const QSqlDatabase db = PlantDb::plantDatabase(&fehler);
        if (fehler)
            throw fehler;
        for (DataControl *d : findChildren<DataControl *>())
            d->setDatabase(db);
        SortierSpalte = QStringLiteral("Kürzel");
        SortierSpalte = SortierungLaden(QStringLiteral("grdArtikel"), QStringLiteral("Kürzel"));
        {
            const QSignalBlocker still(cboArtikel);
            cboArtikel->clear();
            for (int i = 1; i <= 3; ++i)
                cboArtikel->addItem(text(QStringLiteral("Filtereintrag%1").arg(i)));
            cboArtikel->setCurrentIndex(-1);
        }
        AnzeigenPreisliste(AktuellePreiszeile);
        for (QComboBox *c : {cbopunktgroesse, cbostrichstaerke, cbopunktgroessesoll, cbostrichstaerkesoll})
            c->clear();
        for (int n = 0; n <= 10; ++n) {
            cbopunktgroesse->addItem(QString::number(n));
            cbopunktgroessesoll->addItem(QString::number(n));
            if (n <= 5) {
                cbostrichstaerke->addItem(QString::number(n));
                cbostrichstaerkesoll->addItem(QString::number(n));
            }
        }
        const bool fuetterung = ArticleTable::feedingControllerInUse(db);
        panKurzbezeichnung->setVisible(fuetterung);
        txttextbiovorlux->setVisible(fuetterung);
        textTools->fillLists(RichTextTools::screenFonts());
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    TabOrder::apply(TabOrder::stops(tabOrder(), tabArtikel));
    funktionenartikel();
    // Choosing the active articles lists them and loads the first.
    cboArtikel->setCurrentIndex(0);
}

void artikel::Form_Activate()
{
    if (QWidget *r = Windows::frameOf(this); r->isMinimized() || r->isMaximized())
        r->showNormal();
    cmdok->setDefault(g().EnterAlsTab == 0);
    tabArtikel->setCurrentIndex(0);
    grdArtikel->setFocus(Qt::OtherFocusReason);
    AktivierenArtikel(0);
    ueberschrift();
    m_NurLesenRecht = SchreibrechtPruefen(QStringLiteral("23"));
    if (m_NurLesenRecht == -1)
        SchaltflaechenSperren(this);
    DoEvents();
}

void artikel::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != 112)
        return;
    systemShell().openHelpPage(g().installFolder, QStringLiteral("artikel.HTM"));
}

void artikel::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27 || EscapeSperre != 0 || g().IstWin9x != 0)
        return;
    EscapeSperre = 1;
    KeyAscii = 0;
    EingabeFehler = 0;
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    // The field the focus left refused its value: its message was the answer, the window stays.
    if (EingabeFehler == 1 && (Bearbeitungsmodus == WindowMode::Idle || Bearbeitungsmodus == WindowMode::Change))
        return;
    cmdschliessen_Click();
}

void artikel::disarmChecksForCancel()
{
    // Giving up a new or copied article checks nothing of what it discards, a field's refused
    // entry included: the leave check of the field the click comes from is disarmed. Closing an
    // article shown still checks it.
    if (Bearbeitungsmodus == WindowMode::Idle || Bearbeitungsmodus == WindowMode::Change)
        return;
    FeldPruefung = 0;
    g().KontrolleGlobal = 0;
}

void artikel::cmdschliessen_Click()
{
    if (Bearbeitungsmodus == WindowMode::Idle || Bearbeitungsmodus == WindowMode::Change) {
        if (SchliessenSperre == 1)
            return;
        SchliessenSperre = 1;
        if (!Windows::frameOf(this)->close())
            SchliessenSperre = 0;
        return;
    }
    // An entry given up: nothing is stored, the list's article comes back.
    FeldPruefung = 0;
    Bearbeitungsmodus = WindowMode::Change;
    funktionenartikel();
    if (datArtikel->isEmpty())
        AktivierenArtikel(0);
    else
        ladenartikel();
    ueberschrift();
}

void artikel::closeEvent(QCloseEvent *event)
{
    // The shown article is offered to its checks before the window goes; a refused field keeps
    // the window open.
    // A changed article is stored only when the user says so.
    switch (askAboutChange()) {
    case PendingChange::Keep:
        SchliessenSperre = 0;
        event->ignore();
        return;
    case PendingChange::Drop:
        SpeicherStatus = 0;
        break;
    case PendingChange::None:
    case PendingChange::Store:
        break;
    }
    if ((Bearbeitungsmodus == WindowMode::Idle || Bearbeitungsmodus == WindowMode::Change) &&
        !datArtikel->schliessen()) {
        event->ignore();
        return;
    }
    FensterstatusSpeichern(this, 0);
    QString schema = QStringLiteral("Artikel");
    GridSchemaSpeichern(schema, grdArtikel);
    event->accept();
}

QList<QWidget *> artikel::tabOrder() const
{
    // The form's stops with what is made at run time: the filter cells after the list; the tab
    // control stands before the first field of its pages.
    QList<QWidget *> r;
    bool tab = false;
    for (QWidget *w : m_formStops) {
        if (!tab && tabArtikel->isAncestorOf(w)) {
            r << tabArtikel;
            tab = true;
        }
        r << w;
        if (w == grdArtikel)
            for (int i = 0; i < 2; ++i)
                r << grdArtikel->filterCell(i);
    }
    return r;
}

bool artikel::focusNextPrevChild(bool next)
{
    return TabOrder::move(this, tabArtikel, TabOrder::stops(tabOrder(), tabArtikel), next) ||
           WindowBase::focusNextPrevChild(next);
}

bool artikel::eventFilter(QObject *watched, QEvent *event)
{
    if (WindowBase::eventFilter(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // A look-up list that is down takes Enter for the row it shows; where Enter steps on, the
    // field is then left for the next one.
    if (auto *cbo = qobject_cast<LookupCombo *>(w ? w->parentWidget() : nullptr); cbo && cbo->enterRow() >= 0) {
        if (g().EnterAlsTab != 1 || !m_enter.contains(w))
            return false;
        cbo->chooseRow(cbo->enterRow());
        if (QWidget *ziel = m_enter.value(w)(); ziel && cbo->isAncestorOf(QApplication::focusWidget()))
            ziel->setFocus(Qt::TabFocusReason);
        return true;
    }
    int taste = 13;
    if (w == grdArtikel || grdArtikel->isAncestorOf(w)) {
        grdArtikel_KeyPress(taste);
    } else if (m_enter.contains(w) && g().EnterAlsTab == 1) {
        taste = 0;
        if (QWidget *ziel = m_enter.value(w)())
            ziel->setFocus(Qt::TabFocusReason);
    } else if (!m_enter.contains(w)) {
        return false;
    }
    if (taste == 0)
        return true;
    // Without Enter as Tab the OK button is the window's default button.
    if (g().EnterAlsTab != 1 && cmdok->isEnabled()) {
        cmdok->click();
        return true;
    }
    return false;
}

void artikelFensterRegistrieren()
{
    WindowFactory::registerWindow(WindowName::Articles,
                                  [](QWidget *parent) -> QWidget * { return new artikel(parent); });
}
