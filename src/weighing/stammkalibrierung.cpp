/*
 * Edits one calibration curve through a one-based vector of pairs, of which fifteen entry rows
 * show a movable window starting at ErsteZeile. loadExtra and newExtra fill the vector,
 * felderanzeige and felderladen copy it into the rows, and felderspeichern copies marked rows
 * back. Row i always stands for pair ErsteZeile + i, so edited rows must be stored before the
 * window moves or the vector is sorted. checkExtra sorts the pairs and reports a failure through
 * Fehler. On saving, afterRowWritten replaces the stored pairs, and Speichern then offers to
 * recompute the weighings that use the curve.
 */
#include "stammkalibrierung.h"

#include "calibrationdiagram.h"
#include "moisturecurve.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/texte.h"
#include "masterdata/stamm.h"
#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "ui/waitcursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>

#include <algorithm>

namespace {

const QString Fenstername = QStringLiteral("StammKalibrierung");
// The trailing hexadecimal is the same colour in blue, green, red order: C0 FF FF there is FF FF
// C0 here.
const QColor ActiveColour(0xFF, 0xFF, 0xC0); // &HC0FFFF

CatalogueParameters kalibrierParameter()
{
    CatalogueParameters p{Fenstername,
                          QStringLiteral("Kalibrierung"),
                          QStringLiteral("Kalibrierung"),
                          QStringLiteral("panKalibrierung"),
                          QStringLiteral("tabKalibrierung"),
                          QStringLiteral("Kalibrierung")};
    // Curves of several substrates may share a number.
    p.eindeutigeNummer = false;
    return p;
}

// Changes two roles in a copy of the widget's palette, so its other colours stay. With the same
// colour for both, any text in the field becomes unreadable.
void faerben(QWidget *w, const QColor &grund, const QColor &schrift)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, grund);
    p.setColor(QPalette::Text, schrift);
    w->setPalette(p);
}

} // namespace

StammKalibrierung::StammKalibrierung(stamm *baum, QWidget *parent) : Katalogformular(kalibrierParameter(), baum, parent)
{
    // The designer's fields go onto a separate widget, which feldZeile hands to the base form once
    // the value rows have been added to its grid.
    auto *werte = new QWidget;
    Ui::StammKalibrierung::setupUi(werte);
    for (int i = 0; i <= RowCount; ++i) {
        auto *l = new QLabel;
        l->setObjectName(QStringLiteral("panPos"));
        l->setProperty("index", i);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panPos << l;
    }
    panPos[RowCount]->setText(QStringLiteral("Pos"));
    // Grid row 0 holds the header, so entry row i sits in grid row i + 1: the last one, 14, is in
    // grid row 15.
    wertRaster->addWidget(panPos[RowCount], 0, 0);
    const Currency feuchteGrenze = Currency::fromDouble(99.9);
    for (int i = 0; i < RowCount; ++i) {
        auto *m = new NumberField;
        m->setObjectName(QStringLiteral("txtMesswert"));
        m->setFormat(QStringLiteral("#,##0"));
        m->setRange(Currency(), Currency::fromInt(2000));
        auto *f = new NumberField;
        f->setObjectName(QStringLiteral("txtFeuchtigkeit"));
        f->setFormat(QStringLiteral("#0.0"));
        f->setRange(-feuchteGrenze, feuchteGrenze);
        // Reading and moisture of a row share their handlers. The lambdas take the field and row
        // number by value because they run long after the loop variables are gone.
        for (NumberField *feld : {m, f}) {
            feld->setProperty("index", i);
            feld->setAlignment(Qt::AlignRight);
            zahlfeldAnmelden(feld, [this, feld, i] { wert_LostFocus(feld, i); });
            onGotFocus(feld, [this, i] { valueEntered(i); });
            onLostFocus(feld, [this, feld, i] { wert_LostFocus(feld, i); });
            connect(feld, &EntryField::keyPress, this, [this, feld, i](int &k) { valueKey(feld, i, k); });
        }
        txtMesswert << m;
        txtFeuchtigkeit << f;
        wertRaster->addWidget(panPos[i], i + 1, 0);
        wertRaster->addWidget(m, i + 1, 1);
        wertRaster->addWidget(f, i + 1, 2);
    }
    connect(vsb1, &QScrollBar::valueChanged, this, [this] { vsb1_Change(); });
    connect(cmdNeueZeile, &QPushButton::clicked, this, [this] { cmdNeueZeile_Click(); });
    connect(cmdZeileLoeschen, &QPushButton::clicked, this, [this] { cmdZeileLoeschen_Click(); });
    feldZeile(nullptr, werte);
    const QColor grau(192, 192, 192);
    picDiagramm->setOverlay(0, {}, grau);
    picDiagramm->setOverlay(1, {}, grau);
    connect(picDiagramm, &PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                // Overlay 0 is the horizontal line through the pointer and overlay 1 the vertical
                // one, together a crosshair over the diagram that needs no redrawing of the curve.
                picDiagramm->setOverlay(0, QLineF(0, y, picDiagramm->breite(), y), QColor(192, 192, 192));
                picDiagramm->setOverlay(1, QLineF(x, 0, x, picDiagramm->pictureHeightTwips()), QColor(192, 192, 192));
            });
    connect(picDiagramm, &PictureBox::sizeChanged, this, [this] { AnzeigeDiagramm(); });
    for (int i = 0; i < RowCount; ++i)
        FelderDeaktivieren(i);
}

