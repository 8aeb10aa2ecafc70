#pragma once

#include "common/betrieb.h"
#include "platform/db.h"
#include "ui/lookupcombo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// What the tests of the stock vouchers do on their plant and in their windows.
namespace Belegtest {

inline void exec(const char *sql, const QVariantList &v = {})
{
    if (const DbError e = Db::exec(Betrieb::datenbank(), QString::fromUtf8(sql), v))
        qFatal("%s: %s", sql, qPrintable(e.text));
}

inline QVariant wert(const char *sql, const QVariantList &v = {})
{
    QSqlQuery q(Betrieb::datenbank());
    if (Db::query(q, QString::fromUtf8(sql), v) || !q.next())
        return {};
    return q.value(0);
}

inline qint64 artikel(const char *kuerzel)
{
    return wert("select lnummer from Artikel where \"kürzel\" = ?", {QString::fromUtf8(kuerzel)}).toLongLong();
}

// Types into a field of the window (an empty text clears it) and leaves it for `weiter`.
inline void tippen(QWidget *feld, const QString &text, QWidget *weiter)
{
    auto *zeile = qobject_cast<QLineEdit *>(feld);
    if (auto *cbo = qobject_cast<LookupCombo *>(feld))
        zeile = cbo->lineEdit();
    zeile->setFocus();
    QCoreApplication::processEvents();
    zeile->selectAll();
    QTest::keyClick(zeile, Qt::Key_Delete);
    QTest::keyClicks(zeile, text);
    weiter->setFocus();
    QCoreApplication::processEvents();
}

} // namespace Belegtest
