#include "lookupcombo.h"

#include "common/datacontrol.h"
#include "platform/globals.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

// The list's captions are the combo's own; the data control keeps its field names.
class LookupListModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    const LookupCombo *combo = nullptr;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && sourceModel()) {
            const QString field = sourceModel()->headerData(section, orientation, Qt::UserRole).toString();
            return combo->columnCaption(field);
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !sourceModel())
            return QIdentityProxyModel::data(index, role);
        const QString field = sourceModel()->headerData(index.column(), Qt::Horizontal, Qt::UserRole).toString();
        if (!combo->hasColumnFormat(field))
            return QIdentityProxyModel::data(index, role);
        // The format reads the stored value, not the data control's own display text.
        return combo->cellText(field, QIdentityProxyModel::data(index, Qt::EditRole));
    }
};

LookupCombo::LookupCombo(const QString &name, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_model(new LookupListModel(this))
{
    setObjectName(name);
    // Inner parts carry no control prefix, so that window translation treats the combo as one.
    m_edit->setObjectName(QStringLiteral("eingabe"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    m_model->combo = this;
    // The list opens at the first key the user types, wherever the field stands (a grid's row
    // as much as a record's field); the window then narrows it.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_dat)
            dropDown();
        m_typed = true;
        m_narrowed = false;
        emit userTextChanged(t);
    });
    m_edit->installEventFilter(this);
}

// The list is made when it is first needed: a window holds dozens of these fields, and most of
// their lists are never opened.
QTableView *LookupCombo::view() const
{
    if (m_view)
        return m_view;
    auto *self = const_cast<LookupCombo *>(this);
    auto *v = new QTableView;
    v->setObjectName(QStringLiteral("liste"));
    // The list never takes the focus: typing goes on in the text while it is shown.
    v->setParent(self, Qt::ToolTip | Qt::FramelessWindowHint);
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    // One line per row, the name taking the width the list has.
    v->setWordWrap(false);
    v->horizontalHeader()->setStretchLastSection(true);
    connect(v, &QTableView::clicked, self, [self](const QModelIndex &i) { self->chooseRow(i.row()); });
    m_view = v;
    return v;
}

bool LookupCombo::listShown() const
{
    return m_view && m_view->isVisible();
}

LookupCombo::~LookupCombo() = default;

void LookupCombo::connectList() const
{
    if (m_listConnected)
        return;
    m_listConnected = true;
    m_model->setSourceModel(m_dat);
    view()->setModel(m_model);
}

void LookupCombo::setDataControl(DataControl *dat)
{
    m_dat = dat;
    if (m_listConnected)
        m_model->setSourceModel(dat);
    disconnect(m_resetConnection);
    if (dat)
        m_resetConnection = connect(dat, &QAbstractItemModel::modelReset, this, [this] {
            m_pendingFill = {};
            m_narrowed = m_typed;
            // A list read anew shows from its top; a view left at the end of the old one would
            // fetch the whole new one at once.
            if (m_view)
                m_view->verticalScrollBar()->setValue(0);
            applyColumns();
        });
    m_pendingFill = {};
    applyColumns();
}

void LookupCombo::setColumns(const QStringList &fields)
{
    m_columns = fields;
    applyColumns();
}

void LookupCombo::applyColumns()
{
    // Hiding a column lays the list out at once; a window loading a record requeries its lists
    // while they are closed, and paid for a layout of each every time.
    m_columnsOpen = true;
    if (listShown())
        showColumns();
}

void LookupCombo::showColumns() const
{
    connectList();
    m_columnsOpen = false;
    if (!m_dat)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString f = m_dat->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        bool shown = m_columns.isEmpty(); // no columns chosen: all of them
        for (const QString &want : m_columns)
            shown = shown || want.compare(f, Qt::CaseInsensitive) == 0;
        m_view->setColumnHidden(c, !shown);
    }
}

void LookupCombo::setColumnCaption(const QString &field, const QString &caption)
{
    m_captions[field.toLower()] = caption;
    if (m_view)
        m_view->horizontalHeader()->viewport()->update();
}

QString LookupCombo::columnCaption(const QString &field) const
{
    if (const auto it = m_captions.constFind(field.toLower()); it != m_captions.constEnd())
        return *it;
    // A column without a caption of its own is headed by its field's name as a word.
    return field.isEmpty() ? field : field.front().toUpper() + field.mid(1);
}

void LookupCombo::setColumnFormat(const QString &field, CellFormat format)
{
    m_formats[field.toLower()] = std::move(format);
    if (m_view)
        m_view->viewport()->update();
}

bool LookupCombo::hasColumnFormat(const QString &field) const
{
    return m_formats.contains(field.toLower());
}

QString LookupCombo::cellText(const QString &field, const QVariant &value) const
{
    const auto it = m_formats.constFind(field.toLower());
    return it == m_formats.constEnd() ? value.toString() : (*it)(value);
}