StammKalibrierung::~StammKalibrierung() = default;

QList<QWidget *> StammKalibrierung::enterChain() const
{
    // The chain stops at the first reading; from there valueKey decides where Enter goes, since
    // that depends on the active rows and the scroll position.
    return {txtbezeichnung, txtMesswert[0]};
}

QList<QWidget *> StammKalibrierung::tabReihenfolge() const
{
    // The value rows row by row after the name, then their scroll bar and buttons.
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    // The first reading may already be listed through enterChain. It is taken out so that it
    // appears once when all value rows are inserted.
    r.removeOne(txtMesswert[0]);
    QList<QWidget *> zeilen;
    for (int i = 0; i < RowCount; ++i)
        zeilen << txtMesswert[i] << txtFeuchtigkeit[i];
    zeilen << vsb1 << cmdNeueZeile << cmdZeileLoeschen;
    // If the name field were missing, indexOf would give -1 and the rows would go to the front.
    // With the name at index 1, the first reading goes to 2 and its moisture to 3.
    const qsizetype nachName = r.indexOf(txtbezeichnung) + 1;
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        r.insert(nachName + i, zeilen[i]);
    return r;
}

void StammKalibrierung::frameActivated()
{
    Katalogformular::frameActivated();
    if (dat->recordCount() > 0)
        AnzeigeDiagramm();
}

// ---- Value rows -----------------------------------------------------------------------------

void StammKalibrierung::felderaktivieren(int zeile)
{
    // m_aktiv is what felderspeichern and valueKey go by, so it has to change together with the
    // enabled state of the two fields.
    m_aktiv[zeile] = true;
    for (NumberField *f : {txtMesswert[zeile], txtFeuchtigkeit[zeile]}) {
        f->setEnabled(true);
        faerben(f, ActiveColour, palette().color(QPalette::WindowText));
    }
}

// Empties the row rather than setting it to zero, and paints text and background in the same grey
// so that an unused row looks blank.
void StammKalibrierung::FelderDeaktivieren(int zeile)
{
    m_aktiv[zeile] = false;
    panPos[zeile]->clear();
    const QColor feldfarbe = QColor::fromRgb(0xC0, 0xC0, 0xC0);
    for (NumberField *f : {txtMesswert[zeile], txtFeuchtigkeit[zeile]}) {
        f->setValue(std::nullopt);
        f->setEnabled(false);
        faerben(f, feldfarbe, feldfarbe);
    }
}

