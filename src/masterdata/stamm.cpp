/*
 * Runs the master-data window, in which one static table of catalogues drives the tree, the right
 * checks and the editors. Loading filters and sorts that table by program type, adds the nodes the
 * user may see and then tries the catalogue remembered in the globals. A click takes the same path
 * through knotensetzen, which closes the open editor first and makes the next one only when that
 * close succeeds. The window and its editor sit in guarded pointers that turn null when the widget
 * is destroyed. An editor owned by another area must have its factory registered before its node
 * is clicked, or the click opens nothing.
 */
#include "stamm.h"
#include "artikel.h"
#include "ui/formularuebersetzen.h"

#include "kassa.h"
#include "katalogformular.h"
#include "stammartikelgruppen.h"
#include "stammbankverbindungen.h"
#include "stammbezirke.h"
#include "stammeigentuemer.h"
#include "stammeinheiten.h"
#include "stammfahrzeuge.h"
#include "stammgebinde.h"
#include "stammkg.h"
#include "stammkostenstellen.h"
#include "stammkundengruppen.h"
#include "stammlaender.h"
#include "stammlagerstellen.h"
#include "stammmitarbeiter.h"
#include "stammpreislisten.h"
#include "stammqualitaetskriterien.h"
#include "stammsaisonen.h"
#include "stammschlaege.h"
#include "stammsorten.h"
#include "stammstaaten.h"
#include "stammstandorte.h"
#include "stammsteuergruppen.h"
#include "stammsteuersaetze.h"
#include "stammtouren.h"
#include "stammzahlungsziele.h"
#include "stammzeitraeume.h"
#include "stammzuordnungen.h"

#include "common/defaults.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/windowfront.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "ui/formsupport.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the one open window in a function-local static, so it exists from first use on. If the
// window is deleted without passing through closeEvent, the guarded pointer becomes null and
// callers get no stale address.
QPointer<stamm> &offen()
{
    static QPointer<stamm> s;
    return s;
}

// Wraps the constructor of T as a factory. T must be a QWidget that can be built from the
// master-data window alone, as its other constructor arguments are left to their defaults.
template <class T> CatalogueFactory fabrik()
{
    return [](stamm *baum) -> QWidget * { return new T(baum); };
}

