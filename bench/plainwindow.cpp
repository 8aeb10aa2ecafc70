/*
 * Copies a window's controls into a tree of plain notes, builds the same window again from stock
 * Qt widgets, and times how long that copy takes to build, refill and repaint. The constructor
 * walks the given window once and fills the tree; each build then makes its widgets from those
 * notes and keeps the window, its filled grids and its record controls for the later timings. The
 * timings that need a built window build one first, outside their own clock, if none is there. The
 * notes still point at the program's own controls and lists, so these must outlive the calls that
 * read them.
 */
#include "plainwindow.h"

#include "benchsupport.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "platform/db.h"
#include "ui/filtergrid.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <vector>

// One control as noted, with its children below it. Which fields count depends on `art`; the rest
// keep their defaults. A page of a tab or stacked widget is also a Steuer, but with no `quelle`,
// as just its children are noted.
struct PlainWindow::Steuer
{
    enum Art { Flaeche, Rahmen, Gruppe, Reiter, Stapel, Knopf, Haken, Option, Auswahl, Feld, Zahl, Textfeld,
               Beschriftung, Baum, Raster, Tafel };
    Art art = Flaeche;
    QString text;
    QRect ort;
    bool sichtbar = true;
    bool aktiv = true;
    bool an = false;      // a check box or option that is set
    bool editierbar = false;
    QStringList eintraege; // a choice field's entries; a tab widget's page titles
    // -1 stands for no current entry, as in Qt, and is handed back to the widget unchanged.
    int aktuell = -1;      // the current entry or page
    // A grid or table: its columns' headings and widths, its heading's height, the list whose
    // first screen a grid on show reads, and the texts a table shows.
    QStringList spalten;
    QList<int> breiten;
    int headerHeight = 0;
    // Stays null for a grid that was not on show when noted; such a grid is built with headings
    // but no rows.
    const DataControl *liste = nullptr;
    QList<QStringList> zeilen;
    // A tree: its items and which of them are open, in the order of an iterator over them.
    QList<QTreeWidgetItem *> baum;
    QList<bool> offen;
    bool kopfVersteckt = false;
    // A std::vector, since the elements can be moved but not copied, and since it may be declared
    // while Steuer is still incomplete.
    std::vector<Steuer> kinder;
    // The program's control it was noted from.
    const QWidget *quelle = nullptr;

    // Steuer owns the items in `baum`. Declaring the moves rules out copies, which would delete
    // those items twice; a moved-from list is empty, so its destructor deletes nothing.
    Steuer() = default;
    Steuer(Steuer &&) = default;
    Steuer &operator=(Steuer &&) = default;
    ~Steuer() { qDeleteAll(baum); }
};

