#pragma once

#include <QListWidget>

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
    bool isEmpty() const { return count() == 0; }
    bool allSelected() const;
    // The list adds a condition: it has entries and not every one is selected (none selected is
    // a condition no row meets).
    bool restricts() const;
    QList<qint64> selectedKeysLastToFirst() const;
    QStringList selectedTextsLastToFirst() const;
    // The keys joined by "," for an "in (...)" ("7,3"); "" when none is selected.
    QString selectedKeysText() const;

public slots:
    // The "Alle" button: every entry selected, the first one current, the list at its top.
    void selectAll() override;
};
