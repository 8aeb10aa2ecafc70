/*
 * Shows the plant's charts in a window: the user picks a chart, a period in days and an offset,
 * and reads values off with the mouse. Form_Load and a new choice of chart run loadChart, which
 * calculates, and then Form_Resize, which lays out the window and draws. The period box and the
 * step buttons go through recompute, which calculates and draws without a new layout. The current
 * row of datgrafik is the chart shown, the tag of cbografik holds its key, chart holds the period,
 * and geometrie holds the last drawing for the read-out. Slots that read the database run inside
 * handler.
 */
#include "operations/grafik.h"

#include "common/datacontrol.h"
#include "common/dates.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "operations/chartplantreader.h"
#include "operations/chartreadout.h"
#include "operations/pictureboxsurface.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/vbcolor.h"
#include "ui/formularuebersetzen.h"
#include "ui/lookupcombo.h"
#include "ui/picturebox.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace {

// The window's fixed parts are placed in twips, at 15 twips to the pixel.
constexpr double TwipsProPixel = 15;

int px(double twips)
{
    // Rounds to the nearest pixel: 315 twips are 21 pixels, and 100 twips are 6.67 and become 7.
    return int(std::lround(twips / TwipsProPixel));
}

void place(QWidget *w, double links, double oben, double breite, double hoehe)
{
    // Width and height stay at one pixel or more, so a computed size that is tiny or negative
    // still gives a valid rectangle.
    w->setGeometry(px(links), px(oben), std::max(1, px(breite)), std::max(1, px(hoehe)));
}

// Design widths of the top row and the read-out panel that the layout reads.
constexpr double ChartLabelWidth = 1275;
constexpr double CbografikWidth = 3615;
constexpr double DaysLabelWidth = 1935;
constexpr double CbotageWidth = 735;
constexpr double DaysSuffixWidth = 675;
constexpr double PicLinks = 60;
constexpr double PicTop = 420;
constexpr double ReadoutLineWidth = 1000;
constexpr double ColourWidth = 150;
constexpr double CloseWidth = 1575;
// The client area as designed.
constexpr double DesignWidth = 14160;
constexpr double DesignHeight = 8565;

const QString AktiveGrafiken = QStringLiteral("Select * from Grafiken where aktiv = 1 order by nummer");
const QColor CrossHairColour(192, 192, 192);
// Slots of the picture's overlays: Line1 is the horizontal line of the cross-hair and Line2 the
// vertical one.
constexpr int Line1 = 0;
constexpr int Line2 = 1;

QString tt(const QString &datum)
{
    // Takes the day from characters 6 and 7, the month from 4 and 5 and the year from the first
    // four of a yyyyMMdd text.
    return datum.mid(6, 2) + QLatin1Char('.') + datum.mid(4, 2) + QLatin1Char('.') + datum.left(4);
}

// The read-outs are the shared panel labels, sunken.
QLabel *anzeige(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *l = panel(name, text, parent);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QPushButton *knopf(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter on a focused button presses it, as in the program's dialogs.
    b->setAutoDefault(true);
    return b;
}

// The numeric value of a typed period: the leading number, as the list's own entries have it.
std::optional<double> zahl(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    return std::nullopt;
}

} // namespace

grafik::grafik(QWidget *parent) : WindowBase(WindowName::Chart, parent)
{
    buildForm();
}

grafik::~grafik() = default;

