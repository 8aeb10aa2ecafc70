/*
 * Shows the cash desk: article keys on the left, the receipt, its sum and a keypad on the right.
 * Form_Load has to follow the constructor, as it reads the price list and the grid size and then
 * has anordnen place everything and layOutKeys make the keys. A pressed article key reads its
 * article, takes the quantity from the display and appends a receipt line, after which markieren
 * and Berechnen bring the highlight and the sum up to date. The receipt exists only as texts in
 * the cells of grdbon, and the sum is added up from them.
 */
#include "kassa.h"

#include "cashdesk.h"

#include "common/numbers.h"
#include "common/plantdb.h"
#include "platform/vbcolor.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>

namespace {

// Twips (the designed sizes) in pixels, at 15 twips to the pixel.
int px(int twips)
{
    // 752 twips are 50.13 and so 50 pixels; 60 twips are 4.
    return qRound(twips / 15.0);
}

// Takes twips. Position and size are rounded separately, so a right or lower edge can lie a pixel
// beside the rounded sum of the two.
void setzen(QWidget *w, int links, int oben, int breite, int hoehe)
{
    w->setGeometry(px(links), px(oben), px(breite), px(hoehe));
}

QFont schrift(double punkte, bool fett = true)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

void hintergrund(QWidget *w, const QColor &farbe)
{
    // Starts from the widget's own palette so that only the button colour changes.
    QPalette p = w->palette();
    p.setColor(QPalette::Button, farbe);
    w->setPalette(p);
}

// A key of the cash desk. Each key keeps a palette of its own, and the style caches a painted
// key face under the identity of the palette it is painted with, so that some 180 keys of a few
// colours would each paint their face afresh. Keys paint with one shared palette per content
// instead: equal palettes are equal in every colour, so every key looks exactly as with its own.
class Taste : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Only the option's copy is exchanged; the key's own palette stays as it was set.
        option.palette = sharedPalette(option.palette);
        p.drawControl(QStyle::CE_PushButton, option);
    }

private:
    static QPalette sharedPalette(const QPalette &eigene)
    {
        // One list serves all keys. Widgets are painted in the GUI thread alone, so it needs no
        // lock. A copy of a QPalette shares its data, so every key that gets the same entry paints
        // under the same identity.
        static QList<QPalette> paletten;
        for (const QPalette &p : std::as_const(paletten))
            if (p == eigene)
                return p;
        // A desk has a few colours; a change of the desktop's colours starts the list anew.
        if (paletten.size() >= 64)
            paletten.clear();
        paletten << eigene;
        return eigene;
    }
};

// The sizes of the right-hand column: a keypad key, a wide button, the gap.
constexpr int K = 752;
// The sizes fit together: five keypad keys with four gaps (5 * 752 + 4 * 60) and two wide buttons
// with one gap (2 * 1970 + 60) both make 4000 twips, the width of the display and the receipt as
// well. Changing one of them alone breaks the common right edge.
constexpr int B = 1970;
constexpr int Gap = 60;

} // namespace

