/*
 * Keeps what a report job declares: variables and fields, and the data model's tables, sort orders
 * and relations. Variables and fields each live in a hash for lookup beside a list of names in
 * order of first definition, and the two must change together. Once a set is marked done, the next
 * variable defined starts a new one.
 */
#include "declarations.h"

namespace Report {

namespace {

void define(QHash<QString, Value> &values, QStringList &order, const QString &name, const QString &contents,
            ValueType type)
{
    // Defining a known name again replaces its contents and type but keeps its place in the order.
    auto it = values.find(name);
    if (it == values.end()) {
        values.insert(name, Value{contents, type});
        order.append(name);
    } else {
        it->contents = contents;
        it->type = type;
    }
}

void removePrefix(QHash<QString, Value> &values, QStringList &order, const QString &prefix)
{
    // The same case-sensitive test runs on both containers, so no name stays in the order without
    // its value.
    order.removeIf([&](const QString &n) { return n.startsWith(prefix); });
    values.removeIf([&](const QHash<QString, Value>::iterator it) { return it.key().startsWith(prefix); });
}

} // namespace

void Declarations::startAnewWhenDone()
{
    if (!m_done)
        return;
    m_done = false;
    // Fields go as well, so after a finished set, fields defined ahead of the first new variable
    // are dropped with the old ones.
    clearFields();
    m_variables.clear();
    m_variableOrder.clear();
}

void Declarations::defineVariable(const QString &name, const QString &contents, ValueType type)
{
    startAnewWhenDone();
    define(m_variables, m_variableOrder, name, contents, type);
}

void Declarations::defineField(const QString &name, const QString &contents, ValueType type)
{
    // Fields come with the data model that every start of a job declares again, also for the
    // next copy or form of the same print; they begin no new set.
    define(m_fields, m_fieldOrder, name, contents, type);
}

void Declarations::clearFields()
{
    m_fields.clear();
    m_fieldOrder.clear();
}

void Declarations::clearPrefix(const QString &prefix)
{
    removePrefix(m_fields, m_fieldOrder, prefix);
    removePrefix(m_variables, m_variableOrder, prefix);
}

const Value *Declarations::find(const QString &name) const
{
    // A field hides a variable of the same name. The pointer leads into the hash, so use it before
    // the next definition or clearing.
    if (const Value *v = field(name))
        return v;
    return variable(name);
}

const Value *Declarations::variable(const QString &name) const
{
    auto it = m_variables.constFind(name);
    return it == m_variables.constEnd() ? nullptr : &*it;
}

const Value *Declarations::field(const QString &name) const
{
    auto it = m_fields.constFind(name);
    return it == m_fields.constEnd() ? nullptr : &*it;
}

void DataModelStore::addTable(const QString &id)
{
    // An empty id empties the whole model, relations included; a known id changes nothing and
    // keeps its sort orders.
    if (id.isEmpty()) {
        clear();
        return;
    }
    if (!table(id))
        m_tables.append(Table{id, {}});
}

void DataModelStore::addSortOrder(const QString &tableId, const QString &sortId, const QString &display)
{
    // Creates the table if needed, so a sort order may be declared before its table.
    addTable(tableId);
    for (Table &t : m_tables) {
        if (t.id == tableId)
            t.sortOrders.append(SortOrder{sortId, display});
    }
}

void DataModelStore::addRelation(const QString &child, const QString &parent, const QString &relationId)
{
    m_relations.append(Relation{child, parent, relationId});
}

void DataModelStore::clear()
{
    m_tables.clear();
    m_relations.clear();
}

const DataModelStore::Table *DataModelStore::table(const QString &id) const
{
    for (const Table &t : m_tables) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const DataModelStore::Relation *DataModelStore::relation(const QString &relationId) const
{
    // Relation ids are not checked for duplicates when added; the first match wins.
    for (const Relation &r : m_relations) {
        if (r.id == relationId)
            return &r;
    }
    return nullptr;
}

} // namespace Report
