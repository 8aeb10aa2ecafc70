/*
 * Edits chart definitions: measured values on the first page, feedstock articles, products and
 * fill sums on the second. The constructor builds the rows in code, wires their handlers and
 * finally declares one field table covering the stored controls. Entering a look-up row notes its
 * key; leaving it with another key copies the colour of the chosen record into the row's swatches.
 * Kontrolle arms the leave checks, and Gesamtkontrolle keeps the complete check from changing
 * colours. Target boxes and swatches of both pages share one list each, so row numbers, list
 * positions and column numbers have to stay in step.
 */
#include "stammgrafiken.h"

#include "farbwahl.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "masterdata/stamm.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/colorswatch.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colours are packed with red in the lowest byte, as Farbe does, so 255 is full red without green
// or blue.
constexpr qint64 Rot = 255;

CatalogueParameters katalogParameter()
{
    CatalogueParameters p{QStringLiteral("StammGrafiken"), QStringLiteral("Grafiken"),    QStringLiteral("Grafiken"),
                          QStringLiteral("panGrafiken"),   QStringLiteral("tabGrafiken"), QStringLiteral("Grafiken")};
    // The list always opens sorted by number.
    p.sortierungSpeichern = false;
    return p;
}

LookupFamily measuredValueFamily()
{
    LookupFamily f = ParentLookup::katalogFamilie(QStringLiteral("Messwerte"));
    f.secondKey = LookupFamily::SecondKey::Number3;
    return f;
}

// Loaded and new rows list every active article (and the built-in one); entering a row narrows
// it to the articles of the row's kind.
LookupFamily artikelFamilie(const QString &art)
{
    LookupFamily f = ParentLookup::katalogFamilie(QStringLiteral("Artikel"));
    f.numberColumnName = QStringLiteral("Kürzel");
    f.sortOrder = QStringLiteral("Kürzel");
    f.anzeige = LookupFamily::Anzeige::KN;
    f.secondKey = LookupFamily::SecondKey::Kuerzel;
    f.codeColumn = LookupFamily::Switches::FilterArtikel;
    f.codeFilter = LookupFamily::Switches::FilterArtikel;
    // The inner brackets matter because the condition itself may contain an or: without them,
    // "aktiv > 0 and Zusatzkomponente = 1 or komponente = 1" would also let in inactive
    // components.
    const QString zeilen = QStringLiteral("aktiv < 0 or (aktiv > 0 and (%1))").arg(art);
    // The bound key keeps the row's present article in the narrowed list even when it is inactive
    // or of the other kind. Searching has no such exception.
    f.oeffnenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(zeilen);
    f.suchenBedingung = zeilen;
    return f;
}

QCheckBox *newCheckBox(const QString &name, const QString &text = {})
{
    auto *c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

QString element(const QString &name, int index)
{
    // Names count from 0: index 0 of txtFarbeWert gives txtFarbeWert_0.
    return QStringLiteral("%1_%2").arg(name).arg(index);
}

} // namespace