void grafik::buildForm()
{
    setWindowTitle(QStringLiteral("Grafik"));
    // The panels' font of the layout's widths; Liberation Sans stands in where it is missing.
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    schrift.setPointSizeF(8.25);
    setFont(schrift);
    pangrafik = anzeige(QStringLiteral("pangrafik"), QStringLiteral(" Grafik:"), this);
    pangrafik->setFrameShadow(QFrame::Raised);
    cbografik = new LookupCombo(QStringLiteral("cbografik"), this);
    pantage = anzeige(QStringLiteral("pantage"), QStringLiteral(" Betrachtungszeitraum:"), this);
    pantage->setFrameShadow(QFrame::Raised);
    cbotage = new QComboBox(this);
    cbotage->setObjectName(QStringLiteral("cbotage"));
    cbotage->setEditable(true);
    // A typed period is taken over by daysFromList and does not become a new entry of the list.
    cbotage->setInsertPolicy(QComboBox::NoInsert);
    pantage1 = anzeige(QStringLiteral("pantage1"), QStringLiteral(" Tage"), this);
    pantage1->setFrameShadow(QFrame::Raised);
    cmdanfang = knopf(this, QStringLiteral("cmdanfang"), QStringLiteral("| <<"));
    cmdzurueck1 = knopf(this, QStringLiteral("cmdzurück1"), QStringLiteral("<<"));
    cmdzurueck = knopf(this, QStringLiteral("cmdzurück"), QStringLiteral("<"));
    cmdvor = knopf(this, QStringLiteral("cmdvor"), QStringLiteral(">"));
    cmdvor1 = knopf(this, QStringLiteral("cmdvor1"), QStringLiteral(">>"));
    cmdende = knopf(this, QStringLiteral("cmdende"), QStringLiteral(">> |"));
    picDiagramm = new PictureBox(this);
    picDiagramm->setObjectName(QStringLiteral("picDiagramm"));
    picDiagramm->setCursor(Qt::CrossCursor);
    paninfo = new QFrame(this);
    paninfo->setObjectName(QStringLiteral("paninfo"));
    paninfo->setFrameShape(QFrame::Panel);
    paninfo->setFrameShadow(QFrame::Raised);
    paninfodatum = anzeige(QStringLiteral("paninfodatum"), {}, paninfo);
    paninfozeit = anzeige(QStringLiteral("paninfozeit"), {}, paninfo);
    place(paninfodatum, 15, 15, ReadoutLineWidth, 240);
    place(paninfozeit, 15, 240, ReadoutLineWidth, 240);
    // The four label lists share one index per legend entry. Form_Resize places the indexes 0 to
    // 19 in each list, so Legende::Eintraege must not fall below 20.
    for (int i = 0; i < Legende::Eintraege; ++i) {
        auto *f = anzeige(QStringLiteral("paninfofarbe_%1").arg(i), {}, paninfo);
        f->setAutoFillBackground(true);
        paninfofarbe << f;
        paninfokurzbezeichnung << anzeige(QStringLiteral("paninfokurzbezeichnung_%1").arg(i), {}, paninfo);
        paninfowert << anzeige(QStringLiteral("paninfowert_%1").arg(i), {}, paninfo);
        paninfowert.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paninfoeinheit << anzeige(QStringLiteral("paninfoeinheit_%1").arg(i), {}, paninfo);
    }
    cmdschliessen = knopf(this, QStringLiteral("cmdschliessen"), QStringLiteral("&Schließen"));
    QFont fett = cmdschliessen->font();
    fett.setBold(true);
    cmdschliessen->setFont(fett);

    place(pangrafik, 60, 60, ChartLabelWidth, 315);
    place(cbografik, 1320, 60, CbografikWidth, 315);
    place(pantage, 4980, 60, DaysLabelWidth, 315);
    place(cbotage, 6900, 60, CbotageWidth, 315);
    place(pantage1, 7620, 60, DaysSuffixWidth, 315);
    place(paninfo, 60, 6540, 12375, 975);
    place(cmdschliessen, 12540, 6600, CloseWidth, 375);
    place(picDiagramm, PicLinks, PicTop, 14055, 6075);
    // MinBreite and MinHoehe are outer measures in twips, so the frame is taken off to get the
    // smallest client area.
    setMinimumSize(px(MinBreite - RahmenBreite), px(MinHoehe - RahmenHoehe));
    resize(sizeHint());
    setTabOrder(cbografik, cbotage);
    setTabOrder(cbotage, cmdanfang);
    setTabOrder(cmdanfang, cmdzurueck1);
    setTabOrder(cmdzurueck1, cmdzurueck);
    setTabOrder(cmdzurueck, cmdvor);
    setTabOrder(cmdvor, cmdvor1);
    setTabOrder(cmdvor1, cmdende);
    setTabOrder(cmdende, cmdschliessen);
    // A click on the chart leaves the focus where it is and so does not set off the leave checks
    // of the two boxes.
    picDiagramm->setFocusPolicy(Qt::NoFocus);

    datgrafik = new DataControl(QStringLiteral("datgrafik"), this);
    cbografik->setDataControl(datgrafik);
    cbografik->setColumns({QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")});
    cbografik->setBoundColumn(QStringLiteral("lnummer"));
    cbografik->setListField(QStringLiteral("Bezeichnung"));

    connect(cbografik, &LookupCombo::userTextChanged, this, [this] { handler([this] { cbografik_Change(); }); });
    connect(cbografik, &LookupCombo::rowChosen, this, [this] { handler([this] { cbografik_Click(); }); });
    onGotFocus(cbografik, [this] { handler([this] { cbografik_GotFocus(); }); });
    onLostFocus(cbografik, [this] { handler([this] { cbografik_LostFocus(); }); });
    onGotFocus(cbotage, [this] { cbotage_FocusChange(); });
    // Leaving the box takes over a typed period, even when Enter was not pressed.
    onLostFocus(cbotage, [this] {
        cbotage_FocusChange();
        handler([this] { typedPeriodeUebernehmen(); });
    });
    connect(cbotage, &QComboBox::activated, this, [this] {
        // m_fuellen is up while the code itself fills or sets the list, so such a change is not
        // treated as the user's choice.
        if (!m_fuellen)
            handler([this] { cbotage_Click(); });
    });
    // Enter and Backspace have to be seen before the boxes handle them. An editable combo box
    // takes its typing in an inner line edit, so cbotage is watched in both places.
    cbografik->lineEdit()->installEventFilter(this);
    cbotage->installEventFilter(this);
    if (cbotage->lineEdit())
        cbotage->lineEdit()->installEventFilter(this);

    const std::array<std::pair<QPushButton *, void (grafik::*)()>, 7> knoepfe = {{
        {cmdanfang, &grafik::cmdanfang_Click},
        {cmdzurueck1, &grafik::cmdzurueck1_Click},
        {cmdzurueck, &grafik::cmdzurueck_Click},
        {cmdvor, &grafik::cmdvor_Click},
        {cmdvor1, &grafik::cmdvor1_Click},
        {cmdende, &grafik::cmdende_Click},
        {cmdschliessen, &grafik::cmdschliessen_Click},
    }};
    // The init capture f = f is needed because a structured binding cannot be captured by name in
    // C++17.
    for (const auto &[b, f] : knoepfe)
        connect(b, &QPushButton::clicked, this, [this, f = f] { handler([this, f] { (this->*f)(); }); });
    connect(picDiagramm, &PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { picDiagramm_MouseMove(x, y); });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes this window while the focus is in it or in one of its children, and leaves
    // other windows of the program alone.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { Form_KeyPress(27); });
}

void grafik::handler(const std::function<void()> &f)
{
    guarded(QStringLiteral("anzeigen"), f);
}

void grafik::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // The subwindow gets the smallest client size plus its own frame, taken as the difference
    // between the two current sizes. Outside an MDI area the cast gives null and nothing is set.
    if (auto *rahmen = qobject_cast<QMdiSubWindow *>(parentWidget()))
        rahmen->setMinimumSize(minimumSize() + (rahmen->size() - size()));
    // A window is shown again after being hidden or minimised, but it loads once. The flag is set
    // before the load, so a failed load is not repeated at the next showing.
    if (m_geladen)
        return;
    m_geladen = true;
    handler([this] { Form_Load(); });
    // Raised after Form_Load, so resize events that arrive during loading do not lay out and draw
    // an uncalculated chart. The explicit Form_Resize makes up for them.
    m_drawing = true;
    handler([this] { Form_Resize(); });
    cbografik->setFocus(Qt::OtherFocusReason);
}

void grafik::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    if (m_drawing)
        handler([this] { Form_Resize(); });
}

