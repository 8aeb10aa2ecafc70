#include "stamm.h"

#include "katalogformular.h"
#include "stammbankverbindungen.h"
#include "stammeinheiten.h"
#include "stammgebinde.h"
#include "stammkostenstellen.h"
#include "stammkundengruppen.h"
#include "stammlagerstellen.h"

#include "common/fenster.h"
#include "common/formsupport.h"
#include "common/hooks.h"
#include "common/standardwerte.h"
#include "common/texte.h"
#include "common/windowfactory.h"
#include "common/windownames.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<stamm> &offen()
{
    static QPointer<stamm> s;
    return s;
}

QHash<QString, stamm::Fabrik> &fabriken()
{
    static QHash<QString, stamm::Fabrik> f;
    return f;
}

template <class T> stamm::Fabrik fabrik()
{
    return [](stamm *baum) -> QWidget * { return new T(baum); };
}

// The editors of this area; the other areas register theirs.
void eigeneEditoren()
{
    static bool fertig = false;
    if (fertig)
        return;
    fertig = true;
    auto &f = fabriken();
    f.insert(QStringLiteral("Gebinde"), fabrik<stammGebinde>());
    f.insert(QStringLiteral("Kostenstellen"), fabrik<stammKostenstellen>());
    f.insert(QStringLiteral("Kundengruppen"), fabrik<stammKundengruppen>());
    f.insert(QStringLiteral("Einheiten"), fabrik<stammeinheiten>());
    f.insert(QStringLiteral("Bankverbindungen"), fabrik<stammbankverbindungen>());
    f.insert(QStringLiteral("Lagerstellen"), fabrik<stammLagerstellen>());
}

const QStringList warenwirtschaft{
    "Artikelgruppen", "Bankverbindungen", "Bezirke",       "Eigentümer",    "Einheiten",
    "Fahrzeuge",      "Gebinde",          "Kostenstellen", "Kundengruppen", "Lagerstellen",
    "Länder",         "Messwerte",        "Mitarbeiter",   "Preislisten",   "Qualitätskriterien",
    "Saisonen",       "Schläge",          "Staaten",       "Standorte",     "Steuergruppen",
    "Steuersätze",    "Touren",           "Zahlungsziele", "Zeiträume",     "Zuordnungen"};

struct BiogasKnoten
{
    const char *schluessel;
    const char *code;
};
const BiogasKnoten biogas[] = {
    {"Analyse", "31"},          {"Analyseparameter", "32"}, {"Arbeitsbereiche", "33"}, {"Artikelgruppen", "34"},
    {"Bankverbindungen", "35"}, {"Bezirke", "36"},          {"Einheiten", "37"},       {"Fahrzeuge", "38"},
    {"Funksender", ""},         {"Gebinde", "39"},          {"Grafiken", "40"},        {"Kalibrierungen", "41"},
    {"Katastralgemeinde", ""},  {"Kostenstellen", "42"},    {"Kundengruppen", "43"},   {"Lagerstellen", "44"},
    {"Länder", "45"},           {"Messwerte", "46"},        {"Preislisten", "47"},     {"Qualitätskriterien", "48"},
    {"Schläge", "49"},          {"Sorten", "49"},           {"Staaten", "50"},         {"Standorte", "52"},
    {"Steuergruppen", "53"},    {"Steuersätze", "54"},      {"Wartungsarbeit", "55"},  {"Touren", "56"},
    {"Zahlungsziele", "57"},    {"Zapfsäulen", "58"},       {"Zuordnungen", "60"},
};

// The user's digit for a right code: the character at position code + 1, counting from 1.
QChar ziffer(const QString &code)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    const QString &rechte = g().Rechte;
    return ok && c >= 0 && c < rechte.size() ? rechte[c] : QChar();
}

} // namespace