// The catalogues in the order in which the master-data window closes the editors; the editors of
// this area come with their factories, the other areas register theirs.
QList<CatalogueEntry> &katalog()
{
    // key, right code, editor, tab strip, place in the merchandise and the biogas tree, node code of
    // its own, factory
    // clang-format off
    static QList<CatalogueEntry> t{
        {"Arbeitsbereiche", "33", "stammArbeitsbereiche", "tabArbeitsbereiche", 0, 3, {}, {}},
        {"Analyse", "31", "stammAnalyse", "tabAnalyse", 0, 1, {}, {}},
        {"Analyseparameter", "32", "stammAnalyseParameter", "tabAnalyseParameter", 0, 2, {}, {}},
        {"Artikelgruppen", "34", "stammartikelgruppen", "tabartikelgruppen", 1, 4, {}, fabrik<stammartikelgruppen>()},
        {"Bezirke", "36", "stammbezirke", "tabbezirke", 3, 6, {}, fabrik<stammbezirke>()},
        {"Bankverbindungen", "35", "stammbankverbindungen", "tabBankverbindungen", 2, 5, {},
         fabrik<stammbankverbindungen>()},
        {"Einheiten", "37", "stammeinheiten", "tabeinheiten", 5, 7, {}, fabrik<stammeinheiten>()},
        {"Eigentümer", "", "stammeigentümer", "tabeigentümer", 4, 0, {}, fabrik<stammeigentuemer>()},
        {"Fahrzeuge", "38", "stammFahrzeuge", "tabFahrzeuge", 6, 8, {}, fabrik<stammFahrzeuge>()},
        {"Funksender", "", "stammFunksender", "tabFunksender", 0, 9, {}, {}},
        {"Gebinde", "39", "stammGebinde", "tabGebinde", 7, 10, {}, fabrik<stammGebinde>()},
        {"Grafiken", "40", "StammGrafiken", "tabGrafiken", 0, 11, {}, {}},
        {"Kalibrierungen", "41", "StammKalibrierung", "tabKalibrierung", 0, 12, {}, {}},
        {"Katastralgemeinde", "", "stammkg", "tabKatastralgemeinde", 0, 13, {}, fabrik<stammkg>()},
        {"Kostenstellen", "42", "stammKostenstellen", "tabKostenstellen", 8, 14, {}, fabrik<stammKostenstellen>()},
        {"Kundengruppen", "43", "stammKundengruppen", "tabKundengruppen", 9, 15, {}, fabrik<stammKundengruppen>()},
        {"Lagerstellen", "44", "stammLagerstellen", "tabLagerstellen", 10, 16, {}, fabrik<stammLagerstellen>()},
        {"Länder", "45", "stammländer", "tabländer", 11, 17, {}, fabrik<stammlaender>()},
        {"Messwerte", "46", "stammMesswerte", "tabMesswerte", 12, 18, {}, {}},
        {"Mitarbeiter", "", "stammmitarbeiter", "tabmitarbeiter", 13, 0, {}, fabrik<stammmitarbeiter>()},
        {"Preislisten", "47", "stammpreislisten", "tabpreislisten", 14, 19, {}, fabrik<stammpreislisten>()},
        {"Qualitätskriterien", "48", "stammqualitätskriterien", "tabqualitätskriterien", 15, 20, {},
         fabrik<stammqualitaetskriterien>()},
        {"Saisonen", "51", "stammsaisonen", "tabsaisonen", 16, 0, {}, fabrik<stammsaisonen>()},
        {"Schläge", "49", "stammschläge", "tabschläge", 17, 21, {}, fabrik<stammschlaege>()},
        {"Sorten", "", "StammSorten", "tabsorten", 0, 22, "49", fabrik<StammSorten>()},
        {"Staaten", "50", "stammstaaten", "tabstaaten", 18, 23, {}, fabrik<stammstaaten>()},
        {"Standorte", "52", "stammstandorte", "tabstandorte", 19, 24, {}, fabrik<stammstandorte>()},
        {"Steuergruppen", "53", "stammsteuergruppen", "tabsteuergruppen", 20, 25, {}, fabrik<stammsteuergruppen>()},
        {"Steuersätze", "54", "stammsteuersätze", "tabsteuersätze", 21, 26, {}, fabrik<stammsteuersaetze>()},
        {"Touren", "56", "stammTouren", "tabTouren", 22, 28, {}, fabrik<stammTouren>()},
        {"Zahlungsziele", "57", "stammZahlungsziele", "tabZahlungsziele", 23, 29, {}, fabrik<stammZahlungsziele>()},
        {"Zeiträume", "59", "stammzeiträume", "tabzeiträume", 24, 0, {}, fabrik<stammzeitraeume>()},
        {"Zuordnungen", "60", "stammzuordnungen", "tabzuordnungen", 25, 31, {}, fabrik<stammzuordnungen>()},
        {"Zapfsäulen", "58", "StammZapfsäulen", "tabZapfsäulen", 0, 30, {}, {}},
        {"Wartungsarbeit", "55", "StammWartungsarbeit", "TabWartungsarbeit", 0, 27, {}, {}},
    };
    // clang-format on
    return t;
}

// Linear search by node key, null when no entry has it. The pointer leads into the static table,
// so a change made through it changes the table itself, which is how editorRegistrieren works.
CatalogueEntry *entryWithKey(const QString &schluessel)
{
    for (CatalogueEntry &e : katalog())
        if (e.schluessel == schluessel)
            return &e;
    return nullptr;
}

