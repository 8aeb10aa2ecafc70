#pragma once

#include "ui/windowbase.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMdiArea;
class QTreeWidget;
class QTreeWidgetItem;

class stamm;

// Makes the editor of a catalogue for the master-data window.
using CatalogueFactory = std::function<QWidget *(stamm *baum)>;

// A catalogue of the master-data window, with all the window knows of it: node key, right code
// ("" for none), editor window and the editor's tab strip, the node's place in the tree of each
// program type (0: not offered there), and the editor's factory (empty until the area that owns
// the editor registers it). Every node hangs under the root "Stammdaten".
struct CatalogueEntry
{
    QString schluessel;
    QString code;
    QString fenster;
    QString reiter;
    int platzWarenwirtschaft = 0;
    int platzBiogas = 0;
    // The code whose digit shows the node in the biogas tree where it is not the right code:
    // "Sorten" shares the node code "49" with "Schläge", but its editor opens without a check.
    QString baumCode;
    CatalogueFactory fabrik;
};

// The master-data window: the tree of the catalogues the program type and the user's rights
// offer. A click on a node opens that catalogue's editor beside the tree, after closing the one
// before; at most one editor is open. Closing the window closes the editor.
class stamm : public WindowBase
{
    Q_OBJECT
public:
    // Makes an editor for the master-data window; the areas that own editors register theirs.
    using Factory = CatalogueFactory;

    explicit stamm(QWidget *parent = nullptr);
    ~stamm() override;

    // Opens the window in the main window's work area (or activates it when it is open).
    static stamm *oeffnen(QMdiArea *bereich = nullptr);
    static stamm *instanz();
    // The 35 catalogues, in the order their editors are closed. The trees, the right checks and
    // the editors opened are all derived from it.
    static const QList<CatalogueEntry> &katalogTabelle();
    // Gives a catalogue of the table its editor; a key the table does not hold is ignored.
    static void editorRegistrieren(const QString &schluessel, Factory fabrik);
    static bool editorRegistriert(const QString &schluessel);

    // Public operations in their interface order.
    // The read-only gate of an editor: its `NurLesen` from the user's master-data level (1 read
    // only, 0 may change), which the editor keeps; the editor's new, copy, delete and OK buttons
    // are disabled when it is 1. Throws DbError.
    static int BenutzerVerwaltung(QWidget *frm);
    void knotensetzen(const QString &schluessel);
    // Closes the open editor; false when it refused (its pending row did not pass its checks).
    bool formulareentladen();

    void Form_Load();
    void Form_Activate();
    void Form_KeyPress(int &KeyAscii);
    void tvstammdaten_NodeClick(QTreeWidgetItem *node);

    // Clears the tree's selection, as the article-group window does when it refuses a name; the
    // catalogue shown and the open editor stay.
    void auswahlLeeren();

    QWidget *editor() const { return m_editor; }
    QTreeWidgetItem *knotenMitSchluessel(const QString &schluessel) const;

    QTreeWidget *tvstammdaten;
    // The node added last.
    QTreeWidgetItem *knoten = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void frameActivated() override { Form_Activate(); }
    // Opened by name (the main window's tool), the window loads when it is first shown.
    void showEvent(QShowEvent *event) override;

private:
    void knotenhinzufuegen(const QString &codes, const QString &eltern, const QString &schluessel);
    QTreeWidgetItem *knotenAnlegen(const QString &eltern, const QString &schluessel);
    QMdiArea *bereich() const;

    QPointer<QWidget> m_editor;
    bool m_geladen = false;
};

// Registers the windows of this area that others open by name: the master-data window "stamm",
// the article window "artikel" and the cash desk "kassa".
void stammdatenFensterRegistrieren();
