#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The length limits of input fields. A limit counts characters as the database's length check
// counts them (Unicode code points), so a field takes what its column takes; and a text is never
// cut inside a character: a surrogate pair, or a letter with its combining marks, is kept whole
// or kept out whole.
namespace FieldLimit {

// The number of characters of `text`, as the database counts them.
int length(const QString &text);
// `text` cut to at most `limit` characters at the last character boundary that fits.
QString cut(const QString &text, int limit);

// Puts the limit on the field: what is typed, pasted or set by code past it stays out, each
// character whole. The field's own validator, if any, still decides first.
void set(QLineEdit *field, int limit);
// The limit a field holds: the one `set` put on it, else its `maxLength`.
int limit(const QLineEdit *field);
// The same for a text of several lines: an edit that would take it past the limit (typed,
// pasted or set by code) stays out whole, and the text stays as it was.
void set(QPlainTextEdit *field, int limit);
// Puts every limit a window gave its fields (`maxLength`, in its .ui file or in code) under
// `set`. Every window runs it as it loads, through `formularuebersetzen`.
void applyTo(QWidget *window);

} // namespace FieldLimit