namespace {

using Steuer = PlainWindow::Steuer;

// Declared ahead because it and notieren() call each other down the widget tree.
void kinderNotieren(const QWidget *w, Steuer &s);

// The order of the casts matters: a derived class has to be asked for before its base. QTreeWidget
// is also a QAbstractItemView, QCheckBox and QRadioButton are also QAbstractButtons, and QLabel,
// QScrollArea and the text edits are also QFrames. Tested later, they would be noted as the more
// general kind.
Steuer notieren(const QWidget *w)
{
    Steuer s;
    s.quelle = w;
    s.ort = w->geometry();
    // isHidden() tells of the control's own setting, so a control on a tab page in the back still
    // counts as visible. The same goes for isEnabledTo() below: a disabled parent does not mark
    // its children, and the build passes its state down again.
    s.sichtbar = !w->isHidden();
    s.aktiv = w->parentWidget() ? w->isEnabledTo(w->parentWidget()) : w->isEnabled();
    if (const auto *t = qobject_cast<const QTabWidget *>(w)) {
        s.art = Steuer::Reiter;
        for (int i = 0; i < t->count(); ++i) {
            s.eintraege << t->tabText(i);
            // The page's geometry and visibility are not noted, because the tab widget that is
            // built sets both itself.
            Steuer seite;
            kinderNotieren(t->widget(i), seite);
            s.kinder.push_back(std::move(seite));
        }
        s.aktuell = t->currentIndex();
    } else if (const auto *st = qobject_cast<const QStackedWidget *>(w)) {
        s.art = Steuer::Stapel;
        for (int i = 0; i < st->count(); ++i) {
            Steuer seite;
            kinderNotieren(st->widget(i), seite);
            s.kinder.push_back(std::move(seite));
        }
        s.aktuell = st->currentIndex();
    } else if (const auto *g = qobject_cast<const FilterGrid *>(w)) {
        s.art = Steuer::Raster;
        const QAbstractItemModel *m = g->model();
        // A grid without a model ends the loop at once and gets no columns.
        for (int c = 0; m && c < m->columnCount(); ++c) {
            s.spalten << m->headerData(c, Qt::Horizontal).toString();
            s.breiten << g->columnWidth(c);
        }
        s.headerHeight = g->horizontalHeader()->height();
        // isVisible() here, unlike isHidden() above, also asks the ancestors: a grid on a page in
        // the back gets no list, so the build reads no rows for it.
        if (g->isVisible())
            s.liste = g->dataElement();
    } else if (const auto *tw = qobject_cast<const QTreeWidget *>(w)) {
        s.art = Steuer::Baum;
        s.kopfVersteckt = tw->isHeaderHidden();
        for (int i = 0; i < tw->topLevelItemCount(); ++i)
            s.baum << tw->topLevelItem(i)->clone();
        // Whether an item is open belongs to the view and is lost in clone(), so it is noted
        // apart, parents before children. The iterator takes a non-const tree, hence the cast; the
        // tree is merely read.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tw)); *it; ++it)
            s.offen << (*it)->isExpanded();
    } else if (const auto *v = qobject_cast<const QAbstractItemView *>(w)) {
        s.art = Steuer::Tafel;
        if (const QAbstractItemModel *m = v->model()) {
            // The rows that fit the view, plus one for a row cut off at the bottom: 300 pixels at
            // 24 a row give 12 + 1 = 13. An empty table has no size hint, so 20 pixels are
            // assumed.
            const int imBlick = v->viewport()->height() / std::max(1, v->sizeHintForRow(0) > 0 ? v->sizeHintForRow(0) : 20) + 1;
            for (int c = 0; c < m->columnCount(); ++c)
                s.spalten << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < std::min(m->rowCount(), imBlick); ++r) {
                QStringList zeile;
                for (int c = 0; c < m->columnCount(); ++c)
                    zeile << m->index(r, c).data().toString();
                s.zeilen << zeile;
            }
        }
    } else if (const auto *c = qobject_cast<const QCheckBox *>(w)) {
        s.art = Steuer::Haken;
        s.text = c->text();
        s.an = c->isChecked();
    } else if (const auto *o = qobject_cast<const QRadioButton *>(w)) {
        s.art = Steuer::Option;
        s.text = o->text();
        s.an = o->isChecked();
    } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        // Takes in the remaining button classes, tool buttons among them; whether they are pressed
        // is not noted.
        s.art = Steuer::Knopf;
        s.text = b->text();
    } else if (const auto *cb = qobject_cast<const QComboBox *>(w)) {
        s.art = Steuer::Auswahl;
        s.editierbar = cb->isEditable();
        for (int i = 0; i < cb->count(); ++i)
            s.eintraege << cb->itemText(i);
        s.aktuell = cb->currentIndex();
        // Kept beside the index because the text typed into an editable field need not be one of
        // its entries.
        s.text = cb->currentText();
    } else if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
        s.art = Steuer::Feld;
        s.text = e->text();
    } else if (const auto *z = qobject_cast<const QAbstractSpinBox *>(w)) {
        s.art = Steuer::Zahl;
        // The text as displayed, with prefix and suffix, not the number.
        s.text = z->text();
    } else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w)) {
        s.art = Steuer::Textfeld;
        s.text = p->toPlainText();
    } else if (const auto *te = qobject_cast<const QTextEdit *>(w)) {
        s.art = Steuer::Textfeld;
        s.text = te->toPlainText();
    } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
        s.art = Steuer::Beschriftung;
        s.text = l->text();
    } else if (const auto *gb = qobject_cast<const QGroupBox *>(w)) {
        s.art = Steuer::Gruppe;
        s.text = gb->title();
        kinderNotieren(w, s);
    } else if (const auto *sa = qobject_cast<const QScrollArea *>(w)) {
        // Goes straight to the content widget and leaves out the viewport and scroll bars. The
        // content's position is relative to the viewport, so it carries the scroll offset of that
        // moment.
        s.art = Steuer::Rahmen;
        if (sa->widget())
            s.kinder.push_back(notieren(sa->widget()));
    } else {
        s.art = qobject_cast<const QFrame *>(w) ? Steuer::Rahmen : Steuer::Flaeche;
        kinderNotieren(w, s);
    }
    return s;
}