// Both Alt lists get their full size here, because the focus handlers keep references to their
// elements. Resizing them later would leave those references dangling.
StammGrafiken::StammGrafiken(stamm *baum, QWidget *parent)
    : Katalogformular(katalogParameter(), baum, parent), AltWert(Messwertzeilen, 0), AltArtikel(Artikelzeilen, 0)
{
    txtbezeichnung->setMaxLength(60);

    // First page: the measured values with their colours and target lines, then the periods.
    auto *form = new QWidget;
    Ui::StammGrafiken::setupUi(form);
    for (int n = 1; n <= Messwertzeilen; ++n) {
        const QString nr = QString::number(n);
        // Field table and handlers keep the address of each look-up; behind a unique_ptr it stays
        // the same while the vector grows.
        m_werte.push_back(std::make_unique<ParentLookup>(
            *this,
            ParentLookup::Beschreibung{QStringLiteral("Messwerte"), QStringLiteral("Wert") + nr,
                                       QStringLiteral("cboWert") + nr, QStringLiteral("datWert") + nr,
                                       QStringLiteral("panWert") + nr, nr},
            measuredValueFamily()));
        ParentLookup &l = *m_werte.back();
        l.cbo->setMinimumWidth(px(3600));
        QWidget *zeile = nullptr;
        QPushButton *knopf = nullptr;
        // farbe returns the swatch and passes the row widget and the button out through zeile and
        // knopf, which are used again for the target colour below.
        txtFarbeWert << farbe(element(QStringLiteral("txtFarbeWert"), n - 1),
                              element(QStringLiteral("cmdFarbeWert"), n - 1), zeile, knopf);
        cmdFarbeWert << knopf;
        wertRaster->addWidget(l.pan, n, 0);
        wertRaster->addWidget(l.cbo, n, 1);
        wertRaster->addWidget(zeile, n, 2);
        chkSollwert << newCheckBox(element(QStringLiteral("chkSollwert"), n - 1), QStringLiteral("anzeigen"));
        wertRaster->addWidget(chkSollwert.back(), n, 3);
        txtSollWert << farbe(element(QStringLiteral("txtSollWert"), n - 1),
                             element(QStringLiteral("cmdSollwert"), n - 1), zeile, knopf);
        cmdSollwert << knopf;
        wertRaster->addWidget(zeile, n, 4);
    }
    betragsfeld(txtPerioden, QStringLiteral("##0"), Currency::fromInt(999));
    betragsfeld(txtperiodenr, QStringLiteral("##0"), Currency::fromInt(999));
    formZeilen(grafikRows);

    // Second page: the feedstock articles, the products and the two fill sums.
    const LookupFamily befuellung = artikelFamilie(QStringLiteral("Zusatzkomponente = 1 or komponente = 1"));
    const LookupFamily erzeugung = artikelFamilie(QStringLiteral("Erzeugnis = 1"));
    for (int i = 0; i < Artikelzeilen; ++i) {
        // One running index covers both groups: feedstock rows come first, products after them.
        const bool produkt = i >= Befuellungszeilen;
        // The visible number starts again at 1 for the products, while the column keeps the
        // running one: with ten feedstock rows, i = 10 is labelled 1 but stored in Artikel11.
        const int nr = produkt ? i - Befuellungszeilen + 1 : i + 1;
        m_artikel.push_back(std::make_unique<ParentLookup>(
            *this,
            ParentLookup::Beschreibung{QStringLiteral("Artikel"), QStringLiteral("Artikel%1").arg(i + 1),
                                       element(QStringLiteral("cboArtikel"), i),
                                       element(QStringLiteral("datArtikel"), i),
                                       element(QStringLiteral("panArtikel"), i), QString::number(nr)},
            produkt ? erzeugung : befuellung));
        ParentLookup &l = *m_artikel.back();
        l.aufSeite(1);
        l.cbo->setMinimumWidth(px(3600));
        // Products sit one grid row lower, which leaves a row free between the groups: i = 9 goes
        // to row 10, i = 10 to row 12.
        const int zeile = produkt ? i + 2 : i + 1;
        QWidget *feld = nullptr;
        QPushButton *knopf = nullptr;
        txtFarbeArtikel << farbe(element(QStringLiteral("txtFarbeArtikel"), i),
                                 element(QStringLiteral("cmdFarbeArtikel"), i), feld, knopf);
        cmdFarbeArtikel << knopf;
        artikelRaster->addWidget(l.pan, zeile, 0);
        artikelRaster->addWidget(l.cbo, zeile, 1);
        artikelRaster->addWidget(feld, zeile, 2);
        if (!produkt) {
            chkTM << newCheckBox(element(QStringLiteral("chkTM"), i));
            artikelRaster->addWidget(chkTM.back(), zeile, 3);
            continue;
        }
        // The list already holds one box for each measured value, so product i lands at position i
        // only while Messwertzeilen equals Befuellungszeilen. The same holds for txtSollWert and
        // cmdSollwert.
        chkSollwert << newCheckBox(element(QStringLiteral("chkSollwert"), i), QStringLiteral("anzeigen"));
        artikelRaster->addWidget(chkSollwert.back(), zeile, 3);
        txtSollWert << farbe(element(QStringLiteral("txtSollWert"), i), element(QStringLiteral("cmdSollwert"), i), feld,
                             knopf);
        cmdSollwert << knopf;
        artikelRaster->addWidget(feld, zeile, 4);
    }
    // With twelve articles the last product is in row 13, so the sums take rows 15 and 16 and row
    // 14 stays free.
    const int summen = Artikelzeilen + 3;
    QWidget *fm = nullptr;
    QWidget *tm = nullptr;
    txtFarbeFM = farbe(QStringLiteral("txtFarbeFM"), QStringLiteral("cmdFarbeFM"), fm, cmdFarbeFM);
    txtFarbeTM = farbe(QStringLiteral("txtFarbeTM"), QStringLiteral("cmdFarbeTM"), tm, cmdFarbeTM);
    artikelRaster->addWidget(fm, summen, 2);
    artikelRaster->addWidget(tm, summen + 1, 2);
    seiteEinfuegen(panArtikel, QStringLiteral("Artikel"));
    // A widget deletes the children it still has, so the form may go only after its rows and the
    // article page have been moved to the window.
    delete form;

    // Handlers: entering starts editing; only the look-ups, the number and the periods check.
    zahlfeldAnmelden(txtPerioden, [this] { txtPerioden_LostFocus(txtPerioden); });
    zahlfeldAnmelden(txtperiodenr, [this] { txtPerioden_LostFocus(txtperiodenr); });
    feldAnmelden(txtPerioden, [this] { txtPerioden_LostFocus(txtPerioden); });
    feldAnmelden(txtperiodenr, [this] { txtPerioden_LostFocus(txtperiodenr); });
    for (int n = 1; n <= Messwertzeilen; ++n)
        registerLookupField(cboWert(n), AltWert[n - 1], [this, n] { cboWert_LostFocus(n); });
    for (int i = 0; i < Artikelzeilen; ++i) {
        registerLookupField(cboArtikel(i), AltArtikel[i], [this, i] { cboArtikel_LostFocus(i); });
        LookupCombo *c = cboArtikel(i).cbo;
        // The second page has its own Enter order, since enterChain covers only the first.
        onKeyPress(c->lineEdit(), [this, c](int &k) { articleEnter(c, k); });
    }
    for (QCheckBox *c : kaesten()) {
        feldAnmelden(c, [this] { Kontrolle = 1; });
        // The boxes of the measured values are in enterChain; only those of the second page need
        // articleEnter. The look-ups must exist by now, because enterChain reads them.
        if (!enterChain().contains(c))
            onKeyPress(c, [this, c](int &k) { articleEnter(c, k); });
    }
    QList<QWidget *> farben;
    for (ColorSwatch *f : farbfelder())
        farben << f;
    for (QPushButton *b : farbknoepfe())
        farben << b;
    for (QWidget *w : farben) {
        onGotFocus(w, [this] { feldBetreten(); });
        onLostFocus(w, [this] { Kontrolle = 1; });
    }
    // Comes last because the table takes the addresses of the controls and look-ups created above.
    declareStoredFields();
}

