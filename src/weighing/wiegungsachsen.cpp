// The axle side of the weighing window: the axle rows and measured points of an axle-scale
// weighing, the marking of the points, the axle and gross weights, and the curve of an axle.
#include "axlediagram.h"
#include "axleweights.h"
#include "weighingstore.h"
#include "wiegungen.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/scalesettings.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/boundgrid.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "ui/waitcursor.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// Fills the axle grid and the point grid of a weighing, draws the curve of the current axle and
// takes changes to its method and point marking. Moving to an axle row loads its points and then
// redraws the curve. A change from a grid or a drag over the curve becomes an AxleRequest in
// m_pendingAxleChanges; until the weighing is saved, withPendingAxleChanges applies that list in a
// transaction, lets the display read, and rolls back. GewichteSperre and MesswerteSperre keep the
// reposition handlers still while the code itself rereads rows.
const QColor LightGrey(192, 192, 192);
const QColor Gruen(0, 255, 0);
// The overlay lines of the curve: the cursor's horizontal and vertical line, the drag's start.
enum { Line1 = 0, Line2 = 1, Line3 = 2 };

// The picture of a quality flag: a filled circle, green for a good axle, red for one that fails.
QPixmap okPicture(const QColor &farbe)
{
    // The circle is 10 wide at offset 1 in a 12 pixel square, so a transparent edge of one pixel
    // stays free for the smoothed outline.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(farbe);
    m.setPen(Qt::NoPen);
    m.drawEllipse(1, 1, 10, 10);
    return p;
}

AxleDiagram::Einstellungen diagramSettings()
{
    const ScaleSettings &s = scaleSettings();
    return {s.WaageLichtschranken, s.WaageLichtschrankenAbstand, s.WaageQ1, s.WaageQ2, s.WaageQ3, s.WaageQ4};
}

} // namespace

