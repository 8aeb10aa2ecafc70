#pragma once

#include "ui_betriebe.h"
#include "ui/windowbase.h"

#include "common/loadedrecord.h"

#include <QList>
#include <QPair>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The plant window: the plants of the data folder, the commands on them (new, delete, data
// folder, compaction, backup, restore, password) and the data of the open plant (`Betrieb1`,
// `Betrieb2`). It holds no connection to the plant file between its own reads and writes, so
// that the file can be replaced or deleted at any time.
class Betriebe : public WindowBase, public EditState, public Ui::Betriebe
{
    Q_OBJECT
public:
    explicit Betriebe(QWidget *parent = nullptr);
    ~Betriebe() override;

    // The one plant window, made, shown and loaded when it is not there yet.
    static Betriebe *zeigen();
    static Betriebe *instanz();

    // Plant data.
    void Laden();
    void Speichern();
    void kontrollieren();
    void Anzeige() {}
    // The plant switch to the entry selected in `lstbetriebe`.
    void aenderung();

    // Window events and commands.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void lstbetriebe_Click();
    void chkstamm_Click();
    void cmdok_Click();
    void cmdbetriebneu_Click();
    void cmdbetriebloeschen_Click();
    void cmddatenpfad_Click();
    void cmdAuswertungPfad_Click();
    void cmdreorganisieren_Click();
    void cmdsichern_Click();
    void cmdruecksichern_Click();
    void cmdkenn1_Click();
    void cmdkenn2_Click();

    // Field checks on leaving.
    void txtbetriebname_LostFocus();
    void zahlfeld_LostFocus(QLineEdit *feld);

    // Fills `lstbetriebe` from the data folder and selects the open plant (or the first one),
    // which opens it.
    void BetriebeAuflisten();
    // True once the window has been closed by its command.
    bool geschlossen() const { return m_closed; }
    // Takes the signed-on user's rights: a user who is no administrator, and whom the menus
    // therefore never offer this window, keeps only the backup, the plant list and closing.
    // The window goes by what it took until it takes them again.
    void takeRights();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void frameActivated() override;

private:
    // The controls come from betriebe.ui; this takes them into the members and adds what the
    // form cannot say (validators, the load and save order, focus and key handling).
    void buildForm();
    // `kontrollieren`, then `Speichern` unless the check failed; false when it failed.
    bool saveStep();
    // Closes everything that holds the open plant's file.
    void betriebFreigeben();
    // Unloads every other window before another plant opens, and before the plant file is
    // backed up, compacted or restored (each closes every connection on the file): none may go
    // on showing the plant or the user before, or hold a connection that is gone. A changed
    // record is checked and stored as its window's close does. False when one stays open (it
    // keeps a change it could not store, or the user cancelled); the command then stops.
    bool closeOtherWindows();
    // Selects the open plant's entry again, without switching.
    void showOpenPlant();
    void fieldMessage(const QString &element);
    // Switches the commands by the rights taken and by whether the selected plant may go.
    void enableCommands();

    QList<QPair<QString, QLineEdit *>> m_texte;
    QList<QPair<QString, QLineEdit *>> m_margins;
    // The plant's rows as the window loaded them, the fields it writes: its save writes them only
    // while they are still stored so.
    LoadedRecord m_loadedRows;
    QHash<QWidget *, QWidget *> m_goOn;
    bool m_geladen = false;
    bool m_fuellen = false;
    bool m_closed = false;
    bool m_restricted = false;
    bool m_deletable = false;
    // Counts the activations, so that a queued one that another has overtaken is dropped.
    int m_activation = 0;
};
