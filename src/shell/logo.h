#pragma once

#include "ui_logo.h"

#include "platform/dberror.h"

#include <QDialog>

#include <functional>
#include <optional>

// The about window: program title and version, and the versions of the open plant database.
// Its labels and buttons are its form (logo.ui).
class logo : public QDialog, public Ui::logo
{
    Q_OBJECT
public:
    explicit logo(QWidget *parent = nullptr);

    struct Versionen
    {
        QString programmversion;
        QString programmdatum;
        QString datenbankversion;
        QString dbprogrammversion;
    };
    // The date this program was built.
    static const QString Programmdatum;
    // What the window shows, read without showing it: the open plant's versions, or those of
    // the general master-data template when no plant is open. Nothing when the database or its
    // `Betrieb2` row cannot be read.
    static std::optional<Versionen> versionenLesen(DbError *error = nullptr);

    // Fills the window; false when the versions could not be read (the window is then not shown).
    bool Form_Load();
    void Command1_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    // Starts the system-information program; false when there is none (this system has none).
    static std::function<bool()> &systemInfoStarten();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
