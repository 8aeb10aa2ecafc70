/*
 * Shows the program's and the plant database's versions. The constructor sets what is fixed in the
 * program, such as the date and the picture; Form_Load then adds the title and what versionenLesen
 * reads, so it has to succeed before the window is shown. The reading is static and uses a
 * database connection of its own name, closed again before it returns.
 */
#include "logo.h"

#include "programmbild.h"

#include "common/file.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/systemshell.h"
#include "ui/windows.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Joins the columns `feld`1 to `feld`3 of the current row with dots. A missing or NULL column
// leaves its part empty but keeps the dots: 5, NULL, 2 gives "5..2".
QString versionText(const QSqlQuery &q, const QString &feld)
{
    QStringList teile;
    for (int i = 1; i <= 3; ++i) {
        const int index = q.record().indexOf(feld + QString::number(i));
        teile << (index < 0 || q.isNull(index) ? QString() : QString::number(q.value(index).toLongLong()));
    }
    return teile.join(u'.');
}

} // namespace

const QString logo::Programmdatum = QStringLiteral(FERMO_PROGRAM_DATE);

logo::logo(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    lblprogrammdatum->setText(Programmdatum);
    Image1->setPixmap(Programmbild::bild(64));
    QFont gross = Label3->font();
    // Integer arithmetic rounds down: 9 points become 13.
    gross.setPointSize(gross.pointSize() * 3 / 2);
    gross.setBold(true);
    Label3->setFont(gross);
    // The fixed size follows the contents; a row as wide as the caption keeps it whole.
    logoRaster->addItem(
        new QSpacerItem(Dialogs::titleWidth(windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 8, 0, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &logo::Command1_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &logo::cmdSysInfo_Click);
}

std::optional<logo::Versionen> logo::versionenLesen(DbError *error)
{
    const Globals &gl = g();
    const QString pfad = gl.Betriebsdatei.trimmed().isEmpty() ? Files::resolve(gl.Programmpfad, File::MasterDataGeneral)
                                                              : Files::resolve(gl.Datenpfad, gl.Betriebsdatei);
    const QString name = QStringLiteral("fermo_logo");
    DbError e = Db::openExisting(pfad, name, Db::Options{true});
    std::optional<Versionen> v;
    // The query lives only in this block, so it is gone before the connection is closed below.
    if (!e) {
        QSqlQuery q(Db::connection(name));
        e = Db::query(q, QStringLiteral("SELECT * FROM Betrieb2 LIMIT 1"));
        // An empty table is no SQL error; it is made one here, so that a result without versions
        // comes with an error.
        if (!e && !q.next())
            e = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz"));
        if (!e) {
            const Upgrade::ProgramVersion p = Upgrade::runningVersion();
            v = Versionen{QStringLiteral("%1.%2.%3").arg(p.major).arg(p.minor).arg(p.revision), Programmdatum,
                          versionText(q, QStringLiteral("datenbankversion")),
                          versionText(q, QStringLiteral("programmversion"))};
        }
    }
    Db::close(name);
    // Written on success as well, which clears an older error of the caller.
    if (error)
        *error = e;
    return v;
}

bool logo::Form_Load()
{
    // Over the main window, where the user opened it.
    FormZentrieren(this);
    const std::optional<Versionen> v = versionenLesen();
    if (!v)
        return false;
    lblprogrammversion->setText(v->programmversion);
    lbldatenbankversion->setText(v->datenbankversion);
    lbldbprogrammversion->setText(v->dbprogrammversion);
    Label3->setText(g().ProgramTitle);
    return true;
}

void logo::Command1_Click()
{
    close();
}

void logo::cmdSysInfo_Click()
{
    StartSysInfo();
}

std::function<bool()> &logo::systemInfoStarten()
{
    // Created on the first call and returned by reference, so an assignment to the result replaces
    // the starter for the whole program.
    static std::function<bool()> f = [] { return false; };
    return f;
}

void logo::StartSysInfo()
{
    // The first call fetches the starter, the second runs it. An empty std::function would throw
    // here, so a replacement must be callable.
    if (systemInfoStarten()())
        return;
    dialogs().message(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"), g().ProgramTitle,
                      Dialogs::Icon::None, Dialogs::Buttons::Ok);
}

void logo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        systemShell().openHelpPage(g().installFolder, QStringLiteral("Info.HTM"));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Command1_Click();
        return;
    }
    // Other keys, such as Enter for the default button, stay with QDialog.
    QDialog::keyPressEvent(event);
}
