/*
 * Stateless helpers that make named child controls, write one settings row through Db and put a
 * dialog between a button and its effect; the write returns its error, while the folder and camera
 * helpers address the user themselves.
 */
#include "pagecontrols.h"

#include "common/services.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "ui/captureview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace PageControls {

QComboBox *comboBox(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

DbError settingsRowUpdate(const QSqlDatabase &db, const QString &tabelle, const QStringList &zuweisungen,
                          const QVariantList &werte)
{
    QSqlQuery q(db);
    // Only the row with the lowest rowid is written. Table name and assignments become part of the
    // SQL text; `werte` alone is bound.
    DbError e = Db::query(q,
                          QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                              .arg(tabelle, zuweisungen.join(QStringLiteral(", "))),
                          werte);
    // In an empty table min(rowid) is NULL and matches nothing, so the UPDATE succeeds with 0
    // rows; without this test the lost values would go unnoticed.
    if (!e && q.numRowsAffected() < 1)
        e = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    return e;
}

void bildordnerWaehlen(QLineEdit *ordner, const QString &titel, const QString &fehler)
{
    const QString pfad = OrdnerWaehlen(titel).trimmed();
    // A path of blanks counts as cancelled too.
    if (pfad.isEmpty()) {
        dialogs().message(fehler, MessageTitle(2), Dialogs::Icon::Critical);
        return;
    }
    // Paths keep their case here: the file system tells letters apart.
    ordner->setText(pfad);
}

void kameraDialog(const QString &frage, bool (*dialog)(CaptureView *))
{
    if (dialogs().message({frage, MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No}) == Dialogs::Answer::Yes)
        dialog(KameraFenster());
}

} // namespace PageControls