QString LookupCombo::text() const
{
    return m_edit->text();
}

void LookupCombo::setText(const QString &text)
{
    m_edit->setText(text);
    if (m_selectionHeld && m_edit->hasFocus())
        m_edit->selectAll();
}

void LookupCombo::completeList() const
{
    if (!m_pendingFill)
        return;
    const std::function<void()> fill = std::move(m_pendingFill);
    m_pendingFill = {};
    const bool gezeigt = m_pendingShown;
    fill();
    if (!gezeigt || !m_dat || !m_dat->hasField(m_boundColumn))
        return;
    if (const int r = m_dat->rowOf(m_boundColumn, m_pendingFor); r >= 0)
        m_dat->moveTo(r);
}

QTableView *LookupCombo::listView() const
{
    completeList();
    connectList();
    if (m_columnsOpen)
        showColumns();
    return m_view;
}

void LookupCombo::dropDown()
{
    if (listShown())
        return;
    completeList();
    connectList();
    if (m_columnsOpen)
        showColumns();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    m_view->resize(qMax(width(), 240), 160);
    m_view->move(below);
    m_view->show();
}

void LookupCombo::closeUp()
{
    if (m_view)
        m_view->hide();
    m_typed = false;
    m_narrowed = false;
}

bool LookupCombo::isDroppedDown() const
{
    return listShown();
}

void LookupCombo::deleteSelectedText()
{
    if (m_edit->hasSelectedText())
        m_edit->del();
}

int LookupCombo::enterRow() const
{
    if (!isDroppedDown() || !m_dat)
        return -1;
    if (m_view->currentIndex().isValid())
        return m_view->currentIndex().row();
    if (m_typed && m_dat->rowCount() > 0) {
        // A list the window narrowed to the typed text shows its first match on top.
        if (m_narrowed)
            return 0;
        // A list left whole: the first row whose text in the list's column starts as typed.
        const QString t = m_edit->text().trimmed();
        if (!t.isEmpty() && m_dat->hasField(m_listField))
            for (int r = 0; r < m_dat->rowCount(); ++r)
                if (m_dat->value(r, m_listField).toString().trimmed().startsWith(t, Qt::CaseInsensitive))
                    return r;
    }
    // Typing that leaves one row has chosen it (a list still to be counted holds more).
    return m_dat->rowCount() == 1 && !m_dat->canFetchMore({}) ? 0 : -1;
}

void LookupCombo::chooseRow(int row)
{
    completeList();
    if (!m_dat || row < 0 || (row >= m_dat->rowCount() && row >= m_dat->recordCount()))
        return;
    m_boundText = m_dat->value(row, m_boundColumn).toString();
    if (!m_listField.isEmpty() && m_dat->hasField(m_listField))
        m_edit->setText(m_dat->value(row, m_listField).toString().trimmed());
    closeUp();
    emit rowChosen();
}

bool LookupCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Escape belongs to the window, which sees keys before its fields and cancels from any of
    // them: an open list only closes on the way, so one Escape is enough.
    if (watched == m_edit && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        closeUp();
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            m_selectionHeld = true;
            // After the line's own focus handling and what the window's entry handlers write.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_selectionHeld && m_edit->hasFocus())
                        m_edit->selectAll();
                },
                Qt::QueuedConnection);
            break;
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            break; // back from a menu or another window: no entry
        default:
            m_selectionHeld = false;
        }
    } else if (watched == m_edit && event->type() == QEvent::MouseButtonPress) {
        m_selectionHeld = false;
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        m_selectionHeld = false;
        // Enter in the open list takes its row and, where Enter steps on, goes on from the field
        // as a second Enter would; a list with no row to take closes, and Enter goes on as in
        // the field alone.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (enterRow() >= 0) {
                chooseRow(enterRow());
                if (g().EnterAlsTab == 1 && m_edit->hasFocus())
                    emit keyDown(k->key(), k->modifiers());
                return true;
            }
            closeUp();
        }
        emit keyDown(k->key(), k->modifiers());
        if (isDroppedDown() && m_dat) {
            const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
            if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
                // The last row shown counts the rest of a list that waits for its count.
                const int rows = row + 1 >= m_dat->rowCount() ? m_dat->recordCount() : m_dat->rowCount();
                const int next = qBound(0, row + (k->key() == Qt::Key_Down ? 1 : -1), rows - 1);
                m_view->setCurrentIndex(m_model->index(next, 0));
                return true;
            }
            if (k->key() == Qt::Key_Escape)
                closeUp(); // and on to the window
        } else if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
            dropDown();
            return true;
        }
    } else if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) {
            m_selectionHeld = false;
            m_leftBy = r;
        }
        closeUp();
    }
    return QWidget::eventFilter(watched, event);
}
