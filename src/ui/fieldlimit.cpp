/*
 * Holds input fields to a length counted in code points, which Qt's own `maxLength` does not do. A
 * single-line field gets a validator that trims only the part an edit brought in; a multi-line
 * field has no validator, so a handler on its textChanged puts the last fitting text back. Both
 * rest on `length` and `cut`, and `applyTo` converts the limits already set on a window's fields.
 */
#include "fieldlimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QValidator>

#include <memory>

namespace FieldLimit {

namespace {

// QLineEdit's own limit when none is set.
constexpr int NoLimit = 32767;

// The limit of one field. An edit is found as the part that differs from the text before it;
// only that part is cut, so a full field keeps its text when more is typed into its middle.
class LengthLimit : public QValidator
{
public:
    LengthLimit(QLineEdit *field, int limit)
        : QValidator(field), m_limit(limit), m_previous(field->text()), m_eigen(field->validator())
    {
        // QLineEdit validates before it emits textChanged, so during `validate` this still holds
        // the text before the edit.
        connect(field, &QLineEdit::textChanged, this, [this](const QString &t) { m_previous = t; });
    }

    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    State validate(QString &input, int &pos) const override
    {
        const State s = m_eigen ? m_eigen->validate(input, pos) : Acceptable;
        if (s == Invalid || length(input) <= m_limit)
            return s;
        // With limit 5, typing X into "abcde" after b gives "abXcde": 2 characters match in front
        // and 3 behind, no room is left, and "abcde" comes back with the cursor at 2. The tail
        // stops at `n - vorn` so that it never overlaps the head in repeated letters.
        const qsizetype n = std::min(input.size(), m_previous.size());
        qsizetype vorn = 0;
        while (vorn < n && input[vorn] == m_previous[vorn])
            ++vorn;
        qsizetype hinten = 0;
        while (hinten < n - vorn && input[input.size() - 1 - hinten] == m_previous[m_previous.size() - 1 - hinten])
            ++hinten;
        // Never between the halves of a pair that the edit touches.
        if (vorn > 0 && input[vorn - 1].isHighSurrogate())
            --vorn;
        if (hinten > 0 && input[input.size() - hinten].isLowSurrogate())
            --hinten;
        const QString kopf = input.left(vorn);
        const QString fuss = input.right(hinten);
        const int platz = m_limit - length(kopf) - length(fuss);
        // The unchanged parts alone are too long, as after the limit was lowered, so the whole
        // text is cut.
        if (platz < 0) {
            input = cut(input, m_limit);
            pos = int(std::min<qsizetype>(pos, input.size()));
            return s;
        }
        const QString neu = cut(input.mid(vorn, input.size() - vorn - hinten), platz);
        input = kopf + neu + fuss;
        pos = int(kopf.size() + neu.size());
        return s;
    }

    void fixup(QString &input) const override
    {
        // This validator took the place of the field's own, which would otherwise no longer be
        // asked.
        if (m_eigen)
            m_eigen->fixup(input);
    }

private:
    int m_limit;
    QString m_previous;
    QPointer<const QValidator> m_eigen;
};

} // namespace

int length(const QString &text)
{
    int n = 0;
    // A surrogate pair counts once, so a letter and a pair are 3 code units but 2 characters; a
    // lone half counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString cut(const QString &text, int limit)
{
    if (length(text) <= limit)
        return text;
    QTextBoundaryFinder zeichen(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int gezaehlt = 0;
    // The result may be shorter than the limit: "x" and an "e" with a separate accent, cut to 2,
    // leave "x", as the second letter needs two code points.
    for (qsizetype b = zeichen.toNextBoundary(); b > 0; b = zeichen.toNextBoundary()) {
        gezaehlt += length(text.mid(end, b - end));
        if (gezaehlt > limit)
            break;
        end = b;
    }
    return text.left(end);
}

void set(QLineEdit *field, int limit)
{
    // A repeated call changes the limit in place rather than wrapping one LengthLimit in another.
    if (auto *grenze = dynamic_cast<LengthLimit *>(const_cast<QValidator *>(field->validator())))
        grenze->setLimit(limit);
    else
        field->setValidator(new LengthLimit(field, limit));
    // Qt's limit counts UTF-16 units and would cut too early, so it is lifted; `applyTo` then
    // skips this field on a second run.
    field->setMaxLength(NoLimit);
    // Setting the same text again sends it through `validate`, which cuts it.
    if (length(field->text()) > limit)
        field->setText(field->text());
}

int limit(const QLineEdit *field)
{
    if (auto *grenze = dynamic_cast<const LengthLimit *>(field->validator()))
        return grenze->limit();
    return field->maxLength();
}

void set(QPlainTextEdit *field, int limit)
{
    struct Stand
    {
        QString text;
        bool zurueck = false;
    };
    auto stand = std::make_shared<Stand>(Stand{cut(field->toPlainText(), limit)});
    if (stand->text != field->toPlainText())
        field->setPlainText(stand->text);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, limit, stand] {
        if (stand->zurueck)
            return;
        const QString t = field->toPlainText();
        if (length(t) <= limit) {
            stand->text = t;
            return;
        }
        // The cursor stays where the refused edit began.
        const int pos = std::max(0, field->textCursor().position() - int(t.size() - stand->text.size()));
        // `setPlainText` emits textChanged again; the flag keeps the handler from answering its
        // own change. It also resets the cursor, hence the position worked out before: 3
        // characters pasted at 4 leave it at 7, and 7 - 3 gives 4.
        stand->zurueck = true;
        field->setPlainText(stand->text);
        stand->zurueck = false;
        QTextCursor c = field->textCursor();
        c.setPosition(std::min(pos, int(stand->text.size())));
        field->setTextCursor(c);
    });
}

void applyTo(QWidget *window)
{
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        if (field->maxLength() < NoLimit)
            set(field, field->maxLength());
}

} // namespace FieldLimit
