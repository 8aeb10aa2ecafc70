#pragma once

#include "ui_ausbaum.h"

#include "ui/windowbase.h"

class QTreeWidget;
class QTreeWidgetItem;

// The evaluation tree: the evaluations the signed-on user's rights admit, grouped under four
// headings. A click on a node closes the evaluation window the tree has open and opens the node's
// window beside the tree; the tree's closing closes the whole evaluation group.
class AusBaum : public WindowBase, public Ui::AusBaum
{
    Q_OBJECT
public:
    explicit AusBaum(QWidget *parent = nullptr);

    // One row of the node table: level 1 or 2, the right codes written back to back, the heading's
    // key (for a top-level node its own key), the node's key.
    struct Knoten
    {
        int ebene;
        const char *codes;
        const char *eltern;
        const char *schluessel;
    };
    static const QList<Knoten> &nodeTable();
    // The window a node's key opens: "Aus" followed by the key; empty for a heading.
    static QString fensterZu(const QString &schluessel);

    // 3105 x 7875 twips.
    QSize sizeHint() const override { return {207, 525}; }

    void knotensetzen(const QString &schluessel);
    void formulareentladen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void frameActivated() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    bool RechteCodesPruefen(int ebene, const QString &codes, const QString &eltern, const QString &schluessel);
    QTreeWidgetItem *knoten(const QString &schluessel) const;
    bool m_geladen = false;
    bool m_schliesst = false;
};

// Registers the tree and the catalogue list windows.
void auswertungenFensterRegistrieren();