kassa::kassa(QWidget *parent) : WindowBase(QStringLiteral("kassa"), parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Kassa"));
    setWindowState(Qt::WindowMaximized);

    // Stays hidden and takes index 0 of cmdArtikel, so that the real keys count from 1. Its font
    // is the one layOutKeys starts from for each key.
    auto *vorlage = new QPushButton(this);
    vorlage->setObjectName(QStringLiteral("cmdArtikel_0"));
    vorlage->setFont(schrift(12));
    vorlage->setVisible(false);
    cmdArtikel << vorlage;

    grdbon = new QTableWidget(0, 4, this);
    grdbon->setObjectName(QStringLiteral("grdbon"));
    grdbon->setFont(schrift(9.75));
    grdbon->verticalHeader()->hide();
    // The four columns fill the list's width exactly.
    grdbon->horizontalHeader()->setStretchLastSection(true);
    grdbon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdbon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lines are coloured by the window; the selection would paint over them.
    grdbon->setSelectionMode(QAbstractItemView::NoSelection);
    // With no selection in the table, a click has to recolour the lines itself.
    connect(grdbon, &QTableWidget::cellClicked, this, [this] { grdbon_Click(); });

    txtanzeige = new NumberField(this);
    txtanzeige->setObjectName(QStringLiteral("txtanzeige"));
    txtanzeige->setFormat(QStringLiteral("###,###,##0.00"));
    txtanzeige->setCutExcessDecimals(true);
    txtanzeige->setFont(schrift(8.25));
    txtSumme = new NumberField(this);
    txtSumme->setObjectName(QStringLiteral("txtSumme"));
    txtSumme->setFormat(QStringLiteral("###,###,##0.00"));
    txtSumme->setReadOnly(true);
    txtSumme->setFont(schrift(8.25));
    panSumme = new QLabel(QStringLiteral(" Summe:"), this);
    panSumme->setObjectName(QStringLiteral("panSumme"));
    panSumme->setFont(schrift(13.5));
    panSumme->setFrameShape(QFrame::Panel);
    panSumme->setFrameShadow(QFrame::Raised);

    cmdbar = taste(QStringLiteral("cmdbar"), QStringLiteral("Bar"), 24);
    cmdlfs = taste(QStringLiteral("cmdlfs"), QStringLiteral("Lfs"), 24);
    cmdloeschen = taste(QStringLiteral("cmdlöschen"), QStringLiteral("Löschen"), 13.5);
    cmdaendern = taste(QStringLiteral("cmdändern"), QStringLiteral("Preis"), 13.5);
    // The ampersand makes an Alt shortcut of the letter after it.
    cmda = taste(QStringLiteral("cmda"), QStringLiteral("&Artikel"), 8.25);
    cmdschliessen = taste(QStringLiteral("cmdschliessen"), QStringLiteral("&Schließen"), 8.25);

    const QColor grau(192, 192, 192), hell(224, 224, 224);
    cmd0 = taste(QStringLiteral("cmd0"), QStringLiteral("0"), 24, grau);
    cmd1 = taste(QStringLiteral("cmd1"), QStringLiteral("1"), 24, grau);
    cmd2 = taste(QStringLiteral("cmd2"), QStringLiteral("2"), 24, grau);
    cmd3 = taste(QStringLiteral("cmd3"), QStringLiteral("3"), 24, grau);
    cmd4 = taste(QStringLiteral("cmd4"), QStringLiteral("4"), 24, grau);
    cmd5 = taste(QStringLiteral("cmd5"), QStringLiteral("5"), 24, grau);
    cmd6 = taste(QStringLiteral("cmd6"), QStringLiteral("6"), 24, grau);
    cmd7 = taste(QStringLiteral("cmd7"), QStringLiteral("7"), 24, grau);
    cmd8 = taste(QStringLiteral("cmd8"), QStringLiteral("8"), 24, grau);
    cmd9 = taste(QStringLiteral("cmd9"), QStringLiteral("9"), 24, grau);
    cmd00 = taste(QStringLiteral("cmd00"), QStringLiteral("00"), 24, grau);
    cmdkomma = taste(QStringLiteral("cmdkomma"), QStringLiteral(","), 24, grau);
    cmdplus = taste(QStringLiteral("cmdplus"), QStringLiteral("+"), 29.25, hell);
    cmdminus = taste(QStringLiteral("cmdminus"), QStringLiteral("-"), 29.25, hell);
    cmdist = taste(QStringLiteral("cmdist"), QStringLiteral("="), 29.25, hell);
    cmdmal = taste(QStringLiteral("cmdmal"), QStringLiteral("x"), 24, hell);
    cmddiv = taste(QStringLiteral("cmddiv"), QStringLiteral("÷"), 24, hell);
    cmdback = taste(QStringLiteral("cmdback"), QStringLiteral("«"), 24, hell);
    cmdprozent = taste(QStringLiteral("cmdprozent"), QStringLiteral("%"), 18, hell);
    cmdc = taste(QStringLiteral("cmdc"), QStringLiteral("C"), 24, QColor(255, 128, 128));

    // The article keys are not there yet; layOutKeys connects them when it makes them.
    connect(cmdbar, &QPushButton::clicked, this, &kassa::cmdbar_Click);
    connect(cmdlfs, &QPushButton::clicked, this, &kassa::cmdlfs_Click);
    connect(cmdloeschen, &QPushButton::clicked, this, &kassa::cmdloeschen_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &kassa::cmdschliessen_Click);
}

kassa::~kassa() = default;

QPushButton *kassa::taste(const QString &name, const QString &text, double punkte, const QColor &farbe)
{
    auto *b = new Taste(text, this);
    b->setObjectName(name);
    b->setFont(schrift(punkte));
    b->setAutoDefault(false);
    // Without a valid colour the button keeps the palette it has.
    if (farbe.isValid())
        hintergrund(b, farbe);
    return b;
}