void kinderNotieren(const QWidget *w, Steuer &s)
{
    // Direct children come in stacking order, so building them in the same order keeps overlapping
    // controls the same way up. Children that are windows, such as dialogs, are passed over: they
    // do not lie inside `w`.
    for (const QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow())
            s.kinder.push_back(notieren(c));
}

// What a build made of note: the grids whose rows were read, and the controls that show a record.
struct Gebaut
{
    QList<std::pair<QTableView *, const DataControl *>> raster;
    // Matched by position with the values standLesen() collects, so both must visit the controls
    // in the same order.
    QList<QWidget *> felder;
};

// Whether the control shows a record: a text, a tick, a choice, a label.
bool zeigtSatz(Steuer::Art art)
{
    // Asked by both bauen() and standLesen(). A kind added here needs a branch in standLesen() and
    // in zeigen() too, or its value is not carried over.
    switch (art) {
    case Steuer::Haken:
    case Steuer::Option:
    case Steuer::Auswahl:
    case Steuer::Feld:
    case Steuer::Zahl:
    case Steuer::Textfeld:
    case Steuer::Beschriftung:
        return true;
    default:
        return false;
    }
}

void kinderBauen(const Steuer &s, QWidget *eltern, Gebaut &gebaut);

// The plain control of `s` in `eltern`, noted in `gebaut`.
QWidget *bauen(const Steuer &s, QWidget *eltern, Gebaut &gebaut)
{
    QWidget *w = nullptr;
    switch (s.art) {
    case Steuer::Reiter: {
        auto *t = new QTabWidget(eltern);
        for (std::size_t i = 0; i < s.kinder.size(); ++i) {
            // Has no parent until addTab() takes it over. The children are built first, so the
            // page goes in complete.
            auto *seite = new QWidget;
            kinderBauen(s.kinder[i], seite, gebaut);
            t->addTab(seite, s.eintraege.value(qsizetype(i)));
        }
        t->setCurrentIndex(s.aktuell);
        w = t;
        break;
    }
    case Steuer::Stapel: {
        auto *st = new QStackedWidget(eltern);
        for (const Steuer &k : s.kinder) {
            auto *seite = new QWidget;
            kinderBauen(k, seite, gebaut);
            st->addWidget(seite);
        }
        st->setCurrentIndex(s.aktuell);
        w = st;
        break;
    }
    case Steuer::Raster: {
        auto *t = new QTableView(eltern);
        t->setItemDelegate(FilterGrid::cellDelegate(t));
        auto *m = new QStandardItemModel(t);
        // Reads the list's rows inside the build, so that reading is part of the measured time.
        // The model is filled before the view gets it, which spares the view a signal for each
        // change.
        if (s.liste)
            listeInTafel(s.liste, *m, int(s.spalten.size()));
        // Set after the filling, so the table ends up with as many columns as there are headings,
        // whatever the filling left.
        m->setColumnCount(int(s.spalten.size()));
        m->setHorizontalHeaderLabels(s.spalten);
        t->setModel(m);
        // The grid's filter row: a text field over each column's heading.
        int x = 0;
        // Widths of 80 and 120 put the fields at x = 0 and x = 80; a header 40 high makes them 20
        // high. The fields are children of the table and are not entered in `felder`.
        for (qsizetype c = 0; c < s.breiten.size(); ++c) {
            t->setColumnWidth(int(c), s.breiten[c]);
            auto *zelle = new QLineEdit(t);
            zelle->setGeometry(x, 0, s.breiten[c], std::max(1, s.headerHeight / 2));
            x += s.breiten[c];
        }
        if (s.liste && s.sichtbar)
            gebaut.raster.append({t, s.liste});
        w = t;
        break;
    }
    case Steuer::Tafel: {
        auto *t = new QTableView(eltern);
        auto *m = new QStandardItemModel(int(s.zeilen.size()), int(s.spalten.size()), t);
        m->setHorizontalHeaderLabels(s.spalten);
        for (qsizetype r = 0; r < s.zeilen.size(); ++r)
            for (qsizetype c = 0; c < s.zeilen[r].size(); ++c)
                m->setItem(int(r), int(c), new QStandardItem(s.zeilen[r][c]));
        t->setModel(m);
        w = t;
        break;
    }
    case Steuer::Baum: {
        auto *b = new QTreeWidget(eltern);
        b->setHeaderHidden(s.kopfVersteckt);
        // Cloned again, as the new tree owns what it is given and the notes must serve further
        // builds.
        for (const QTreeWidgetItem *i : s.baum)
            b->addTopLevelItem(i->clone());
        // Items can be opened only once they are in a tree. The iterator runs in the order in
        // which `offen` was noted, so item n takes entry n.
        qsizetype n = 0;
        for (QTreeWidgetItemIterator it(b); *it && n < s.offen.size(); ++it, ++n)
            (*it)->setExpanded(s.offen[n]);
        w = b;
        break;
    }
    case Steuer::Haken: {
        auto *c = new QCheckBox(s.text, eltern);
        c->setChecked(s.an);
        w = c;
        break;
    }
    case Steuer::Option: {
        auto *o = new QRadioButton(s.text, eltern);
        o->setChecked(s.an);
        w = o;
        break;
    }
    case Steuer::Knopf:
        w = new QPushButton(s.text, eltern);
        break;
    case Steuer::Auswahl: {
        auto *cb = new QComboBox(eltern);
        cb->setEditable(s.editierbar);
        cb->addItems(s.eintraege);
        // Adding entries to an empty box selects the first, so the index is set afterwards, even
        // to -1. The edit text comes last because setting the index overwrites it.
        cb->setCurrentIndex(s.aktuell);
        if (s.editierbar)
            cb->setEditText(s.text);
        w = cb;
        break;
    }
    case Steuer::Feld:
        w = new QLineEdit(s.text, eltern);
        break;
    case Steuer::Zahl: {
        // A new QSpinBox stands at its minimum, 0, where it shows its special value text. That way
        // it can display the noted text, whatever that is; an empty text leaves the 0 showing.
        auto *z = new QSpinBox(eltern);
        z->setSpecialValueText(s.text);
        w = z;
        break;
    }
    case Steuer::Textfeld:
        // Serves both kinds of text edit; as plain text was noted, formatting is not carried over.
        w = new QPlainTextEdit(s.text, eltern);
        break;
    case Steuer::Beschriftung:
        w = new QLabel(s.text, eltern);
        break;
    case Steuer::Gruppe:
        w = new QGroupBox(s.text, eltern);
        kinderBauen(s, w, gebaut);
        break;
    case Steuer::Rahmen:
        w = new QFrame(eltern);
        kinderBauen(s, w, gebaut);
        break;
    case Steuer::Flaeche:
        w = new QWidget(eltern);
        kinderBauen(s, w, gebaut);
        break;
    }
    w->setGeometry(s.ort);
    w->setEnabled(s.aktiv);
    // Just the hidden case is set; the others appear along with their parent.
    if (!s.sichtbar)
        w->setVisible(false);
    // The kinds entered here have no noted children, so entering them after the switch still gives
    // the order in which standLesen() walks the tree.
    if (zeigtSatz(s.art))
        gebaut.felder << w;
    return w;
}