// Creates the two data controls, binds the grids to them and connects every signal that the
// handlers below answer. The column setup hangs on modelReset because locks, value lists and
// patterns are set by column index, and the index is looked up by field name in the model just
// loaded.
void Wiegungen::achsenEinrichten()
{
    datgewichte = new DataControl(QStringLiteral("datgewichte"), this);
    datMesswerte = new DataControl(QStringLiteral("datMesswerte"), this);
    grdgewichte->setDataControl(datgewichte);
    grdmesswerte->setDataControl(datMesswerte);
    connect(datgewichte, &DataControl::reposition, this, [this] { datgewichte_Reposition(); });
    connect(datMesswerte, &DataControl::reposition, this, [this] { datMesswerte_Reposition(); });
    connect(datgewichte, &QAbstractItemModel::modelReset, this, [this] {
        // Only the method is chosen in the axle grid; the figures come from the computation.
        const QList<std::pair<QVariant, QString>> verfahren = [] {
            QList<std::pair<QVariant, QString>> l;
            const QStringList t = AxleWeights::verfahrenTexte();
            // The stored values start at -1: the first text stands for -1, the second for 0, the
            // third for 1. Value 0 is the one under which points may be marked by hand, so the
            // order of the texts must keep matching this offset.
            for (int i = 0; i < t.size(); ++i)
                l.append({i - 1, t[i]});
            return l;
        }();
        const int m = datgewichte->fieldIndex(QStringLiteral("Messverfahren"));
        for (int c = 0; c < datgewichte->columnCount(); ++c)
            datgewichte->setColumnLocked(c, c != m);
        datgewichte->setValueList(m, verfahren);
        datgewichte->setPictureList(datgewichte->fieldIndex(QStringLiteral("Ok")),
                                    {{0, okPicture(QColor(255, 0, 0))}, {1, okPicture(QColor(0, 160, 0))}});
        datgewichte->setColumnPattern(datgewichte->fieldIndex(QStringLiteral("Gewicht")),
                                      QStringLiteral("###,###,##0"));
        for (const char *f : {"Standardabweichung", "RegrGerSteigung", "Geschwindigkeit"})
            datgewichte->setColumnPattern(datgewichte->fieldIndex(QString::fromUtf8(f)),
                                          QStringLiteral("###,###,##0.0"));
    });
    connect(datMesswerte, &QAbstractItemModel::modelReset, this, [this] {
        // In the point grid only the status can be changed, shown as a check box; the measured
        // value is locked.
        const int s = datMesswerte->fieldIndex(QStringLiteral("status"));
        for (int c = 0; c < datMesswerte->columnCount(); ++c)
            datMesswerte->setColumnLocked(c, c != s);
        datMesswerte->setKontrollkaestchen(s);
        datMesswerte->setColumnPattern(datMesswerte->fieldIndex(QStringLiteral("Messwert")),
                                       QStringLiteral("###,###,##0"));
    });
    grdgewichte->setGridColumns(
        {QStringLiteral("Achse"), QStringLiteral("Gewicht"), QStringLiteral("Standardabweichung"),
         QStringLiteral("RegrGerSteigung"), QStringLiteral("Geschwindigkeit"), QStringLiteral("Ok"),
         QStringLiteral("Messverfahren")},
        {QStringLiteral("Achse"), QStringLiteral("Gewicht"), QStringLiteral("StaAbw%"), QStringLiteral("St.RegGer"),
         QStringLiteral("km/h"), QStringLiteral("Ok"), QStringLiteral("Messverfahren")});
    grdmesswerte->setGridColumns({QStringLiteral("status"), QStringLiteral("Messwert")},
                                 {QStringLiteral("Status"), QStringLiteral("Gewicht")});
    // Runs before the new method is taken: it keeps the old value and cancels the edit when the
    // user may only read.
    connect(datgewichte, &DataControl::beforeColumnsChange, this, [this](int, const QVariant &alt, bool &cancel) {
        MessverfahrenAlt = alt.toInt();
        cancel = !achsenSchreibbar();
    });
    // What the grids take goes with the weighing's save, with the weights that follow.
    datgewichte->setCellWriter([this](int, const QVariant &neu) { grdgewichte_AfterColUpdate(neu.toInt()); });
    connect(datMesswerte, &DataControl::beforeColumnsChange, this,
            [this](int, const QVariant &, bool &cancel) { cancel = !achsenSchreibbar(); });
    datMesswerte->setCellWriter([this](int, const QVariant &neu) { grdmesswerte_AfterUpdate(neu.toInt()); });
    // A grid reads its written row again from the plant, where the change is not stored yet: the
    // row shows it as the change leaves it.
    for (DataControl *d : {datgewichte, datMesswerte})
        connect(d, &DataControl::afterColumnsChange, this, [this, d] {
            // With nothing pending, the row as read from the plant is already right.
            if (m_pendingAxleChanges.isEmpty())
                return;
            // The lock keeps the reread from starting the reposition handler. The former value is
            // put back instead of 0, so that a caller already holding the lock keeps it.
            const int sperre = GewichteSperre;
            GewichteSperre = 1;
            Steps::resume([this](const StepError &e) { reportError(QStringLiteral("achsen"), e); })(
                [&] { withPendingAxleChanges([d] { d->rereadRow(); }); });
            GewichteSperre = sperre;
        });
    for (DataControl *d : {datgewichte, datMesswerte})
        connect(d, &DataControl::writeError, this,
                [this](const DbError &e) { reportError(QStringLiteral("achsen"), e); });

    // The cursor lines have no extent until the mouse first moves; the start line of a drag is
    // created hidden and shown only while dragging.
    picDiagramm->setOverlay(Line1, {}, LightGrey);
    picDiagramm->setOverlay(Line2, {}, LightGrey);
    picDiagramm->setOverlay(Line3, {}, Gruen, false);
    connect(picDiagramm, &PictureBox::tasteGedrueckt, this,
            [this](int taste, Qt::KeyboardModifiers m) { picDiagramm_KeyDown(taste, m); });
    connect(picDiagramm, &PictureBox::keyReleased, this, [this] { picDiagramm_KeyUp(); });
    connect(picDiagramm, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double) { picDiagramm_MouseDown(x); });
    connect(picDiagramm, &PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { picDiagramm_MouseMove(x, y); });
    connect(picDiagramm, &PictureBox::mouseReleased, this, [this] { picDiagramm_MouseUp(); });
    // The curve is drawn to the size of the picture, so a new size needs a new drawing, but only
    // in mode 2 and while no row is being reread.
    connect(picDiagramm, &PictureBox::sizeChanged, this, [this] {
        if (Waagenmodus == 2 && GewichteSperre == 0)
            AnzeigeDiagramm();
    });
}

