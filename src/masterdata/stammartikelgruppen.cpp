/*
 * Edits article groups and, on an added page, the tax rates, shares, cost centres and accounts of
 * each tax group for sales and purchase. Five field rows act as a window onto the row store
 * Steuergruppenzeilen: zeigen fills them, speichernsteuergruppen copies edited rows back, and the
 * scroll bar moves SteuergruppeErsteZeile in between. The four look-ups of a row share one set of
 * handlers, selected by a Nachschlag value. The field checks report through Fehler, which stops
 * paging and saving, while Kontrolle at 0 lets one check be skipped. The store is read in
 * loadExtra and written back after the group's own row.
 */
#include "stammartikelgruppen.h"
#include "ui_stammartikelgruppen.h"

#include "stamm.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/vbcolor.h"
#include "ui/lookupcombo.h"
#include "ui/lookupfamily.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

#include <string_view>

namespace {

// Number of field rows on the page; further tax groups are reached with the scroll bar. The 4 in
// anzeigesteuergruppen is this number less one, so the two must change together.
constexpr int RowCount = 5;
// The share to settle: 0 to 99,99 percent.
const Currency ShareMax = Currency::fromRaw(999900);
// The largest number of six digits, matching the length that kontoPruefen allows once leading
// zeros are dropped.
constexpr qint64 AccountMax = 999999;

// Colours of a matrix field, for every state it can be in.
void faerben(QWidget *w, const QColor &grund, const QColor &schrift)
{
    // All three groups are set because a disabled field is drawn from its own group and would
    // otherwise keep the colours of the style.
    QPalette p = w->palette();
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(gruppe, QPalette::Base, grund);
        p.setColor(gruppe, QPalette::Text, schrift);
    }
    w->setPalette(p);
}

// Puts three blanks in front and keeps the last three characters: 7 becomes two blanks and a 7,
// while 123 stays as it is. This lines up the numbers on the panels.
QString rightAligned3(int nummer)
{
    return (QStringLiteral("   ") + QString::number(nummer)).right(3);
}

// Blank text counts as 0, so an empty account field or a look-up without a tag is stored as 0.
qint64 ganzzahl(const QString &text)
{
    return text.trimmed().isEmpty() ? 0 : qint64(Val(text.trimmed()));
}

} // namespace

