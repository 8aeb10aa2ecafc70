/*
 * Runs the import in two phases that share m_tage: gespraech fills it over the serial line, and
 * buchen turns its complete days into documents. Quantities stay as the controller sent them until
 * the booking divides them by the article's unit factor. buchen relies on gespraech having run
 * first, since that resets the results of an earlier run. ausfuehren joins the two, turns what
 * they throw into a result and ends the traffic after a failure.
 */
#include "biovorluximport.h"

#include "feedingstore.h"

#include "common/numbers.h"
#include "common/progress.h"
#include "common/storesave.h"
#include "common/vorluxtraffic.h"
#include "common/zahlermitteln.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/numberederror.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"
#include "platform/serialports.h"
#include "platform/waiter.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

const QString Striche = QString(40, u'-');

// The share of the progress the transfer takes; the booking after it is quick.
constexpr int QueryShare = 90;

using VorluxTraffic::protokoll;

// A quantity as the log shows it: a point, no grouping, no trailing zeros.
QString zahl(Currency c)
{
    QString s = QString::number(c.raw() / Currency::Scale);
    if (const qint64 rest = std::abs(c.raw() % Currency::Scale)) {
        QString nachkomma = QString::number(rest).rightJustified(4, u'0');
        // Ends before the string is empty, because the remainder is not 0 here: 0.05 gives "0500"
        // and then "05".
        while (nachkomma.endsWith(u'0'))
            nachkomma.chop(1);
        // Between -1 and 0 the whole part is a plain 0 that has lost its sign, so -0.25 would read
        // 0.25 without this.
        if (c.raw() < 0 && c.raw() > -Currency::Scale)
            s = QStringLiteral("-0");
        s += u'.' + nachkomma;
    }
    return s;
}

using FeedingStore::Artikelzeile;

// The name arrives filled with blanks and is trimmed for the look-up. The transfer uses it to
// reject unknown components, the booking to read the article's row.
std::optional<Artikelzeile> artikel(const QSqlDatabase &db, const QString &name)
{
    return FeedingStore::artikelzeile(db, FeedingStore::ArtikelNach::Bezeichnungbiovorlux,
                                               name.trimmed());
}

} // namespace

// The serial line is held by reference and must outlive the import; the database handle is a copy
// that shares the caller's connection.
BioVorluxImport::BioVorluxImport(SerialLine &com, const QSqlDatabase &db) : m_com(com), m_db(db) {}

void BioVorluxImport::senden(const QByteArray &rahmen)
{
    VorluxTraffic::send(m_com, rahmen);
}

bool BioVorluxImport::vorhanden(const QString &datum) const
{
    return StoreSave::query(m_db, QStringLiteral("select 1 from \"Vorgänge\" where art = 25 and datum1 = ? limit 1"),
                            {datum.trimmed()})
        .next();
}

// Sends the same frame up to ten times and returns the first answer that passes its check, or an
// empty array when none does. A date answer has to parse as a date, any other has to be valid for
// its length. At the default wait of 300 ms a silent controller costs about 3 seconds.
QByteArray BioVorluxImport::anfrage(const QByteArray &rahmen, const QString &versuchstext, int laenge)
{
    for (int versuch = 1; versuch <= Versuche; ++versuch) {
        protokoll(versuchstext + QString::number(versuch));
        senden(rahmen);
        if (m_wartezeit > 0) {
            QCoreApplication::processEvents();
            Waiter::wait(m_wartezeit);
        }
        const QByteArray antwort = m_com.readAll();
        protokoll(QStringLiteral("Empfangen:"), antwort);
        if (laenge == VorluxTelegramm::DateAnswer ? VorluxTelegramm::datum(antwort).has_value()
                                                  : VorluxTelegramm::answerValid(antwort, laenge))
            return antwort;
    }
    protokoll(QStringLiteral("Abbruch: keine Antwort"));
    return {};
}