// Asked before each change from the grids or the curve. It refreshes the user's rights first,
// whereas the plain nurLesen() tests elsewhere use the last known state.
bool Wiegungen::achsenSchreibbar()
{
    // The right may have been taken away since the window was opened.
    BenutzerVerwaltung();
    return nurLesen() != 1;
}

// Loads the axle rows in axle order. With neither an action nor a key it only sets GewichteLaden,
// and while that is not 0, datMesswerte_Reposition draws nothing.
void Wiegungen::AnzeigeGewichte()
{
    if (!aktion() && !schluessel()) {
        GewichteLaden = 1;
        return;
    }
    const WaitCursor warten;
    // A weighing not stored yet has no axles; only a change shows those of the stored one.
    const qint64 wiegung = aktion() == JournalLink::Aendern ? schluessel() : 0;
    Steps::resume([this](const StepError &e) { reportError(QStringLiteral("achsen"), e); })([&] {
        datgewichte->setRecordSource(QStringLiteral("SELECT * FROM Gewichte WHERE Wiegung = ? ORDER BY Achse"),
                                     {wiegung});
        // The refresh runs with the pending changes applied, so a method chosen but not yet saved
        // is still shown after a reload.
        withPendingAxleChanges([this] { datgewichte->refresh(); });
    });
}

// Loads the points of the current axle, in the order of their keys. Without an axle row there is
// no key to select by, so nothing is loaded.
void Wiegungen::AnzeigeMesswerte()
{
    if (datgewichte->isEmpty())
        return;
    const WaitCursor warten;
    Steps::resume([this](const StepError &e) { reportError(QStringLiteral("achsen"), e); })([&] {
        datMesswerte->setRecordSource(QStringLiteral("SELECT * FROM MesswerteWaage WHERE Gewicht = ? ORDER BY Lnummer"),
                                      {datgewichte->field(QStringLiteral("Lnummer"))});
        withPendingAxleChanges([this] { datMesswerte->refresh(); });
    });
}

// Follows the move to another axle: points first, then the curve. Points can be edited only under
// method 0 and with the right to write; under method 1, for instance, the point grid is locked
// while the axle grid stays open for choosing a method.
void Wiegungen::datgewichte_Reposition()
{
    if (GewichteSperre == 1 || Waagenmodus != 2 || datgewichte->isEmpty() || datgewichte->eof() || datgewichte->bof())
        return;
    AnzeigeMesswerte();
    AnzeigeDiagramm();
    datMesswerte->setEditingAllowed(datgewichte->field(QStringLiteral("Messverfahren")).toInt() == 0 &&
                                    nurLesen() != 1);
    datgewichte->setEditingAllowed(nurLesen() != 1);
}

// Redraws the curve when another point becomes current, unless a caller holds the lock because it
// draws the curve itself afterwards.
void Wiegungen::datMesswerte_Reposition()
{
    if (MesswerteSperre == 1 || Waagenmodus != 2 || GewichteLaden != 0)
        return;
    AnzeigeDiagramm();
}

