#pragma once

// The checks of a catalogue window's field table (RecordField): its table's columns held to it,
// and a new record made right after a full one shown.

#include "vorlagenanlage.h"

#include "common/datacontrol.h"
#include "masterdata/parentlookup.h"
#include "platform/currency.h"
#include "ui/filtergrid.h"
#include "ui/recordfields.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace FieldTable {

inline QStringList columns(const QString &table)
{
    QStringList r;
    QSqlQuery q(Anlage::db());
    if (q.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
        while (q.next())
            r << q.value(0).toString().toLower();
    return r;
}

inline QString column(const RecordField &f)
{
    return QString::fromUtf8(f.column).toLower();
}

// Every field of the window names a column of `table` once, with its control; every column of the
// table is a field, a column of the template itself, a record stamp or one of `listed` (the
// columns the window keeps by steps of its own, each with its reason at the caller).
inline void holdColumns(const Katalogformular &ed, const QString &table, const QStringList &listed)
{
    const QStringList spalten = columns(table);
    QVERIFY2(!spalten.isEmpty(), qPrintable(table));
    QStringList felder;
    for (const RecordField &f : ed.storedFields()) {
        const QString c = column(f);
        QVERIFY2(spalten.contains(c), qPrintable(c));
        QVERIFY2(!felder.contains(c), qPrintable(c));
        QVERIFY2(RecordFields::control(f), qPrintable(c));
        QVERIFY2(f.kind != RecordField::Kind::Option || f.otherOption, qPrintable(c));
        QVERIFY2(!listed.contains(c, Qt::CaseInsensitive), qPrintable(c));
        felder << c;
    }
    const QStringList vorlage{"lnummer", "status", "aktiv", "nummer", "bezeichnung", "anmerkung",
                              ed.parameter().nummerSpalte.name.toLower()};
    const QStringList stempel{"lnranlage",    "datumanlage",    "uhrzeitanlage",
                              "lnraenderung", "datumaenderung", "uhrzeitaenderung"};
    for (const QString &c : spalten)
        QVERIFY2(felder.contains(c) || vorlage.contains(c) || stempel.contains(c) ||
                     listed.contains(c, Qt::CaseInsensitive),
                 qPrintable(c));
}

// Over an empty list (the inactive rows: none) the fields go off with the name unless forced on.
inline void enabledWithName(Katalogformular *ed)
{
    ed->cbo->setCurrentIndex(1);
    ed->Anzeige();
    QCOMPARE(ed->dat->recordCount(), 0);
    for (const bool ein : {false, true}) {
        ed->Aktivieren(ein ? 1 : 0);
        QCOMPARE(ed->txtbezeichnung->isEnabled(), ein);
        for (const RecordField &f : ed->storedFields()) {
            QVERIFY2(RecordFields::control(f)->isEnabled() == ein, f.column);
            QVERIFY2(!f.otherOption || f.otherOption->isEnabled() == ein, f.column);
        }
    }
}

// What a save writes of the field, as the table holds it.
inline QString stored(const RecordField &f, const QVariant &written)
{
    if (f.kind == RecordField::Kind::Amount)
        return QString::number(written.value<Currency>().raw());
    return written.toString();
}

// A value of the field that no new record shows: for a key, a row of its own in the look-up's
// table (`keyTables` names that table for a look-up that is no catalogue parent look-up).
inline QVariant fullValue(const RecordField &f, const QHash<QString, QString> &keyTables)
{
    using K = RecordField::Kind;
    switch (f.kind) {
    case K::Trimmed:
    case K::Text:
    case K::ListText:
        return QStringLiteral("V1");
    case K::Formatted:
    case K::Amount:
        return Currency::fromRaw(123400).raw();
    case K::Date:
        return QStringLiteral("20200101");
    case K::Time:
        return QStringLiteral("101010");
    case K::Flag:
        return f.preset && f.preset().toInt() == 1 ? 0 : 1;
    case K::Choice: {
        const int letzte = static_cast<QComboBox *>(f.control)->count() - 1;
        return f.preset && f.preset().toInt() == letzte ? letzte - 1 : letzte;
    }
    case K::Whole:
    case K::Count:
        return 3;
    case K::Option:
        return f.preset && f.preset().toInt() == 1 ? 0 : 1;
    case K::Colour:
        return 0x123456;
    case K::Tristate:
        return 2;
    case K::Key: {
        const auto *l = dynamic_cast<const ParentLookup *>(f.lookup);
        const QString table = l ? l->beschreibung().tabelle : keyTables.value(column(f));
        if (table.isEmpty())
            return {};
        // Last in every order a list sorts by, so that no new record's list starts with it.
        static int zaehler = 0;
        ++zaehler;
        const QString zz = QStringLiteral("zz%1").arg(zaehler, 3, 10, QChar(u'0'));
        QStringList spalten{QStringLiteral("aktiv")};
        QVariantList werte{1};
        const QStringList vorhanden = columns(table);
        for (const auto &[spalte, wert] : {std::pair{"nummer", QVariant(900 + zaehler % 99)},
                                           std::pair{"kürzel", QVariant(zz)}, std::pair{"bezeichnung", QVariant(zz)}})
            if (vorhanden.contains(QString::fromUtf8(spalte))) {
                spalten << QStringLiteral("\"%1\"").arg(QString::fromUtf8(spalte));
                werte << wert;
            }
        Anlage::exec(QStringLiteral("insert into \"%1\" (%2) values (%3)")
                         .arg(table, spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')),
                     werte);
        return Anlage::wert(QStringLiteral("select max(lnummer) from \"%1\"").arg(table));
    }
    default: // the kinds the article and address windows show themselves
        return {};
    }
    return {};
}

// The row of `number` in the window's list read again, loaded.
inline void load(Katalogformular *ed, const QString &number)
{
    ed->Anzeige();
    const QString nummer = ed->parameter().nummerSpalte.name;
    for (int r = 0; r < ed->dat->recordCount(); ++r)
        if (ed->dat->value(r, nummer).toString() == number)
            ed->grd->setCurrentIndex(ed->grd->model()->index(r, 0));
    QCoreApplication::processEvents();
    ed->Laden();
}

// A row of `table` with every stored field full is shown, then a new record is made: it shows what
// a new record shows without a full one before it, and, saved with only its name typed, holds it.
// `typed` gives the text of a field a new record must be given to pass its checks, by column.
inline void newAfterFull(Anlage &a, Katalogformular *ed, const QString &table,
                         const QHash<QString, QString> &keyTables = {}, const QHash<QString, QString> &typed = {})
{
    const QList<RecordField> &felder = ed->storedFields();
    const QString nummer = ed->parameter().nummerSpalte.name;
    Anlage::exec(QStringLiteral("insert into \"%1\" (aktiv, status, \"%2\", bezeichnung) values (1, 0, '44', 'Voll')")
                     .arg(table, nummer));
    const qint64 voll = Anlage::wert(QStringLiteral("select max(lnummer) from \"%1\"").arg(table)).toLongLong();
    QStringList voreingestellt;
    QVariantList werte;
    for (const RecordField &f : felder) {
        const QVariant v = fullValue(f, keyTables);
        QVERIFY2(!v.isNull(), f.column);
        werte << v;
        Anlage::exec(QStringLiteral("update \"%1\" set \"%2\" = ? where lnummer = ?").arg(table, QString::fromUtf8(f.column)),
                     {v, voll});
    }

    // A new record made after the list's first row: what every new record shows.
    ed->cmdneu->click();
    QCOMPARE(ed->Modus, WindowMode::New);
    for (const RecordField &f : felder)
        voreingestellt << stored(f, RecordFields::written(f));
    // Given up: the list's row again.
    ed->cmdschliessen->click();
    QCOMPARE(ed->Modus, WindowMode::Change);

    load(ed, QStringLiteral("44"));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Voll"));
    for (qsizetype i = 0; i < felder.size(); ++i) {
        QCOMPARE(stored(felder[i], RecordFields::written(felder[i])), werte[i].toString());
        QVERIFY2(voreingestellt[i] != werte[i].toString(), felder[i].column);
    }

    ed->cmdneu->click();
    QCOMPARE(ed->Modus, WindowMode::New);
    for (qsizetype i = 0; i < felder.size(); ++i)
        QVERIFY2(stored(felder[i], RecordFields::written(felder[i])) == voreingestellt[i],
                 qPrintable(QStringLiteral("%1: %2 shown, %3 new").arg(QString::fromUtf8(felder[i].column),
                 stored(felder[i], RecordFields::written(felder[i])), voreingestellt[i])));
    for (qsizetype i = 0; i < felder.size(); ++i)
        if (typed.contains(column(felder[i]))) {
            static_cast<QLineEdit *>(felder[i].control)->setText(typed[column(felder[i])]);
            voreingestellt[i] = typed[column(felder[i])];
        }
    ed->txtbezeichnung->setText(QStringLiteral("Neu nach voll"));
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QSqlQuery q(Anlage::db());
    QVERIFY(q.exec(QStringLiteral("select * from \"%1\" where bezeichnung = 'Neu nach voll'").arg(table)));
    QVERIFY(q.next());
    for (qsizetype i = 0; i < felder.size(); ++i)
        QVERIFY2(q.value(QString::fromUtf8(felder[i].column)).toString() == voreingestellt[i],
                 qPrintable(QStringLiteral("%1: %2 stored, %3 new").arg(QString::fromUtf8(felder[i].column),
                 q.value(QString::fromUtf8(felder[i].column)).toString(), voreingestellt[i])));
}

} // namespace FieldTable