void StammKalibrierung::felderanzeige()
{
    // Changing the bar's range or value would run vsb1_Change, which checks and stores the rows
    // while they are being rebuilt. The flag keeps it out until the bar is set.
    ScrollenAktiv = 0;
    vsb1->setMinimum(1);
    const bool mehr = WertepaareAnzahl() > RowCount;
    // The highest first pair that still fills all rows: 20 pairs give 20 - 14 = 6, so the last
    // window shows pairs 6 to 20. Up to 15 pairs leave nothing to scroll.
    vsb1->setMaximum(mehr ? WertepaareAnzahl() - (RowCount - 1) : 1);
    vsb1->setFocusPolicy(mehr ? Qt::StrongFocus : Qt::NoFocus);
    vsb1->setValue(1);
    AktuelleZeile = 1;
    ScrollenAktiv = 1;
    ErsteZeile = 1;
    // Active rows form one block from the top. felderspeichern relies on this when it stops at the
    // first inactive row.
    const int n = std::min(WertepaareAnzahl(), RowCount);
    for (int i = 1; i <= n; ++i) {
        panPos[i - 1]->setText(QString::number(Wertepaare[i].Position));
        txtMesswert[i - 1]->setValue(Wertepaare[i].Messwert);
        txtFeuchtigkeit[i - 1]->setValue(Wertepaare[i].Feuchtigkeit);
        felderaktivieren(i - 1);
    }
    for (int i = n; i < RowCount; ++i)
        FelderDeaktivieren(i);
}

// Refills the rows after the window has moved, without enabling or disabling any. It therefore
// needs an earlier felderanzeige for the same number of pairs.
void StammKalibrierung::felderladen()
{
    const int n = std::min(WertepaareAnzahl(), RowCount);
    for (int i = 1; i <= n && ErsteZeile + i - 1 <= WertepaareAnzahl(); ++i) {
        const Wertepaar &w = Wertepaare[ErsteZeile + i - 1];
        panPos[i - 1]->setText(QString::number(w.Position));
        txtMesswert[i - 1]->setValue(w.Messwert);
        txtFeuchtigkeit[i - 1]->setValue(w.Feuchtigkeit);
    }
}

void StammKalibrierung::felderspeichern()
{
    for (int i = 0; i < RowCount && m_aktiv[i]; ++i) {
        // Rows that were not entered are skipped, so their pairs keep the exact value in memory.
        // Rows count from 0 and pairs from 1: with ErsteZeile 3, row 2 belongs to pair 5.
        if (ZeileBearbeitet[i] != 1 || ErsteZeile + i > WertepaareAnzahl())
            continue;
        Wertepaar &w = Wertepaare[ErsteZeile + i];
        w.Position = panPos[i]->text().toInt();
        // Two decimals, further ones cut, as typed figures are read everywhere.
        QString messwert = txtMesswert[i]->text();
        QString feuchte = txtFeuchtigkeit[i]->text();
        w.Messwert = Currency::fromDouble(ZahlAusText2(messwert));
        w.Feuchtigkeit = Currency::fromDouble(ZahlAusText2(feuchte));
        // The pair now holds what the row shows; without clearing the mark, a later call could
        // write the row again after the pairs have been sorted.
        ZeileBearbeitet[i] = 0;
    }
}

// Draws the pairs in memory, not the fields: typed figures appear only after felderspeichern.
// Element 0 is left out, so a curve without pairs passes an empty list.
void StammKalibrierung::AnzeigeDiagramm()
{
    const WaitCursor warten;
    QVector<CalibrationDiagram::Paar> p;
    for (int i = 1; i <= WertepaareAnzahl(); ++i)
        p.append({Wertepaare[i].Messwert.toDouble(), Wertepaare[i].Feuchtigkeit.toDouble()});
    CalibrationDiagram::zeichnen(*picDiagramm, p);
}