// Runs f as if the pending axle changes were stored, and leaves the plant unchanged. The changes
// are written in a transaction, f reads through the same database, and the rollback takes
// everything back, including whatever f wrote. If the changes cannot be applied, f is not run and
// the result tells the caller the outcome. A failed start of the transaction is thrown.
WeighingStore::SaveResult Wiegungen::withPendingAxleChanges(const std::function<void()> &f)
{
    // With nothing pending, f reads the plant directly. The flag covers a nested call, such as a
    // drawing started from within f: the changes are already applied in the open transaction, and
    // a second one would be refused below as not the outer one.
    if (m_pendingAxleChanges.isEmpty() || m_axleChangesApplied) {
        f();
        WeighingStore::SaveResult e;
        e.outcome = WeighingStore::SaveResult::Outcome::Saved;
        return e;
    }
    const QSqlDatabase db = PlantDb::databaseOrError();
    TransactionGuard blick(db);
    if (blick.beginError())
        throw blick.beginError();
    // Only a transaction of its own can be rolled back without taking another's writes with it.
    if (!blick.isOuter())
        throw DbError::make(DbError::Kind::Other, -1, QStringLiteral("Die Achsen werden gerade gespeichert"));
    const WeighingStore::SaveResult e = WeighingStore::applyAxles(db, schluessel(), m_pendingAxleChanges);
    if (e.outcome == WeighingStore::SaveResult::Outcome::Saved) {
        m_axleChangesApplied = true;
        // The guard clears the flag even when f throws; if it stayed set, later calls would skip
        // applying the changes and show the stored state.
        const auto zurueck = qScopeGuard([this] { m_axleChangesApplied = false; });
        f();
    }
    // Rolled back after success too: the lasting write belongs to the save of the weighing.
    blick.rollback();
    return e;
}

// Changes and figures go together, since the figures were computed from the points as those
// changes mark them.
void Wiegungen::dropPendingAxleChanges()
{
    m_pendingAxleChanges.clear();
    m_pendingAxleFigures.clear();
}

// Adds a change for the current axle to the pending list and tries it out at once; true means it
// was accepted, not that it is stored. The caller fills in the method or the point statuses, the
// axle key is set here. An axle row must be current.
bool Wiegungen::saveAxleChange(WeighingStore::AxleRequest a)
{
    const WaitCursor warten;
    a.achse = datgewichte->field(QStringLiteral("Lnummer")).toLongLong();
    m_pendingAxleChanges.append(a);
    WeighingStore::SaveResult e;
    const bool gelesen = Steps::resume([this](const StepError &f) { reportError(QStringLiteral("achsen"), f); })([&] {
        const int sperre = GewichteSperre;
        GewichteSperre = 1;
        const auto entsperren = qScopeGuard([&] { GewichteSperre = sperre; });
        // Applies the whole list including the new change, and rereads the axle row while the
        // result is visible.
        e = withPendingAxleChanges([this] { datgewichte->rereadRow(); });
    });
    // A refused change leaves the list again, so the earlier ones stay usable: with two pending
    // and a third refused, two remain. An error was already reported by the step; only a change
    // that ran but was not accepted is answered with recordMissing.
    if (!gelesen || e.outcome != WeighingStore::SaveResult::Outcome::Saved) {
        m_pendingAxleChanges.removeLast();
        if (gelesen)
            recordMissing();
        return false;
    }
    // The flag marks the time in which the gross weight is set from the computation and not typed
    // by the user.
    GewichtBerechnenLaeuft = 1;
    txtgewicht1->setValue(e.gespeichert.value(QStringLiteral("gesamtgewicht")).value<Currency>());
    GewichtBerechnenLaeuft = 0;
    return true;
}