// The node's place in the tree of a program type: 3 merchandise management, 7 biogas plant;
// 0 when that tree does not offer it.
int platz(const CatalogueEntry &e, int programmtyp)
{
    // The two numbers behind the tab strip in the table feed these cases: "Bezirke" with 3 and 6
    // stands third in the merchandise tree and sixth in the biogas tree.
    switch (programmtyp) {
    case 3:
        return e.platzWarenwirtschaft;
    case 7:
        return e.platzBiogas;
    // Any other program type gets 0 for each entry, so its tree consists of the root alone.
    default:
        return 0;
    }
}

// The code whose digit shows the node: only the biogas tree asks for the user's rights.
QString nodeCode(const CatalogueEntry &e, int programmtyp)
{
    // An empty code tells Form_Load to add the node without asking for a right.
    if (programmtyp != 7)
        return {};
    // Without a node code of its own the entry falls back to its right code, which may be empty
    // too. In the biogas tree "Sorten" is therefore tested with "49", while "Funksender" has
    // neither code and is shown to everybody.
    return e.baumCode.isEmpty() ? e.code : e.baumCode;
}

// The catalogues of a program type's tree, in the tree's order.
QList<const CatalogueEntry *> treeCatalogue(int programmtyp)
{
    // The pointers refer to entries of the static table; nothing is copied.
    QList<const CatalogueEntry *> out;
    for (const CatalogueEntry &e : katalog())
        if (platz(e, programmtyp) > 0)
            out << &e;
    // std::sort does not keep equal elements in their order. The places within one tree are all
    // different, which settles the order; a new entry that repeated a place would leave the two in
    // no fixed sequence.
    std::sort(out.begin(), out.end(), [programmtyp](const CatalogueEntry *a, const CatalogueEntry *b) {
        return platz(*a, programmtyp) < platz(*b, programmtyp);
    });
    return out;
}

// The right codes of every catalogue, back to back: master data as a whole.
const QString &catalogueCodes()
{
    // Joined once, on the first call. The codes need no separator because each is two digits or
    // empty, and later registrations change only factories, so the text does not go stale.
    static const QString codes = [] {
        QString c;
        for (const CatalogueEntry &e : katalog())
            c += e.code;
        return c;
    }();
    return codes;
}

} // namespace

const QList<CatalogueEntry> &stamm::katalogTabelle()
{
    return katalog();
}

// The entry is changed in place: a second registration for a key replaces the first, and an empty
// function takes the editor away again.
void stamm::editorRegistrieren(const QString &schluessel, Factory f)
{
    if (CatalogueEntry *e = entryWithKey(schluessel))
        e->fabrik = std::move(f);
}

// False both for a key that the table does not hold and for an entry whose factory is still empty.
bool stamm::editorRegistriert(const QString &schluessel)
{
    const CatalogueEntry *e = entryWithKey(schluessel);
    return e && e->fabrik;
}

// Builds the tree widget and its connections but adds no nodes. Those come from Form_Load, which
// is either called by oeffnen or queued by the first show event.
stamm::stamm(QWidget *parent) : WindowBase(WindowName::MasterData, parent)
{
    setWindowTitle(QStringLiteral("Stammdaten"));
    tvstammdaten = new QTreeWidget(this);
    tvstammdaten->setObjectName(QStringLiteral("tvstammdaten"));
    tvstammdaten->setHeaderHidden(true);
    QFont f = tvstammdaten->font();
    f.setBold(true);
    tvstammdaten->setFont(f);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(Katalogformular::px(60), Katalogformular::px(60), Katalogformular::px(60),
                          Katalogformular::px(60));
    l->addWidget(tvstammdaten);
    setFixedSize(Katalogformular::px(2775), Katalogformular::px(7875));
    connect(tvstammdaten, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { tvstammdaten_NodeClick(item); });
    // Works while the window or one of its children has the focus, and hands character 27 to
    // Form_KeyPress so that closing by key has a single path.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    // The first window made takes the slot, also when the window factory made it and not oeffnen.
    // A further window leaves it alone, and closeEvent frees it only for its holder.
    if (!offen())
        offen() = this;
}