void kinderBauen(const Steuer &s, QWidget *eltern, Gebaut &gebaut)
{
    for (const Steuer &k : s.kinder)
        bauen(k, eltern, gebaut);
}

// What the program's control of `s` shows now, and the controls below it, in the build's order.
void standLesen(const Steuer &s, QList<QVariant> &werte)
{
    // Reads the live control, not the noted text. `quelle` is set for these kinds, as notieren()
    // fills it first. An editable choice gives its text and another its index, the same split
    // zeigen() makes; the last branch adds an empty value to keep the positions in step.
    if (zeigtSatz(s.art)) {
        const QWidget *w = s.quelle;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            werte << b->isChecked();
        else if (const auto *cb = qobject_cast<const QComboBox *>(w))
            werte << (cb->isEditable() ? QVariant(cb->currentText()) : QVariant(cb->currentIndex()));
        else if (const auto *e = qobject_cast<const QLineEdit *>(w))
            werte << e->text();
        else if (const auto *z = qobject_cast<const QAbstractSpinBox *>(w))
            werte << z->text();
        else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
            werte << p->toPlainText();
        else if (const auto *te = qobject_cast<const QTextEdit *>(w))
            werte << te->toPlainText();
        else if (const auto *l = qobject_cast<const QLabel *>(w))
            werte << l->text();
        else
            werte << QVariant();
    }
    for (const Steuer &k : s.kinder)
        standLesen(k, werte);
}

