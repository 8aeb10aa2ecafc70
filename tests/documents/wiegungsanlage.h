#pragma once

// The editor's test plant with what the invoicing of weighings needs: an article billed by
// weight at 7 % with a price row of three tiers, addresses of both roles with short codes that
// sort as text, and weighings made to measure.
#include "editoranlage.h"

#include "documents/wiegungenfiltern.h"

namespace {

class Wiegungsanlage : public Anlage
{
public:
    Wiegungsanlage()
    {
        exec("update Einstellungen set Feroviaverwenden = 0, TalvikRichtunglinks = 0, TalvikRichtungrechts = 1");
        // Feed in kilograms (factor 1), group 3: the 7 % rate for the inland tax group.
        exec("insert into Artikel (\"kürzel\", bezeichnung, Text, Einheit, Artikelgruppe, gebinde1, aktiv, "
             "kommamenge, kommapreis, menge1, menge2, Menge3, Artikeltext) "
             "values ('MAIS', 'Mais', '  Silomais  ', 3, 3, 1, 1, 2, 2, 1000000, 2000000, 5000000, 'rtf')");
        mais = wert("select lnummer from Artikel where \"kürzel\" = 'MAIS'").toLongLong();
        preise(mais, "5", "4", "3", "0");
        for (const char *k : {"9", "10", "11"}) {
            exec("insert into Kunden (\"kürzel\", Anrede, Titel, Name, Vorname, Namezusatz, \"Straße\", Plz, Ort, "
                 "Namenszeile, aktiv, ZuordnungKunde, ZuordnungLieferant, Staat) values (?, 'Herr', 'Dr.', ?, "
                 "'Hans', '', 'Weg 1', '1010', 'Wien', ?, 1, 1, 1, 1)",
                 {QString::fromUtf8(k), QStringLiteral("Bauer%1").arg(k), QStringLiteral("Bauer %1").arg(k)});
            adressen.append(
                wert(QStringLiteral("select lnummer from Kunden where \"kürzel\" = '%1'").arg(QString::fromUtf8(k)))
                    .toLongLong());
        }
    }

    void preise(qint64 artikel, const char *p, const char *p1, const char *p2, const char *p3)
    {
        exec("delete from Preise where artikel = ? and preisliste = 2", {artikel});
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, 2, ?, ?, ?, ?)",
             {artikel, c(p).toSql(), c(p1).toSql(), c(p2).toSql(), c(p3).toSql()});
    }

    // A weighing of tare mode 1 on the fixed day; net weight and dry matter as given.
    void wiegung(qint64 adresse, qint64 artikel, const char *netto, const char *tm, int richtung = 1,
                 const QString &datum = QStringLiteral("20240603"), int art = 1)
    {
        const Currency n = c(netto);
        const Currency t = c(tm);
        exec("insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, Schlag, zuordnung, "
             "Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, Leergewichtverwenden, Nettogewicht, NettoTM, TM, "
             "FTM) select ?, ?, ?, ?, \"kürzel\", ?, 1, 1, 1, 1, 1, 1, 1, ?, ?, ?, ?, ? from Kunden where Lnummer = ?",
             {++nummer, datum, richtung, adresse, artikel, art, n.toSql(), Currency::mulDiv(n, t, c("100")).toSql(),
              t.toSql(), t.toSql(), adresse});
    }

    // The selection of the whole day with every list fully selected.
    WiegungenFiltern::Auswahl auswahl(int journalArt = 7)
    {
        WiegungenFiltern::Auswahl a;
        a.datumVon = a.datumBis = QStringLiteral("20240603");
        a.tmBis = c("999");
        a.ein = a.aus = true;
        const WiegungenFiltern::PeriodEntries o =
            WiegungenFiltern::periodEntries(PlantDb::plantDatabase(), a.datumVon, a.datumBis, journalArt);
        for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
            a.listen[l].eintraege = int(o.listen[l].size());
            for (const WiegungenFiltern::Eintrag &e : o.listen[l])
                a.listen[l].gewaehlt << e.schluessel;
        }
        return a;
    }

    qint64 mais = 0;
    QList<qint64> adressen;
    int nummer = 0;
};

} // namespace
