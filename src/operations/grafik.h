#pragma once

#include "operations/chart.h"
#include "operations/chartdrawing.h"
#include "ui/windowbase.h"

#include <QVector>

#include <array>

class DataControl;
class LookupCombo;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// Where the layout puts the window's parts, in twips, for an outer size W x H and a read-out
// panel of a given height. The read-out element i stands in line i / 5, column i % 5.
struct GrafikLayout
{
    double W = 0;
    double H = 0;
    double picBreite = 0;
    double picHoehe = 0;
    double paninfoBreite = 0;
    double paninfoTop = 0;
    int Spaltenbreite = 0;
    int Knopfbreite = 0;
    std::array<double, 6> knopfLeft{}; // cmdanfang .. cmdende
    std::array<double, 20> farbeLeft{};
    std::array<double, 20> farbeTop{};
    std::array<double, 20> kurzLeft{};
    std::array<double, 20> wertLeft{};
    std::array<double, 20> einheitLeft{};
    std::array<double, 20> zeileTop{};
    double kurzBreite = 0;
    double wertBreite = 0;
    double einheitBreite = 0;
    double schliessenLeft = 0;
    double schliessenTop = 0;
    double schliessenHoehe = 0;
};

// The chart window: one chart definition over a period of days, moved through time by six
// buttons, with the values under the mouse pointer read out below the chart.
class grafik : public WindowBase
{
    Q_OBJECT
public:
    // The smallest outer size; a window dragged smaller is laid out at this size.
    static constexpr int MinBreite = 9000;
    static constexpr int MinHoehe = 4000;
    // The frame and caption around the client area, in twips, that the outer size includes.
    static constexpr int RahmenBreite = 120;
    static constexpr int RahmenHoehe = 420;

    explicit grafik(QWidget *parent = nullptr);
    ~grafik() override;

    QLabel *pangrafik;
    LookupCombo *cbografik;
    QLabel *pantage;
    QComboBox *cbotage;
    QLabel *pantage1;
    QPushButton *cmdanfang, *cmdzurueck1, *cmdzurueck, *cmdvor, *cmdvor1, *cmdende;
    PictureBox *picDiagramm;
    QFrame *paninfo;
    QLabel *paninfodatum, *paninfozeit;
    QVector<QLabel *> paninfofarbe, paninfokurzbezeichnung, paninfowert, paninfoeinheit;
    QPushButton *cmdschliessen;
    DataControl *datgrafik;

    // The chart shown, as last computed, and the geometry of its last drawing.
    Chart chart;
    ChartGeometrie geometrie;
    int TageGesamt = 0;
    QString ErstesDatum;
    QString LetztesDatum;
    int GrafikPruefen = 1;
    int GrafikFehler = 0;
    int Spaltenbreite = 0;
    int Knopfbreite = 0;

    void Form_Load();
    void Form_KeyPress(int KeyAscii);
    void Form_Resize();
    void Form_Unload();
    void erstesdatumladen();
    void letztesdatumladen();
    int textanzeigegrafik(qint64 lnummer);
    void LinienLaden();
    void Berechnen();
    void Anzeige();

    void cbografik_GotFocus();
    void cbografik_Change();
    void cbografik_KeyPress(int KeyAscii);
    void cbografik_Click();
    void cbografik_LostFocus();
    void cbotage_Click();
    void cbotage_FocusChange();
    void cbotage_KeyPress(int KeyAscii);
    void cmdanfang_Click();
    void cmdzurueck1_Click();
    void cmdzurueck_Click();
    void cmdvor_Click();
    void cmdvor1_Click();
    void cmdende_Click();
    void cmdschliessen_Click();
    void picDiagramm_MouseMove(double X, double Y);

    // The text of a chart in the list: its number right-aligned in three places and its name.
    static QString listentext(const QVariant &nummer, const QVariant &bezeichnung);
    static GrafikLayout layoutBerechnen(double W, double H, double paninfoHoehe);
    // The outer size in twips the layout works with.
    double aussenBreite() const;
    double aussenHoehe() const;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // Selects the period of the current chart (7 when it offers none) and sets `Tage`.
    void choosePeriod();
    // `Tage` from the period list's text, kept within 1 .. 999; false for a text that is no number.
    bool daysFromList();
    void setToolTips();
    void applyLegend();
    void loadChart();
    void redraw();
    void setOffset(int versatz);
    // Changes the period and computes and draws it; a failed computation puts the period back.
    void recompute(const std::function<bool()> &aendern);
    void typedPeriodeUebernehmen();
    void handler(const std::function<void()> &f);

    bool m_geladen = false;
    bool m_drawing = false;
    bool m_fuellen = false;
    int m_readoutHeight = 975; // twips
};

// Registers the chart window with the window factory.
void grafikFensterRegistrieren();
