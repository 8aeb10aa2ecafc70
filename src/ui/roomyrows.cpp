/*
 * Installs an item delegate that adds 4 pixels to the height of each row's size hint and leaves
 * the width alone.
 */
#include "roomyrows.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

class RoomyRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
    }
};

} // namespace

void giveRowsRoomForAccents(QAbstractItemView *view)
{
    // The view becomes the delegate's parent and so deletes it; setItemDelegate takes no
    // ownership.
    if (view)
        view->setItemDelegate(new RoomyRows(view));
}
