#pragma once

#include "lookupfamily.h"
#include "recordfields.h"

#include <functional>

// A key field's look-up made of the window's own steps: the list and row of a stored key, the
// list and row of a new record's key, and the key of the row shown. A stored Null passes the
// field over: it keeps the new record's row.
class KeyFieldLookup : public FieldLookup
{
public:
    using Show = std::function<void(const QVariant &key)>;
    KeyFieldLookup(QWidget *control, Show showStored, Show showPreset, std::function<QVariant()> key);

    // Runs one step of a new record ("neu") or a load ("laden"); a data error it raises is the
    // window's to report, and the next step goes on.
    using Step = std::function<void(const QString &teil, const std::function<void()> &)>;
    // The list a new record's field shows before its row.
    using ListForNew = std::function<void(const LookupFamily &, const LookupBinding &, qint64 key)>;
    // A look-up family's field: a stored key's list (`LoadList`) and row, a new record's list
    // (`newList`; without one the family's `NewList`) and row, each a step of its own; the key of
    // the row the data control stands on, Null where it stands on none.
    static KeyFieldLookup family(const LookupFamily &f, const LookupBinding &b, const Step &step,
                                 ListForNew newList = {});

    QWidget *control() const override { return m_control; }
    void showKey(const QVariant &stored) override;
    void presetKey(const QVariant &key) override;
    QVariant key() const override { return m_key(); }

private:
    QWidget *m_control;
    Show m_showStored, m_showPreset;
    std::function<QVariant()> m_key;
};
