#pragma once

#include "common/texte.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Adds rows to the text database of the test's program folder. Each row: formular, element,
// teil, eigenschaft, then the texts from German on; a missing or null text is stored as Null.
inline void texteHinzufuegen(const QString &programDir, const QList<QVariantList> &rows)
{
    Texte::schliessen();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("textfixture"));
        db.setDatabaseName(QDir(programDir).filePath(QStringLiteral("texte.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (QVariantList row : rows) {
            while (row.size() < 9)
                row << QVariant();
            QVERIFY(q.prepare(QStringLiteral("insert into Texte values (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            for (int i = 0; i < 9; ++i)
                q.bindValue(i, row[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("textfixture"));
}

// A few rows of the form "probe" that the text tests look up.
inline void probeTexte(const QString &programDir)
{
    const QVariant N; // Null
    texteHinzufuegen(programDir, {
                                     {"probe", "cmdok", "", "caption", "Übernehmen", "Apply", N, N, N},
                                     {"probe", "cmdok", "", "tooltiptext", "Nimmt die Eingabe", N, N, N, N},
                                     {"probe", "Vorgänge", "", "caption", "Vorgänge", "Transactions", N, N, N},
                                     {"probe", "grdListe", "Nummer", "caption", "Nr.", "No.", N, N, N},
                                     {"probe", "grdListe", "", "caption", "Liste", "List", N, N, N},
                                     {"probe", "nurfrz", "", "", "Nur Deutsch", N, "Français", N, N},
                                     {"probe", "leer", "", "x", N, N, N, N, N},
                                     {"probe", "teil", "a", "", "Teil a leer", N, N, N, N},
                                     {"probe", "teil", "a", "p", "Teil a p", N, N, N, N},
                                 });
}
