#pragma once

#include "ui_ein.h"

#include "ui/windowbase.h"

class QTreeWidget;
class QTreeWidgetItem;

// The settings navigator: a narrow tool window with the tree of the settings pages. Choosing a
// node unloads the page shown and shows the page of that node beside the tree; at most one page
// is loaded. A page with unsaved changes locks the tree. Closing the navigator unloads its page.
// The key of the page shown last (`Einstellungsart`) outlives the window.
class ein : public WindowBase, public Ui::ein
{
    Q_OBJECT
public:
    explicit ein(QWidget *parent = nullptr);


    void Form_Load();
    // Selects the node of `schluessel`, remembers the key, unloads every page and shows the
    // node's page (none for the root, an unknown key or a page no area has registered).
    void knotensetzen(const QString &schluessel);
    void formulareentladen();
    void tveinstellungen_NodeClick(QTreeWidgetItem *node);
    void Form_KeyPress(int &KeyAscii);

    QTreeWidgetItem *knotenMitSchluessel(const QString &schluessel) const;

protected:
    void frameActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void knotenAnlegen(const QString &schluessel, const QString &beschriftung, QTreeWidgetItem *eltern);

    bool m_geladen = false;
};

// Registers the navigator "ein" and the pages of this area.
void einstellungenFensterRegistrieren();
