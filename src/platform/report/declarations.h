#pragma once

#include "platform/report/reportcodes.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Report {

struct Value
{
    QString contents;
    ValueType type = ValueType::Text;
};

// The variables and fields a caller declared: name, contents as text, type. Fields are the values
// of the row being printed and are cleared before each row or table; variables stay for the job
// they were declared for. A field shadows a variable of the same name.
//
// Each job sees only what was declared for it: once a job (or the designer) is done with the
// declarations, the next variable declared starts a new set, so a job never prints values another
// job left behind. A job started again with no new variable (the next copy or form of the same
// print, which declares its data model's fields again) keeps them.
class Declarations
{
public:
    void defineVariable(const QString &name, const QString &contents, ValueType type);
    void defineField(const QString &name, const QString &contents, ValueType type);
    void clearFields();
    // A job takes what is declared now as its own: declarations while it runs add to them.
    void takeForJob() { m_done = false; }
    // The job that used the declarations is over: they stay readable until the next declaration,
    // which starts anew.
    void jobDone() { m_done = true; }
    // Removes every field and variable whose name begins with `prefix`, so a row or a parent
    // look-up that finds nothing never prints the values of the one before.
    void clearPrefix(const QString &prefix);

    const Value *find(const QString &name) const;

    // Names in the order of their first declaration, for the designer.
    const QStringList &variableNames() const { return m_variableOrder; }
    const QStringList &fieldNames() const { return m_fieldOrder; }
    const Value *variable(const QString &name) const;
    const Value *field(const QString &name) const;

private:
    void startAnewWhenDone();

    QHash<QString, Value> m_fields;
    QHash<QString, Value> m_variables;
    QStringList m_fieldOrder;
    QStringList m_variableOrder;
    bool m_done = false;
};

// Tables, their sort orders and the relations between them, as the caller describes the database
// to the engine. Relation ids may repeat (two foreign keys from one table to the same parent):
// a look-up by id finds the first.
class DataModelStore
{
public:
    struct SortOrder
    {
        QString id;
        QString display;
    };
    struct Table
    {
        QString id;
        QList<SortOrder> sortOrders;
    };
    struct Relation
    {
        QString child;
        QString parent;
        QString id;
    };

    // An empty id starts the model anew.
    void addTable(const QString &id);
    void addSortOrder(const QString &table, const QString &sortId, const QString &display);
    void addRelation(const QString &child, const QString &parent, const QString &relationId);
    void clear();

    const QList<Table> &tables() const { return m_tables; }
    const QList<Relation> &relations() const { return m_relations; }
    const Table *table(const QString &id) const;
    const Relation *relation(const QString &relationId) const;

private:
    QList<Table> m_tables;
    QList<Relation> m_relations;
};

} // namespace Report