StammGrafiken::~StammGrafiken() = default;

ColorSwatch *StammGrafiken::farbe(const QString &feld, const QString &knopf, QWidget *&zeile, QPushButton *&b)
{
    // The click handler needs the swatch, but farbzeile returns it only after taking the handler.
    // Both share this holder, which is filled right after the call and so before a click can
    // arrive.
    auto ziel = std::make_shared<ColorSwatch *>(nullptr);
    const Farbzeile z = farbzeile(
        feld, knopf, px(600),
        [this, ziel] {
            feldBetreten();
            (*ziel)->setVbColor(Farbe((*ziel)->vbColor()));
        },
        false);
    *ziel = z.feld;
    zeile = z.zeile;
    b = z.knopf;
    return z.feld;
}

void StammGrafiken::registerLookupField(ParentLookup &l, qint64 &alt, std::function<void()> verlassen)
{
    nachschlagAnmelden(l, std::move(verlassen));
    ParentLookup *n = &l;
    // The reference to alt outlives this call; it points into AltWert or AltArtikel, which live in
    // the window.
    onGotFocus(l.cbo, [this, n, &alt] {
        feldBetreten();
        n->GotFocus();
        // Read after GotFocus has run, so that it is the key the row holds when editing starts. An
        // empty row counts as 0.
        alt = n->schluessel().toLongLong();
    });
}

QList<ColorSwatch *> StammGrafiken::farbfelder() const
{
    QList<ColorSwatch *> r;
    // The fixed order of the list has no effect; it serves to give all swatches the same focus
    // handling.
    r << txtFarbeWert << txtSollWert << txtFarbeArtikel << txtFarbeFM << txtFarbeTM;
    return r;
}