// A plain control set to show `wert`; whether that changed it.
bool zeigen(QWidget *w, const QVariant &wert)
{
    // Calls the setter only if the value differs, so an unchanged control is neither touched nor
    // reported as changed.
    const auto setzen = [&wert](const QVariant &jetzt, const auto &setzer) {
        if (jetzt == wert)
            return false;
        setzer();
        return true;
    };
    const QString text = wert.toString();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return setzen(b->isChecked(), [&] { b->setChecked(wert.toBool()); });
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->isEditable())
            return setzen(cb->currentText(), [&] { cb->setEditText(text); });
        return setzen(cb->currentIndex(), [&] { cb->setCurrentIndex(wert.toInt()); });
    }
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return setzen(e->text(), [&] { e->setText(text); });
    // Compares and sets the special value text, since that is where bauen() put the displayed
    // text.
    if (auto *z = qobject_cast<QSpinBox *>(w))
        return setzen(z->specialValueText(), [&] { z->setSpecialValueText(text); });
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return setzen(p->toPlainText(), [&] { p->setPlainText(text); });
    if (auto *l = qobject_cast<QLabel *>(w))
        return setzen(l->text(), [&] { l->setText(text); });
    return false;
}

} // namespace

PlainWindow::PlainWindow(const QWidget *vorlage) : m_wurzel(std::make_unique<Steuer>())
{
    // A window without a parent, or with some other parent, leaves `rahmen` null and is rebuilt as
    // a top-level window. In a work area the frame's geometry counts, given in the area's
    // coordinates.
    const auto *rahmen = qobject_cast<const QMdiSubWindow *>(vorlage->parentWidget());
    const QMdiArea *flaeche = rahmen ? rahmen->mdiArea() : nullptr;
    m_ort = flaeche ? rahmen->geometry() : vorlage->geometry();
    // A window in a work area is rebuilt in a work area of its own of the same size, shown
    // beside the program's: added to the program's, it would take the activation from its window.
    if (flaeche) {
        m_eigeneFlaeche = std::make_unique<QMdiArea>();
        m_eigeneFlaeche->setAttribute(Qt::WA_ShowWithoutActivating);
        m_eigeneFlaeche->resize(flaeche->size());
        m_eigeneFlaeche->show();
        // Lets the new area appear now, so that its first showing does not fall into a later
        // measurement.
        QCoreApplication::processEvents();
        m_flaeche = m_eigeneFlaeche.get();
    }
    // The window itself is not noted as a control: size and title are taken here, and buildMs()
    // makes the outer widget from them.
    m_wurzel->ort = QRect(QPoint(), vorlage->size());
    m_wurzel->text = vorlage->windowTitle();
    kinderNotieren(vorlage, *m_wurzel);
}

// Defined here, where Steuer is complete, as the unique_ptr to it needs that in order to delete.
PlainWindow::~PlainWindow() = default;

// Replaces the window of an earlier call and leaves the new one standing for the other timings.
double PlainWindow::buildMs() const
{
    // The list points into the old window, so it is emptied before that goes. The events this
    // leaves behind are handled before the clock starts.
    m_raster.clear();
    m_fenster.reset();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    auto *fenster = new QWidget;
    fenster->setWindowTitle(m_wurzel->text);
    Gebaut gebaut;
    kinderBauen(*m_wurzel, fenster, gebaut);
    fenster->resize(m_wurzel->ort.size());
    if (m_flaeche) {
        QMdiSubWindow *rahmen = m_flaeche->addSubWindow(fenster);
        rahmen->setGeometry(m_ort);
        // The frame owns the window placed in it, so holding the frame is enough to delete both.
        m_fenster.reset(rahmen);
    } else {
        m_fenster.reset(fenster);
    }
    m_fenster->show();
    QCoreApplication::processEvents();
    // repaint() paints at once, so the grids' cells are drawn before the clock is read.
    for (const auto &r : std::as_const(gebaut.raster))
        r.first->viewport()->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    m_raster = gebaut.raster;
    m_felder = gebaut.felder;
    return ms;
}

double PlainWindow::shownAgainMs(int zeilen) const
{
    return gridsShownAgainMs([zeilen](QStandardItemModel &modell, const DataControl *liste) {
        // The column count is taken before the refill and set again after it, so the table keeps
        // its columns even if the new rows bring a different number.
        const int spalten = modell.columnCount();
        modell.removeRows(0, modell.rowCount());
        zeilenInTafel(liste, modell, zeilen, spalten);
        modell.setColumnCount(spalten);
    });
}