void grafik::closeEvent(QCloseEvent *event)
{
    WindowBase::closeEvent(event);
    // The base class may refuse to close, so the window state is saved after an accepted close.
    if (event->isAccepted())
        Form_Unload();
}

bool grafik::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int ascii = key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key == Qt::Key_Backspace ? 8 : 0;
        // Enter is taken here while enterRow() is negative; otherwise it goes on to the combo box.
        // Backspace goes on to the line edit after cbografik_KeyPress has run, and Enter is
        // swallowed when EnterAlsTab has already moved the focus.
        if (ascii != 0 && watched == cbografik->lineEdit() && (ascii == 8 || cbografik->enterRow() < 0)) {
            cbografik_KeyPress(ascii);
            return ascii == 13 && g().EnterAlsTab == 1;
        }
        if (ascii == 13 && (watched == cbotage || watched == cbotage->lineEdit())) {
            cbotage_KeyPress(ascii);
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

QSize grafik::sizeHint() const
{
    return QSize(px(DesignWidth), px(DesignHeight));
}

double grafik::aussenBreite() const
{
    // layoutBerechnen works with outer measures, so the frame is added back to the client width.
    return width() * TwipsProPixel + RahmenBreite;
}

double grafik::aussenHoehe() const
{
    return height() * TwipsProPixel + RahmenHoehe;
}

QString grafik::listentext(const QVariant &nummer, const QVariant &bezeichnung)
{
    const QString n = nummer.toString().remove(QLatin1Char(' '));
    // Sets the number right-aligned in three places before the name: 7 becomes "  7 Name".
    // cbografik_LostFocus reads the number back from these three places and compares whole texts,
    // so both rely on this format.
    return n.rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char(' ') + bezeichnung.toString().trimmed();
}

void grafik::Form_Load()
{
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    setWindowTitle(text(QStringLiteral("Überschrift"), {}, {}, 1));

    datgrafik->setDatabase(PlantDb::plantDatabase());
    datgrafik->setRecordSource(AktiveGrafiken);
    datgrafik->refresh();
    if (!datgrafik->isEmpty())
        textanzeigegrafik(datgrafik->field(QStringLiteral("lnummer")).toLongLong());

    m_fuellen = true;
    cbotage->clear();
    // The usual periods come first, then every number from 2 up, so 7 appears twice and a search
    // finds the early one. choosePeriod falls back to index 1, which is the 7, so this order
    // matters.
    QStringList perioden = {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("14"), QStringLiteral("30"),
                            QStringLiteral("365")};
    for (int t = 2; t <= ChartTageMax; ++t)
        perioden << QString::number(t);
    cbotage->addItems(perioden);
    m_fuellen = false;

    picDiagramm->setOverlay(Line1, QLineF(0, 1380, 4020, 1380), CrossHairColour);
    picDiagramm->setOverlay(Line2, QLineF(2520, 0, 2520, 3180), CrossHairColour);

    // Both dates must be known before TageGesamt, the distance in days between them. The reference
    // date and the offset must be set before loadChart, which calculates with them.
    letztesdatumladen();
    erstesdatumladen();
    chart.Bezugsdatum = LetztesDatum;
    chart.Versatz = 0;
    TageGesamt = int(DatumDifferenz(LetztesDatum, ErstesDatum));
    loadChart();
}

void grafik::loadChart()
{
    // The period and the lines have to be in place before Berechnen uses them. Nothing is drawn
    // here; the callers follow with Form_Resize, because a new legend can change the height of the
    // read-out panel.
    choosePeriod();
    chart.TageswerteAb = datgrafik->isEmpty() || datgrafik->eof() || datgrafik->bof()
                             ? 0
                             : datgrafik->field(QStringLiteral("periodenr")).toInt();
    LinienLaden();
    Berechnen();
}

void grafik::choosePeriod()
{
    int perioden = 0;
    if (!datgrafik->isEmpty() && !datgrafik->eof() && !datgrafik->bof())
        perioden = datgrafik->field(QStringLiteral("perioden")).toInt();
    // A chart with 30 periods selects "30". A value below 1, one not in the list or a missing
    // chart row selects index 1, which is 7 days.
    const int index = cbotage->findText(QString::number(perioden), Qt::MatchExactly);
    m_fuellen = true;
    cbotage->setCurrentIndex(index >= 0 && perioden >= 1 ? index : 1);
    m_fuellen = false;
    daysFromList();
    setToolTips();
}

bool grafik::daysFromList()
{
    const std::optional<double> v = zahl(cbotage->currentText());
    // Unreadable text is replaced by the period still in force, and false tells the caller that
    // chart is unchanged.
    if (!v) {
        cbotage->setEditText(QString::number(chart.Tage));
        return false;
    }
    // Rounds to whole days and keeps them between 1 and ChartTageMax: "0" becomes 1, and "2.5"
    // becomes 2 because nearbyint by default rounds halves to the even number.
    const int tage = int(std::clamp(std::nearbyint(*v), 1.0, double(ChartTageMax)));
    chart.Tage = tage;
    if (cbotage->currentText().trimmed() != QString::number(tage))
        cbotage->setEditText(QString::number(tage));
    return true;
}

void grafik::setToolTips()
{
    const QString t = cbotage->currentText().remove(QLatin1Char(' '));
    cmdzurueck1->setToolTip(t + QStringLiteral(" Tage zurück"));
    cmdvor1->setToolTip(t + QStringLiteral(" Tage weiter"));
    cmdzurueck->setToolTip(QStringLiteral(" 1 Tag zurück"));
    cmdvor->setToolTip(QStringLiteral(" 1 Tag weiter"));
}

void grafik::erstesdatumladen()
{
    ChartPlantReader r(PlantDb::plantDatabase());
    const std::optional<QString> d = r.erstesDatum();
    // Without any data today stands in. letztesdatumladen does the same, so an empty plant gives a
    // span of 0 days.
    if (!d) {
        ErstesDatum = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        return;
    }
    ErstesDatum = *d;
    cmdanfang->setToolTip(QStringLiteral("zur ersten Periode (ab ") + tt(ErstesDatum) + QStringLiteral(")"));
}

void grafik::letztesdatumladen()
{
    ChartPlantReader r(PlantDb::plantDatabase());
    const std::optional<QString> d = r.lastDate();
    if (!d) {
        LetztesDatum = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        return;
    }
    LetztesDatum = *d;
    cmdende->setToolTip(QStringLiteral("zur letzten Periode (bis ") + tt(LetztesDatum) + QStringLiteral(")"));
}

int grafik::textanzeigegrafik(qint64 lnummer)
{
    // Makes the chart the current row and sets tag and text to match, then returns 1. When the key
    // is not among the loaded rows it returns 0 and leaves all three as they were.
    for (int row = 0; row < datgrafik->recordCount(); ++row) {
        if (datgrafik->value(row, QStringLiteral("lnummer")).toLongLong() != lnummer)
            continue;
        datgrafik->moveTo(row);
        cbografik->setTag(QString::number(lnummer));
        cbografik->setText(listentext(datgrafik->value(row, QStringLiteral("nummer")),
                                      datgrafik->value(row, QStringLiteral("bezeichnung"))));
        return 1;
    }
    return 0;
}

void grafik::LinienLaden()
{
    // Copies the current row into a record of its own for the chart. Without a current row the
    // record stays empty.
    QSqlRecord satz;
    if (!datgrafik->isEmpty() && !datgrafik->eof() && !datgrafik->bof())
        for (const QString &f : datgrafik->fieldNames()) {
            QSqlField feld(f);
            feld.setValue(datgrafik->field(f));
            satz.append(feld);
        }
    ChartPlantReader r(PlantDb::plantDatabase());
    chart.LinienLaden(satz, r);
    applyLegend();
}

void grafik::applyLegend()
{
    const Legende l = chart.legende();
    for (int i = 0; i < Legende::Eintraege; ++i) {
        const bool da = i < l.sichtbar.size();
        QPalette p = paninfofarbe[i]->palette();
        // An entry not in use takes the background of its unit label, so no old line colour
        // remains in it.
        p.setColor(QPalette::Window,
                   da ? fromVbColor(l.sichtbar[i].farbe) : paninfoeinheit[i]->palette().color(QPalette::Window));
        paninfofarbe[i]->setPalette(p);
        const LegendenEintrag e = da ? l.sichtbar[i] : LegendenEintrag{};
        paninfoeinheit[i]->setText(e.einheit);
        paninfoeinheit[i]->setToolTip(e.einheitTooltip);
        paninfokurzbezeichnung[i]->setText(e.kurzbezeichnung);
        paninfokurzbezeichnung[i]->setToolTip(e.tooltip);
        // An entry whose value is not set by the legend keeps the value last read out with the
        // mouse; hidden entries are emptied.
        if (e.wertGesetzt || !da)
            paninfowert[i]->setText(e.wert);
        if (!da)
            paninfowert[i]->setToolTip({});
        for (QLabel *w : {paninfofarbe[i], paninfokurzbezeichnung[i], paninfowert[i], paninfoeinheit[i]})
            w->setVisible(da);
    }
    // Form_Resize reads this height to divide the window between chart and panel, so a new legend
    // needs a new layout afterwards.
    m_readoutHeight = l.hoehe;
    paninfo->resize(paninfo->width(), px(l.hoehe));
}

void grafik::Berechnen()
{
    WaitCursor sanduhr;
    ChartPlantReader r(PlantDb::plantDatabase());
    // The font must be set first, because berechnen measures its texts through the callback in the
    // picture's current font.
    picDiagramm->setPictureFont(QStringLiteral("Arial"), 7);
    chart.berechnen(r, [this](const QString &t) { return picDiagramm->textWidth(t); });
}

void grafik::Anzeige()
{
    WaitCursor sanduhr;
    PictureBoxSurface flaeche(*picDiagramm);
    const ChartGeometrie g = ChartDrawing::Anzeige(chart, flaeche);
    // If nothing was drawn the earlier geometry stays, and the mouse read-out goes on using it.
    if (g.gezeichnet)
        geometrie = g;
    picDiagramm->update();
}

GrafikLayout grafik::layoutBerechnen(double W, double H, double paninfoHoehe)
{
    GrafikLayout l;
    l.W = W = std::max(W, double(MinBreite));
    l.H = H = std::max(H, double(MinHoehe));
    // Chart and panel share the height. With paninfoTop as computed below, the panel's lower edge
    // lies at H - 480 whatever its height, so a taller legend takes its room from the chart.
    l.picHoehe = H - 930 - paninfoHoehe - 30;
    l.picBreite = W - 240;
    l.paninfoBreite = W - 270 - CloseWidth;
    l.paninfoTop = PicTop + l.picHoehe + 60;
    // Five legend columns share what the date and time column leaves over: a paninfoBreite of
    // 12555 gives (12555 - 1000 - 15) / 5 = 2308.
    l.Spaltenbreite = int(std::nearbyint((l.paninfoBreite - ReadoutLineWidth - 15) / 5));
    const double reihe = ChartLabelWidth + CbografikWidth + DaysLabelWidth + CbotageWidth + DaysSuffixWidth;
    // The fixed widths of the top row add up to 8235. What remains after 475 for gaps is split
    // among the six buttons: a W of 14400 leaves 5690, so 948 each.
    l.Knopfbreite = int(std::nearbyint((W - reihe - 400 - 75) / 6));
    l.knopfLeft[0] = reihe + 120;
    for (std::size_t k = 1; k < l.knopfLeft.size(); ++k)
        l.knopfLeft[k] = l.knopfLeft[k - 1] + l.Knopfbreite + 30;
    // The three shares add up to 0.98, and the remaining 0.02 separates an entry from the next
    // column. With a column of 2308, b is 2113 and the short name gets about 951.
    const double b = l.Spaltenbreite - ColourWidth - 45;
    l.kurzBreite = b * 0.45;
    l.wertBreite = b * 0.35;
    l.einheitBreite = b * 0.18;
    for (std::size_t i = 0; i < 20; ++i) {
        // Entries fill a row of five before the next begins: entry 7 stands in row 1, column 2, so
        // with a column of 2308 its colour starts at 1015 + 2 * 2308 = 5631, with its top at 300.
        const int zeile = int(i) / 5;
        l.farbeLeft[i] = ReadoutLineWidth + 15 + double(i % 5) * l.Spaltenbreite;
        l.kurzLeft[i] = l.farbeLeft[i] + ColourWidth + 15;
        l.wertLeft[i] = l.kurzLeft[i] + l.kurzBreite;
        l.einheitLeft[i] = l.wertLeft[i] + l.wertBreite + 30;
        l.farbeTop[i] = 60 + 240 * zeile;
        l.zeileTop[i] = 15 + 240 * zeile;
    }
    l.schliessenTop = l.paninfoTop;
    // The close button ends flush with the chart's right edge and takes the panel's height.
    l.schliessenLeft = PicLinks + l.picBreite - CloseWidth;
    l.schliessenHoehe = paninfoHoehe;
    return l;
}

void grafik::Form_Resize()
{
    // A minimised window or subwindow has no useful size, so the last layout is kept.
    if (isMinimized() || (parentWidget() && parentWidget()->isMinimized()))
        return;
    const GrafikLayout l = layoutBerechnen(aussenBreite(), aussenHoehe(), m_readoutHeight);
    Spaltenbreite = l.Spaltenbreite;
    Knopfbreite = l.Knopfbreite;
    place(picDiagramm, PicLinks, PicTop, l.picBreite, l.picHoehe);
    place(paninfo, PicLinks, l.paninfoTop, l.paninfoBreite, m_readoutHeight);
    const std::array<QPushButton *, 6> knoepfe = {cmdanfang, cmdzurueck1, cmdzurueck, cmdvor, cmdvor1, cmdende};
    for (std::size_t k = 0; k < knoepfe.size(); ++k)
        place(knoepfe[k], l.knopfLeft[k], 60, l.Knopfbreite, 300);
    for (std::size_t i = 0; i < 20; ++i) {
        place(paninfofarbe[int(i)], l.farbeLeft[i], l.farbeTop[i], ColourWidth, 150);
        place(paninfokurzbezeichnung[int(i)], l.kurzLeft[i], l.zeileTop[i], l.kurzBreite, 240);
        place(paninfowert[int(i)], l.wertLeft[i], l.zeileTop[i], l.wertBreite, 240);
        place(paninfoeinheit[int(i)], l.einheitLeft[i], l.zeileTop[i], l.einheitBreite, 240);
    }
    place(cmdschliessen, l.schliessenLeft, l.schliessenTop, CloseWidth, l.schliessenHoehe);
    // The end points of both lines are moved to the new size, so the cross-hair spans the whole
    // picture while staying at its position.
    QLineF waagrecht = picDiagramm->overlay(Line1);
    waagrecht.setP2(QPointF(picDiagramm->breite(), waagrecht.y2()));
    picDiagramm->setOverlay(Line1, waagrecht, CrossHairColour);
    QLineF senkrecht = picDiagramm->overlay(Line2);
    senkrecht.setP2(QPointF(senkrecht.x2(), picDiagramm->pictureHeightTwips()));
    picDiagramm->setOverlay(Line2, senkrecht, CrossHairColour);
    if (isVisible())
        Anzeige();
}

void grafik::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        cmdschliessen_Click();
}