// Takes a new method for the current axle after asking the user; No is the preset answer.
void Wiegungen::grdgewichte_AfterColUpdate(int neu)
{
    const auto antwort =
        dialogs().message(text(QStringLiteral("grdgewichte"), {}, QStringLiteral("Frage")), MessageTitle(3),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    // No: the grid shows the stored method again.
    if (antwort != Dialogs::Answer::Yes)
        return;
    ProtokollSchreiben(QStringLiteral("Wiegung %1, Achse %2, Änderung Messverfahren auf %3")
                           .arg(qint64(NummerGeladen))
                           .arg(datgewichte->field(QStringLiteral("Achse")).toLongLong())
                           .arg(neu));
    WeighingStore::AxleRequest a;
    a.verfahren = neu;
    // Points may be marked by hand only once method 0 has been accepted; a refused change leaves
    // the point grid as it was.
    if (saveAxleChange(a))
        datMesswerte->setEditingAllowed(neu == 0 && nurLesen() != 1);
    // The points and the curve show the marking just stored.
    AnzeigeMesswerte();
    AnzeigeDiagramm();
}

// Takes the new status of a single point as a request with one pair of point key and status.
void Wiegungen::grdmesswerte_AfterUpdate(int status)
{
    // Both locks are held over the save and the drawing, so that rereading rows starts no
    // reposition handler and the curve is drawn once, by the call below.
    GewichteSperre = 1;
    MesswerteSperre = 1;
    WeighingStore::AxleRequest a;
    a.status = {{datMesswerte->field(QStringLiteral("Lnummer")).toLongLong(), status}};
    saveAxleChange(a);
    AnzeigeDiagramm();
    MesswerteSperre = 0;
    GewichteSperre = 0;
}

// Draws the curve of the current axle from its points and brings the axle's figures up to date
// with what the drawing computed. It needs a current axle row and does nothing without one.
void Wiegungen::AnzeigeDiagramm()
{
    if (datgewichte->isEmpty() || datgewichte->eof() || datgewichte->bof())
        return;
    const WaitCursor warten;
    // An error can strike between setting and restoring the lock further down, so the handler
    // releases it; otherwise moving between axles would no longer load anything.
    Steps(Steps::Then::End, [this](const StepError &e) {
        GewichteSperre = 0;
        reportError(QStringLiteral("achsen"), e);
    })([&] { withPendingAxleChanges([&] {
        const QSqlDatabase db = PlantDb::databaseOrError();
        const qint64 achse = datgewichte->field(QStringLiteral("Lnummer")).toLongLong();
        const AxleDiagram::DiagramLayout erg =
            AxleDiagram::zeichnen(*picDiagramm, AxleWeights::punkte(db, achse), diagramSettings(),
                                  datgewichte->field(QStringLiteral("Achse")).toInt());
        if (!erg.figuren)
            return;
        // Drawing is reading: the figures are stored only where they changed, and never for a
        // user who may only read. Drawn with changes not stored yet, they go with those changes.
        const AxleDiagram::Figuren &f = *erg.figuren;
        // Noted before the comparison below, because the write that follows is undone by the
        // rollback. The map is keyed by axle, so a later drawing replaces the earlier figures of
        // the same axle.
        if (m_axleChangesApplied)
            m_pendingAxleFigures[achse] = f;
        const AxleDiagram::Figuren vorher{Currency::fromSql(datgewichte->field(QStringLiteral("Standardabweichung"))),
                                          Currency::fromSql(datgewichte->field(QStringLiteral("RegrGerSteigung"))),
                                          Currency::fromSql(datgewichte->field(QStringLiteral("Geschwindigkeit"))),
                                          datgewichte->field(QStringLiteral("anzahlmesspunkte")).toInt(),
                                          datgewichte->field(QStringLiteral("Ok")).toInt()};
        if (f == vorher || nurLesen() == 1)
            return;
        // With pending changes applied, this write lasts only until the rollback, but the reread
        // after it still brings the new figures into the row.
        WeighingStore::storeAxleFigures(db, achse, f);
        const int sperre = GewichteSperre;
        GewichteSperre = 1;
        datgewichte->rereadRow();
        GewichteSperre = sperre;
    }); });
}

// Only Ctrl without Shift and Alt counts: Ctrl+Shift sets nothing. Other modifiers, such as the
// keypad's, are masked out and do not disturb. The state is passed on to the marking when the drag
// ends.
void Wiegungen::picDiagramm_KeyDown(int taste, Qt::KeyboardModifiers umschalt)
{
    Q_UNUSED(taste);
    if ((umschalt & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier)
        TasteGedrueckt = 1;
}

// Releasing any key clears the state, so Ctrl has to be held until the mouse button is let go.
void Wiegungen::picDiagramm_KeyUp()
{
    TasteGedrueckt = 0;
}

// Starts a drag, but only under method 0, where points are marked by hand. Start and end begin
// equal, so a click without movement marks nothing.
void Wiegungen::picDiagramm_MouseDown(double x)
{
    if (datgewichte->isEmpty() || datgewichte->eof() || datgewichte->bof() ||
        datgewichte->field(QStringLiteral("Messverfahren")).toInt() != 0)
        return;
    MarkierungZiehen = 1;
    MarkierungStartX = MarkierungEndeX = x;
}

// Moves the cross lines with the mouse. During a drag the start line stays where the button went
// down and the vertical cursor line turns green, so the two bound the chosen range.
void Wiegungen::picDiagramm_MouseMove(double x, double y)
{
    if (MarkierungZiehen == 1) {
        MarkierungEndeX = x;
        picDiagramm->setOverlay(Line3, QLineF(MarkierungStartX, 0, MarkierungStartX, picDiagramm->pictureHeightTwips()),
                                Gruen, true);
        picDiagramm->setOverlayColour(Line2, Gruen);
    } else {
        // After a drag the vertical line turns grey again with the first movement. The colour is
        // set before the line is moved, since the calls below hand the current colour back in.
        picDiagramm->setOverlayColour(Line2, LightGrey);
    }
    picDiagramm->setOverlay(Line1, QLineF(0, y, picDiagramm->breite(), y), picDiagramm->overlayColour(Line1));
    picDiagramm->setOverlay(Line2, QLineF(x, 0, x, picDiagramm->pictureHeightTwips()),
                            picDiagramm->overlayColour(Line2));
}

void Wiegungen::picDiagramm_MouseUp()
{
    if (MarkierungZiehen != 1)
        return;
    // Only a drag to the right marks: from 200 to 300 it does, from 300 to 200 it ends without a
    // change.
    if (MarkierungStartX < MarkierungEndeX)
        Steps(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("achsen"), e); })(
            [&] { DiagrammMarkierungBerechnen(); });
    MarkierungZiehen = 0;
    picDiagramm->setOverlayVisible(Line3, false);
}