// aussen is the window's size in twips, not pixels. An invalid size stands for the maximized
// window.
void kassa::Form_Load(QSize aussen)
{
    // The receipt's header: texts, widths, alignments.
    grdbon->setHorizontalHeaderLabels(
        {QStringLiteral("Stk"), QStringLiteral("Bezeichnung"), QStringLiteral("Preis"), QStringLiteral("Wert")});
    grdbon->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // In twips, 4000 together like the list itself; in pixels 43 + 117 + 48 + 59 = 267, which is
    // also what 4000 twips round to.
    const int breiten[] = {640, 1760, 720, 880};
    for (int c = 0; c < 4; ++c)
        grdbon->setColumnWidth(c, px(breiten[c]));
    try {
        // The three values are read as one: if raster fails after the price list was found, the
        // handler resets that as well.
        const QSqlDatabase db = PlantDb::plantDatabase();
        cashPriceList = CashDesk::preisliste(db);
        const QPair<int, int> groesse = CashDesk::raster(db);
        R = groesse.first;
        C = groesse.second;
    } catch (const DbError &) {
        // A plant that cannot be read opens the cash desk without keys and prices.
        cashPriceList = 0;
        R = C = 0;
    }
    if (!aussen.isValid()) {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        // The available area leaves out task bars. Times 15 undoes px(): 1024 by 768 pixels become
        // 15360 by 11520 twips.
        const QSize maximiert = s ? s->availableGeometry().size() : QSize(1024, 768);
        aussen = QSize(maximiert.width() * 15, maximiert.height() * 15);
    }
    anordnen(aussen.width(), aussen.height());
}

// Works once only. A second run would make a second set of article keys and append it to
// cmdArtikel, whose indexes would then no longer match the places.
void kassa::anordnen(int W, int H)
{
    if (m_arranged)
        return;
    m_arranged = true;
    // The right-hand column, from the bottom up, each control from positions already set.
    const int schliessenLinks = W - B - Gap - 150;
    const int knopfOben = H - 375 - Gap - 850;
    setzen(cmdschliessen, schliessenLinks, knopfOben, B, 375);
    const int aLinks = schliessenLinks - B - Gap;
    setzen(cmda, aLinks, knopfOben, B, 375);
    // Listed from the bottom row to the top one, because the loop moves upwards by one key and one
    // gap after each row.
    const QList<QList<QPushButton *>> block{{cmd0, cmd00, cmdkomma, cmdplus, cmdist},
                                            {cmd1, cmd2, cmd3, cmdminus, cmdprozent},
                                            {cmd4, cmd5, cmd6, cmdmal, cmdback},
                                            {cmd7, cmd8, cmd9, cmddiv, cmdc}};
    int oben = knopfOben - K - Gap - Gap;
    for (const QList<QPushButton *> &reihe : block) {
        for (int k = 0; k < reihe.size(); ++k)
            setzen(reihe[k], aLinks + k * (K + Gap), oben, K, K);
        oben -= K + Gap;
    }
    // The loop ends one row above the block, so one step is taken back. For a height of 11520 the
    // rows lie at 9363, 8551, 7739 and 6927; the loop leaves 6115, and 812 more is 6927 again.
    const int siebenOben = oben + K + Gap;
    const int anzeigeOben = siebenOben - Gap - 435;
    setzen(txtanzeige, aLinks, anzeigeOben, 4000, 435);
    const int barOben = anzeigeOben - K - Gap;
    setzen(cmdbar, aLinks, barOben, B, K);
    setzen(cmdlfs, aLinks + Gap + B, barOben, B, K);
    const int loeschenOben = barOben - K - Gap;
    setzen(cmdloeschen, aLinks, loeschenOben, B, K);
    setzen(cmdaendern, aLinks + Gap + B, loeschenOben, B, K);
    const int summeOben = loeschenOben - 435 - Gap;
    setzen(panSumme, aLinks, summeOben, B, 435);
    setzen(txtSumme, aLinks + Gap + B, summeOben, B, 435);
    // Fills what is left above the sum: it starts at 60 and ends one gap above summeOben.
    setzen(grdbon, aLinks, 60, 4000, summeOben - Gap - Gap);
    layOutKeys(W, H);
}

