#pragma once

#include "ui_vorgaengekonv.h"
#include "common/loadedrecord.h"
#include "ui/windowbase.h"

#include <QHash>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;

// "Beleg konvertieren": the journal's current document and the rows selected beside it become one
// new document of the chosen kind. The dialog closes after a conversion and stays open, with
// nothing written, after a failure.
class VorgaengeKonv : public WindowBase, public Ui::VorgaengeKonv
{
    Q_OBJECT
public:
    explicit VorgaengeKonv(QWidget *parent = nullptr);
    ~VorgaengeKonv() override;

    QFrame *pan1[3];

    void Form_Load();
    void Form_Activate();
    void cmdVerbuchen_Click();
    void cmdschliessen_Click();

protected:
    void frameActivated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Nothing was converted: the message, with what stood in the way when there is more to say.
    void fehler(const QString &grund = {});
    // Nothing was converted for the reason the text table names under `teil`: said to the user
    // and written to the activity log, with what the program knows beyond it.
    void refusedFor(const QString &teil, const QString &einzelheit = {});
    // Whether the documents may become one and the user wants it: refused with a message when
    // they name different addresses; asked when the current document is not among the rows
    // selected.
    bool checkSources(const QList<qint64> &quellen, bool aktuellerAusserhalb);

    // The kinds the journal's kind converts into, in the target list.
    void fillTargets();

    bool m_gezeigt = false;
    // The journal's kind the options and the documents read were set for; none before the
    // dialog is first shown.
    std::optional<int> m_presetFor;
    // The documents to convert as the dialog read them when it was shown.
    QHash<qint64, LoadedRecord> m_sourcesAsRead;
};

// Registers the dialog with the window factory.
void vorgaengeKonvRegistrieren();
