#pragma once

#include "reports/reportfilter.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

// The contract evaluation apart from its window: who and what has contracts in a harvest year,
// the filter of the plain list, and the lines of the grouped list with the yields of the year's
// contract deliveries. Every value is bound; the sort order comes checked from the template.
namespace Vertragsauswertung {

// A read of the grouped list's lines that its caller stopped.
struct Stopped
{
};

struct Eintrag
{
    qint64 lnummer = 0;
    QString name;
};

// The addresses that supply a contract of the year (whatever their roles), by name line, equal
// names by key. Throws DbError.
QList<Eintrag> lieferanten(const QSqlDatabase &db, int jahr);
// The active contract articles (and the built-in one) with a contract of the year, by name,
// equal names by key. Throws DbError.
QList<Eintrag> kulturen(const QSqlDatabase &db, int jahr);

// The filter of the plain list: the year, the suppliers and crops as given (in the order of
// the choice lists, last first) and the template's sort order as `SortierungAusVorlage` checked
// it (" ORDER BY ..." or empty). Empty lists give none.
std::optional<ReportFilter> filter(int jahr, const QList<qint64> &lieferanten, const QList<qint64> &kulturen,
                                   const QString &ordnung);
// Whether a contract of the year matches. Throws DbError.
bool vertraegeVorhanden(const QSqlDatabase &db, int jahr, const QList<qint64> &lieferanten,
                        const QList<qint64> &kulturen);

// One line of the grouped list; the report names its fields "Datenzeile.<field>" (the field
// number as "Datenzeile.SchlangNummer").
struct Datenzeile
{
    qint64 LNrArtikel = 0;
    QString ArtikelKuerzel, ArtikelBezeichnung;
    qint64 LNrKat = 0;
    QString KatGemeindeNummer = QStringLiteral("0"), KatGemeindeBezeichnung;
    qint64 LNrVertrag = 0;
    QString LieferantKuerzel, LieferantBezeichnung, LieferantStrasse, LieferantPlz, LieferantOrt;
    qint64 LNrSchlag = 0;
    double SchlagNummer = 0;
    QString SchlagBezeichnung;
    double MFA = 0, Flaeche = 0, Ertrag = 0, ErtragTM = 0;
    QString Telefon, Telefax, Mobile, EMail;
};
// The sample line the designer and the field list of a job see.
Datenzeile muster();

struct Ertrag
{
    double ertrag = 0;   // Σ Nettogewicht
    double ertragTM = 0; // Σ (Gesamtgewicht − Leergewicht) × TM / 100
};

// The yields of one harvest year: the weighings dated in the year that are contract deliveries
// with a net weight (tare mode 1, the vehicles' tare, or 2, an empty weighing), summed by field,
// article and supplier. Any weighing of a group without net, gross or empty weight or TM sets both
// of its yields to 0. Throws DbError.
class Ertraege
{
public:
    Ertraege(const QSqlDatabase &db, int jahr);
    Ertrag von(qint64 schlag, qint64 artikel, qint64 lieferant) const;

private:
    QHash<QString, Ertrag> m_summen;
};

// Whether the grouped list has a line: a position of the year's contracts of the crops and
// suppliers whose field lies in a community. Throws DbError.
bool hasLines(const QSqlDatabase &db, int jahr, const QList<qint64> &kulturen, const QList<qint64> &lieferanten);

// The lines of the grouped list: for each crop in the given order, each cadastral community by
// name, one line per contract position of the year and of the chosen suppliers whose field lies
// in the community. `weiter`, where given, is told the count of lines read after each one;
// its false stops the read (Stopped). Throws DbError.
QVector<Datenzeile> zeilen(const QSqlDatabase &db, int jahr, const QList<qint64> &kulturen,
                           const QList<qint64> &lieferanten,
                           const std::function<bool(qint64)> &weiter = {});

} // namespace Vertragsauswertung