void kassa::layOutKeys(int W, int H)
{
    // Without an article on a place there is no grid to divide.
    if (R < 1 || C < 1)
        return;
    // The width left of the column, less a margin. For 15360 twips it is 11040; with 12 columns
    // the 13 gaps take 780, and each key gets 10260 / 12 = 855.
    const int A = W - 4000 - Gap - Gap - 200;
    const int V = H - 850;
    const qint64 breite = CIntChecked(double(A - (C + 1) * Gap) / C);
    const qint64 hoehe = CIntChecked(double(V - (R + 1) * Gap) / R);
    // Keys that would not be a pixel wide or high cannot be shown.
    if (px(int(breite)) < 1 || px(int(hoehe)) < 1)
        return;
    QHash<QPair<int, int>, CashDesk::Key> tasten;
    // A failed read leaves the hash empty. Every place then gets a hidden key and the window opens
    // all the same.
    try {
        tasten = CashDesk::tasten(PlantDb::plantDatabase(), R, C);
    } catch (const DbError &) {
    }
    const QFont vorlage = cmdArtikel[0]->font();
    // Keys of one colour share one palette: made once per colour, not once per key.
    QHash<QRgb, QPalette> paletten;
    int n = 0;
    for (int z = 1; z <= R; ++z) {
        for (int s = 1; s <= C; ++s) {
            // Empty places are counted too, so n is always (z - 1) * C + s and equals the key's
            // index in cmdArtikel: with 12 columns, row 2, column 3 is key 15.
            ++n;
            auto *b = new Taste(this);
            b->setObjectName(QStringLiteral("cmdArtikel_%1").arg(n));
            b->setAutoDefault(false);
            setzen(b, int((s - 1) * breite + s * Gap), int((z - 1) * hoehe + z * Gap), int(breite), int(hoehe));
            cmdArtikel << b;
            const auto k = tasten.constFind({z, s});
            if (k == tasten.constEnd()) {
                // An empty place keeps its place in the grid.
                b->setFont(vorlage);
                b->setVisible(false);
                continue;
            }
            QFont f = vorlage;
            // A blank font name keeps the template's family. The four style flags below are set
            // either way, so the template's bold does not carry over to an article that has it
            // off.
            if (!k->schriftname.trimmed().isEmpty())
                f.setFamily(k->schriftname);
            f.setBold(k->fett);
            f.setItalic(k->kursiv);
            f.setUnderline(k->unterstrichen);
            f.setStrikeOut(k->durchgestrichen);
            b->setFont(f);
            // The article's key travels with the button; cmdArtikel_Click reads it back from this
            // property.
            b->setProperty("Tag", k->lnummer);
            b->setText(k->text);
            if (!k->hintergrundfarbe.isNull()) {
                const QColor farbe = fromVbColor(k->hintergrundfarbe.toLongLong());
                auto p = paletten.find(farbe.rgba());
                if (p == paletten.end()) {
                    QPalette neu = b->palette();
                    neu.setColor(QPalette::Button, farbe);
                    // insert() returns the place of the new entry, so p is usable below whether
                    // the colour was known or not.
                    p = paletten.insert(farbe.rgba(), neu);
                }
                b->setPalette(*p);
            }
            if (!k->bild.isEmpty()) {
                const QPixmap bild(k->bild);
                // A path that cannot be loaded gives a null pixmap, and the key then shows its
                // text alone.
                if (!bild.isNull()) {
                    b->setIcon(QIcon(bild));
                    // A picture smaller than the key keeps its size; a larger one is limited to 8
                    // pixels less than the key in each direction.
                    b->setIconSize(bild.size().boundedTo(b->size() - QSize(8, 8)));
                }
            }
            b->setVisible(true);
            // n is captured by value because the loop goes on counting.
            connect(b, &QPushButton::clicked, this, [this, n] { cmdArtikel_Click(n); });
        }
    }
}

// Puts the cursor into the display each time the window becomes active, so that a quantity can be
// typed at once.
void kassa::Form_Activate()
{
    txtanzeige->setFocus(Qt::ActiveWindowFocusReason);
}

