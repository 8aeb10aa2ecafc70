#include "keyfieldlookup.h"

#include "common/datacontrol.h"
#include "lookupcombo.h"

KeyFieldLookup::KeyFieldLookup(QWidget *control, Show showStored, Show showPreset, std::function<QVariant()> key)
    : m_control(control), m_showStored(std::move(showStored)), m_showPreset(std::move(showPreset)),
      m_key(std::move(key))
{
}

KeyFieldLookup KeyFieldLookup::family(const LookupFamily &f, const LookupBinding &b, const Step &step,
                                      ListForNew newList)
{
    const LookupFamily *fam = &f;
    return KeyFieldLookup(
        b.combo,
        [fam, b, step](const QVariant &key) {
            const qint64 k = key.toLongLong();
            step(QStringLiteral("laden"), [&] {
                fam->LoadList(b, k);
                fam->Anzeigen(k, b);
            });
        },
        [fam, b, step, newList](const QVariant &key) {
            const qint64 k = key.toLongLong();
            step(QStringLiteral("neu"), [&] {
                if (newList)
                    newList(*fam, b, k);
                else
                    fam->NewList(b);
                fam->Anzeigen(k, b);
            });
        },
        [d = b.data]() -> QVariant {
            if (d->bof() || d->eof())
                return {};
            return d->field(QStringLiteral("lnummer"));
        });
}

void KeyFieldLookup::showKey(const QVariant &stored)
{
    if (!stored.isNull())
        m_showStored(stored);
}

void KeyFieldLookup::presetKey(const QVariant &key)
{
    m_showPreset(key);
}
