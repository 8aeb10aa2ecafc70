#pragma once

#include "common/documenttotals.h"
#include "common/progress.h"

#include "platform/db.h"
#include "platform/sqlfilter.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class PositionArray;

// Turns the filtered weighings of each address into one business document: positions grouped
// per weighing, per article and dry matter or per article, priced anew from the address's price
// list with quantity tiers and the dry-matter bonus or deduction, the head with the address's
// name, terms and the kind's report forms, and one stock movement per position. Widget-free: it
// fills the array it is given and reports what the user is to be told through `Melden`.
//
// Each document is one transaction; a document that fails leaves nothing, and the run goes on
// with the next address. A missing catalogue row while the positions are built ends the run.
class Wiegungsverrechnung
{
public:
    enum class Gruppierung { Wiegung, TM, Artikel };

    // What every document of a run gets from the window.
    struct Beleg
    {
        int art = 0;
        QString reDatum; // yyyymmdd
        QString liDatum; // yyyymmdd or empty
        Gruppierung gruppierung = Gruppierung::Artikel;
    };

    struct Meldung
    {
        enum Art {
            // Another document of the number range holds the number; nothing written.
            NummerVergeben,
            // The document could not be written; nothing of it stays.
            Fehler,
            // A catalogue row is missing: the run ends here.
            Abbruch,
        };
        Art art = Fehler;
        double nummer = 0;
        qint64 adresse = 0;
        DocumentError fehler;
    };
    using Melden = std::function<void(const Meldung &)>;

    struct Abbruch
    {
        DocumentError fehler;
    };

    // The highest quantity and price decimals of the articles met since the object was made:
    // only ever raised, so a document gets at least the decimals of the widest article before it.
    int KommastellenMengeMax = 0;
    int KommastellenPreisMax = 0;
    // The current address's price list, its net flag and tax group.
    qint64 PreislisteBeleg = 0;
    int NettoBeleg = 0;
    qint64 SteuergruppeBeleg = 0;

    // The positions of the address's weighings that pass `filter` into `positionen`, in the order
    // article, dry matter, weighing number; their count (0: no weighing, no document). Throws
    // Abbruch for a missing address, price list, tax group, article, container, tax-matrix or unit
    // row, or a unit factor of 0.
    int positionenBilden(const QSqlDatabase &db, const SqlFilter &filter, qint64 adresse, const Beleg &beleg,
                         PositionArray &positionen);

    // Prices the positions (dry matter, tier price, bonus or deduction, value) and returns the
    // head's totals; a position of quantity 0, an eleventh VAT rate or a missing unit row is an
    // error, and then nothing else is valid.
    DocumentTotals::StoredTotals preisen(const QSqlDatabase &db, PositionArray &positionen, DocumentError *fehler);

    enum class InvoiceOutcome { Gespeichert, NummerVergeben, Fehler };
    // Writes the document `nummer` for `adresse` from the built positions, all or nothing.
    InvoiceOutcome Speichern(const QSqlDatabase &db, double nummer, qint64 adresse, const Beleg &beleg,
                               PositionArray &positionen, DocumentError *fehler = nullptr, qint64 *lnummer = nullptr);

    // One address: the positions, then the document unless there is no weighing; refusals and
    // failures of the document go to `melden`. Throws Abbruch.
    void Berechnung(const QSqlDatabase &db, const SqlFilter &filter, qint64 adresse, double nummer, const Beleg &beleg,
                    PositionArray &positionen, const Melden &melden);

    // The run: the i-th address gets the number `start` + i, whether or not an earlier one was
    // written. False when a missing row ended it (after its Abbruch message). `fortschritt` hears
    // of each address before it is invoiced; a stop asked for there ends the run between two
    // documents, those written so far stored.
    bool Lauf(const QSqlDatabase &db, const SqlFilter &filter, const QList<qint64> &adressen, double start,
              const Beleg &beleg, PositionArray &positionen, const Melden &melden, Progress *fortschritt = nullptr);

private:
    // The fields of a weighing that its position takes; an empty value is absent.
    struct Wiegung
    {
        qint64 lnummer = 0;
        qint64 artikel = 0;
        std::optional<Currency> netto;
        std::optional<Currency> nettoTM;
        std::optional<Currency> tm;
        qint64 lagerstelle = 0;
        bool operator==(const Wiegung &) const = default;
    };
    static void lesen(const QSqlDatabase &db, const SqlFilter &filter, const QString &ordnung,
                      const std::function<void(qint64, const Wiegung &)> &zeile);
    // During a run: the filtered weighings of every address, read with one query.
    QHash<qint64, QVector<Wiegung>> m_weighingsByAddress;
    bool m_stockActive = false;
    // The weighings the positions were made of, with the filter and address that found them: the
    // document is written only while they are still stored so.
    QVector<Wiegung> m_invoiced;
    SqlFilter m_invoicedFilter;
    qint64 m_invoicedAddress = 0;
    // What the connection had seen before a read of weighings, with the rows the documents
    // saved here had changed by then: while no other connection wrote and this one wrote only
    // those documents, the weighings are as read. For the run's read of every address, and for
    // the read the positions were made of.
    struct ReadState
    {
        Db::ChangeStamp stamp;
        qint64 savedChanges = 0;
    };
    ReadState m_weighingsRead, m_invoicedRead;
    // The rows the documents saved here changed, counted on.
    qint64 m_savedChanges = 0;
    ReadState readStateNow(const QSqlDatabase &db) const;
    bool unchangedSinceRead(const QSqlDatabase &db, const ReadState &g) const;
    // Throws SaveConflict's error when another workstation changed, added or deleted a weighing
    // of the positions since they were read; a failed read throws its DbError.
    void ensureWeighingsUnchanged(const QSqlDatabase &db, qint64 adresse) const;

    struct Artikeldaten;
    struct Preiszeile;
    const Artikeldaten &artikel(const QSqlDatabase &db, qint64 lnummer);
    std::optional<Preiszeile> preiszeile(const QSqlDatabase &db, qint64 artikel);

    QHash<qint64, std::shared_ptr<Artikeldaten>> m_artikel;
    QHash<qint64, std::shared_ptr<Preiszeile>> m_preise;
    QHash<QString, std::pair<qint64, qint64>> m_taxKeys;
    QHash<qint64, std::pair<qint64, Currency>> m_einheiten;
    QHash<qint64, qint64> m_gebinde;
};
