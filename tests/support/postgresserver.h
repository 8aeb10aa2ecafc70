#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// A throw-away PostgreSQL cluster on the loopback interface, made in a temporary folder on a free
// port and removed with the object, with an ODBC data source for it in the DSN files odbcinst.ini
// and odbc.ini of `dsnOrdner`. The ODBC driver manager takes the folders it reads from the
// environment (`ODBCSYSINI`, `ODBCINI`) once per process, so the test points them at that folder
// before its first ODBC call. The server refuses to run as root, so root runs it as the user
// postgres. When anything is missing or the cluster does not come up, `fehlt` says why. With a
// `kennwort` the server asks for it on the loopback interface (the user fermo has it) and the data
// source carries it; without one it lets the user in unasked.
class PostgresServer
{
public:
    QString fehlt;
    int port = 0;

    // `datenquelle`: the data source name the DSN files define.
    PostgresServer(const QString &datenquelle, const QString &dsnOrdner, const QString &kennwort = {})
        : m_kennwort(kennwort)
    {
        const QString bin = serverProgramme();
        const QString treiber = odbcTreiber();
        if (bin.isEmpty())
            fehlt = QStringLiteral("no PostgreSQL server programs (initdb, pg_ctl)");
        else if (treiber.isEmpty())
            fehlt = QStringLiteral("no PostgreSQL ODBC driver (psqlodbcw.so)");
        else if (::geteuid() == 0 && !::getpwnam("postgres"))
            fehlt = QStringLiteral("running as root without a user postgres to run the server");
        else if (!m_ordner.isValid())
            fehlt = QStringLiteral("no temporary folder");
        if (!fehlt.isEmpty())
            return;
        // The server's user writes its cluster, socket and log here.
        QFile::setPermissions(m_ordner.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        port = freierPort();
        m_pgctl = bin + QStringLiteral("/pg_ctl");
        const QString cluster = m_ordner.filePath(QStringLiteral("cluster"));
        QStringList anmeldung{QStringLiteral("-A"), QStringLiteral("trust")};
        if (!kennwort.isEmpty()) {
            QFile datei(m_ordner.filePath(QStringLiteral("kennwort")));
            if (!datei.open(QIODevice::WriteOnly) || datei.write(kennwort.toUtf8() + '\n') <= 0) {
                fehlt = QStringLiteral("cannot write the password file");
                return;
            }
            datei.close();
            datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
            anmeldung = {QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                         QStringLiteral("--pwfile=") + datei.fileName()};
        }
        if (!laufen(bin + QStringLiteral("/initdb"),
                    QStringList{QStringLiteral("-D"), cluster} + anmeldung +
                        QStringList{QStringLiteral("-U"), QStringLiteral("fermo"), QStringLiteral("-E"),
                                    QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                                    QStringLiteral("--no-sync")})) {
            fehlt = QStringLiteral("initdb failed: ") + m_ausgabe;
            return;
        }
        const QString optionen =
            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(port).arg(m_ordner.path());
        if (!laufen(m_pgctl,
                    {QStringLiteral("-D"), cluster, QStringLiteral("-l"),
                     m_ordner.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), optionen,
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("start")})) {
            fehlt = QStringLiteral("the server did not start: ") + m_ausgabe;
            return;
        }
        m_laeuft = true;
        m_cluster = cluster;

        m_dsnDateien = dsnSchreiben(dsnOrdner, datenquelle, port, kennwort);
        if (m_dsnDateien.isEmpty())
            fehlt = QStringLiteral("cannot write the DSN files");
    }

    // Writes odbcinst.ini and odbc.ini into `ordner` with the data source `datenquelle` for the
    // server on the loopback `port`, user fermo; gives the files, none when that failed.
    static QStringList dsnSchreiben(const QString &ordner, const QString &datenquelle, int port,
                                    const QString &kennwort = {})
    {
        QFile inst(QDir(ordner).filePath(QStringLiteral("odbcinst.ini")));
        QFile ini(QDir(ordner).filePath(QStringLiteral("odbc.ini")));
        if (odbcTreiber().isEmpty() || !inst.open(QIODevice::WriteOnly) || !ini.open(QIODevice::WriteOnly))
            return {};
        inst.write(QStringLiteral("[fermo-pg]\nDriver=%1\n").arg(odbcTreiber()).toUtf8());
        ini.write(QStringLiteral("[%1]\nDriver=fermo-pg\nServername=127.0.0.1\nPort=%2\nDatabase=postgres\n"
                                 "Username=fermo\n%3")
                      .arg(datenquelle)
                      .arg(port)
                      .arg(kennwort.isEmpty() ? QString() : QStringLiteral("Password=%1\n").arg(kennwort))
                      .toUtf8());
        return {inst.fileName(), ini.fileName()};
    }

    // A connection text for the driver itself, no data source needed (the driver manager reads a
    // data source's files once per process; each case here may name its own login).
    QString verbindungstext(const QString &kennwort) const
    {
        return QStringLiteral("Driver=%1;Servername=127.0.0.1;Port=%2;Database=postgres;Username=fermo;Password=%3")
            .arg(odbcTreiber())
            .arg(port)
            .arg(kennwort);
    }
    QString verbindungstext() const { return verbindungstext(m_kennwort); }

    // The path of the PostgreSQL ODBC driver, empty when it is not installed.
    static QString odbcTreiber()
    {
        QStringList ordner{QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/lib64"),
                           QStringLiteral("/usr/local/lib")};
        for (const QString &d : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ordner << QStringLiteral("/usr/lib/%1/odbc").arg(d);
        for (const QString &d : ordner)
            if (QFile::exists(d + QStringLiteral("/psqlodbcw.so")))
                return d + QStringLiteral("/psqlodbcw.so");
        return {};
    }

    ~PostgresServer()
    {
        stoppen();
        for (const QString &d : std::as_const(m_dsnDateien))
            QFile::remove(d);
    }

    void stoppen()
    {
        if (!m_laeuft)
            return;
        m_laeuft = false;
        laufen(m_pgctl, {QStringLiteral("-D"), m_cluster, QStringLiteral("-m"), QStringLiteral("immediate"),
                         QStringLiteral("-w"), QStringLiteral("stop")});
    }

private:
    QString m_kennwort;
    QTemporaryDir m_ordner;
    QString m_pgctl;
    QString m_cluster;
    QString m_ausgabe;
    QStringList m_dsnDateien;
    bool m_laeuft = false;

    static QString serverProgramme()
    {
        QStringList versionen =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        versionen.removeAll(QStringLiteral("15"));
        versionen.prepend(QStringLiteral("15"));
        for (const QString &v : versionen) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    static int freierPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof a;
        int p = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &laenge) == 0)
            p = ntohs(a.sin_port);
        if (s >= 0)
            ::close(s);
        return p ? p : 55432;
    }

    bool laufen(const QString &programm, QStringList argumente)
    {
        QProcess p;
        // The server inherits nothing it could hold open, so pg_ctl's end is the end of the wait.
        p.setStandardInputFile(QProcess::nullDevice());
        p.setProcessChannelMode(QProcess::MergedChannels);
        QString start = programm;
        if (::geteuid() == 0) {
            argumente.prepend(programm);
            argumente.prepend(QStringLiteral("--"));
            argumente.prepend(QStringLiteral("postgres"));
            argumente.prepend(QStringLiteral("-u"));
            start = QStringLiteral("runuser");
        }
        p.setWorkingDirectory(m_ordner.path());
        p.start(start, argumente);
        const bool fertig = p.waitForFinished(60000);
        m_ausgabe = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (!fertig) {
            p.kill();
            p.waitForFinished(2000);
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};