stammartikelgruppen::stammartikelgruppen(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammartikelgruppen"), QStringLiteral("Artikelgruppen"),
                       QStringLiteral("Artikelgruppen"), QStringLiteral("panartikelgruppen"),
                       QStringLiteral("tabartikelgruppen"), QStringLiteral("Artikelgruppen")},
                      baum, parent)
{
    // setupUi creates the headings, the scroll bar and the grid on this page, so it has to run
    // before any of them is used below.
    auto *seite = new QWidget;
    Ui::stammartikelgruppen::setupUi(seite);
    // The index is kept so that a refused value can bring this page to the front, and so that the
    // look-ups know their page.
    matrixPage = seiteEinfuegen(seite, QStringLiteral("Steuersätze/Konten"));
    // The headings as wide as their column's fields; the longer ones take two lines.
    lblustsatz->setFixedWidth(px(1000));
    lblverrechnen->setFixedWidth(px(800));
    lblkostenstelle->setFixedWidth(px(2100));
    lblkonto->setFixedWidth(px(950));
    lblkontoanz->setFixedWidth(px(950));
    // The bar takes no focus until anzeigesteuergruppen finds more tax groups than there are rows.
    vsbsteuergruppen->setFocusPolicy(Qt::NoFocus);
    connect(vsbsteuergruppen, &QScrollBar::valueChanged, this, [this] { vsbsteuergruppen_Change(); });

    for (int r = 0; r < RowCount; ++r) {
        // Appends the row to the base name, so the account field of the third row is called
        // txtsteuergruppenverkaufkonto_2.
        auto name = [r](const char *n) { return QStringLiteral("%1_%2").arg(QString::fromLatin1(n)).arg(r); };
        auto *pan = new QLabel(seite);
        pan->setObjectName(name("pansteuergruppe"));
        pan->setFrameShape(QFrame::StyledPanel);
        // A long name takes the panel's second line.
        pan->setWordWrap(true);
        pan->setFixedWidth(px(1900));
        pansteuergruppe << pan;
        auto nachschlag = [&](const char *n, QVector<LookupCombo *> &combos, QVector<DataControl *> &daten,
                              const char *datName) {
            auto *d = new DataControl(name(datName), this);
            auto *c = new LookupCombo(name(n), seite);
            c->setDataControl(d);
            c->setColumns({QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")});
            c->setListField(QStringLiteral("Bezeichnung"));
            // The bound column delivers the key that lookupChosen puts into the tag; the list
            // field set above is only what the user sees.
            c->setBoundColumn(QStringLiteral("Lnummer"));
            // The cost-centre look-ups are told apart by the ending "kst" of their data control's
            // name and get the wider field. A data control renamed without that ending would get
            // the width of a tax rate.
            c->setFixedWidth(std::string_view(datName).ends_with("kst") ? px(2100) : px(1000));
            combos << c;
            daten << d;
        };
        auto anteil = [&](const char *n, QVector<NumberField *> &felder) {
            auto *f = new NumberField(seite);
            f->setObjectName(name(n));
            f->setFormat(QStringLiteral("#0.00"));
            f->setCutExcessDecimals(true);
            f->setFixedWidth(px(800));
            felder << f;
        };
        auto konto = [&](const char *n, QVector<QLineEdit *> &felder) {
            auto *f = new QLineEdit(seite);
            f->setObjectName(name(n));
            // Longer than the six digits an account may have, since leading zeros and trailing
            // blanks are tolerated; kontoPruefen refuses what is too long when the field is left.
            f->setMaxLength(30);
            f->setFixedWidth(px(950));
            felder << f;
        };
        // Each of these calls appends one widget to its vector, so index r belongs to this pass in
        // all of them. The ten fields must exist before zeile(r) collects them below.
        nachschlag("cbosteuergruppenverkaufustsatz", cbosteuergruppenverkaufustsatz, datsteuergruppenverkaufustsatz,
                   "datsteuergruppenverkaufustsatz");
        anteil("txtsteuergruppenverkaufverrechnen", txtsteuergruppenverkaufverrechnen);
        nachschlag("cbosteuergruppenverkaufkst", cbosteuergruppenverkaufkst, datsteuergruppenverkaufkst,
                   "datsteuergruppenverkaufkst");
        konto("txtsteuergruppenverkaufkonto", txtsteuergruppenverkaufkonto);
        konto("txtsteuergruppenverkaufkontoanz", txtsteuergruppenverkaufkontoanz);
        nachschlag("cbosteuergruppenzukaufustsatz", cbosteuergruppenzukaufustsatz, datsteuergruppenzukaufustsatz,
                   "datsteuergruppenzukaufustsatz");
        anteil("txtsteuergruppenzukaufverrechnen", txtsteuergruppenzukaufverrechnen);
        nachschlag("cbosteuergruppenzukaufkst", cbosteuergruppenzukaufkst, datsteuergruppenzukaufkst,
                   "datsteuergruppenzukaufkst");
        konto("txtsteuergruppenzukaufkonto", txtsteuergruppenzukaufkonto);
        konto("txtsteuergruppenzukaufkontoanz", txtsteuergruppenzukaufkontoanz);

        // A tax group takes two lines: its sales half above its purchase half.
        matrix->addWidget(pan, 2 * r + 1, 0, 2, 1);
        const QList<QWidget *> felder = zeile(r);
        for (int haelfte = 0; haelfte < 2; ++haelfte) {
            auto *seitenname = new QLabel(haelfte == 0 ? QStringLiteral("Verkauf") : QStringLiteral("Zukauf"), seite);
            seitenname->setObjectName(name(haelfte == 0 ? "lblverkauf" : "lblzukauf"));
            matrix->addWidget(seitenname, 2 * r + 1 + haelfte, 1);
            // The 5 here is the number of fields in one half and has nothing to do with RowCount.
            for (int i = 0; i < 5; ++i)
                matrix->addWidget(felder[5 * haelfte + i], 2 * r + 1 + haelfte, i + 2);
        }

        // Events of the row's fields.
        for (const Nachschlag n : {VerkaufUst, VerkaufKst, ZukaufUst, ZukaufKst}) {
            LookupCombo *c = combo(n, r);
            onGotFocus(c, [this, n, r] { lookupEntered(n, r); });
            onLostFocus(c, [this, n, r] { lookupLeft(n, r); });
            onKeyPress(c->lineEdit(), [this, n, r](int &k) { lookupKey(n, r, k); });
            connect(c, &LookupCombo::userTextChanged, this, [this, n, r] { lookupSearch(n, r); });
            connect(c, &LookupCombo::rowChosen, this, [this, n, r] { lookupChosen(n, r); });
            connect(c, &LookupCombo::keyDown, this, [this, n, r](int key, Qt::KeyboardModifiers) {
                // lookupKey knows the backspace as character 8, so the key-down event is
                // translated before it is passed on.
                if (key == Qt::Key_Backspace) {
                    int k = 8;
                    lookupKey(n, r, k);
                }
            });
        }
        for (NumberField *f : {txtsteuergruppenverkaufverrechnen[r], txtsteuergruppenzukaufverrechnen[r]}) {
            // Remembers the half, because the sales and the purchase share have their own handlers
            // and message names.
            const bool verkauf = f == txtsteuergruppenverkaufverrechnen[r];
            const auto verlassen = [this, r, verkauf] {
                verkauf ? txtsteuergruppenverkaufverrechnen_LostFocus(r)
                        : txtsteuergruppenzukaufverrechnen_LostFocus(r);
            };
            onGotFocus(f, [this, r] { matrixEntered(r); });
            onLostFocus(f, verlassen);
            onKeyPress(f, [this, r, verkauf](int &k) {
                verkauf ? txtsteuergruppenverkaufverrechnen_KeyPress(r, k)
                        : txtsteuergruppenzukaufverrechnen_KeyPress(r, k);
            });
            zahlfeldAnmelden(f, verlassen);
            // A typed period is the decimal comma.
            connect(f, &NumberField::keyPress, this, [](int &k) {
                if (k == 46)
                    k = 44;
            });
        }
        const std::array<std::pair<QLineEdit *, void (stammartikelgruppen::*)(int)>, 4> konten{{
            {txtsteuergruppenverkaufkonto[r], &stammartikelgruppen::txtsteuergruppenverkaufkonto_LostFocus},
            {txtsteuergruppenverkaufkontoanz[r], &stammartikelgruppen::txtsteuergruppenverkaufkontoanz_LostFocus},
            {txtsteuergruppenzukaufkonto[r], &stammartikelgruppen::txtsteuergruppenzukaufkonto_LostFocus},
            {txtsteuergruppenzukaufkontoanz[r], &stammartikelgruppen::txtsteuergruppenzukaufkontoanz_LostFocus},
        }};
        // Must stand in the same order as konten, since the loop below joins a field, its check
        // and its key handler by their index alone.
        const std::array<void (stammartikelgruppen::*)(int, int &), 4> kontoTasten{
            &stammartikelgruppen::txtsteuergruppenverkaufkonto_KeyPress,
            &stammartikelgruppen::txtsteuergruppenverkaufkontoanz_KeyPress,
            &stammartikelgruppen::txtsteuergruppenzukaufkonto_KeyPress,
            &stammartikelgruppen::txtsteuergruppenzukaufkontoanz_KeyPress};
        for (int i = 0; i < 4; ++i) {
            QLineEdit *f = konten[i].first;
            const auto verlassen = konten[i].second;
            const auto taste = kontoTasten[i];
            onGotFocus(f, [this, r] { matrixEntered(r); });
            onLostFocus(f, [this, r, verlassen] { (this->*verlassen)(r); });
            onKeyPress(f, [this, r, taste](int &k) { (this->*taste)(r, k); });
        }
        // Each row starts empty and locked; anzeigesteuergruppen unlocks those that have a tax
        // group behind them.
        felderdeaktivierensteuergruppen(r);
    }
}

stammartikelgruppen::~stammartikelgruppen() = default;

// ---- the visible rows ---------------------------------------------------------------------------

QList<QWidget *> stammartikelgruppen::zeile(int index) const
{
    // The order carries meaning: the constructor places the fields in the grid by it, and
    // tabReihenfolge takes it as the tab order. A field added or moved here changes both.
    return {cbosteuergruppenverkaufustsatz[index],   txtsteuergruppenverkaufverrechnen[index],
            cbosteuergruppenverkaufkst[index],       txtsteuergruppenverkaufkonto[index],
            txtsteuergruppenverkaufkontoanz[index],  cbosteuergruppenzukaufustsatz[index],
            txtsteuergruppenzukaufverrechnen[index], cbosteuergruppenzukaufkst[index],
            txtsteuergruppenzukaufkonto[index],      txtsteuergruppenzukaufkontoanz[index]};
}

void stammartikelgruppen::felderaktivierensteuergruppen(int index)
{
    // Taken from the application and not from the field, whose own palette may still hold the
    // colour that hid its text while it was locked.
    const QColor schrift = QApplication::palette().color(QPalette::Active, QPalette::Text);
    for (QWidget *w : zeile(index)) {
        w->setEnabled(true);
        // Look-ups get a pale yellow ground and the other fields a white one.
        faerben(w, qobject_cast<LookupCombo *>(w) ? QColor(255, 255, 192) : QColor(Qt::white), schrift);
    }
    // Tells element, the saving and the checking that a tax group stands behind this row.
    m_gefuellt[index] = true;
}

void stammartikelgruppen::felderdeaktivierensteuergruppen(int index)
{
    const QColor feldfarbe = fromVbColor(g().Feldfarbe);
    for (QWidget *w : zeile(index)) {
        // The tag has to go together with the text, because speichernsteuergruppen reads the key
        // from the tag and not from the visible name.
        if (auto *c = qobject_cast<LookupCombo *>(w)) {
            c->setText({});
            c->setTag({});
        } else if (auto *e = qobject_cast<NumberField *>(w)) {
            e->setValue(std::nullopt);
        } else if (auto *l = qobject_cast<QLineEdit *>(w)) {
            l->clear();
        }
        w->setEnabled(false);
        // Text and ground get the same colour, so a locked row shows no content.
        faerben(w, feldfarbe, feldfarbe);
    }
    m_gefuellt[index] = false;
}

// Finds the store entry behind a field row, or null when the row is locked or lies beyond the
// store. Entries count from 1 and the list from 0: with SteuergruppeErsteZeile at 3, row 1 stands
// for entry 4, at list position 3. The pointer holds only until the list is replaced or resized.
Steuergruppenzeile *stammartikelgruppen::element(int index)
{
    const int k = SteuergruppeErsteZeile + index;
    if (!m_gefuellt[index] || k < 1 || k > Steuergruppenzeilen.size())
        return nullptr;
    return &Steuergruppenzeilen[k - 1];
}

void stammartikelgruppen::anzeigesteuergruppen()
{
    // Setting the range and the value can emit valueChanged; the flag at 0 keeps
    // vsbsteuergruppen_Change from paging while the bar is being set up.
    ScrollenAktiv = 0;
    vsbsteuergruppen->setMinimum(1);
    if (SteuergruppenAnzahl > RowCount) {
        // Chosen so that the last page still fills all five rows: with 8 tax groups the maximum is
        // 4, and the rows then show groups 4 to 8.
        vsbsteuergruppen->setMaximum(SteuergruppenAnzahl - 4);
        vsbsteuergruppen->setFocusPolicy(Qt::StrongFocus);
    } else {
        vsbsteuergruppen->setMaximum(1);
        vsbsteuergruppen->setFocusPolicy(Qt::NoFocus);
    }
    vsbsteuergruppen->setValue(1);
    ScrollenAktiv = 1;
    // A matrix shown anew has no rows the user entered.
    ZeileBearbeitet.fill(0);
    SteuergruppeErsteZeile = 1;
    // The first page starts at entry 1, so row d shows entry d + 1.
    for (int d = 0; d < RowCount && d < SteuergruppenAnzahl; ++d) {
        zeigen(d + 1, d);
        felderaktivierensteuergruppen(d);
    }
    // Locks the rows left over: with 2 tax groups these are rows 2 to 4. From five groups on the
    // loop does not run.
    for (int d = SteuergruppenAnzahl; d < RowCount; ++d) {
        pansteuergruppe[d]->clear();
        felderdeaktivierensteuergruppen(d);
    }
}

// Fills the rows after paging. The maximum of the bar keeps SteuergruppeErsteZeile + d inside the
// store, and no row has to be locked because the bar moves only when there are more groups than
// rows.
void stammartikelgruppen::ladensteuergruppen()
{
    for (int d = 0; d < RowCount && d < SteuergruppenAnzahl; ++d) {
        felderaktivierensteuergruppen(d);
        zeigen(SteuergruppeErsteZeile + d, d);
    }
}

// Copies one store entry into a field row. k counts from 1 and must lie inside the store; index is
// the row on the page.
void stammartikelgruppen::zeigen(int k, int index)
{
    const Steuergruppenzeile &e = Steuergruppenzeilen[k - 1];
    for (const Nachschlag n : {VerkaufUst, VerkaufKst, ZukaufUst, ZukaufKst}) {
        const qint64 s = n == VerkaufUst   ? e.verkaufustsatz
                         : n == VerkaufKst ? e.verkaufkst
                         : n == ZukaufUst  ? e.zukaufustsatz
                                           : e.zukaufkst;
        // Each list is loaded for the key that the entry itself holds, as the fields still show
        // the row displayed before.
        familie(n).LoadList(bindung(n, index), s);
    }
    pansteuergruppe[index]->setText(rightAligned3(e.nummer) + u' ' + e.bezeichnung);
    // A key that names no row (deleted since) shows an empty look-up, never the row shown before.
    auto nachschlag = [this, index](Nachschlag n, qint64 s) {
        combo(n, index)->setText({});
        combo(n, index)->setTag({});
        // A key of 0 means that nothing is chosen: text and tag stay empty and no row is looked
        // up.
        if (s != 0)
            textanzeige(n, index, s);
    };
    nachschlag(VerkaufUst, e.verkaufustsatz);
    txtsteuergruppenverkaufverrechnen[index]->setValue(e.verkaufverrechnen);
    nachschlag(VerkaufKst, e.verkaufkst);
    txtsteuergruppenverkaufkonto[index]->setText(QString::number(e.verkaufkonto));
    txtsteuergruppenverkaufkontoanz[index]->setText(QString::number(e.verkaufkontoanz));
    nachschlag(ZukaufUst, e.zukaufustsatz);
    txtsteuergruppenzukaufverrechnen[index]->setValue(e.zukaufverrechnen);
    nachschlag(ZukaufKst, e.zukaufkst);
    txtsteuergruppenzukaufkonto[index]->setText(QString::number(e.zukaufkonto));
    txtsteuergruppenzukaufkontoanz[index]->setText(QString::number(e.zukaufkontoanz));
}

// Copies the edited rows from the fields into the store and leaves the database alone. It must run
// while SteuergruppeErsteZeile still belongs to the page shown, because element works out the
// target entry from it.
void stammartikelgruppen::speichernsteuergruppen()
{
    for (int d = 0; d < RowCount; ++d) {
        // Rows in use stand at the top without gaps, so the first locked one ends the work.
        if (!m_gefuellt[d])
            break;
        // Rows nobody entered are left out. A look-up whose key no longer names a row shows as
        // empty, and copying such a row back could replace the stored key with 0.
        if (ZeileBearbeitet[d] != 1)
            continue;
        Steuergruppenzeile *e = element(d);
        if (!e)
            break;
        auto anteil = [](NumberField *f) {
            QString t = f->text();
            return Currency::fromDouble(ZahlAusText2(t));
        };
        // The key is taken from the tag that lookupChosen set; the text of the look-up is only the
        // name.
        e->verkaufustsatz = ganzzahl(cbosteuergruppenverkaufustsatz[d]->tag());
        e->verkaufverrechnen = anteil(txtsteuergruppenverkaufverrechnen[d]);
        e->verkaufkst = ganzzahl(cbosteuergruppenverkaufkst[d]->tag());
        e->verkaufkonto = ganzzahl(txtsteuergruppenverkaufkonto[d]->text());
        e->verkaufkontoanz = ganzzahl(txtsteuergruppenverkaufkontoanz[d]->text());
        e->zukaufustsatz = ganzzahl(cbosteuergruppenzukaufustsatz[d]->tag());
        e->zukaufverrechnen = anteil(txtsteuergruppenzukaufverrechnen[d]);
        e->zukaufkst = ganzzahl(cbosteuergruppenzukaufkst[d]->tag());
        e->zukaufkonto = ganzzahl(txtsteuergruppenzukaufkonto[d]->text());
        e->zukaufkontoanz = ganzzahl(txtsteuergruppenzukaufkontoanz[d]->text());
        // The mark belongs to the field row and not to the entry. It is removed here because after
        // paging the same row shows another tax group that has not been edited.
        ZeileBearbeitet[d] = 0;
    }
}

bool stammartikelgruppen::textanzeigesteuergruppenverkaufkst(int index, qint64 lnummer)
{
    return textanzeige(VerkaufKst, index, lnummer);
}

bool stammartikelgruppen::textanzeigesteuergruppenverkaufustsatz(int index, qint64 lnummer)
{
    return textanzeige(VerkaufUst, index, lnummer);
}

bool stammartikelgruppen::textanzeigesteuergruppenzukaufkst(int index, qint64 lnummer)
{
    return textanzeige(ZukaufKst, index, lnummer);
}

bool stammartikelgruppen::textanzeigesteuergruppenzukaufustsatz(int index, qint64 lnummer)
{
    return textanzeige(ZukaufUst, index, lnummer);
}

// The four public variants above all end here. The result 1 from the look-up family becomes true,
// and anything else false.
bool stammartikelgruppen::textanzeige(Nachschlag n, int index, qint64 lnummer)
{
    return familie(n).anzeigen(lnummer, *daten(n, index), *combo(n, index)) == 1;
}

// Turns the page in a fixed order: check the fields, store them, move the first row, show the new
// rows. A failed check at either of the two tests puts the bar back and leaves the page as it is.
void stammartikelgruppen::vsbsteuergruppen_Change()
{
    // Does nothing while the bar is being set up, nor while an earlier page change is still
    // running, since DoEvents below can deliver another change of the bar.
    if (ScrollenAktiv != 1 || m_browsing)
        return;
    m_browsing = true;
    auto zurueck = [this] {
        // The rows keep what was typed; the bar goes back without paging.
        const QSignalBlocker still(vsbsteuergruppen);
        // SteuergruppeErsteZeile has not moved yet and still names the page shown. Blocking the
        // signals keeps this correction from starting another page change.
        vsbsteuergruppen->setValue(SteuergruppeErsteZeile);
        m_browsing = false;
    };
    // The field left for the scroll bar checks itself first, on what it shows.
    Fehler = 0;
    // Lets pending events run, among them the check of the field just left, which reports through
    // Fehler. That is why Fehler is reset before this call and read after it.
    DoEvents();
    if (Fehler == 1)
        return zurueck();
    kontrollieren();
    if (Fehler == 1)
        return zurueck();
    // The old page is stored before the first row moves. The other way round, its values would end
    // up in the entries of the new page.
    speichernsteuergruppen();
    SteuergruppeErsteZeile = vsbsteuergruppen->value();
    ladensteuergruppen();
    m_browsing = false;
}

// ---- the look-ups -------------------------------------------------------------------------------

const LookupFamily &stammartikelgruppen::familie(Nachschlag n)
{
    // Each array's messages under its own name.
    auto mit = [](const LookupFamily &f, const char *element) {
        LookupFamily g = f;
        g.messageElement = QString::fromLatin1(element);
        return g;
    };
    // Built on the first call and kept for good, so the references returned stay valid. Sales and
    // purchase use the same two families and differ only in the name under which their messages
    // are looked up.
    static const LookupFamily verkaufUst = mit(Families::SteuersatzMatrix(), "cbosteuergruppenverkaufustsatz");
    static const LookupFamily verkaufKst = mit(Families::KostenstelleMatrix(), "cbosteuergruppenverkaufkst");
    static const LookupFamily zukaufUst = mit(Families::SteuersatzMatrix(), "cbosteuergruppenzukaufustsatz");
    static const LookupFamily zukaufKst = mit(Families::KostenstelleMatrix(), "cbosteuergruppenzukaufkst");
    switch (n) {
    case VerkaufUst:
        return verkaufUst;
    case VerkaufKst:
        return verkaufKst;
    case ZukaufUst:
        return zukaufUst;
    // Leaves the switch for the return at the end, so each path returns a family. With no default
    // label the compiler can still warn about a value that has no case.
    case ZukaufKst:
        break;
    }
    return zukaufKst;
}

LookupCombo *stammartikelgruppen::combo(Nachschlag n, int index) const
{
    switch (n) {
    case VerkaufUst:
        return cbosteuergruppenverkaufustsatz[index];
    case VerkaufKst:
        return cbosteuergruppenverkaufkst[index];
    case ZukaufUst:
        return cbosteuergruppenzukaufustsatz[index];
    case ZukaufKst:
        break;
    }
    return cbosteuergruppenzukaufkst[index];
}

// Gives the data control that the constructor tied to combo(n, index); the two must be picked with
// the same arguments.
DataControl *stammartikelgruppen::daten(Nachschlag n, int index) const
{
    switch (n) {
    case VerkaufUst:
        return datsteuergruppenverkaufustsatz[index];
    case VerkaufKst:
        return datsteuergruppenverkaufkst[index];
    case ZukaufUst:
        return datsteuergruppenzukaufustsatz[index];
    case ZukaufKst:
        break;
    }
    return datsteuergruppenzukaufkst[index];
}

// Gathers what the shared look-up code needs to know about one field. It is put together anew for
// each call, so nothing is carried over between loading, searching and checking.
LookupBinding stammartikelgruppen::bindung(Nachschlag n, int index)
{
    LookupBinding b;
    b.combo = combo(n, index);
    b.data = daten(n, index);
    b.window = this;
    b.editState = this;
    b.tab = tab;
    b.index = index;
    b.page = matrixPage;
    return b;
}

// Reads the key from the store and not from the field, so it is unaffected by what has been typed
// since the last copy back. It is 0 when the row has no entry.
qint64 stammartikelgruppen::schluessel(Nachschlag n, int index) const
{
    const int k = SteuergruppeErsteZeile + index;
    if (k < 1 || k > Steuergruppenzeilen.size())
        return 0;
    const Steuergruppenzeile &e = Steuergruppenzeilen[k - 1];
    switch (n) {
    case VerkaufUst:
        return e.verkaufustsatz;
    case VerkaufKst:
        return e.verkaufkst;
    case ZukaufUst:
        return e.zukaufustsatz;
    case ZukaufKst:
        break;
    }
    return e.zukaufkst;
}

// Merely entering a field counts as editing the row: it will be checked and copied back even if
// nothing was typed. Setting Kontrolle to 1 arms the check that runs when the field is left.
void stammartikelgruppen::matrixEntered(int index)
{
    SpeicherStatus = 1;
    ZeileBearbeitet[index] = 1;
    Kontrolle = 1;
}

void stammartikelgruppen::lookupEntered(Nachschlag n, int index)
{
    // Comes first, so the row counts as edited and the check is armed even when loading the list
    // fails.
    matrixEntered(index);
    try {
        // The list is built from the key in the row store, whatever the field shows meanwhile.
        familie(n).LoadList(bindung(n, index), schluessel(n, index));
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void stammartikelgruppen::lookupKey(Nachschlag n, int index, int &KeyAscii)
{
    LookupCombo *c = combo(n, index);
    if (KeyAscii == 13 && c->enterRow() >= 0) {
        // Enter in the open list picks the row it stands on, or its only row.
        KeyAscii = 0;
        c->chooseRow(c->enterRow());
        // The choice uses up the key, so the same Enter does not move the focus on as well.
        return;
    }
    // The next field within the same half: a tax rate leads to the share, a cost centre to the
    // first account.
    QWidget *weiter = n == VerkaufUst   ? static_cast<QWidget *>(txtsteuergruppenverkaufverrechnen[index])
                      : n == VerkaufKst ? txtsteuergruppenverkaufkonto[index]
                      : n == ZukaufUst  ? static_cast<QWidget *>(txtsteuergruppenzukaufverrechnen[index])
                                        : txtsteuergruppenzukaufkonto[index];
    enterNach(weiter, KeyAscii);
    if (KeyAscii == 8)
        c->deleteSelectedText();
}

// Runs on text typed by the user. The error is reported here because Qt does not support
// exceptions that leave an event handler.
void stammartikelgruppen::lookupSearch(Nachschlag n, int index)
{
    try {
        familie(n).Search(bindung(n, index));
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void stammartikelgruppen::lookupChosen(Nachschlag n, int index)
{
    // The key of the row picked, shown by the caption routine of its look-up.
    LookupCombo *c = combo(n, index);
    // The tag is set before the caption is shown, as the key is read back from it in the next line
    // and again when the row is stored.
    c->setTag(c->boundText());
    textanzeige(n, index, qint64(Val(c->tag())));
}

// Checks the look-up when it is left. checkExtra runs the same check before saving, through the
// LostFocus handlers, and then looks at Fehler.
void stammartikelgruppen::lookupLeft(Nachschlag n, int index)
{
    try {
        familie(n).Pruefen(bindung(n, index));
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

// Moves on only when Enter is set to act as Tab and the key is 13. The key is then zeroed as used;
// any other key passes through unchanged for the caller to handle.
void stammartikelgruppen::enterNach(QWidget *naechstes, int &KeyAscii)
{
    if (g().EnterAlsTab == 1 && KeyAscii == 13) {
        KeyAscii = 0;
        naechstes->setFocus(Qt::TabFocusReason);
    }
}

// The constructor connects the look-ups straight to the shared functions. This handler and those
// that follow offer the same functions under the name of each field, and checkExtra uses the
// LostFocus ones.
void stammartikelgruppen::cbosteuergruppenverkaufustsatz_GotFocus(int Index)
{
    lookupEntered(VerkaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufustsatz_Change(int Index)
{
    lookupSearch(VerkaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufustsatz_Click(int Index)
{
    lookupChosen(VerkaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufustsatz_KeyPress(int Index, int &KeyAscii)
{
    lookupKey(VerkaufUst, Index, KeyAscii);
}

void stammartikelgruppen::cbosteuergruppenverkaufustsatz_LostFocus(int Index)
{
    lookupLeft(VerkaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufkst_GotFocus(int Index)
{
    lookupEntered(VerkaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufkst_Change(int Index)
{
    lookupSearch(VerkaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufkst_Click(int Index)
{
    lookupChosen(VerkaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenverkaufkst_KeyPress(int Index, int &KeyAscii)
{
    lookupKey(VerkaufKst, Index, KeyAscii);
}

void stammartikelgruppen::cbosteuergruppenverkaufkst_LostFocus(int Index)
{
    lookupLeft(VerkaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufustsatz_GotFocus(int Index)
{
    lookupEntered(ZukaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufustsatz_Change(int Index)
{
    lookupSearch(ZukaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufustsatz_Click(int Index)
{
    lookupChosen(ZukaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufustsatz_KeyPress(int Index, int &KeyAscii)
{
    lookupKey(ZukaufUst, Index, KeyAscii);
}

void stammartikelgruppen::cbosteuergruppenzukaufustsatz_LostFocus(int Index)
{
    lookupLeft(ZukaufUst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufkst_GotFocus(int Index)
{
    lookupEntered(ZukaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufkst_Change(int Index)
{
    lookupSearch(ZukaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufkst_Click(int Index)
{
    lookupChosen(ZukaufKst, Index);
}

void stammartikelgruppen::cbosteuergruppenzukaufkst_KeyPress(int Index, int &KeyAscii)
{
    lookupKey(ZukaufKst, Index, KeyAscii);
}

void stammartikelgruppen::cbosteuergruppenzukaufkst_LostFocus(int Index)
{
    lookupLeft(ZukaufKst, Index);
}

// ---- the shares and the accounts ----------------------------------------------------------------

void stammartikelgruppen::refuseMatrixValue(QWidget *feld, const QString &element)
{
    // Stays at 1 for the callers: vsbsteuergruppen_Change puts the bar back on it, and checkExtra
    // stops.
    Fehler = 1;
    // The page has to be in front before the field can take the focus at the end.
    tab->setCurrentIndex(matrixPage);
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    // Moving the focus makes another field run its check; with Kontrolle at 0 that check is
    // skipped, so one mistake does not raise a second message. Entering the refused field sets
    // Kontrolle to 1 again through matrixEntered.
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void stammartikelgruppen::kontoPruefen(QLineEdit *feld, const QString &element)
{
    // After a refusal one check is passed over, and the next is armed again.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const QString s = feld->text();
    const qsizetype n = s.trimmed().size();
    // Digits only within the trimmed length, counted from the first character as it stands: a
    // blank in front fails, blanks behind do not.
    for (qsizetype i = 0; i < n && Fehler == 0; ++i)
        if (s[i].unicode() < 48 || s[i].unicode() > 57)
            Fehler = 1;
    if (Fehler == 0) {
        QString ziffern = s.left(n);
        // Leading zeros do not count towards the length: 00123456 is read as 123456 and passes,
        // while 1234567 has seven digits and fails. One character is kept, so 000 is read as 0. An
        // empty field passes and is stored as 0.
        while (ziffern.size() > 1 && ziffern.front() == u'0')
            ziffern.remove(0, 1);
        if (ziffern.size() > 6 || (!ziffern.isEmpty() && ziffern.toLongLong() > AccountMax))
            Fehler = 1;
    }
    if (Fehler == 1)
        refuseMatrixValue(feld, element);
    else
        Kontrolle = 1;
}

void stammartikelgruppen::checkShare(NumberField *feld, const QString &element)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        eingabeAbgewiesen(feld);
        return;
    }
    Fehler = 0;
    QString t = feld->text(); // the field keeps its text
    const Currency wert = Currency::fromDouble(ZahlAusText2(t));
    // Both limits are allowed: 0 and 99.99 pass, whereas 100 and -0.01 are refused. Input for
    // which eingabeAbgewiesen holds is refused whatever number the text gives.
    if (eingabeAbgewiesen(feld) || wert < Currency() || wert > ShareMax)
        refuseMatrixValue(feld, element);
    else
        Kontrolle = 1;
}

void stammartikelgruppen::txtsteuergruppenverkaufverrechnen_GotFocus(int Index)
{
    matrixEntered(Index);
}

// Enter leads from the share to the cost centre of the same half and row.
void stammartikelgruppen::txtsteuergruppenverkaufverrechnen_KeyPress(int Index, int &KeyAscii)
{
    enterNach(cbosteuergruppenverkaufkst[Index], KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenverkaufverrechnen_LostFocus(int Index)
{
    checkShare(txtsteuergruppenverkaufverrechnen[Index], QStringLiteral("txtsteuergruppenverkaufverrechnen"));
}

// Refuses outright, without looking at the value or at Kontrolle, unlike the check on leaving the
// field.
void stammartikelgruppen::txtsteuergruppenverkaufverrechnen_Error(int Index)
{
    refuseMatrixValue(txtsteuergruppenverkaufverrechnen[Index], QStringLiteral("txtsteuergruppenverkaufverrechnen"));
}

void stammartikelgruppen::txtsteuergruppenzukaufverrechnen_GotFocus(int Index)
{
    matrixEntered(Index);
}

void stammartikelgruppen::txtsteuergruppenzukaufverrechnen_KeyPress(int Index, int &KeyAscii)
{
    enterNach(cbosteuergruppenzukaufkst[Index], KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenzukaufverrechnen_LostFocus(int Index)
{
    checkShare(txtsteuergruppenzukaufverrechnen[Index], QStringLiteral("txtsteuergruppenzukaufverrechnen"));
}

void stammartikelgruppen::txtsteuergruppenzukaufverrechnen_Error(int Index)
{
    refuseMatrixValue(txtsteuergruppenzukaufverrechnen[Index], QStringLiteral("txtsteuergruppenzukaufverrechnen"));
}

void stammartikelgruppen::txtsteuergruppenverkaufkonto_GotFocus(int Index)
{
    matrixEntered(Index);
}

void stammartikelgruppen::txtsteuergruppenverkaufkonto_KeyPress(int Index, int &KeyAscii)
{
    enterNach(txtsteuergruppenverkaufkontoanz[Index], KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenverkaufkonto_LostFocus(int Index)
{
    kontoPruefen(txtsteuergruppenverkaufkonto[Index], QStringLiteral("txtsteuergruppenverkaufkonto"));
}

void stammartikelgruppen::txtsteuergruppenverkaufkontoanz_GotFocus(int Index)
{
    matrixEntered(Index);
}

// From the last sales field Enter crosses over to the first purchase field of the same row.
void stammartikelgruppen::txtsteuergruppenverkaufkontoanz_KeyPress(int Index, int &KeyAscii)
{
    enterNach(cbosteuergruppenzukaufustsatz[Index], KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenverkaufkontoanz_LostFocus(int Index)
{
    kontoPruefen(txtsteuergruppenverkaufkontoanz[Index], QStringLiteral("txtsteuergruppenverkaufkontoanz"));
}

void stammartikelgruppen::txtsteuergruppenzukaufkonto_GotFocus(int Index)
{
    matrixEntered(Index);
}

void stammartikelgruppen::txtsteuergruppenzukaufkonto_KeyPress(int Index, int &KeyAscii)
{
    enterNach(txtsteuergruppenzukaufkontoanz[Index], KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenzukaufkonto_LostFocus(int Index)
{
    kontoPruefen(txtsteuergruppenzukaufkonto[Index], QStringLiteral("txtsteuergruppenzukaufkonto"));
}

void stammartikelgruppen::txtsteuergruppenzukaufkontoanz_GotFocus(int Index)
{
    matrixEntered(Index);
}

void stammartikelgruppen::txtsteuergruppenzukaufkontoanz_KeyPress(int Index, int &KeyAscii)
{
    // The last field of a row: the next row in use, else OK, else the first row; never a page.
    QWidget *weiter = cbosteuergruppenverkaufustsatz[0];
    // An enabled look-up marks a row in use, since surplus rows are locked. With 3 tax groups,
    // Enter at the end of row 2 finds row 3 locked and goes to the OK button if that is enabled.
    // The bound on Index keeps Index + 1 inside the vector.
    if (Index < RowCount - 1 && cbosteuergruppenverkaufustsatz[Index + 1]->isEnabled())
        weiter = cbosteuergruppenverkaufustsatz[Index + 1];
    else if (cmdok->isEnabled())
        weiter = cmdok;
    enterNach(weiter, KeyAscii);
}

void stammartikelgruppen::txtsteuergruppenzukaufkontoanz_LostFocus(int Index)
{
    kontoPruefen(txtsteuergruppenzukaufkontoanz[Index], QStringLiteral("txtsteuergruppenzukaufkontoanz"));
}

// ---- the template's steps -----------------------------------------------------------------------

void stammartikelgruppen::loadExtra()
{
    // Replaces the whole store, so entries not yet written are dropped and pointers obtained from
    // element are no longer valid. A record without a number gives 0 here.
    Steuergruppenzeilen = TaxMatrix::read(dat->database(), wert(QStringLiteral("lnummer")).toLongLong());
    // Paging and locking go by this count, so it has to be set from the new list before the matrix
    // is shown.
    SteuergruppenAnzahl = int(Steuergruppenzeilen.size());
    SteuergruppeErsteZeile = 1;
    anzeigesteuergruppen();
}

void stammartikelgruppen::checkExtra()
{
    using Pruefung = void (stammartikelgruppen::*)(int);
    // Listed in the order of the fields in a row, so the first field from the left that fails is
    // the one reported.
    static const Pruefung pruefungen[] = {
        &stammartikelgruppen::cbosteuergruppenverkaufustsatz_LostFocus,
        &stammartikelgruppen::txtsteuergruppenverkaufverrechnen_LostFocus,
        &stammartikelgruppen::cbosteuergruppenverkaufkst_LostFocus,
        &stammartikelgruppen::txtsteuergruppenverkaufkonto_LostFocus,
        &stammartikelgruppen::txtsteuergruppenverkaufkontoanz_LostFocus,
        &stammartikelgruppen::cbosteuergruppenzukaufustsatz_LostFocus,
        &stammartikelgruppen::txtsteuergruppenzukaufverrechnen_LostFocus,
        &stammartikelgruppen::cbosteuergruppenzukaufkst_LostFocus,
        &stammartikelgruppen::txtsteuergruppenzukaufkonto_LostFocus,
        &stammartikelgruppen::txtsteuergruppenzukaufkontoanz_LostFocus,
    };
    // Does not start at all when an earlier check has already set Fehler, which leaves that
    // refusal standing.
    for (int d = 0; d < RowCount && Fehler != 1; ++d) {
        // Rows nobody entered still hold what was read from the database and are not checked.
        if (!m_gefuellt[d] || ZeileBearbeitet[d] != 1)
            continue;
        for (const Pruefung p : pruefungen) {
            (this->*p)(d);
            // Stopping at once is essential: the account and share checks begin by setting Fehler
            // to 0, so a further check could wipe out the failure just found and let the saving go
            // on.
            if (Fehler == 1)
                return;
        }
    }
}

QList<QWidget *> stammartikelgruppen::tabReihenfolge() const
{
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    QList<QWidget *> matrix;
    for (int d = 0; d < RowCount; ++d)
        matrix << zeile(d);
    matrix << vsbsteuergruppen;
    // The matrix goes in front of txtanmerkung, which therefore has to be in the inherited list.
    // Counting i up keeps the fields in their order: 50 fields and the bar make 51 widgets, so a
    // txtanmerkung at position 4 ends up at 55.
    qsizetype i = r.indexOf(static_cast<QWidget *>(txtanmerkung));
    for (QWidget *w : matrix)
        r.insert(i++, w);
    return r;
}

// Names the table whose rows belong to a group's record and the column that ties them to it.
QList<LoadedRecord::Part> stammartikelgruppen::sideParts() const
{
    return {{.table = QStringLiteral("Steuertabellen"), .keyColumn = QStringLiteral("artikelgruppe")}};
}

// Gives one line of text per tax group, taken from the store. What is typed in the fields appears
// only after speichernsteuergruppen has copied it back. The shares go in as raw integers, so no
// number format or rounding affects the text, and the group's number and name are left out because
// this page does not change them.
QStringList stammartikelgruppen::sideValues() const
{
    QStringList r;
    for (const Steuergruppenzeile &z : Steuergruppenzeilen)
        r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                 .arg(z.steuergruppe)
                 .arg(z.verkaufustsatz)
                 .arg(z.verkaufverrechnen.raw())
                 .arg(z.verkaufkst)
                 .arg(z.verkaufkonto)
                 .arg(z.verkaufkontoanz)
                 .arg(z.zukaufustsatz)
                 .arg(z.zukaufverrechnen.raw())
                 .arg(z.zukaufkst)
                 .arg(z.zukaufkonto)
                 .arg(z.zukaufkontoanz);
    return r;
}

// Copies the visible page into the store first; pages left earlier were copied when the bar moved.
// Without this step the edits on the page now shown would be missing from what is written.
void stammartikelgruppen::afterRowWritten(qint64 schluessel)
{
    speichernsteuergruppen();
    TaxMatrix::write(dat->database(), schluessel, Steuergruppenzeilen);
}

// Removes the tax rows while the group still exists, so none are left behind that refer to a
// deleted group.
void stammartikelgruppen::beforeRowDeleted(qint64 schluessel)
{
    TaxMatrix::removeArticleGroup(dat->database(), schluessel);
}

void stammartikelgruppen::nameRefused()
{
    // The editor may have no master-data window behind it, and then there is no selection to
    // clear.
    if (stamm *b = baum())
        b->auswahlLeeren();
}
