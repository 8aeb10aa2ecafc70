#pragma once

#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Progress;
class SerialLine;

// The import of the feeding controller's days: it asks the controller for up to 100 stored days,
// collects the entries of each day the plant has not recorded yet, and then books each such day
// as a feeding document. A day is booked only when all its entries came: a controller that stops
// answering in the middle of a day ends the run there, the days before it are booked and that day
// is left for the next run, which asks for it again. Every frame and step goes to the traffic
// log. Widget-free: the caller shows the messages and keeps its command locked for the run.
class BioVorluxImport
{
public:
    static constexpr int Tage = 100;
    static constexpr int Eintraege = 20;
    static constexpr int Versuche = 10;
    // Raised by the import itself for a component that names no article.
    static constexpr int UnbekannteKomponente = 9999;

    struct Eintrag
    {
        int kennung = 0;
        // Left-aligned and filled with blanks to ten characters.
        QString name;
        Currency menge;
    };
    struct Tag
    {
        QString datum;
        int gefunden = 0;
        // Every entry of the day was received.
        bool vollstaendig = false;
        Currency mengensumme;
        Currency tmsumme;
        std::array<Eintrag, Eintraege + 1> eintraege{};
    };
    struct Fehler
    {
        int nummer = 0;
        QString text;
        // The component just received, for an unknown one.
        QString komponente;
    };
    struct RunResult
    {
        std::optional<Fehler> fehler;
        bool neuerTag = false;
        int vorgaenge = 0;
        // The controller fell silent in the middle of a day: the run was cut short there.
        bool abgebrochen = false;
        // The user stopped the run between two days.
        bool gestoppt = false;
    };

    BioVorluxImport(SerialLine &com, const QSqlDatabase &db);

    // Milliseconds between a request and its read.
    void setWartezeit(qint64 ms) { m_wartezeit = ms; }
    // Where the run tells which day it asks for or books. A stop is taken between two days only:
    // a stop while the days are asked for ends the transfer and books the days wholly received
    // by then; a stop while they are booked keeps the days booked so far. Either way the next
    // run asks for the rest again.
    void setFortschritt(Progress *fortschritt) { m_fortschritt = fortschritt; }

    // The whole run. On a failure `melden` is told first; then the controller gets the end of
    // the transfer, the line is closed and the abort is logged.
    RunResult ausfuehren(const std::function<void(const Fehler &)> &melden = {});

    // The two phases, for callers that time or inspect them apart. Both throw on failure.
    void gespraech();
    int buchen();
    const std::array<Tag, Tage + 1> &tage() const { return m_tage; }
    bool neuerTag() const { return m_neuerTag; }
    bool abgebrochen() const { return m_abgebrochen; }
    bool gestoppt() const { return m_gestoppt; }

private:
    QByteArray anfrage(const QByteArray &rahmen, const QString &versuchstext, int laenge);
    void senden(const QByteArray &rahmen);
    bool vorhanden(const QString &datum) const;

    SerialLine &m_com;
    QSqlDatabase m_db;
    qint64 m_wartezeit = 300;
    std::array<Tag, Tage + 1> m_tage{};
    bool m_neuerTag = false;
    bool m_abgebrochen = false;
    bool m_gestoppt = false;
    Progress *m_fortschritt = nullptr;
};