void StammKalibrierung::valueEntered(int zeile)
{
    // The mark is set on entering the row, not on a change, so a row that was only visited is
    // written back as well.
    ZeileBearbeitet[zeile] = 1;
    WertePruefungAktiv = 1;
    // Counted from 1 and kept when the focus leaves the rows, so that the delete button still
    // knows which row was meant.
    AktuelleZeile = zeile + 1;
    feldBetreten();
}

void StammKalibrierung::bereichMelden(NumberField *feld)
{
    WerteFehler = 1;
    markFieldError(feld);
    // Must come before setFocus: if that takes the focus from another value field, its
    // wert_LostFocus skips the check once and does not send the focus on again.
    WertePruefungAktiv = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void StammKalibrierung::wert_LostFocus(NumberField *feld, int zeile)
{
    const bool abgewiesen = eingabeAbgewiesen(feld);
    if (WertePruefungAktiv == 1) {
        WerteFehler = 0;
        Fehler = 0;
        if (abgewiesen) {
            bereichMelden(feld);
            return;
        }
    }
    // Switches the check back on after the one pass that bereichMelden suppressed.
    WertePruefungAktiv = 1;
    if (!abgewiesen)
        WerteFehler = 0;
    // The diagram follows only when both figures are above zero. A reading of 500 whose moisture
    // is still empty counts as 0 here; its row stays marked and is stored by the next check or
    // scroll.
    if (txtMesswert[zeile]->value().value_or(Currency()) > Currency() &&
        txtFeuchtigkeit[zeile]->value().value_or(Currency()) > Currency()) {
        felderspeichern();
        AnzeigeDiagramm();
    }
}

// Changes the key through the reference: a point becomes a decimal comma, and 0 swallows the key,
// so "N" adds a row without appearing in the field.
void StammKalibrierung::valueKey(NumberField *feld, int zeile, int &taste)
{
    if (taste == u'.') {
        taste = u',';
        return;
    }
    if (taste == u'N' || taste == u'n') {
        taste = 0;
        cmdNeueZeile_Click();
        return;
    }
    if (taste != 13 || g().EnterAlsTab != 1)
        return;
    taste = 0;
    if (feld == txtMesswert[zeile]) {
        txtFeuchtigkeit[zeile]->setFocus(Qt::TabFocusReason);
    } else if (zeile + 1 < RowCount && m_aktiv[zeile + 1]) {
        txtMesswert[zeile + 1]->setFocus(Qt::TabFocusReason);
    } else if (zeile + 1 == RowCount && ErsteZeile + RowCount <= WertepaareAnzahl()) {
        // The last visible row: the pairs move on by one.
        vsb1->setValue(vsb1->value() + 1);
        // After scrolling, the same bottom row shows the next pair, so the focus returns to its
        // reading. With 20 pairs and ErsteZeile 1, row 15 goes from pair 15 to pair 16.
        txtMesswert[zeile]->setFocus(Qt::TabFocusReason);
    } else {
        (cmdok->isEnabled() ? cmdok : cmdschliessen)->setFocus(Qt::TabFocusReason);
    }
}

bool StammKalibrierung::takeOverOpenField()
{
    // What is typed in a value field that keeps the focus (a key there adds the row) counts.
    auto *feld = qobject_cast<NumberField *>(QApplication::focusWidget());
    // With the focus elsewhere there is no open entry to take over, which counts as success.
    if (!feld || (!txtMesswert.contains(feld) && !txtFeuchtigkeit.contains(feld)))
        return true;
    // A refusal is reported by the field's own check.
    if (!feld->commit())
        return false;
    WerteFehler = 0;
    return true;
}

void StammKalibrierung::cmdNeueZeile_Click()
{
    // Lets waiting events run first, so that a pending focus change is dealt with before the pairs
    // are checked.
    DoEvents();
    if (!takeOverOpenField())
        return;
    kontrollieren();
    if (Fehler == 1)
        return;
    felderspeichern();
    AnzeigeDiagramm();
    Wertepaar neu;
    if (WertepaareAnzahl() >= 1)
        neu.Position = Wertepaare.last().Position + 1;
    Wertepaare.append(neu);
    // The longer list needs a new scroll range and perhaps one more active row. This also jumps to
    // the first pair, which is why the bar is moved to the end below.
    felderanzeige();
    // The pairs were checked above; moving to the end checks nothing more, so the new pair
    // (reading 0) is not sorted to the front before it is typed.
    ScrollenAktiv = 0;
    vsb1->setValue(vsb1->maximum());
    ScrollenAktiv = 1;
    ErsteZeile = vsb1->value();
    felderladen();
    // Searches from the bottom for the last active row, which shows the new pair: row 2 with three
    // pairs, row 14 with fifteen or more.
    for (int i = RowCount - 1; i >= 0; --i)
        if (m_aktiv[i]) {
            txtMesswert[i]->setFocus(Qt::OtherFocusReason);
            break;
        }
}

void StammKalibrierung::cmdZeileLoeschen_Click()
{
    // Taking the focus makes an open value field finish its entry before the question appears.
    // AktuelleZeile keeps the row, since the button does not change it.
    cmdZeileLoeschen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    // The last pair cannot be deleted, so a curve keeps at least one row to type in.
    if (WertepaareAnzahl() <= 1) {
        dialogs().message(text(QStringLiteral("loeschen"), {}, QStringLiteral("Frage1")), MessageTitle(5),
                          Dialogs::Icon::Information);
        return;
    }
    if (dialogs().message(text(QStringLiteral("loeschen"), {}, QStringLiteral("Frage2")), MessageTitle(3),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::Yes) != Dialogs::Answer::Yes)
        return;
    // Both numbers count from 1, hence the minus 1: the third row with ErsteZeile 4 is pair 6. The
    // test below also keeps the unused element 0 from being removed.
    const int weg = AktuelleZeile + ErsteZeile - 1;
    if (weg >= 1 && weg <= WertepaareAnzahl())
        Wertepaare.remove(weg);
    // Has to come before the check: the pairs behind the deleted one have moved up, and rows still
    // showing the old contents would be stored into the wrong pairs.
    felderanzeige();
    kontrollieren();
    if (WerteFehler == 1)
        return;
    AnzeigeDiagramm();
    (txtMesswert[0]->isEnabled() ? static_cast<QWidget *>(txtMesswert[0]) : cmdok)->setFocus(Qt::OtherFocusReason);
}

void StammKalibrierung::vsb1_Change()
{
    if (ScrollenAktiv != 1)
        return;
    // The check can show a message and wait; the disabled bar keeps the user from starting another
    // scroll meanwhile.
    vsb1->setEnabled(false);
    kontrollieren();
    if (WerteFehler == 1 || Fehler == 1) {
        ScrollenAktiv = 0;
        // The bar goes back to the window that is really shown. checkExtra may have moved
        // ErsteZeile to the faulty pair, and the bar then follows it.
        vsb1->setValue(ErsteZeile);
        ScrollenAktiv = 1;
    } else {
        // Must run before ErsteZeile changes, or edited rows would be stored into the pairs of the
        // new window.
        felderspeichern();
        ErsteZeile = vsb1->value();
        felderladen();
    }
    vsb1->setEnabled(true);
}

// ---- Hooks of the template ------------------------------------------------------------------

void StammKalibrierung::loadExtra()
{
    // Drops the pairs of the previous curve but keeps the unused element 0, on which all indexes
    // rest.
    Wertepaare.resize(1);
    ErsteZeile = AktuelleZeile = 1;
    const qint64 kurve = wert(QStringLiteral("lnummer")).toLongLong();
    QSqlQuery q(dat->database());
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT Messwert, Feuchtigkeit FROM Kalibrierungswerte WHERE "
                                                   "Kalibrierung = ? ORDER BY Messwert, Lnummer"),
                                    {kurve}))
        throw e;
    // Positions are not stored but numbered anew from 1 in the order of the query, so after
    // loading they follow the readings.
    while (q.next())
        Wertepaare.append({WertepaareAnzahl() + 1, Currency::fromSql(q.value(0)), Currency::fromSql(q.value(1))});
    felderanzeige();
    AnzeigeDiagramm();
}

