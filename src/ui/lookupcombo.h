#pragma once

#include "common/datacontrol.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QVariantList>

#include <functional>

class QLineEdit;
class QTableView;
class LookupListModel;

// The look-up field of the master tables: a free text with a list of rows from a data control
// that drops down below it. The list shows the given columns; `Tag` holds the chosen row's key
// as text, `boundText` the key of the row chosen in the list. Text set by code never signals.
// Entered by the keyboard or by the program (Tab, Enter stepping on, a check sending it back),
// its text is selected and stays so while the window writes into it, until the user types or
// clicks: what is typed then replaces the text.
class LookupCombo : public QWidget
{
    Q_OBJECT
public:
    explicit LookupCombo(const QString &name = {}, QWidget *parent = nullptr);
    // As a fixed layout makes it; the layout names it.
    explicit LookupCombo(QWidget *parent) : LookupCombo(QString(), parent) {}
    ~LookupCombo() override;

    void setDataControl(DataControl *dat);
    DataControl *dataControl() const { return m_dat; }
    // The fields shown in the list (all of them while none are given).
    void setColumns(const QStringList &fields);
    QStringList columns() const { return m_columns; }
    void setColumnCaption(const QString &field, const QString &caption);
    QString columnCaption(const QString &field) const;
    // The text a list cell of the field shows for its stored value; the data control keeps the
    // value, so resolution and captions still read what is stored.
    using CellFormat = std::function<QString(const QVariant &)>;
    void setColumnFormat(const QString &field, CellFormat format);
    bool hasColumnFormat(const QString &field) const;
    QString cellText(const QString &field, const QVariant &value) const;
    // The column that typing is matched against, changed while the user types.
    void setListField(const QString &field) { m_listField = field; }
    QString listField() const { return m_listField; }
    void setBoundColumn(const QString &field) { m_boundColumn = field; }
    QString boundText() const { return m_boundText; }

    QString text() const;
    void setText(const QString &text);
    QString tag() const { return m_tag; }
    // The user last left the field by Shift+Tab, going back.
    bool leftBackwards() const { return m_leftBy == Qt::BacktabFocusReason; }
    void setTag(const QString &tag) { m_tag = tag; }

    void dropDown();
    void closeUp();
    bool isDroppedDown() const;
    void deleteSelectedText();
    QLineEdit *lineEdit() const { return m_edit; }
    // The list with its columns as chosen.
    QTableView *listView() const;
    // Chooses a row of the list as a click would.
    void chooseRow(int row);
    // The row Enter chooses: the open list's current row; after typing its first match (the top
    // row of a list narrowed to the text, else the first row whose list column starts with it);
    // or its only row; -1 when none.
    int enterRow() const;
    // A list that holds only the row of key `key` (when the whole list has it) until it is
    // first needed: `fill` reads the rest. The combo runs it before the list is shown, looked at
    // or a row of it chosen; whoever needs the whole list otherwise calls `completeList`. Any
    // other reading of the list drops it.
    // `sql` (with `binds`) is the statement of the rows `fill` reads, their order left off, where
    // it is known: a check of the text asks it for the key's row alone.
    void setPendingList(qint64 key, std::function<void()> fill, const QString &sql = {},
                        const QVariantList &binds = {})
    {
        m_pendingFor = key;
        m_pendingShown = false;
        m_pendingFill = std::move(fill);
        m_pendingSql = sql;
        m_pendingBinds = binds;
    }
    // The statement of the pending list and its values; empty where it is not known.
    QString pendingSql() const { return m_pendingFill ? m_pendingSql : QString(); }
    QVariantList pendingBinds() const { return m_pendingBinds; }
    // The row of the key was shown from the part: the whole list, once read, stands on it too
    // (else on its first row, as a list read whole does).
    void pendingRowShown() { m_pendingShown = true; }
    bool listPending() const { return bool(m_pendingFill); }
    // The key the part read is for; meaningful while the list is pending.
    qint64 pendingKey() const { return m_pendingFor; }
    void completeList() const;

signals:
    // The user changed the text (typing, deleting, pasting).
    void userTextChanged(const QString &text);
    // The user chose a row of the list.
    void rowChosen();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    void showColumns() const;
    // The list's model on the data control, set when the list is first shown or asked for: a
    // window's fields are given their data controls as it is built, and most never drop theirs
    // down.
    void connectList() const;
    QTableView *view() const;
    bool listShown() const;

    QMetaObject::Connection m_resetConnection;
    QLineEdit *m_edit;
    mutable QTableView *m_view = nullptr;
    LookupListModel *m_model;
    QPointer<DataControl> m_dat;
    QStringList m_columns;
    QMap<QString, QString> m_captions;
    QMap<QString, CellFormat> m_formats;
    QString m_listField;
    QString m_boundColumn = QStringLiteral("lnummer");
    QString m_boundText;
    QString m_tag;
    // The columns wait for the list to be shown or asked for.
    mutable bool m_columnsOpen = false;
    mutable bool m_listConnected = false;
    mutable std::function<void()> m_pendingFill;
    qint64 m_pendingFor = 0;
    QString m_pendingSql;
    QVariantList m_pendingBinds;
    mutable bool m_pendingShown = false;
    // The user typed since the list dropped down, and the list was read anew for the text.
    bool m_typed = false;
    bool m_narrowed = false;
    // Entered so, and neither typed into nor clicked since.
    bool m_selectionHeld = false;
    Qt::FocusReason m_leftBy = Qt::OtherFocusReason;
};