void kassa::changeEvent(QEvent *event)
{
    WindowBase::changeEvent(event);
    // The event comes when the window loses activation as well as when it gains it, hence the
    // second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void kassa::cmdArtikel_Click(int Index)
{
    // Index 0 is the hidden template and holds no article.
    if (Index < 1 || Index >= cmdArtikel.size())
        return;
    const qint64 lnummer = cmdArtikel[Index]->property("Tag").toLongLong();
    std::optional<CashDesk::Artikel> a;
    // A failed read leaves a empty and is treated like a deleted article: no line is added, and
    // the display keeps its quantity.
    try {
        a = CashDesk::artikel(PlantDb::plantDatabase(), lnummer, cashPriceList);
    } catch (const DbError &) {
    }
    // A key whose article was deleted meanwhile adds nothing.
    if (!a)
        return;
    // Typing still in progress has to be committed before the text is read, and the display is
    // cleared only after that. With 3 typed and a price of 2,50 the line reads 3, 2,50 and 7,50;
    // the next key pressed without typing finds 0 and counts as 1.
    txtanzeige->commit();
    const Currency menge = CashDesk::menge(txtanzeige->text());
    txtanzeige->setValue(Currency());
    const Currency wert = CashDesk::wert(menge, a->preis);
    const QStringList zellen = CashDesk::zeile(menge, a->bezeichnung, a->preis, wert);
    const int zeile = grdbon->rowCount();
    grdbon->insertRow(zeile);
    for (int c = 0; c < 4; ++c) {
        auto *item = new QTableWidgetItem(zellen[c]);
        item->setTextAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        grdbon->setItem(zeile, c, item);
    }
    grdbon->setCurrentCell(zeile, 0);
    grdbon->scrollToItem(grdbon->item(zeile, 0), QAbstractItemView::PositionAtTop);
    grdbon->setFocus(Qt::OtherFocusReason);
    // Both work on the finished table, so they come after all four cells are set.
    markieren();
    Berechnen();
}

// Adds up the values as the lines show them, already rounded, so that the sum agrees with the
// receipt. Two lines of 0,5 at 0,67 show 0,34 each and make 0,68, not 0,67. A text that is no
// amount counts as 0.
void kassa::Berechnen()
{
    Currency summe;
    for (int r = 0; r < grdbon->rowCount(); ++r)
        if (const QTableWidgetItem *i = grdbon->item(r, 3))
            summe += Currency::parse(i->text()).value_or(Currency());
    txtSumme->setValue(summe);
}

// Recolours every cell, so the earlier highlight needs no undoing. A row number of -1 matches no
// line and leaves all of them plain.
void kassa::faerben(int markiert)
{
    const QColor text = palette().color(QPalette::WindowText);
    for (int r = 0; r < grdbon->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem *i = grdbon->item(r, c)) {
                i->setBackground(r == markiert ? QColor(0, 0, 192) : QColor(Qt::white));
                i->setForeground(r == markiert ? QColor(Qt::white) : text);
            }
}

// Highlights the last line and makes it the current one, keeping the current column if there is
// one. On an empty receipt letzte is -1 and no cell is made current.
void kassa::markieren()
{
    const int letzte = grdbon->rowCount() - 1;
    faerben(letzte);
    if (letzte >= 0)
        grdbon->setCurrentCell(letzte, grdbon->currentColumn() < 0 ? 0 : grdbon->currentColumn());
}

// The clicked line is the current row by now, which is also the one cmdloeschen_Click removes.
void kassa::grdbon_Click()
{
    faerben(grdbon->currentRow());
}

void kassa::cmdloeschen_Click()
{
    // With several lines only the current one goes; in every other case the table is emptied.
    // markieren then moves to the last line, so pressing the button again takes the receipt apart
    // from its end.
    if (grdbon->rowCount() > 1 && grdbon->currentRow() >= 0)
        grdbon->removeRow(grdbon->currentRow());
    else
        grdbon->setRowCount(0);
    markieren();
    Berechnen();
}

void kassa::cmdbar_Click()
{
    grdbon->setRowCount(0);
    // The sum does not follow the table by itself; counted anew over no lines it becomes 0.
    Berechnen();
}

void kassa::cmdlfs_Click()
{
    grdbon->setRowCount(0);
    Berechnen();
}

void kassa::cmdschliessen_Click()
{
    close();
}

void kassaRegistrieren()
{
    // Only the way to make the window is registered; the window itself is built when the factory
    // calls this function.
    WindowFactory::registerWindow(WindowName::CashDesk, [](QWidget *parent) -> QWidget * {
        auto *k = new kassa(parent);
        // Loaded before it is handed out, so a caller gets the window with its prices and keys in
        // place.
        k->Form_Load();
        return k;
    });
}