void StammKalibrierung::newExtra()
{
    // Element 0 and one zero pair at position 1, so that a new curve starts with a row to type in.
    Wertepaare = {Wertepaar{}, Wertepaar{1, Currency(), Currency()}};
    AktuelleZeile = ErsteZeile = 1;
    // Marks left from the curve shown before would otherwise let felderspeichern write its rows
    // into the new pairs.
    std::fill(std::begin(ZeileBearbeitet), std::end(ZeileBearbeitet), 0);
    if (Modus == WindowMode::New)
        felderanzeige();
    AnzeigeDiagramm();
}

void StammKalibrierung::enableExtra(bool ein)
{
    cmdZeileLoeschen->setEnabled(ein);
    cmdNeueZeile->setEnabled(ein);
    // The list is read before its current curve is loaded: the rows show the pairs in memory,
    // which are that curve's, rather than stay empty until another curve is chosen.
    if (ein) {
        felderanzeige();
        return;
    }
    for (int i = 0; i < RowCount; ++i)
        FelderDeaktivieren(i);
}

void StammKalibrierung::checkExtra()
{
    // Comes before the sort, because a row finds its pair by index and the sort changes the
    // indexes.
    felderspeichern();
    // Sorted by reading; pairs of equal readings keep their order, and each keeps its position.
    std::stable_sort(Wertepaare.begin() + 1, Wertepaare.end(),
                     [](const Wertepaar &a, const Wertepaar &b) { return a.Messwert < b.Messwert; });
    for (int j = 1; j < WertepaareAnzahl(); ++j) {
        // Equal moistures are allowed, a drop is not: readings 300 and 400 with moistures 12 and
        // 11 stop at the first of the two. A single pair passes without a comparison.
        if (Wertepaare[j].Feuchtigkeit <= Wertepaare[j + 1].Feuchtigkeit)
            continue;
        dialogs().message(text(QStringLiteral("txtFeuchtigkeit"), {}, QStringLiteral("Aufsteigend1")) +
                              QStringLiteral("\n\n") +
                              text(QStringLiteral("txtFeuchtigkeit"), {}, QStringLiteral("Aufsteigend2")),
                          MessageTitle(1), Dialogs::Icon::Critical);
        // The rows show the sorted pairs; the first pair out of order comes into view.
        if (j < ErsteZeile || j >= ErsteZeile + RowCount) {
            ScrollenAktiv = 0;
            // Keeps the window inside the list: with 20 pairs and j = 18 it starts at 6, and the
            // faulty pair is in row 12.
            ErsteZeile = std::clamp(j, 1, std::max(1, WertepaareAnzahl() - (RowCount - 1)));
            vsb1->setValue(ErsteZeile);
            ScrollenAktiv = 1;
        }
        felderladen();
        Fehler = 1;
        const int zeile = j - ErsteZeile;
        // The page comes to the front first, so that the field is visible when it gets the focus.
        tab->setCurrentIndex(0);
        txtFeuchtigkeit[zeile]->setFocus(Qt::OtherFocusReason);
        ZeileBearbeitet[zeile] = 1;
        return;
    }
}

