#pragma once

#include <QListWidget>

#include <functional>
#include <memory>
#include <optional>

// The selection lists of the evaluations: entries in the order they were added, each carrying the
// key of its master row (item data, Qt::UserRole); the user selects several with Shift and Ctrl.
// A list that is empty or has every entry selected restricts nothing; otherwise its selected keys
// form the condition, taken from the last entry to the first.
class FilterList : public QListWidget
{
    Q_OBJECT
public:
    explicit FilterList(QWidget *parent = nullptr);

    void addEntry(const QString &text, qint64 key);
    // The entries at once, `keys[i]` the key of `texts[i]`: one insertion, where one per entry
    // costs a master list of thousands tens of milliseconds.
    void addEntries(const QStringList &texts, const QList<qint64> &keys);
    // The same from rows with a `text` and a `schluessel`.
    template <class Rows> void addEntries(const Rows &rows)
    {
        QStringList texts;
        QList<qint64> keys;
        texts.reserve(rows.size());
        keys.reserve(rows.size());
        for (const auto &r : rows) {
            texts << r.text;
            keys << r.schluessel;
        }
        addEntries(texts, keys);
    }
    // The entries of `rows` (with a `text` and a `schluessel`, in a list that shares its data
    // when copied) in place of the list's. Handed the very rows it shows, as a list kept while
    // nothing was written is handed out again, the list stays as it is: no entry is made again.
    // Rows with the same texts in another list are made again.
    template <class Rows> void replaceEntries(const Rows &rows)
    {
        if (m_source && !m_reader && m_source->data == static_cast<const void *>(rows.constData()) &&
            m_source->size == rows.size() && count() == rows.size())
            return;
        clear();
        addEntries(rows);
        // A copy keeps the rows' data alive: while it is held, no other list's data has that
        // address, and no one writes to it (a write to a shared list makes its own copy).
        m_source = Source{rows.constData(), rows.size(), std::make_shared<const Rows>(rows)};
    }
    // Entries of a reader: `texts[i]` shown, `keys[i]` its key.
    struct Entries
    {
        QStringList texts;
        QList<qint64> keys;
    };
    template <class Rows> static Entries entries(const Rows &rows)
    {
        Entries e;
        e.texts.reserve(rows.size());
        e.keys.reserve(rows.size());
        for (const auto &r : rows) {
            e.texts << r.text;
            e.keys << r.schluessel;
        }
        return e;
    }
    // Reads at most `limit` entries (every one for -1) in the list's order; nothing when the
    // read failed, which the reader has reported.
    using Reader = std::function<std::optional<Entries>(int limit)>;
    // A list of thousands, filled when needed: the entries the view can show are read at once,
    // the rest when the list is scrolled, resized beyond them, focused, clicked, its selection is
    // changed from outside or its selected entries are asked for. Until then "select all" and an
    // unrestricting answer cost no read. A list of no more than `shown` entries is whole at once.
    // The entries replace the list's; false when the first read failed.
    bool fillWhenNeeded(Reader reader, int shown = 64);
    // Reads the rest of a list filled when needed; the selection of the entries read so far is
    // kept, the rest is selected when the whole list was.
    void ensureFilled();
    bool pending() const { return static_cast<bool>(m_reader); }

    bool isEmpty() const;
    bool allSelected() const;
    // The list adds a condition: it has entries and not every one is selected (none selected is
    // a condition no row meets).
    bool restricts() const;
    QList<qint64> selectedKeysLastToFirst() const;
    QStringList selectedTextsLastToFirst() const;
    // The keys joined by "," for an "in (...)" ("7,3"); "" when none is selected.
    QString selectedKeysText() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public slots:
    // The "Alle" button: every entry selected, the first one current, the list at its top.
    void selectAll() override;

private:
    void partialSelectionChanged();
    // The rows the entries were last made from by replaceEntries; any change of the entries
    // since forgets them.
    struct Source
    {
        const void *data;
        qsizetype size;
        std::shared_ptr<const void> keep;
    };
    std::optional<Source> m_source;
    Reader m_reader;
    // While the rest is unread: whether the unread entries count as selected.
    bool m_restSelected = false;
    bool m_filling = false;
};
