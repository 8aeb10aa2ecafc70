#pragma once

#include "ui_sichern.h"

#include "sicherung.h"
#include "backupdialog.h"

#include "plantopening.h"
#include "platform/dberror.h"

#include <QDateTime>
#include <QVariant>

#include <atomic>
#include <future>
#include <optional>

class Progress;
class QTimer;

// Backs the open plant up: write probe of the target, compaction (left out while another
// workstation has the plant open), a consistent snapshot of the plant, optionally an archive of
// it checked by unpacking it again, the copy to a folder or a diskette set, and the record of the
// run in `Betrieb2`.
class sichern : public BackupDialog, public Ui::sichernRows
{
    Q_OBJECT
public:
    explicit sichern(QWidget *parent = nullptr);

    void Form_Load();
    void Laden();
    void Timer1_Timer();
    void cmdpfad_Click();
    void cmdok_Click();

    Sicherung::Fehler pfadkontrolle(const QString &ziel);
    // The target offered to a plant that has none yet: the folder "Datensicherung" in the user's
    // folder (File::userFolder: the home folder, or the program-data folder of a trial).
    static QString presetTarget();
    // Whether a compaction of the plant at `pfad` gives back room worth the wait: at least a
    // twentieth of its pages are free (or its header does not tell).
    static bool compactionWorthwhile(const QString &pfad);
    void reorganisieren(const QString &datei);
    // The consistent copy of the plant that the backup packs or copies, in the run's folder.
    void schnappschuss(const QString &datei);
    Sicherung::Fehler komprimieren(const QString &datei, const QString &archiv);
    void sicherung(const QString &datei);
    // Records the run in the plant: its target and zip choice, and its date and time when it made
    // a backup. The error, worded for the closing message, when the plant could not take it.
    DbError Speichern(bool gesichert);
    // Why the target cannot take a backup of the open plant (the plant's own data folder, by any
    // path or link to it, or the program's folder), as the message says it; empty when it can.
    QString refusedTarget(const QString &ziel) const;
    // Why the file `zielDatei` at the target may not take the backup, as the message says it: the
    // open plant or another plant of the data folder by another name, or a plant open at some
    // workstation. `nochmals` checks it again just before the copy takes its place: then a file
    // come or changed there since the first check is refused too. Empty when it may.
    QString targetFileRefused(const QString &zielDatei, bool nochmals) const;
    enum class TargetCheck { Clear, Refused, Declined };
    // The check of the file at the target before the run: a refusal is told; a file that is no
    // earlier backup of this plant is replaced only when the user says so.
    TargetCheck checkTargetFile(const QString &zielDatei);

    QTimer *Timer1;

    int Fehler = 0;

private:
    // A failure that ends the run before its copy: with what the target holds still.
    void runError(const Sicherung::Fehler &f, const QString &ziel, const std::optional<QDateTime> &bisher);
    void copyError(const Sicherung::Fehler &f);
    // The file the backup takes for `datei`: the snapshot of the plant, else the data folder's.
    QString quelle(const QString &datei) const;
    QString m_snapshot;
    // The checked archive of the run, in the run's folder until the target holds its copy.
    QString m_archive;
    // The target holds the new backup, whole and checked.
    bool m_targetReplaced = false;
    // The file at the target as the run found it before its copy, and whether it is an earlier
    // backup of this plant.
    std::optional<Sicherung::FileIdentity> m_targetBefore;
    bool m_targetIsOurBackup = false;
    QList<QPair<QString, QVariant>> backupRecordValues(bool mitDatum) const;
    // Writes the run's record into the plant or its copy `kopie`, waiting up to `wartenMs` for
    // another workstation's write; `markieren` marks the copy as a backup of this plant.
    DbError recordBackup(const QString &kopie, bool mitDatum, int wartenMs = 5000, bool markieren = false) const;
    QString notBackedUpLine() const;
    // What the target holds after a run that made no backup.
    QString targetState(const QString &ziel, const std::optional<QDateTime> &bisher) const;
    // The user stopped the run: nothing of it is kept.
    bool m_gestoppt = false;
    bool gestoppt();
    // The compaction was left out: another workstation has the plant open.
    bool m_notReorganized = false;
    // The plant file this run's compaction put in place, which the snapshot copies as it is while
    // nobody wrote to it since.
    std::optional<CompactedPlant> m_compacted;
    // The check of the snapshot, made on a thread of its own while the backup is packed and copied;
    // the copy takes its place at the target only once the check has passed.
    std::future<Sicherung::Fehler> m_snapshotCheck;
    std::atomic<bool> m_stopSnapshotCheck{false};
    Sicherung::Fehler m_snapshotCheckResult;
    Sicherung::Fehler awaitSnapshotCheck(StepProgress *schritt);
    QString m_datum2;
    QString m_zeit2;
};