void stammdatenFensterRegistrieren()
{
    artikelFensterRegistrieren();
    // The cash desk can be opened by name; no menu or tool does it.
    kassaRegistrieren();
    // A child of the main window, so that the factory puts it into the work area.
    WindowFactory::registerWindow(WindowName::MasterData, [](QWidget *parent) -> QWidget * {
        // An open window is handed back in place of a new one, so opening by name keeps to a
        // single instance just as oeffnen does.
        if (stamm *s = stamm::instanz())
            return s;
        return new stamm(parent);
    });
}

void stamm::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_geladen)
        return;
    // Set before the call is queued, so that another show event arriving in the meantime cannot
    // queue a second load.
    m_geladen = true;
    // Loading shows the window and opens an editor: after this show has ended.
    QMetaObject::invokeMethod(this, &stamm::Form_Load, Qt::QueuedConnection);
}

stamm::~stamm() = default;

stamm *stamm::instanz()
{
    return offen();
}

// Null when the window stands alone as a tool window; knotensetzen then opens the editor as a tool
// window too.
QMdiArea *stamm::bereich() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub->mdiArea();
    return nullptr;
}

stamm *stamm::oeffnen(QMdiArea *bereich)
{
    if (stamm *s = offen()) {
        WindowFront::activate(s);
        return s;
    }
    // Without an area from the caller the main window is searched for one. If there is none
    // either, the window opens on its own.
    if (!bereich) {
        if (QWidget *haupt = Upcall::mainWindow())
            bereich = haupt->findChild<QMdiArea *>();
    }
    auto *s = new stamm;
    if (bereich) {
        QMdiSubWindow *sub = bereich->addSubWindow(s, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                          Qt::WindowCloseButtonHint);
        // Here the frame is deleted on close and takes the window with it as its child. In the
        // other branch there is no frame, so the window carries the attribute itself.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(QIcon());
    } else {
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->setWindowFlags(Qt::Tool);
    }
    // Called at once and not queued, so the tree is filled and the remembered catalogue has been
    // tried by the time the caller gets the window.
    s->Form_Load();
    return s;
}

void stamm::Form_Load()
{
    // Loading shows the window; with the flag already set, that show event does not queue another
    // load.
    m_geladen = true;
    StandardwerteLaden();
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    // Makes a repeated load start from an empty tree. The old items are deleted here, so knoten
    // must not be used until the next line points it at the new root.
    tvstammdaten->clear();
    knoten = knotenAnlegen({}, QStringLiteral("Stammdaten"));
    const int typ = g().ProgramTypeNr;
    for (const CatalogueEntry *e : treeCatalogue(typ)) {
        const QString code = nodeCode(*e, typ);
        // An entry without a code is added for every user; one with a code goes through the right
        // test in knotenhinzufuegen.
        if (code.isEmpty())
            knoten = knotenAnlegen(QStringLiteral("Stammdaten"), e->schluessel);
        else
            knotenhinzufuegen(code, QStringLiteral("Stammdaten"), e->schluessel);
    }
    // knoten is the node added last. It has no parent when only the root was made, and then there
    // is nothing to expand.
    if (knoten && knoten->parent()) {
        knoten->parent()->setExpanded(true);
        tvstammdaten->scrollToItem(knoten);
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // A tool window: no icon, no minimise or maximise button.
        const Qt::WindowFlags werkzeug =
            Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (sub->windowFlags() != werkzeug)
            sub->setWindowFlags(werkzeug);
    }
    WindowFront::activate(this);
    // The node is looked up by its key, so the tree has to be complete by now. A remembered key
    // that this tree does not offer opens no editor.
    knotensetzen(g().StammdatenKnoten);
}

// An empty parent key makes a top-level node. If the parent is missing, the new item is deleted
// and the node added last is returned, so an assignment to knoten leaves that member as it was.
QTreeWidgetItem *stamm::knotenAnlegen(const QString &eltern, const QString &schluessel)
{
    auto *item = new QTreeWidgetItem;
    // The key is stored apart from the caption, because the caption comes from the text lookup and
    // need not equal the key. Searches and clicks go by this value.
    item->setData(0, Qt::UserRole, schluessel);
    item->setText(0, textlesen(QStringLiteral("stamm"), schluessel));
    if (eltern.isEmpty()) {
        tvstammdaten->addTopLevelItem(item);
    } else {
        QTreeWidgetItem *p = knotenMitSchluessel(eltern);
        if (!p) {
            delete item;
            return knoten;
        }
        p->addChild(item);
    }
    return item;
}

