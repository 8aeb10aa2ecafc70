#pragma once

#include "katalogfixture.h"

#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

// A plant made from the shipped template "Stammdaten Deutschland" (the real structure with its
// relations, tax groups, VAT rates, payment terms and matrix), open as the program has it, with a
// signed-on user and the main window shown and active.
class SteuerAnlage : public WindowFixture
{
public:
    SteuerAnlage()
        : WindowFixture({}, {.jetzt = std::nullopt, .standardwerte = false, .programmfenster = true}),
          haupt(static_cast<MDI0 &>(buehne.haupt))
    {
        Globals &gl = g();
        gl.Programmtyp = QStringLiteral("Biogas");
        gl.ProgramTypeNr = 7;
        gl.BenutzerNr = 7;
        zeigen();
        // The windows these tests open from the factory (the cash desk) stand alone, with no
        // main window as their parent.
        upcalls().mainWindow = nullptr;
    }

    template <class T> T *editor(const QString &schluessel)
    {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt.mdiArea());
        QCoreApplication::processEvents();
        return s ? qobject_cast<T *>(s->editor()) : nullptr;
    }

    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    // The first value of the first row; "<none>" without a row or on an error.
    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, v) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }
    // Every row of the query, its columns joined by "|".
    QStringList zeilen(const QString &sql, const QVariantList &v = {}) const
    {
        QStringList out;
        QSqlQuery q(db());
        if (Db::query(q, sql, v))
            return {QStringLiteral("<error>")};
        while (q.next()) {
            QStringList spalten;
            for (int i = 0; i < q.record().count(); ++i)
                spalten << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << spalten.join(u'|');
        }
        return out;
    }

    MDI0 &haupt;
};