const QList<CatalogueEntry> &stamm::katalogTabelle()
{
    // In the order in which the master-data window closes the editors.
    static const QList<CatalogueEntry> t{
        {"Arbeitsbereiche", "33", "stammArbeitsbereiche", "tabArbeitsbereiche"},
        {"Analyse", "31", "stammAnalyse", "tabAnalyse"},
        {"Analyseparameter", "32", "stammAnalyseParameter", "tabAnalyseParameter"},
        {"Artikelgruppen", "34", "stammartikelgruppen", "tabartikelgruppen"},
        {"Bezirke", "36", "stammbezirke", "tabbezirke"},
        {"Bankverbindungen", "35", "stammbankverbindungen", "tabBankverbindungen"},
        {"Einheiten", "37", "stammeinheiten", "tabeinheiten"},
        {"Eigentümer", "", "stammeigentümer", "tabeigentümer"},
        {"Fahrzeuge", "38", "stammFahrzeuge", "tabFahrzeuge"},
        {"Funksender", "", "stammFunksender", "tabFunksender"},
        {"Gebinde", "39", "stammGebinde", "tabGebinde"},
        {"Grafiken", "40", "StammGrafiken", "tabGrafiken"},
        {"Kalibrierungen", "41", "StammKalibrierung", "tabKalibrierung"},
        {"Katastralgemeinde", "", "stammkg", "tabKatastralgemeinde"},
        {"Kostenstellen", "42", "stammKostenstellen", "tabKostenstellen"},
        {"Kundengruppen", "43", "stammKundengruppen", "tabKundengruppen"},
        {"Lagerstellen", "44", "stammLagerstellen", "tabLagerstellen"},
        {"Länder", "45", "stammländer", "tabländer"},
        {"Messwerte", "46", "stammMesswerte", "tabMesswerte"},
        {"Mitarbeiter", "", "stammmitarbeiter", "tabmitarbeiter"},
        {"Preislisten", "47", "stammpreislisten", "tabpreislisten"},
        {"Qualitätskriterien", "48", "stammqualitätskriterien", "tabqualitätskriterien"},
        {"Saisonen", "51", "stammsaisonen", "tabsaisonen"},
        {"Schläge", "49", "stammschläge", "tabschläge"},
        {"Sorten", "", "StammSorten", "tabsorten"},
        {"Staaten", "50", "stammstaaten", "tabstaaten"},
        {"Standorte", "52", "stammstandorte", "tabstandorte"},
        {"Steuergruppen", "53", "stammsteuergruppen", "tabsteuergruppen"},
        {"Steuersätze", "54", "stammsteuersätze", "tabsteuersätze"},
        {"Touren", "56", "stammTouren", "tabTouren"},
        {"Zahlungsziele", "57", "stammZahlungsziele", "tabZahlungsziele"},
        {"Zeiträume", "59", "stammzeiträume", "tabzeiträume"},
        {"Zuordnungen", "60", "stammzuordnungen", "tabzuordnungen"},
        {"Zapfsäulen", "58", "StammZapfsäulen", "tabZapfsäulen"},
        {"Wartungsarbeit", "55", "StammWartungsarbeit", "TabWartungsarbeit"},
    };
    return t;
}

void stamm::editorRegistrieren(const QString &schluessel, Fabrik f)
{
    eigeneEditoren();
    fabriken().insert(schluessel, std::move(f));
}

bool stamm::editorRegistriert(const QString &schluessel)
{
    eigeneEditoren();
    return fabriken().contains(schluessel);
}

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
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    if (!offen())
        offen() = this;
}

void stammdatenFensterRegistrieren()
{
    // A child of the main window, so that the factory puts it into the work area.
    WindowFactory::registerWindow(WindowName::MasterData, [](QWidget *parent) -> QWidget * {
        if (stamm *s = stamm::instanz())
            return s;
        return new stamm(parent);
    });
}

void stamm::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !sub->property("stammVerfolgt").toBool()) {
        sub->setProperty("stammVerfolgt", true);
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
            if (!(alt & Qt::WindowActive) && (neu & Qt::WindowActive))
                Form_Activate();
        });
    }
    if (m_geladen)
        return;
    m_geladen = true;
    // Loading shows the window and opens an editor: after this show has ended.
    QMetaObject::invokeMethod(this, &stamm::Form_Load, Qt::QueuedConnection);
}

stamm::~stamm() = default;

stamm *stamm::instanz()
{
    return offen();
}

QMdiArea *stamm::bereich() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub->mdiArea();
    return nullptr;
}

stamm *stamm::oeffnen(QMdiArea *bereich)
{
    if (stamm *s = offen()) {
        QWidget *r = Fenster::rahmen(s);
        if (r->isMinimized())
            r->showNormal();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(r))
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            r->activateWindow();
        return s;
    }
    if (!bereich) {
        if (QWidget *haupt = Hook::hauptfenster())
            bereich = haupt->findChild<QMdiArea *>();
    }
    auto *s = new stamm;
    if (bereich) {
        QMdiSubWindow *sub = bereich->addSubWindow(s, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                          Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(QIcon());
    } else {
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->setWindowFlags(Qt::Tool);
    }
    s->Form_Load();
    return s;
}

void stamm::Form_Load()
{
    m_geladen = true;
    StandardwerteLaden();
    FensterPositionieren(this);
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    tvstammdaten->clear();
    knoten = knotenAnlegen({}, QStringLiteral("Stammdaten"));
    switch (g().ProgrammtypNr) {
    case 3:
        for (const QString &s : warenwirtschaft)
            knoten = knotenAnlegen(QStringLiteral("Stammdaten"), s);
        break;
    case 7:
        for (const BiogasKnoten &b : biogas) {
            const QString s = QString::fromUtf8(b.schluessel);
            if (*b.code == 0)
                knoten = knotenAnlegen(QStringLiteral("Stammdaten"), s);
            else
                knotenhinzufuegen(QString::fromLatin1(b.code), QStringLiteral("Stammdaten"), s);
        }
        break;
    default:
        break;
    }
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
    Fenster::rahmen(this)->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->mdiArea()->setActiveSubWindow(sub);
    knotensetzen(g().StammdatenKnoten);
}

