#pragma once

#include "sourcedatabase.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Progress;

// The user stopped the takeover in its box: the caller rolls the run back.
struct TakeoverStopped
{
};

// A failure that stops the whole takeover: the caller rolls the run back and reports it.
struct TakeoverError
{
    SourceError::Kind kind = SourceError::Kind::Other;
    int number = 0;
    QString text;
};

// The takeover of the stand-alone axle-scale program's data into the open plant: the checks, the
// settings step and the import steps, without widgets. Each step only adds rows. A source row the
// plant refuses (a text too long for its column, a number out of range, a reading with a date
// that is none) is skipped with its dependent rows and written to the activity log; any other
// failure throws TakeoverError. The caller holds the one transaction of the run.
class ScaleTakeover
{
public:
    ScaleTakeover(SourceDatabase &quelle, const QSqlDatabase &betrieb);
    ~ScaleTakeover();

    // `Name` of the source's first `Einstellungen` row; Null when it is Null.
    QVariant betriebsname();
    // 1 when the plant holds a weighing or more than its built-in calibration curve.
    static int ZielPruefen(const QSqlDatabase &betrieb);

    void EinstellungenAendern();
    void KundenImportieren();
    void ArtikelImportieren();
    void FahrzeugeImportieren();
    void SchlaegeImportieren();
    void ZuordnungenImportieren();
    void KalibrierungImportieren();
    void MesswerteImportieren();
    void WiegungenImportieren();

    // The box the steps count their rows in and that may stop them (before a row, never inside
    // one: TakeoverStopped is thrown); null: none. The reads of the source count their rows in it
    // as well, and a stop ends them.
    void setProgress(Progress *progress) { m_progress = progress; }
    // The step that runs next, with the share of the run it moves the box's bar over.
    void beginStep(const QString &text, int from, int to);

    // The source rows skipped so far, as written to the activity log.
    const QStringList &uebersprungen() const { return m_skipped; }

    // The postcode and town of an address line: split at its first blank, "0000" as the postcode
    // of a line without one.
    static std::pair<QString, QString> plzOrt(const QString &anschrift2);

private:
    struct Einfueger;
    struct Bezug
    {
        QVariant lnummer, nummer, bezeichnung;
        bool gefunden = false;
    };

    SourceRows lesen(const QString &tabelle, const QStringList &spalten, const QStringList &ordnung);
    SourceRows lesenWo(const QString &tabelle, const QStringList &spalten, const QString &spalte, const QVariant &wert);
    // The first row of a plant query, or nothing.
    std::optional<QVariantList> erste(const QString &sql, const QVariantList &werte);
    bool vorhanden(const QString &sql, const QVariant &wert);
    Einfueger &einfueger(const QString &tabelle, const QStringList &spalten);

    // The frame of the master-data steps: every source row in order, whose `nummer` (column 0)
    // is above 0 and not yet in the plant, added by `hinzufuegen` as one unit.
    void stammschritt(const QString &tabelle, const QStringList &spalten, const QString &existiert,
                      const std::function<QVariant(qint64 nummer)> &schluessel,
                      const std::function<void(const QVariantList &)> &hinzufuegen);
    // Runs one unit of rows; a row the plant refuses undoes the unit and logs it.
    void einheit(const QString &tabelle, const QVariant &nummer, const std::function<void()> &schreiben);
    void logLine(const QString &tabelle, const QVariant &nummer, const QString &grund);
    // Row `done` of the step's `all` comes next: the box counts it a few times a second.
    void countRow(qsizetype done, qsizetype all);
    // A read of the source begins; `whole`: it reads a whole table, and the box says so at once
    // (any other read shows itself only once it takes a while).
    void beginRead(const QString &tabelle, bool whole);
    // The source's watch: the rows read of `tabelle` so far; false once a stop is asked for.
    bool readTick(const QString &tabelle, qint64 rows);
    // After a read: the stop it failed with, or one asked for meanwhile, ends the run.
    void endRead(const SourceError &e);

    Bezug bezugNachNummer(QHash<QString, Bezug> &cache, const QString &sql, const QVariant &nummer, qint64 standard,
                          bool mitPlantwerten);
    Bezug bezugNachText(QHash<QString, Bezug> &cache, const QString &sql, const QVariant &text, qint64 standard);
    void importAxles(const QVariant &quellWiegung, qint64 wiegung);

    SourceDatabase &m_quelle;
    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<Einfueger>> m_einfueger;
    QHash<QString, QSqlQuery> m_queries;
    QStringList m_skipped;
    Progress *m_progress = nullptr;
    QString m_stepText;
    int m_stepFrom = 0;
    int m_stepTo = 0;
    int m_percent = 0; // the bar as last reported
    QElapsedTimer m_sinceReport;
    QElapsedTimer m_readStart;
    qint64 m_readRows = -1; // the rows the box last showed of the running read
    bool m_readShown = false;
};
