// Editing a DataControl through its model: what a bound grid needs.
#include "datacontrol.h"

#include "loadedrecord.h"

#include "platform/currency.h"
#include "platform/format.h"

void DataControl::setEditingAllowed(bool an)
{
    // A call that changes nothing ends here, so views are not told to repaint for it.
    if (m_editable == an)
        return;
    m_editable = an;
    // The values stay the same, but flags() now answers differently, so the views are told about
    // the whole list. An empty list has no last row to name and sends nothing.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
}

void DataControl::setValueList(int column, const QList<std::pair<QVariant, QString>> &list)
{
    m_valueLists.insert(column, list);
}

void DataControl::setPictureList(int column, const QList<std::pair<QVariant, QVariant>> &bilder)
{
    m_pictureLists.insert(column, bilder);
}

void DataControl::setKontrollkaestchen(int column)
{
    m_kontrollkaestchen.insert(column);
}

void DataControl::setColumnPattern(int column, const QString &muster)
{
    m_columnFormats.insert(column, muster);
}

void DataControl::setColumnLocked(int column, bool gesperrt)
{
    if (gesperrt)
        m_locked.insert(column);
    else
        m_locked.remove(column);
}

// An empty QVariant means "show nothing"; nullopt means the column has no special display for this
// role and leaves the answer to the caller. A check box goes before pictures, pictures before a
// value list, and a value list before a pattern.
std::optional<QVariant> DataControl::rendering(const QModelIndex &index, int role) const
{
    const int c = index.column();
    QVariant v;
    if (index.row() >= 0 && index.row() < m_rows.size()) {
        try {
            v = zeile(index.row()).value(c);
        } catch (const DbError &) {
            // A chunk that cannot be read shows empty; the next refresh reports the failure.
        }
    }
    if (m_kontrollkaestchen.contains(c)) {
        // Exactly 1 counts as checked; Null, 0 and 2 all show unchecked.
        if (role == Qt::CheckStateRole)
            return QVariant(v.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        // The empty text keeps the stored 0 or 1 from showing beside the box.
        if (role == Qt::DisplayRole)
            return QVariant();
    }
    if (const auto b = m_pictureLists.constFind(c); b != m_pictureLists.constEnd()) {
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::DecorationRole) {
            for (const auto &[wert, bild] : *b)
                if (!v.isNull() && wert.toLongLong() == v.toLongLong())
                    return bild;
            return QVariant();
        }
    }
    if (role != Qt::DisplayRole)
        return std::nullopt;
    if (const auto l = m_valueLists.constFind(c); l != m_valueLists.constEnd()) {
        for (const auto &[wert, text] : *l)
            if (!v.isNull() && wert.toLongLong() == v.toLongLong())
                return QVariant(text);
        // A value without an entry shows as its own text, so a 7 missing from the list still reads
        // "7".
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    if (const auto f = m_columnFormats.constFind(c); f != m_columnFormats.constEnd() && !v.isNull())
        return QVariant(Format::muster(Currency::fromSql(v).toDouble(), *f));
    return std::nullopt;
}

Qt::ItemFlags DataControl::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !m_editable || m_locked.contains(index.column()))
        return f;
    // A check box is toggled in place, so the cell is not offered a text editor.
    if (m_kontrollkaestchen.contains(index.column()))
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool DataControl::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_editable || m_locked.contains(index.column()) || index.row() >= m_rows.size())
        return false;
    QVariant neu = value;
    // Qt::Checked is 2, so a tick arrives as 2 and is stored as 1; any other state is stored as 0.
    if (role == Qt::CheckStateRole)
        neu = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    const int c = index.column();
    try {
        // edit() and rereadRow() work on the current row, so the cell's row has to become current
        // first; `validate` can refuse that, and nothing is written then.
        if (index.row() != m_current && !moveTo(index.row()))
            return false;
        const QVariant alt = m_rows[m_current][c];
        // setField() takes only a Currency or Null for such a column, while an editor may hand
        // over a plain number: 12.5 becomes a Currency here.
        if (m_currency.value(c) && !neu.isNull() && neu.metaType() != QMetaType::fromType<Currency>())
            neu = QVariant::fromValue(Currency::fromDouble(neu.toDouble()));
        bool cancel = false;
        emit beforeColumnsChange(c, alt, cancel);
        if (cancel)
            return false;
        if (m_cellWriter) {
            m_cellWriter(c, neu);
            // The writer stores past this control's buffer, so the row is fetched again before the
            // after signals let listeners look at it.
            rereadRow();
        } else {
            edit();
            setField(m_fields.fieldName(c), neu);
            update();
        }
        emit afterColumnsChange(c, alt);
        emit afterRowsChange();
        return true;
    } catch (const DbError &e) {
        // The open edit is dropped before the error is reported, so handlers of writeError find
        // the control no longer editing.
        cancelUpdate();
        emit writeError(e);
        return false;
    }
}

void DataControl::rereadRow()
{
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    // edit() is called for its fresh read of the row; going straight back to Browse leaves no edit
    // open, and nothing is written.
    edit();
    m_modus = Modus::Browse;
}

void DataControl::ensureCurrentUnchanged() const
{
    if (m_current < 0 || m_current >= m_rows.size())
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Kein aktueller Datensatz"));
    const QVector<QVariant> &gelesen = zeile(m_current);
    const qint64 key = gelesen[indexOrThrow(keyField())].toLongLong();
    const QString wo = QStringLiteral("%1 %2").arg(table()).arg(key);
    const QSqlRecord fresh = readRow(key);
    if (fresh.isEmpty())
        throw SaveConflict::deleted(wo);
    for (int i = 0; i < m_fields.count(); ++i) {
        const int j = fresh.indexOf(m_fields.fieldName(i));
        // Stored values pass through fromStore() so that both sides have the same form: a Currency
        // of 12.50 is stored as 125000 and would otherwise look changed. Columns the table's row
        // does not have, such as joined ones, are skipped.
        if (j >= 0 && gelesen[i] != fromStore(i, fresh.value(j)))
            throw SaveConflict::changed(wo);
    }
}

std::function<void()> DataControl::rowAfterCommit(int row)
{
    if (row < 0 || row >= m_rows.size())
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Kein aktueller Datensatz"));
    const int k = indexOrThrow(keyField());
    const qint64 key = zeile(row)[k].toLongLong();
    const QSqlRecord fresh = readRow(key);
    if (fresh.isEmpty())
        throw DbError::make(DbError::Kind::Other, Fehlernummer::RecordDeleted,
                            QStringLiteral("Der Datensatz wurde gelöscht"));
    // Starting from the listed row keeps the values of columns that the table's row does not
    // supply.
    QVector<QVariant> gespeichert = m_rows[row];
    for (int i = 0; i < m_fields.count(); ++i)
        if (const int j = fresh.indexOf(m_fields.fieldName(i)); j >= 0)
            gespeichert[i] = fromStore(i, fresh.value(j));
    // The function holds `this`, so it must run while the control still exists; the stored values
    // travel with it as its own copy.
    return [this, k, key, gespeichert = std::move(gespeichert)] {
        // The row is found by its key again: the list may have moved meanwhile.
        const int r = rowOf(m_fields.fieldName(k), key);
        // A row no longer in the list needs no update.
        if (r < 0)
            return;
        // Only cells that differ are set and signalled, each set before its signal because views
        // read the value in response.
        for (int i = 0; i < m_fields.count() && i < gespeichert.size(); ++i)
            if (m_rows[r][i] != gespeichert[i]) {
                m_rows[r][i] = gespeichert[i];
                emit dataChanged(index(r, i), index(r, i));
            }
    };
}