QTreeWidgetItem *stamm::knotenAnlegen(const QString &eltern, const QString &schluessel)
{
    auto *item = new QTreeWidgetItem;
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

void stamm::knotenhinzufuegen(const QString &codes, const QString &eltern, const QString &schluessel)
{
    bool zeigen = g().Rechte.isEmpty();
    for (int i = 0; !zeigen && i + 1 < codes.size(); i += 2) {
        const QChar z = ziffer(codes.mid(i, 2));
        zeigen = z == u'1' || z == u'2' || z == u'4' || z == u'5';
    }
    if (zeigen)
        knoten = knotenAnlegen(eltern, schluessel);
}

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

void stamm::BenutzerVerwaltung(QWidget *frm)
{
    g().NurLesen = 0;
    const auto &hook = FormSupport::betriebDatenbank();
    if (!hook)
        return;
    QSqlQuery q(hook());
    if (const DbError e =
            Db::query(q, QStringLiteral("select Stammdaten from System where Kunde = ?"), {g().BenutzerNr}))
        throw e;
    if (!q.next())
        return;
    const QVariant stufe = q.value(0);
    if (stufe.isNull() || stufe.toInt() > 1)
        return;
    g().NurLesen = 1;
    for (const char *name : {"cmdneu", "cmdkopieren", "cmdlöschen", "cmdok"})
        steuerelement(frm, QString::fromUtf8(name))->setEnabled(false);
}

void stamm::knotensetzen(const QString &schluessel)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTreeWidgetItem *k = knotenMitSchluessel(schluessel);
    if (k)
        tvstammdaten->setCurrentItem(k);
    g().StammdatenKnoten = schluessel; // `Stammdatenart`: the catalogue opened last
    bool geschlossen = false;
    try {
        geschlossen = formulareentladen();
    } catch (...) {
        geschlossen = !m_editor;
    }
    if (!geschlossen) {
        // The open editor kept its row (it failed its checks): it stays, and so does its node.
        if (auto *ed = qobject_cast<Katalogformular *>(m_editor.data())) {
            for (const CatalogueEntry &e : katalogTabelle())
                if (e.fenster == ed->objectName()) {
                    g().StammdatenKnoten = e.schluessel;
                    if (QTreeWidgetItem *alt = knotenMitSchluessel(e.schluessel))
                        tvstammdaten->setCurrentItem(alt);
                }
        }
        QApplication::restoreOverrideCursor();
        return;
    }
    const CatalogueEntry *eintrag = nullptr;
    for (const CatalogueEntry &e : katalogTabelle())
        if (e.schluessel == schluessel)
            eintrag = &e;
    eigeneEditoren();
    if (k && eintrag && fabriken().contains(schluessel)) {
        try {
            // A catalogue without a right code follows the user's general right (the master-data
            // level), never the right another window checked before.
            g().NurLesenRecht = 0;
            if (!eintrag->code.isEmpty())
                SchreibrechtPruefen(eintrag->code);
            QWidget *ed = fabriken().value(schluessel)(this);
            m_editor = ed;
            if (QMdiArea *b = bereich()) {
                QMdiSubWindow *sub = b->addSubWindow(ed, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                             Qt::WindowCloseButtonHint);
                sub->setAttribute(Qt::WA_DeleteOnClose);
                if (auto *kf = qobject_cast<Katalogformular *>(ed)) {
                    kf->aktivierungVerfolgen();
                    kf->Form_Load();
                }
                sub->show();
                b->setActiveSubWindow(sub);
            } else {
                ed->setAttribute(Qt::WA_DeleteOnClose);
                ed->setWindowFlags(Qt::Tool);
                if (auto *kf = qobject_cast<Katalogformular *>(ed))
                    kf->Form_Load();
                ed->show();
                ed->activateWindow();
                if (auto *kf = qobject_cast<Katalogformular *>(ed))
                    kf->Form_Activate();
            }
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
    QWidget *r = Fenster::rahmen(m_editor);
    if (!r->close())
        return false;
    m_editor = nullptr;
    return true;
}

void stamm::Form_Activate()
{
    QWidget *r = Fenster::rahmen(this);
    if (r->isMinimized())
        r->showNormal();
}

void stamm::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27)
        return;
    KeyAscii = 0;
    Fenster::rahmen(this)->close();
}

void stamm::tvstammdaten_NodeClick(QTreeWidgetItem *node)
{
    if (node)
        knotensetzen(node->data(0, Qt::UserRole).toString());
}

void stamm::closeEvent(QCloseEvent *event)
{
    FensterstatusSpeichern(this, 0);
    if (!formulareentladen()) {
        event->ignore();
        return;
    }
    if (offen() == this)
        offen() = nullptr;
    event->accept();
}