// Without the right no node is made, and knoten goes on pointing at the one added before.
void stamm::knotenhinzufuegen(const QString &codes, const QString &eltern, const QString &schluessel)
{
    if (g().Rechte.maySee(codes))
        knoten = knotenAnlegen(eltern, schluessel);
}

// Searches breadth first: each item taken from the front of the list puts its children at the
// back, so of two nodes with the same key the one nearer the root is found. The local list hides
// the function offen() in here.
QTreeWidgetItem *stamm::knotenMitSchluessel(const QString &schluessel) const
{
    QList<QTreeWidgetItem *> offen;
    for (int i = 0; i < tvstammdaten->topLevelItemCount(); ++i)
        offen << tvstammdaten->topLevelItem(i);
    while (!offen.isEmpty()) {
        QTreeWidgetItem *it = offen.takeFirst();
        if (it->data(0, Qt::UserRole).toString() == schluessel)
            return it;
        for (int i = 0; i < it->childCount(); ++i)
            offen << it->child(i);
    }
    return nullptr;
}

int stamm::BenutzerVerwaltung(QWidget *frm)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    if (!db.isOpen())
        return 0;
    QSqlQuery q(db);
    if (const DbError e =
            Db::query(q, QStringLiteral("select Stammdaten from System where Kunde = ?"), {g().BenutzerNr}))
        throw e;
    if (!q.next())
        return 0;
    const QVariant stufe = q.value(0);
    // A level of 1 or less means read only: level 1 goes on to disable the buttons and returns 1,
    // while level 2 returns 0 and touches nothing.
    if (stufe.isNull() || stufe.toInt() > 1)
        return 0;
    // "cmdlöschen" contains an umlaut, so the names must be read as UTF-8 to match the control.
    for (const char *name : {"cmdneu", "cmdkopieren", "cmdlöschen", "cmdok"})
        controlNamed(frm, QString::fromUtf8(name))->setEnabled(false);
    return 1;
}

