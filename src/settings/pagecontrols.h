#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/dberror.h"

class CaptureView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlDatabase;
class QWidget;

// What the scale settings pages share: controls made in code and named as the pages name them,
// the single settings rows they write, the picture folder's choice and the camera's dialogs.
namespace PageControls {

QComboBox *comboBox(const QString &name, QWidget *parent);
QPushButton *button(const QString &name, const QString &caption, QWidget *parent);

// Writes `zuweisungen` ("column = ?") with `werte` into the one row of a settings table; a table
// without its row is error 3021.
DbError settingsRowUpdate(const QSqlDatabase &db, const QString &tabelle, const QStringList &zuweisungen,
                          const QVariantList &werte);

// The picture folder's choice under `titel`: the chosen folder, trimmed and in its own case, goes
// into `ordner`; a cancelled choice shows `fehler` and keeps the text.
void bildordnerWaehlen(QLineEdit *ordner, const QString &titel, const QString &fehler);

// A camera button: after the question `frage`, Yes opens `dialog` on the program's capture window.
void kameraDialog(const QString &frage, bool (*dialog)(CaptureView *));

} // namespace PageControls