QList<QPushButton *> StammGrafiken::farbknoepfe() const
{
    // Used both for the focus handling and for enabling, so a new colour button has to be added
    // here to get either.
    QList<QPushButton *> r;
    r << cmdFarbeWert << cmdSollwert << cmdFarbeArtikel << cmdFarbeFM << cmdFarbeTM;
    return r;
}

QList<QCheckBox *> StammGrafiken::kaesten() const
{
    QList<QCheckBox *> r;
    r << chkSollwert << chkTM << chkSummeFM << chkSummeTM;
    return r;
}

qint64 StammGrafiken::Farbe(qint64 AltFarbe)
{
    feldBetreten();
    const std::optional<QColor> c = farbdialog();
    if (!c)
        return AltFarbe;
    // Red goes into the lowest byte, then green, then blue: red 255, green 128 and blue 0 give 255
    // + 32768 = 33023.
    return c->red() | (c->green() << 8) | (c->blue() << 16);
}

void StammGrafiken::kontrollieren()
{
    // While the whole check runs, leaving a look-up row changes no colour; whatever way the
    // check ends, the next leave does again.
    Gesamtkontrolle = 1;
    // A scope guard: the deleter writes 0 and frees nothing. It also runs when the base check
    // leaves by an exception.
    const std::unique_ptr<int, void (*)(int *)> zurueck(&Gesamtkontrolle, [](int *g) { *g = 0; });
    Katalogformular::kontrollieren();
}

void StammGrafiken::checkExtra()
{
    // The checks are listed in the order periods, measured values, articles, so first-page rows
    // come before those of the second.
    QList<std::function<void()>> reihe{[this] { txtPerioden_LostFocus(txtPerioden); },
                                       [this] { txtPerioden_LostFocus(txtperiodenr); }};
    for (int n = 1; n <= Messwertzeilen; ++n)
        reihe << [this, n] { cboWert_LostFocus(n); };
    for (int i = 0; i < Artikelzeilen; ++i)
        reihe << [this, i] { cboArtikel_LostFocus(i); };
    pruefungen(reihe);
}