void grafik::Form_Unload()
{
    FensterstatusSpeichern(this, 0);
}

void grafik::cmdschliessen_Click()
{
    close();
}

void grafik::cbografik_GotFocus()
{
    GrafikPruefen = 1;
    // Loads all active charts again, which drops a filter left by typing in cbografik_Change. The
    // refresh moves the current row, hence the return to the chart in the tag.
    datgrafik->setRecordSource(QStringLiteral("Select * from Grafiken where aktiv =1 order by nummer"));
    datgrafik->refresh();
    // The chart shown stays the current row while the list offers all charts.
    textanzeigegrafik(cbografik->tag().toLongLong());
}

void grafik::cbografik_Change()
{
    const QString text = cbografik->text().trimmed();
    // The first character decides the search field: an ASCII digit searches by number, anything
    // else by name. Longer text keeps the choice made at the first character.
    if (text.size() == 1)
        cbografik->setListField(text.at(0).isDigit() && text.at(0).unicode() < 128 ? QStringLiteral("Nummer")
                                                                                   : QStringLiteral("Bezeichnung"));
    if (cbografik->listField() != QLatin1String("Bezeichnung"))
        return;
    QString muster = text;
    // The backslash has to be escaped first; done later, it would double the backslashes added for
    // the other two signs. "50%" becomes "50\%", so it matches a percent sign and not any text.
    muster.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    datgrafik->setRecordSource(
        QStringLiteral(
            "Select * from Grafiken where aktiv <> 0 and bezeichnung like ? escape '\\' order by bezeichnung"),
        {muster + QLatin1Char('%')});
    datgrafik->refresh();
    if (!datgrafik->isEmpty())
        cbografik->dropDown();
}