// Throws with the line possibly still open; a caller that runs this phase by itself has to end the
// traffic then, as ausfuehren does.
void BioVorluxImport::gespraech()
{
    m_tage = {};
    m_neuerTag = false;
    m_abgebrochen = false;
    m_gestoppt = false;
    QSqlQuery e = StoreSave::query(m_db, QStringLiteral("select Comportbiovorlux from Einstellungen limit 1"));
    if (!e.next())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    if (!m_com.open(SerialPorts::fromListPosition(e.value(0).toInt()), VorluxTelegramm::Setting))
        throw DeviceError{DeviceError::PortNotAvailable, QStringLiteral("Der Port ist nicht verfügbar.")};
    senden(VorluxTelegramm::telegramStart());
    for (int d = 1; d <= Tage && !m_abgebrochen; ++d) {
        if (m_fortschritt) {
            // Multiplied before the integer division, so day 51 reports 50 * 90 / 100 = 45.
            m_fortschritt->report(QStringLiteral("Tag %1 vom Fütterungsrechner abfragen").arg(d),
                                  (d - 1) * QueryShare / Tage);
            if (m_fortschritt->stopRequested()) {
                m_gestoppt = true;
                break;
            }
        }
        Tag &tag = m_tage[d];
        tag.gefunden = 0;
        const QByteArray antwort =
            anfrage(VorluxTelegramm::dateRequest(d), QStringLiteral("Anfrage Datum %1 Versuch ").arg(d),
                    VorluxTelegramm::DateAnswer);
        // Without a date no entry of this day has been taken, so the asking ends without marking
        // the run as cut short.
        if (antwort.isEmpty())
            break;
        // Needs no check of its own: anfrage returns a date answer only after it has parsed.
        tag.datum = *VorluxTelegramm::datum(antwort);
        protokoll(QStringLiteral("Datum: ") + tag.datum);
        // A recorded day keeps a count of 0 entries, by which the booking passes over it.
        if (vorhanden(tag.datum))
            continue;
        m_neuerTag = true;
        for (int k = 1; k <= Eintraege; ++k) {
            const auto b = VorluxTelegramm::befuellung(
                anfrage(VorluxTelegramm::fillingRequest(k, d),
                        QStringLiteral("Anfrage Befüllung Datum %1 Artikel %2 Versuch ").arg(d).arg(k),
                        VorluxTelegramm::FillingAnswer));
            if (!b) {
                // Half a day is never booked: the run ends here and the next one asks again.
                m_abgebrochen = true;
                break;
            }
            Eintrag &eintrag = tag.eintraege[k];
            eintrag.kennung = b->telegramId;
            eintrag.name = b->name.leftJustified(VorluxTelegramm::NameLength, u' ');
            eintrag.menge = zahlermitteln(b->quantityBytes);
            // An empty entry keeps its slot with a quantity of 0, and the booking skips it by the
            // same test.
            if (eintrag.menge == Currency())
                continue;
            const auto a = artikel(m_db, eintrag.name);
            if (!a) {
                protokoll(QStringLiteral("Artikel nicht gefunden: ") + eintrag.name);
                // Leaves the transfer before anything is booked, so one unknown name also holds
                // back the complete days received earlier in this run.
                throw Fehler{UnbekannteKomponente, {}, eintrag.name};
            }
            ++tag.gefunden;
            // An article without dry matter still counts, but adds nothing to that sum.
            if (!a->tm.isNull())
                tag.tmsumme =
                    tag.tmsumme + Currency::mulDiv(eintrag.menge, Currency::fromSql(a->tm), Currency::fromInt(100));
            tag.mengensumme = tag.mengensumme + eintrag.menge;
            protokoll(
                QStringLiteral("Befüllung: %1 %2 %3").arg(eintrag.kennung).arg(eintrag.name, zahl(eintrag.menge)));
        }
        // The break above leaves only the entries; the flag keeps this day from being booked and
        // also ends the loop over the days.
        tag.vollstaendig = !m_abgebrochen;
    }
    // Reached after a stop or a missing answer as well; only an exception skips it.
    senden(VorluxTelegramm::telegramEnd());
    m_com.close();
}

