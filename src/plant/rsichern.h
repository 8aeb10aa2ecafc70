#pragma once

#include "ui_rsichern.h"

#include "backupdialog.h"
#include "sicherung.h"

// Brings a plant back from a backup (a database copy, an archive, or either on a diskette set).
// The backup is copied into the data folder and checked before it replaces anything: a damaged
// or foreign backup leaves the plant as it was, and so does "Abbrechen" in the run's box, which
// is read until the checked copy takes the plant's place in one step.
class rsichern : public BackupDialog, public Ui::rsichernRows
{
    Q_OBJECT
public:
    explicit rsichern(QWidget *parent = nullptr);

    void Form_Load();
    void Laden();
    void cmdpfad_Click();
    void cmdok_Click();

    void ruecksicherung(const QString &arbeitskopie);
    Sicherung::Fehler expandieren(const QString &arbeitskopie);
    void kopieren(const QString &arbeitskopie);

    int Fehler = 0;
    // The plant file the last restore replaced or created.
    QString wiederhergestellt() const { return m_target; }

    // The open plant's backup in the folder `ordner`, the archive or the copy as `gepacktZuerst`
    // says when both are there; empty when neither is.
    static QString backupIn(const QString &ordner, bool gepacktZuerst);

private:
    void fileError(const Sicherung::Fehler &f, const QString &text);
    // A file of the run's own folder.
    QString workingPath(const QString &name) const;
    // The file the restore replaces or creates.
    QString m_target;
    // The run's folder of the copies on their way.
    QString m_ordner;
    // The user stopped the run in its box before anything was replaced.
    bool m_stopped = false;
    // Whether the step's answer is a stop: the run ends without a message of its own.
    bool stoppedBy(const Sicherung::Fehler &f);
};
