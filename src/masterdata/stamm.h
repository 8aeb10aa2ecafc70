#pragma once

#include "common/windowbase.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMdiArea;
class QTreeWidget;
class QTreeWidgetItem;

// A catalogue of the master-data tree: node key, right code ("" for none), editor window and the
// editor's tab strip.
struct CatalogueEntry
{
    QString schluessel;
    QString code;
    QString fenster;
    QString reiter;
};

// The master-data window: the tree of the catalogues the program type and the user's rights
// offer. A click on a node opens that catalogue's editor beside the tree, after closing the one
// before; at most one editor is open. Closing the window closes the editor.
class stamm : public WindowBase
{
    Q_OBJECT
public:
    // Makes an editor for the master-data window; the areas that own editors register theirs.
    using Fabrik = std::function<QWidget *(stamm *baum)>;

    explicit stamm(QWidget *parent = nullptr);
    ~stamm() override;

    // Opens the window in the main window's work area (or activates it when it is open).
    static stamm *oeffnen(QMdiArea *bereich = nullptr);
    static stamm *instanz();
    // The 35 catalogues, in the order their editors are closed.
    static const QList<CatalogueEntry> &katalogTabelle();
    static void editorRegistrieren(const QString &schluessel, Fabrik fabrik);
    static bool editorRegistriert(const QString &schluessel);

    // Public operations in their interface order.
    // The read-only gate of an editor: `NurLesen` from the user's master-data level, and the
    // editor's new, copy, delete and OK buttons disabled when it is 1. Throws DbError.
    static void BenutzerVerwaltung(QWidget *frm);
    void knotensetzen(const QString &schluessel);
    // Closes the open editor; false when it refused (its pending row did not pass its checks).
    bool formulareentladen();

    void Form_Load();
    void Form_Activate();
    void Form_KeyPress(int &KeyAscii);
    void tvstammdaten_NodeClick(QTreeWidgetItem *node);

    QWidget *editor() const { return m_editor; }
    QTreeWidgetItem *knotenMitSchluessel(const QString &schluessel) const;

    QTreeWidget *tvstammdaten;
    // The node added last.
    QTreeWidgetItem *knoten = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Opened by name (the main window's tool), the window loads when it is first shown.
    void showEvent(QShowEvent *event) override;

private:
    void knotenhinzufuegen(const QString &codes, const QString &eltern, const QString &schluessel);
    QTreeWidgetItem *knotenAnlegen(const QString &eltern, const QString &schluessel);
    QMdiArea *bereich() const;

    QPointer<QWidget> m_editor;
    bool m_geladen = false;
};

// Registers the windows of this area that others open by name: the master-data window "stamm".
void stammdatenFensterRegistrieren();
