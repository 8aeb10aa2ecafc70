#include "displaylist.h"

namespace Report {

QStringList DisplayDocument::texts(int page) const
{
    QStringList out;
    for (const DisplayItem &i : pages.value(page).items) {
        if (i.kind == DisplayItem::Kind::Text)
            out << i.text;
    }
    return out;
}

const DisplayItem *DisplayDocument::findText(int page, const QString &text) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const DisplayItem &i : pages[page].items) {
        if (i.kind == DisplayItem::Kind::Text && i.text == text)
            return &i;
    }
    return nullptr;
}

} // namespace Report