int BioVorluxImport::buchen()
{
    int anzahl = 0;
    // Every imported day goes to the same mixer, the storage place of kind 1 with the lowest
    // number. Without one the booking fails before the first day.
    QSqlQuery m = StoreSave::query(
        m_db, QStringLiteral("select Lnummer from Lagerstellen where art = 1 order by nummer limit 1"));
    if (!m.next())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    const qint64 mischer = m.value(0).toLongLong();
    QSqlQuery n = StoreSave::query(
        m_db, QStringLiteral("select nummer from \"Vorgänge\" where art = 25 order by nummer desc limit 1"));
    // With no feeding stored yet the numbering starts at 1.
    double nummer = n.next() ? n.value(0).toDouble() : 0;

    for (int d = 1; d <= Tage; ++d) {
        const Tag &tag = m_tage[d];
        // A count of 0 covers days not asked for, days already recorded and days whose entries
        // were all empty.
        if (tag.gefunden <= 0 || !tag.vollstaendig)
            continue;
        // After a stop in the transfer the days received are booked all the same.
        if (m_fortschritt) {
            m_fortschritt->report(QStringLiteral("Tag %1 buchen").arg(d),
                                  QueryShare + (d - 1) * (100 - QueryShare) / Tage);
            if (!m_gestoppt && m_fortschritt->stopRequested()) {
                m_gestoppt = true;
                break;
            }
        }
        // Each day stands alone: a failure keeps the days booked before it, and a second run
        // finds them by their date.
        TransactionGuard t(m_db);
        if (t.beginError())
            throw t.beginError();
        // Asked again within the transaction, as the date may have been recorded since the
        // transfer looked.
        if (vorhanden(tag.datum))
            continue;
        FeedingStore::Feeding f = FeedingStore::ausImport();
        f.art = 25;
        f.nummer = nummer + 1;
        f.datum1 = tag.datum;
        f.mischer = mischer;
        f.mengensumme = tag.mengensumme;
        f.mengensumme2 = tag.tmsumme;
        // Collected in a first pass because rounding needs the highest number of decimals among
        // the day's articles: with articles of 0 and 2 decimals, all rows are rounded to 2.
        QList<std::pair<int, Artikelzeile>> zeilen;
        for (int k = 1; k <= Eintraege; ++k) {
            if (tag.eintraege[k].menge == Currency())
                continue;
            if (const auto a = artikel(m_db, tag.eintraege[k].name)) {
                zeilen.append({k, *a});
                f.kommastellenmenge = std::max(f.kommastellenmenge, a->kommamenge);
            }
        }
        // The rows are numbered in the order of the day's entries, without the gaps of the
        // controller's empty entries.
        int position = 0;
        for (const auto &[k, a] : zeilen) {
            QSqlQuery e =
                StoreSave::query(m_db, QStringLiteral("select faktor from Einheiten where Lnummer = ?"), {a.einheit});
            // A missing unit counts as factor 0, so it fails in the division below.
            const Currency faktor = e.next() ? Currency::fromSql(e.value(0)) : Currency();
            FeedingStore::Component c = FeedingStore::komponente(a, ++position);
            // Throws for a factor of 0: the day is rolled back.
            c.mengeist = FeedingStore::mengeGerundet(tag.eintraege[k].menge / faktor, f.kommastellenmenge);
            f.components.append(c);
        }
        FeedingStore::saveImported(m_db, f);
        if (const DbError e = t.commit())
            throw e;
        // Raised only after the commit, so a skipped day leaves no gap in the numbers.
        nummer += 1;
        protokoll(QStringLiteral("Speichern: Vorgang %1 %2").arg(d).arg(tag.datum));
        ++anzahl;
        for (const auto &[k, a] : zeilen) {
            const Eintrag &e = tag.eintraege[k];
            const QString menge = zahl(e.menge);
            // Logs the controller's entry number, not the row's; a blank stands where a minus
            // would, which keeps the figures aligned.
            protokoll(QStringLiteral("Speichern: Bewegung %1 %2 %3")
                          .arg(k)
                          .arg(e.name, menge.startsWith(u'-') ? menge : u' ' + menge));
        }
    }
    return anzahl;
}

BioVorluxImport::RunResult BioVorluxImport::ausfuehren(const std::function<void(const Fehler &)> &melden)
{
    protokoll(QStringLiteral("Beginn Import ") + Striche);
    RunResult ergebnis;
    try {
        gespraech();
        // Taken over before the booking so that the caller still gets them when buchen throws. The
        // stop is read afterwards, because the booking can set it too.
        ergebnis.neuerTag = m_neuerTag;
        ergebnis.abgebrochen = m_abgebrochen;
        ergebnis.vorgaenge = buchen();
        ergebnis.gestoppt = m_gestoppt;
        protokoll(QStringLiteral("Ende Import ") + Striche);
        return ergebnis;
    } catch (const Fehler &f) {
        // An unknown component carries its name and no text, leaving the wording to the caller;
        // the other failures bring a text and no component.
        ergebnis.fehler = f;
    } catch (const DbError &e) {
        ergebnis.fehler = Fehler{e.code, e.text, {}};
    } catch (const DeviceError &e) {
        ergebnis.fehler = Fehler{e.number, e.text, {}};
    } catch (const NumberedError &e) {
        ergebnis.fehler = Fehler{e.number(), e.description(), {}};
    }
    if (melden)
        melden(*ergebnis.fehler);
    VorluxTraffic::endTraffic(m_com);
    protokoll(QStringLiteral("Abbruch Import ") + QString(40, u'*'));
    return ergebnis;
}