QList<LoadedRecord::Part> StammKalibrierung::sideParts() const
{
    return {{.table = QStringLiteral("Kalibrierungswerte"), .keyColumn = QStringLiteral("Kalibrierung")}};
}

QStringList StammKalibrierung::sideValues() const
{
    QStringList r;
    for (int i = 1; i <= WertepaareAnzahl(); ++i) {
        const Wertepaar &p = Wertepaare[i];
        // Uses the raw amounts instead of the displayed text: moistures 12.31 and 12.34 both show
        // as 12.3 but give different strings.
        r << QStringLiteral("%1|%2|%3").arg(p.Position).arg(p.Messwert.raw()).arg(p.Feuchtigkeit.raw());
    }
    return r;
}

void StammKalibrierung::afterRowWritten(qint64 schluessel)
{
    // Inside the save's transaction: the old pairs stay unless the new ones are all written.
    const QSqlDatabase db = dat->database();
    if (const DbError e =
            Db::exec(db, QStringLiteral("DELETE FROM Kalibrierungswerte WHERE Kalibrierung = ?"), {schluessel}))
        throw e;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (?, ?, ?)"));
    // The statement is prepared once and bound anew for each pair. The position is not written, as
    // loadExtra derives it.
    for (int w = 1; w <= WertepaareAnzahl(); ++w) {
        Db::bindValue(q, 0, schluessel);
        Db::bindValue(q, 1, Wertepaare[w].Messwert.toSql());
        Db::bindValue(q, 2, Wertepaare[w].Feuchtigkeit.toSql());
        if (const DbError e = Db::exec(q))
            throw e;
    }
    // Taken after the inserts, so that the copy contains the pairs just written; askToRecompute
    // passes it on for comparison.
    m_savedCurve.take(db, {{QStringLiteral("Kalibrierung")}, sideParts().constFirst()}, schluessel);
    // Set last: a failure above throws first, and Speichern then sees 0 and asks nothing.
    m_gespeichert = schluessel;
}