void StammGrafiken::txtPerioden_LostFocus(NumberField *feld)
{
    // A refusal sets Kontrolle to 0 before it moves the focus. The leave this causes ends here
    // without a second message and arms the next check.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    // An empty field has no value and is refused like one out of range; 0 and 999 are accepted,
    // 1000 is not.
    const std::optional<Currency> v = feld->value();
    // Both periods must be given: a chart without them has no period to open with.
    if (!eingabeAbgewiesen(feld) && v && *v >= Currency::fromInt(0) && *v <= Currency::fromInt(999)) {
        Kontrolle = 1;
        return;
    }
    Fehler = 1;
    // The periods are on the first page, which has to be in front before the field can take the
    // focus.
    tab->setCurrentIndex(0);
    // Both period fields say the messages of the first.
    const QString e = QStringLiteral("txtPerioden");
    dialogs().message(text(e, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(e, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    // Has to precede setFocus, or leaving the current field could start its check while this
    // refusal is being handled.
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void StammGrafiken::zeileVerlassen(ParentLookup &l, qint64 &alt, const QString &tabelle, const QString &spalte,
                                   const QList<ColorSwatch *> &felder)
{
    // Read before LostFocus, which may itself change Kontrolle.
    const bool armed = Kontrolle == 1;
    // A refused entry ends here: neither the remembered key nor the colours change.
    if (l.LostFocus() == 0) {
        Fehler = 1;
        return;
    }
    const qint64 k = l.schluessel().toLongLong();
    // Colours the user picked survive a leave without a change: entered with key 5 and left with
    // 5, nothing is read; left with 7, the colour of record 7 replaces them.
    if (!armed || Gesamtkontrolle == 1 || k == alt)
        return;
    // Remembered before the query, so leaving again with the same key does not fetch the colour a
    // second time, even after a failed read.
    alt = k;
    // Column and table are literals from the two callers and go into the text, since a placeholder
    // can stand only for a value; the key is bound.
    QSqlQuery q(dattemp->database());
    q.setForwardOnly(true);
    // A colour that cannot be read leaves the row's colours as they are.
    if (const DbError e =
            Db::query(q, QStringLiteral("select %1 from %2 where lnummer = ?").arg(spalte, tabelle), {k})) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    // No record, as for an emptied row without a match, or a null colour leaves the swatches
    // alone. Otherwise row colour and target colour become the same.
    if (q.next() && !q.value(0).isNull())
        for (ColorSwatch *f : felder)
            f->setVbColor(q.value(0).toLongLong());
}

void StammGrafiken::cboWert_LostFocus(int n)
{
    // n counts from 1 as in the column names, the lists from 0.
    zeileVerlassen(cboWert(n), AltWert[n - 1], QStringLiteral("Messwerte"), QStringLiteral("Farbe"),
                   {txtFarbeWert[n - 1], txtSollWert[n - 1]});
}

void StammGrafiken::cboArtikel_LostFocus(int index)
{
    // Feedstock rows have no target line. At their index txtSollWert holds the swatch of a
    // measured value, so only products may add it.
    QList<ColorSwatch *> felder{txtFarbeArtikel[index]};
    if (index >= Befuellungszeilen)
        felder << txtSollWert[index];
    zeileVerlassen(cboArtikel(index), AltArtikel[index], QStringLiteral("Artikel"), QStringLiteral("Hintergrundfarbe"),
                   felder);
}

int StammGrafiken::TextAnzeigeWert(int n, qint64 lnummer)
{
    // Shows the record only; the colour is copied by the leave handler and not here.
    return cboWert(n).textanzeige(lnummer);
}

int StammGrafiken::TextAnzeigeArtikel(int index, qint64 lnummer)
{
    return cboArtikel(index).textanzeige(lnummer);
}

void StammGrafiken::beforeLoad()
{
    // Each row's list holds its stored key, even when that row is no longer active.
    // A row without a key still gets the wide list, not the one its last entering narrowed.
    const auto schluessel = [this](const QString &spalte) {
        const QVariant v = wert(spalte);
        return v.isNull() ? QVariant(0) : v;
    };
    // The lists are filled before the field table shows the keys, so that each key finds its row.
    for (int n = 1; n <= Messwertzeilen; ++n)
        cboWert(n).listeLaden(schluessel(QStringLiteral("Wert%1").arg(n)));
    for (int i = 0; i < Artikelzeilen; ++i)
        cboArtikel(i).listeLaden(schluessel(QStringLiteral("Artikel%1").arg(i + 1)));
}

void StammGrafiken::saveExtra()
{
    // Each save writes 0, whatever the record held before.
    setzen(QStringLiteral("Status"), 0);
}

void StammGrafiken::enableExtra(bool ein)
{
    // Swatches and boxes are stored fields and are switched with the table; the buttons are not in
    // it.
    for (QPushButton *b : farbknoepfe())
        b->setEnabled(ein);
}

void StammGrafiken::declareStoredFields()
{
    // The columns' names live as long as the program: the field table keeps them as C strings.
    static QList<QByteArray> namen;
    // Growing the list moves the QByteArray objects but not the characters they own, so pointers
    // handed out earlier stay valid. The contains test lets a second window use the names of the
    // first again.
    const auto column = [](const QString &name) {
        const QByteArray n = name.toUtf8();
        if (!namen.contains(n))
            namen << n;
        return namen[namen.indexOf(n)].constData();
    };
    using K = RecordField::Kind;
    // Turns a number into the function the table calls for a new record's preset.
    const auto value = [](int v) { return [v] { return QVariant(v); }; };
    const auto rot = value(Rot);
    const auto clear = value(0);
    // A new chart starts with 7 in Perioden and 30 in Periodenr.
    QList<RecordField> f{{"Perioden", K::Whole, txtPerioden, nullptr, value(7)},
                         {"Periodenr", K::Whole, txtperiodenr, nullptr, value(30)}};
    for (int n = 1; n <= Messwertzeilen; ++n) {
        f.append({column(QStringLiteral("Wert%1").arg(n)), K::Key, nullptr, &cboWert(n), {}, false, true});
        f.append({column(QStringLiteral("FarbeMesswert%1").arg(n)), K::Colour, txtFarbeWert[n - 1], nullptr, rot});
    }
    // The Sollwert columns run through both pages: the first ten belong to the measured values and
    // the rest to the products, which is why this loop reads chkSollwert[i] for feedstock rows
    // too.
    for (int i = 0; i < Artikelzeilen; ++i) {
        const QString nr = QString::number(i + 1);
        f.append({column(QStringLiteral("Artikel") + nr), K::Key, nullptr, &cboArtikel(i), {}, false, true});
        f.append({column(QStringLiteral("FarbeArtikel") + nr), K::Colour, txtFarbeArtikel[i], nullptr, rot});
        f.append({column(QStringLiteral("Sollwert") + nr), K::Tristate, chkSollwert[i], nullptr, clear});
        f.append({column(QStringLiteral("FarbeSollwert") + nr), K::Colour, txtSollWert[i], nullptr, rot});
        if (i < Befuellungszeilen)
            f.append({column(QStringLiteral("TM") + nr), K::Tristate, chkTM[i], nullptr, clear});
    }
    f.append({"SummeFM", K::Tristate, chkSummeFM, nullptr, clear});
    f.append({"FarbeFM", K::Colour, txtFarbeFM, nullptr, rot});
    f.append({"SummeTM", K::Tristate, chkSummeTM, nullptr, clear});
    f.append({"FarbeTM", K::Colour, txtFarbeTM, nullptr, rot});
    setStoredFields(f);
}

QList<QWidget *> StammGrafiken::enterChain() const
{
    // Only controls of the first page: name, each measured value with its target box, then both
    // periods.
    QList<QWidget *> r{txtbezeichnung};
    for (int n = 1; n <= Messwertzeilen; ++n)
        r << m_werte[n - 1]->cbo << chkSollwert[n - 1];
    r << txtPerioden << txtperiodenr;
    return r;
}

void StammGrafiken::articleEnter(QWidget *von, int &KeyAscii)
{
    // 13 is the Enter key; other keys, or Enter with the setting off, go on unchanged.
    if (g().EnterAlsTab != 1 || KeyAscii != 13)
        return;
    QList<QWidget *> befuellung;
    for (int i = 0; i < Befuellungszeilen; ++i)
        befuellung << m_artikel[i]->cbo << chkTM[i];
    // The fill sums end the feedstock chain, so Enter never runs from there into the products.
    befuellung << chkSummeFM << chkSummeTM;
    // The products are named by fixed positions 10 and 11. A change of Befuellungszeilen or
    // Artikelzeilen has to be carried over here.
    const QList<QWidget *> erzeugung{m_artikel[10]->cbo, chkSollwert[10], m_artikel[11]->cbo, chkSollwert[11]};
    const QList<QWidget *> &kette = befuellung.contains(von) ? befuellung : erzeugung;
    const int i = int(kette.indexOf(von));
    // A control in neither chain keeps its key press.
    if (i < 0)
        return;
    // The key is used up here, so that it does not act a second time in the control.
    KeyAscii = 0;
    // After the last control Enter goes to the OK button, or to the grid while that button is
    // disabled: from chkSummeTM it leaves the page and does not start at its top again.
    QWidget *ziel = i + 1 < kette.size() ? kette[i + 1]
                    : cmdok->isEnabled() ? static_cast<QWidget *>(cmdok)
                                         : static_cast<QWidget *>(grd);
    ziel->setFocus(Qt::TabFocusReason);
}

QList<QWidget *> StammGrafiken::tabReihenfolge() const
{
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    for (int i = 0; i < Messwertzeilen; ++i) {
        // Each swatch and its button follow the control they belong to: the value colour behind
        // the combo, the target colour behind the box.
        nachEinreihen(r, m_werte[i]->cbo, {txtFarbeWert[i], cmdFarbeWert[i]});
        nachEinreihen(r, chkSollwert[i], {txtSollWert[i], cmdSollwert[i]});
    }
    // The second page is collected as one run and put behind txtperiodenr, so Tab goes through the
    // first page's fields before it enters the articles.
    QList<QWidget *> artikel;
    for (int i = 0; i < Artikelzeilen; ++i) {
        artikel << m_artikel[i]->cbo << txtFarbeArtikel[i] << cmdFarbeArtikel[i];
        // A feedstock row ends with its TM box, a product row with its target box, swatch and
        // button.
        if (i < Befuellungszeilen)
            artikel << chkTM[i];
        else
            artikel << chkSollwert[i] << txtSollWert[i] << cmdSollwert[i];
    }
    artikel << chkSummeFM << txtFarbeFM << cmdFarbeFM << chkSummeTM << txtFarbeTM << cmdFarbeTM;
    nachEinreihen(r, txtperiodenr, artikel);
    return r;
}

void StammGrafiken::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Grafiken"),
                              [](stamm *baum) -> QWidget * { return new StammGrafiken(baum); });
}
