#pragma once

#include "plant/kennwort.h"
#include "plant/upgrade.h"

#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Plant files for the tests of the plant windows: the base structure brought up by the chain
// as far as it is built, plus the fields and the user table of later steps where they are
// missing. The chain runs once per test program; each plant of a test is a copy.
namespace Betriebefixture {

inline void ausfuehren(const QSqlDatabase &db, const QString &sql, const QVariantList &werte = {})
{
    const DbError e = Db::exec(db, sql, werte);
    if (e)
        qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
}

inline void feldSicherstellen(const QSqlDatabase &db, const QString &tabelle, const QString &feld, const QString &typ)
{
    if (!Schema::hasField(db, tabelle, feld))
        ausfuehren(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" %3").arg(tabelle, feld, typ));
}

// Runs `sql` on a plant file through a connection of its own.
inline void aendern(const QString &pfad, const QString &sql, const QVariantList &werte = {})
{
    const QString verbindung = QStringLiteral("fixture_aendern");
    if (Db::openExisting(pfad, verbindung))
        qFatal("fixture: cannot open %s", qPrintable(pfad));
    ausfuehren(Db::connection(verbindung), sql, werte);
    Db::close(verbindung);
}

inline QVariant wert(const QString &pfad, const QString &sql, const QVariantList &werte = {})
{
    const QString verbindung = QStringLiteral("fixture_lesen");
    if (Db::openExisting(pfad, verbindung))
        return {};
    QVariant v;
    {
        QSqlQuery q(Db::connection(verbindung));
        if (!Db::query(q, sql, werte) && q.next())
            v = q.value(0);
    }
    Db::close(verbindung);
    return v;
}

inline QString vorlage()
{
    static QTemporaryDir ordner;
    static QString pfad;
    if (!pfad.isEmpty())
        return pfad;
    pfad = ordner.filePath(QStringLiteral("vorlage.0001"));
    const QString verbindung = QStringLiteral("fixture_anlegen");
    const DbError e = Upgrade::createPlantAtVersion(pfad, Upgrade::Registry::instance().currentVersion(), verbindung);
    if (e)
        qFatal("fixture: %s", qPrintable(e.text));
    {
        const QSqlDatabase db = Db::connection(verbindung);
        feldSicherstellen(db, QStringLiteral("Betrieb1"), QStringLiteral("FilterArtikel"), QStringLiteral("SMALLINT"));
        feldSicherstellen(db, QStringLiteral("Betrieb1"), QStringLiteral("FilterKunde"), QStringLiteral("SMALLINT"));
        feldSicherstellen(db, QStringLiteral("Betrieb1"), QStringLiteral("VorgaengeFensterStarten"),
                          QStringLiteral("TINYINT"));
        feldSicherstellen(db, QStringLiteral("Betrieb1"), QStringLiteral("AuswertungPfad"),
                          QStringLiteral("TEXT(150)"));
        feldSicherstellen(db, QStringLiteral("Betrieb1"), QStringLiteral("UID"), QStringLiteral("TEXT(20)"));
        if (!Schema::hasTable(db, QStringLiteral("System")))
            ausfuehren(db,
                       QStringLiteral("CREATE TABLE System (Kunde INTEGER REFERENCES Kunden (lnummer), "
                                      "Benutzername TEXT(20), Kennwort TEXT(200), admin SMALLINT, Anmerkung TEXT)"));
    }
    Db::close(verbindung);
    return pfad;
}

// The plant file at `pfad` named after its file: `Betriebname` the file name less the extension.
inline void benennen(const QString &pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    aendern(pfad, QStringLiteral("UPDATE Betrieb1 SET Betriebname = ?"), {name.left(name.size() - 5)});
}

// A plant file `name` in `ordner`, its `Betriebname` the name less the extension.
inline QString anlegen(const QString &ordner, const QString &name)
{
    const QString pfad = QDir(ordner).filePath(name);
    if (!QFile::copy(vorlage(), pfad))
        qFatal("fixture: cannot copy the plant to %s", qPrintable(pfad));
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
    benennen(pfad);
    return pfad;
}

inline void kontoAnlegen(const QString &pfad, qint64 kunde, const QString &name, const QString &kennwort)
{
    // An account belongs to an address.
    if (!wert(pfad, QStringLiteral("SELECT 1 FROM Kunden WHERE lnummer = ?"), {kunde}).isValid())
        aendern(pfad, QStringLiteral("INSERT INTO Kunden (lnummer) VALUES (?)"), {kunde});
    aendern(
        pfad,
        QStringLiteral("INSERT INTO System (Kunde, Benutzername, Kennwort, admin, Anmerkung) VALUES (?, ?, ?, 0, ?)"),
        {kunde, name, Kennwort::KennwortHashBilden(kennwort), QStringLiteral("5555")});
}

} // namespace Betriebefixture

// The world of a plant-window test: "Hof.0001" in the data folder, a copy of the chain's plant
// named "Hof", is the open plant's file but not opened, since the plant windows open, replace
// and delete plant files themselves; the real clock unless `jetzt`; no main window unless
// `hauptfenster` (then shown: the windows opened by name become its child windows).
class HofAnlage : public WindowFixture
{
public:
    // `aktivAbwarten`: the main window is active before a case opens a window in it, as when the
    // user opens one from the menu of the active main window; otherwise it is made active without
    // waiting, and a window opened next gets its activation only afterwards.
    explicit HofAnlage(std::optional<QDateTime> jetzt = std::nullopt, bool hauptfenster = false,
                       bool aktivAbwarten = true)
        : WindowFixture({}, optionen(jetzt, hauptfenster)),
          hof(QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001")))
    {
        Betriebefixture::benennen(hof);
        if (hauptfenster) {
            buehne.haupt.show();
            buehne.haupt.activateWindow();
            if (aktivAbwarten && !QTest::qWaitForWindowActive(&buehne.haupt))
                qFatal("fixture: the main window did not become active");
        }
    }
    ~HofAnlage() override
    {
        buehne.schliessen();
        PlantDb::schliessen();
    }
    // The child-window frames still shown in the main window.
    int rahmen() const
    {
        int n = 0;
        for (const QMdiSubWindow *sub : buehne.flaeche->subWindowList())
            n += sub->isVisible() ? 1 : 0;
        return n;
    }

    const QString hof;

private:
    static Options optionen(std::optional<QDateTime> jetzt, bool hauptfenster)
    {
        Options o = hauptfenster ? schlicht() : freistehend();
        o.vorlage = Betriebefixture::vorlage();
        o.datei = QStringLiteral("Hof.0001");
        o.jetzt = jetzt;
        return o;
    }
};