// Turns the dragged range into new point statuses, makes them pending through saveAxleChange and
// shows the result.
void Wiegungen::DiagrammMarkierungBerechnen()
{
    if (!achsenSchreibbar())
        return;
    QVector<AxleWeights::Punkt> p;
    // The points are read with the pending changes applied, so a second drag builds on the marking
    // of the first even though neither is saved.
    withPendingAxleChanges([&] {
        p = AxleWeights::punkte(PlantDb::databaseOrError(), datgewichte->field(QStringLiteral("Lnummer")).toLongLong());
    });
    if (p.size() < 2)
        return;
    // The result runs parallel to p, one status for each point. The picture width is passed along
    // because the drag's ends are positions in the picture, not point numbers.
    const QVector<int> status =
        AxleWeights::ziehenMarkieren(p, picDiagramm->breite(), MarkierungStartX, MarkierungEndeX, TasteGedrueckt == 1);
    WeighingStore::AxleRequest a;
    // Only points whose status differs go into the request: from 0, 0, 1 to 0, 1, 1 it holds just
    // the second point.
    for (qsizetype i = 0; i < p.size(); ++i)
        if (status[i] != p[i].status)
            a.status.append({p[i].lnummer, status[i]});
    saveAxleChange(a);
    // The curve and the points show the stored marking.
    MesswerteSperre = 1;
    AnzeigeMesswerte();
    MesswerteSperre = 0;
    AnzeigeDiagramm();
}
