#pragma once

#include "katalogfixture.h"

#include "common/betrieb.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

// A plant made from the shipped template "Stammdaten Deutschland" (the real structure with its
// relations, tax groups, VAT rates, payment terms and matrix), open as the program has it, with a
// signed-on user and the main window shown and active.
class SteuerAnlage
{
public:
    SteuerAnlage()
    {
        const QString ziel = QDir(env.dataDir()).filePath(QStringLiteral("probe.0001"));
        if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"), ziel))
            qFatal("fixture: no template plant");
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
        Globals &gl = g();
        gl.Datenpfad = env.dataDir();
        gl.Betriebsdatei = QStringLiteral("probe.0001");
        gl.Programmtyp = QStringLiteral("Biogas");
        gl.ProgrammtypNr = 7;
        gl.BenutzerNr = 7;
        gl.EnterAlsTab = 0;
        haupt.show();
        if (!QTest::qWaitForWindowActive(&haupt))
            qFatal("fixture: main window not active");
    }
    ~SteuerAnlage()
    {
        m_haupt.reset();
        QCoreApplication::processEvents();
        Betrieb::schliessen();
    }

    template <class T> T *editor(const QString &schluessel)
    {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt.mdiArea());
        QCoreApplication::processEvents();
        return s ? qobject_cast<T *>(s->editor()) : nullptr;
    }

    QSqlDatabase db() const { return Betrieb::datenbank(); }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(db(), sql, v))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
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

    TestEnvironment env;
    std::unique_ptr<MDI0> m_haupt = std::make_unique<MDI0>();
    MDI0 &haupt = *m_haupt;
};