// The pairs go before the curve's own row, so none are left pointing to a curve that is gone. An
// error is thrown to the caller.
void StammKalibrierung::beforeRowDeleted(qint64 schluessel)
{
    if (const DbError e = Db::exec(
            dat->database(), QStringLiteral("DELETE FROM Kalibrierungswerte WHERE Kalibrierung = ?"), {schluessel}))
        throw e;
}

void StammKalibrierung::Speichern()
{
    // Forgets the previous save, so that the question below appears only if afterRowWritten ran
    // during this one.
    m_gespeichert = 0;
    m_savedCurve.clear();
    Katalogformular::Speichern();
    if (SpeicherFehler != 1 && m_gespeichert != 0)
        askToRecompute(m_gespeichert);
}

void StammKalibrierung::askToRecompute(qint64 kurve)
{
    try {
        const QSqlDatabase db = dat->database();
        QSqlQuery q(db);
        // One row is enough to know that the curve is in use; for an unused curve the user is not
        // asked.
        if (const DbError e =
                Db::query(q, QStringLiteral("SELECT 1 FROM Wiegungen WHERE FKalibrierung = ? LIMIT 1"), {kurve}))
            throw e;
        if (!q.next())
            return;
        // Ends the read before the question waits for the user, so that no open result stays on
        // the connection during the recomputation.
        q.finish();
        if (dialogs().message(text(QStringLiteral("speichern"), {}, QStringLiteral("NeuBerechnen")), MessageTitle(3),
                              Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                              Dialogs::Answer::No) != Dialogs::Answer::Yes)
            return;
        MoistureCurve::Neuberechnung n;
        {
            // The inner block ends the wait cursor before a message can appear.
            const WaitCursor warten;
            n = MoistureCurve(db).WiegungenNeuBerechnen(kurve, &m_savedCurve);
        }
        if (n.erstesProblem.status != MoistureCurve::Status::Ok)
            dialogs().message(MoistureCurve::meldung(n.erstesProblem), MessageTitle(5), Dialogs::Icon::Information);
    } catch (const DbError &e) {
        // The curve is already saved at this point, so a database error in the recomputation is
        // reported here and does not reach the caller of Speichern.
        reportError(QStringLiteral("speichern"), e);
    }
}

void StammKalibrierung::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Kalibrierungen"),
                              [](stamm *baum) -> QWidget * { return new StammKalibrierung(baum); });
}