// Selects and remembers the new node before the old editor is asked to close. A refused close must
// therefore undo both, which the branch for !geschlossen does.
void stamm::knotensetzen(const QString &schluessel)
{
    // Override cursors are stacked, so each way out of this method has to restore this one or the
    // wait cursor would stay on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTreeWidgetItem *k = knotenMitSchluessel(schluessel);
    if (k)
        tvstammdaten->setCurrentItem(k);
    g().StammdatenKnoten = schluessel; // `Stammdatenart`: the catalogue opened last
    bool geschlossen = false;
    try {
        geschlossen = formulareentladen();
    } catch (...) {
        // When closing threw, the pointer decides: a null m_editor means the editor is gone and
        // the next one may open.
        geschlossen = !m_editor;
    }
    if (!geschlossen) {
        // The open editor kept its row (it failed its checks): it stays, and so does its node.
        if (auto *ed = qobject_cast<Katalogformular *>(m_editor.data())) {
            for (const CatalogueEntry &e : katalogTabelle())
                if (e.fenster == ed->objectName()) {
                    // Puts back the key overwritten above. The entry is found by comparing the
                    // editor's object name with the window name in the table.
                    g().StammdatenKnoten = e.schluessel;
                    if (QTreeWidgetItem *alt = knotenMitSchluessel(e.schluessel))
                        tvstammdaten->setCurrentItem(alt);
                }
        }
        QApplication::restoreOverrideCursor();
        return;
    }
    const CatalogueEntry *eintrag = entryWithKey(schluessel);
    // A null k means the tree does not offer this node, so a key passed in from elsewhere cannot
    // open a catalogue that is not shown. The root has a node but no entry and ends here as well.
    if (k && eintrag && eintrag->fabrik) {
        try {
            // A catalogue without a right code follows the user's general master-data right,
            // never the right another window checked before.
            const int recht = eintrag->code.isEmpty() ? (g().Rechte.mayWriteSome(catalogueCodes()) ? 0 : -1)
                                                      : SchreibrechtPruefen(eintrag->code);
            QWidget *ed = eintrag->fabrik(this);
            // Stored before loading starts. If Form_Load throws, the half-opened editor is still
            // known and the next click closes it through formulareentladen.
            m_editor = ed;
            // The right is handed over before Form_Load runs in either branch, so the editor
            // already knows it while it loads.
            if (auto *kf = qobject_cast<Katalogformular *>(ed))
                kf->setNurLesenRecht(recht);
            if (QMdiArea *b = bereich()) {
                QMdiSubWindow *sub = b->addSubWindow(ed, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                             Qt::WindowCloseButtonHint);
                sub->setAttribute(Qt::WA_DeleteOnClose);
                // In the work area the editor follows its own activation through trackActivation.
                // As a tool window it is not told to, so the other branch calls Form_Activate
                // directly.
                if (auto *kf = qobject_cast<Katalogformular *>(ed)) {
                    kf->trackActivation();
                    kf->Form_Load();
                }
                WindowFront::activate(ed);
            } else {
                ed->setAttribute(Qt::WA_DeleteOnClose);
                ed->setWindowFlags(Qt::Tool);
                if (auto *kf = qobject_cast<Katalogformular *>(ed))
                    kf->Form_Load();
                WindowFront::activate(ed);
                if (auto *kf = qobject_cast<Katalogformular *>(ed))
                    kf->Form_Activate();
            }
            // Brings the first page to the front whatever loading left there; a tab strip that is
            // not found by its name is passed over.
            if (auto *t = ed->findChild<QTabWidget *>(eintrag->reiter))
                t->setCurrentIndex(0);
        } catch (...) {
            // An editor that fails to open is skipped; the next click works as usual.
        }
    }
    QApplication::restoreOverrideCursor();
}

bool stamm::formulareentladen()
{
    if (!m_editor)
        return true;
    QWidget *r = Windows::frameOf(m_editor);
    // close() returns false when the close event was ignored, which is how an editor with a row
    // that failed its checks stays open.
    if (!r->close())
        return false;
    // Deletion on close waits for the event loop, so the guarded pointer would still hold the
    // closed editor for a moment. Clearing it makes the next call see that none is open.
    m_editor = nullptr;
    return true;
}

// The current item and the selection are separate states of the view, so both are reset. Neither
// call emits itemClicked, hence no catalogue is opened or closed.
void stamm::auswahlLeeren()
{
    tvstammdaten->setCurrentItem(nullptr);
    tvstammdaten->clearSelection();
}

void stamm::Form_Activate()
{
    QWidget *r = Windows::frameOf(this);
    if (r->isMinimized())
        r->showNormal();
}

void stamm::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27)
        return;
    // Zero marks the key as used for the caller.
    KeyAscii = 0;
    Windows::frameOf(this)->close();
}

// A click on the root passes "Stammdaten", a key without a table entry: the open editor is closed,
// none is opened, and the root becomes the remembered node.
void stamm::tvstammdaten_NodeClick(QTreeWidgetItem *node)
{
    if (node)
        knotensetzen(node->data(0, Qt::UserRole).toString());
}

void stamm::closeEvent(QCloseEvent *event)
{
    // Stored before the editor is asked, hence also when the close is refused afterwards.
    FensterstatusSpeichern(this, 0);
    // An editor that refuses to close keeps this window open too.
    if (!formulareentladen()) {
        event->ignore();
        return;
    }
    // Cleared by hand because the window may exist until its deferred deletion; until then oeffnen
    // would activate the closing window instead of making a new one.
    if (offen() == this)
        offen() = nullptr;
    event->accept();
}