double PlainWindow::shownAgainMs(const QList<qint64> &schluessel) const
{
    return gridsShownAgainMs([&schluessel](QStandardItemModel &modell, const DataControl *liste) {
        const QString sql = liste->recordSource();
        // Cuts off the last sort clause, as fetching one row by key needs no order: "SELECT a FROM
        // t ORDER BY a" becomes "SELECT * FROM (SELECT a FROM t) WHERE lnummer = ?".
        const qsizetype ordnung = sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
        const QString zeileSql =
            QStringLiteral("SELECT * FROM (%1) WHERE lnummer = ?").arg(ordnung < 0 ? sql : sql.left(ordnung));
        for (const qint64 key : schluessel) {
            QSqlQuery q(PlantDb::plantDatabase());
            q.setForwardOnly(true);
            // The key is bound last, because its placeholder follows those of the list's own
            // query. A key whose query fails or finds no row leaves the table as it is.
            if (Db::query(q, zeileSql, liste->binds() + QVariantList{key}) || !q.next())
                continue;
            const int spalten = std::min(modell.columnCount(), q.record().count());
            // The row to replace is found by the text of its first column. If the record is not
            // among the rows shown, the query has still been run and timed, but no row changes.
            for (int r = 0; r < modell.rowCount(); ++r) {
                if (modell.item(r, 0) && modell.item(r, 0)->text() == q.value(0).toString()) {
                    for (int c = 0; c < spalten; ++c)
                        modell.setItem(r, c, new QStandardItem(q.value(c).toString()));
                    break;
                }
            }
        }
    });
}

double PlainWindow::gridsShownAgainMs(
    const std::function<void(QStandardItemModel &, const DataControl *)> &zeilen) const
{
    // Done before the clock starts, so the build does not count.
    if (!m_fenster)
        buildMs();
    QElapsedTimer t;
    t.start();
    // The cast holds because bauen() gives each grid it enters in `raster` a QStandardItemModel.
    for (const auto &[tafel, liste] : std::as_const(m_raster))
        zeilen(*static_cast<QStandardItemModel *>(tafel->model()), liste);
    m_fenster->repaint();
    return t.nsecsElapsed() / 1e6;
}

// Times the painting of the part left free when a window at `oben`, in the coordinates of `m_ort`,
// goes away from around it. With the window at (100, 50), 400 by 300, and `oben` at the same
// corner, 400 by 200, there remains (100, 250), 400 by 100; moved into the window's own
// coordinates that is (0, 200).
double PlainWindow::uncoveredShownMs(const QRect &oben) const
{
    if (!m_fenster)
        buildMs();
    QRegion teil(m_ort);
    // What lies outside the work area's visible part is not painted, so it is taken off.
    if (m_flaeche)
        teil &= QRect(QPoint(), m_flaeche->viewport()->size());
    teil -= oben;
    teil.translate(-m_ort.topLeft());
    QElapsedTimer t;
    t.start();
    if (!teil.isEmpty())
        m_fenster->repaint(teil);
    return t.nsecsElapsed() / 1e6;
}

// Reads the program's controls as they are now, not the copy, so the noted window must still
// exist. It starts at the root's children, just as the build does, which keeps the values in line
// with `m_felder`.
PlainWindow::Stand PlainWindow::stand() const
{
    Stand s;
    for (const Steuer &k : m_wurzel->kinder)
        standLesen(k, s.werte);
    return s;
}

double PlainWindow::shownMs(const Stand &stand) const
{
    // `m_felder` is good only while `m_fenster` stands; a fresh build fills it again.
    if (!m_fenster)
        buildMs();
    QElapsedTimer t;
    t.start();
    // The controls it changed are painted as the window next paints: one of them painted now
    // brings the others along.
    QWidget *geaendert = nullptr;
    // zeigen() has to come first in the condition: with the test of `geaendert` ahead of it, the
    // controls after the first changed one would no longer be set. If nothing changed, nothing is
    // painted.
    for (qsizetype i = 0; i < m_felder.size() && i < stand.werte.size(); ++i)
        if (zeigen(m_felder[i], stand.werte[i]) && !geaendert)
            geaendert = m_felder[i];
    if (geaendert)
        geaendert->repaint();
    return t.nsecsElapsed() / 1e6;
}

// The fastest of several builds, which leaves out delays from outside: 12.4, 9.8 and 10.1 give
// 9.8. With `runs` at 0 or below nothing is built and 1e100 comes back.
double PlainWindow::floorMs(int runs) const
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, buildMs());
    // Takes the last window down, so the next timing that needs one builds it anew.
    m_raster.clear();
    m_fenster.reset();
    QCoreApplication::processEvents();
    return best;
}