void grafik::cbografik_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13 && g().EnterAlsTab == 1)
        cbotage->setFocus(Qt::TabFocusReason);
    else if (KeyAscii == 8)
        cbografik->deleteSelectedText();
}

void grafik::cbografik_Click()
{
    cbografik->setTag(cbografik->boundText());
    // A key that is not among the loaded rows loads nothing, and the chart shown stays.
    if (!textanzeigegrafik(cbografik->tag().toLongLong()))
        return;
    loadChart();
    Form_Resize();
}

void grafik::cbografik_LostFocus()
{
    // A value other than 1 lets this one leaving pass unchecked and arms the next. The refusal
    // below sets 0, so a focus change that follows it does not repeat the message.
    if (GrafikPruefen != 1) {
        GrafikPruefen = 1;
        return;
    }
    GrafikFehler = 0;
    const QString s = cbografik->text().trimmed();
    int gefunden = -1;
    if (!s.isEmpty()) {
        // The exact name is tried first, case-sensitive and trimmed on both sides; with equal
        // names the first row wins.
        for (int row = 0; row < datgrafik->recordCount() && gefunden < 0; ++row)
            if (datgrafik->value(row, QStringLiteral("bezeichnung")).toString().trimmed() == s)
                gefunden = row;
        if (gefunden < 0) {
            // Failing that, the first three characters are read as a number, where listentext puts
            // it: "  7 Name" finds chart 7. The three characters must hold nothing but the number
            // and blanks.
            const std::optional<double> n = zahl((cbografik->text().left(3) + QStringLiteral("   ")).trimmed());
            if (n)
                for (int row = 0; row < datgrafik->recordCount() && gefunden < 0; ++row)
                    if (datgrafik->value(row, QStringLiteral("nummer")).toDouble() == std::nearbyint(*n))
                        gefunden = row;
        }
    }
    // Empty text ends here too, so the box cannot be left without a chart while the check is
    // armed.
    if (gefunden < 0) {
        GrafikFehler = 1;
        dialogs().message(text(QStringLiteral("cbografik"), {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                              text(QStringLiteral("cbografik"), {}, QStringLiteral("fehler2")),
                          MessageTitle(1), Dialogs::Icon::Critical);
        GrafikPruefen = 0;
        cbografik->setFocus(Qt::OtherFocusReason);
        return;
    }
    const qint64 lnummer = datgrafik->value(gefunden, QStringLiteral("lnummer")).toLongLong();
    // Unchanged text of the chart shown: nothing to load again.
    const bool equal = QString::number(lnummer) == cbografik->tag() &&
                       cbografik->text() == listentext(datgrafik->value(gefunden, QStringLiteral("nummer")),
                                                       datgrafik->value(gefunden, QStringLiteral("bezeichnung")));
    textanzeigegrafik(lnummer);
    if (!equal) {
        loadChart();
        Form_Resize();
    }
    GrafikPruefen = 1;
}

void grafik::recompute(const std::function<bool()> &aendern)
{
    const int tage = chart.Tage;
    const int versatz = chart.Versatz;
    const QString bezug = chart.Bezugsdatum;
    // A false from aendern must mean that chart is unchanged, because nothing is restored,
    // calculated or drawn on this way out.
    if (!aendern())
        return;
    try {
        Berechnen();
    } catch (...) {
        // The grid is still the last period's: so are the days it is drawn and read out for.
        chart.Tage = tage;
        chart.Versatz = versatz;
        chart.Bezugsdatum = bezug;
        throw;
    }
    Anzeige();
}

void grafik::cbotage_Click()
{
    recompute([this] { return daysFromList(); });
    setToolTips();
}

void grafik::typedPeriodeUebernehmen()
{
    const int vorher = chart.Tage;
    // Enter and leaving the box both come here. Comparing with the earlier period keeps an
    // unchanged one from being calculated a second time.
    recompute([this, vorher] { return daysFromList() && chart.Tage != vorher; });
    setToolTips();
}

void grafik::cbotage_FocusChange()
{
    GrafikPruefen = 1;
}

void grafik::cbotage_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    // eventFilter calls this method directly, so the take-over needs its own handler to report
    // errors.
    handler([this] { typedPeriodeUebernehmen(); });
    if (g().EnterAlsTab == 1)
        cmdschliessen->setFocus(Qt::TabFocusReason);
}

void grafik::setOffset(int versatz)
{
    // The offset counts days back from Bezugsdatum, with 0 for the newest period. The limits are
    // the callers' task.
    recompute([this, versatz] {
        chart.Versatz = versatz;
        return true;
    });
}

void grafik::cmdanfang_Click()
{
    erstesdatumladen();
    // The data span TageGesamt + 1 days. With TageGesamt 99 and a period of 7 the offset is 93, so
    // the window covers the days 93 to 99 back, the oldest seven.
    setOffset(TageGesamt - chart.Tage + 1);
}

void grafik::cmdzurueck1_Click()
{
    const int l = TageGesamt - chart.Tage + 1;
    int v = chart.Versatz + chart.Tage;
    // A full step back stops at the oldest complete period: with the numbers 99 and 7, an offset
    // of 90 would go to 97 and is held at 93.
    if (v >= l)
        v = l;
    if (v > TageGesamt)
        v = TageGesamt;
    setOffset(v);
}

void grafik::cmdzurueck_Click()
{
    // At the oldest period the button does nothing, so no needless calculation runs.
    if (chart.Versatz < TageGesamt - chart.Tage + 1)
        setOffset(chart.Versatz + 1);
}

void grafik::cmdvor_Click()
{
    if (chart.Versatz >= 1)
        setOffset(chart.Versatz - 1);
}

void grafik::cmdvor1_Click()
{
    if (chart.Versatz >= 1)
        setOffset(std::max(0, chart.Versatz - chart.Tage));
}

void grafik::cmdende_Click()
{
    // Reads the latest date again, so days added since the window was loaded come into reach, and
    // the span follows it.
    letztesdatumladen();
    TageGesamt = int(DatumDifferenz(LetztesDatum, ErstesDatum));
    recompute([this] {
        // Set inside the change function, after recompute has saved the old values, so a failed
        // calculation can put the earlier reference date back.
        chart.Bezugsdatum = LetztesDatum;
        chart.Versatz = 0;
        return true;
    });
}

void grafik::picDiagramm_MouseMove(double X, double Y)
{
    QLineF waagrecht = picDiagramm->overlay(Line1);
    // The line moves to the pointer while keeping its start and end across the picture, which
    // Form_Resize maintains.
    picDiagramm->setOverlay(Line1, QLineF(waagrecht.x1(), Y, waagrecht.x2(), Y), CrossHairColour);
    QLineF senkrecht = picDiagramm->overlay(Line2);
    picDiagramm->setOverlay(Line2, QLineF(X, senkrecht.y1(), X, senkrecht.y2()), CrossHairColour);
    picDiagramm->setCursor(Qt::CrossCursor);

    // Reads against the geometry of the last drawing, so the values belong to the picture on the
    // screen. The rows returned are matched to the labels by index.
    const ChartAblesung a = ChartReadout::ablesen(chart, geometrie, X, Y);
    paninfodatum->setText(a.datum);
    paninfozeit->setText(a.zeit);
    for (int i = 0; i < a.zeilen.size(); ++i) {
        const ChartAblesung::Zeile &z = a.zeilen[i];
        // A row without a value leaves the label's earlier text. When the pointer is outside, the
        // bold marks stay as they were too.
        if (z.wert)
            paninfowert[i]->setText(*z.wert);
        if (a.ausserhalb)
            continue;
        for (QLabel *w : {paninfowert[i], paninfokurzbezeichnung[i], paninfoeinheit[i]}) {
            QFont f = w->font();
            f.setBold(z.fett);
            w->setFont(f);
        }
    }
    // Comes after the cross cursor set above, so the arrow lasts just until a later movement no
    // longer asks for it.
    if (a.pfeil)
        picDiagramm->setCursor(Qt::ArrowCursor);
}

void grafikFensterRegistrieren()
{
    WindowFactory::registerWindow(WindowName::Chart, [](QWidget *parent) -> QWidget * { return new grafik(parent); });
}
