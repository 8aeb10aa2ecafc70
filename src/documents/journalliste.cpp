#include "journalliste.h"

namespace Journalliste {

namespace {

QList<Spalte> felder(std::initializer_list<std::pair<const char *, const char *>> l)
{
    QList<Spalte> out;
    for (const auto &[caption, feld] : l)
        out << Spalte{QString::fromUtf8(caption), QString::fromUtf8(feld)};
    return out;
}

// The columns of the business documents' grids.
QList<Spalte> belegSpalten()
{
    QList<Spalte> s = felder({{"Art", "Art"},
                              {"Nummer", "Nummer"},
                              {"Datum1", "Datum1"},
                              {"Datum2", "Datum2"},
                              {"Kundenname", "Kundenname"},
                              {"Nettosumme", "Nettosumme"},
                              {"UstSumme", "UstSumme"},
                              {"Bruttosumme", "Bruttosumme"},
                              {"Rabattprozent1", "Rabattprozent1"},
                              {"Rabattprozent2", "Rabattprozent2"},
                              {"Anzahlung", "Anzahlung"}});
    for (int n = 1; n <= 6; ++n)
        s << Spalte{QStringLiteral("Rechnungsadresse%1").arg(n), QStringLiteral("Rechnungsadresse%1").arg(n)};
    for (int n = 1; n <= 6; ++n)
        s << Spalte{QStringLiteral("Lieferadresse%1").arg(n), QStringLiteral("Lieferadresse%1").arg(n)};
    s << felder({{"KundenKürzel", "KundenKürzel"},
                 {"Mengensumme1", "Mengensumme"},
                 {"Mengensumme2", "Mengensumme2"},
                 {"Netto", "Netto"},
                 {"Info", "Info"},
                 {"Info", "Info2"},
                 {"Werbetext", "Werbetext"}});
    return s;
}

QList<Spalte> messwertSpalten()
{
    QList<Spalte> s = felder({{"Datum", "Datum"}, {"Stunde", "Stunde"}});
    for (int n = 1; n <= 50; ++n)
        s << Spalte{QStringLiteral("Messwert%1").arg(n), QStringLiteral("Messwert%1").arg(n)};
    return s;
}

// Every field of the general list captioned with its name.
QList<Spalte> vorgangSpalten()
{
    QStringList namen{"Lnummer", "Status", "Aktiv", "Art",          "Nummer",
                      "Datum1",  "Datum2", "Kunde", "Kundenkürzel", "Kundenname"};
    for (int n = 1; n <= 6; ++n)
        namen << QStringLiteral("Rechnungsadresse%1").arg(n);
    for (int n = 1; n <= 6; ++n)
        namen << QStringLiteral("Lieferadresse%1").arg(n);
    namen << QStringList{"Nettosumme",     "Bruttosumme", "Ustsumme",       "Netto",        "Rabattprozent1",
                         "Rabattprozent2", "Anzahlung",   "Steuergruppe",   "Preisliste",   "Standort",
                         "Vertreter",      "Tour",        "Bankverbindung", "Zahlungsziel", "Weitergeleitet"};
    for (const char *f : {"Formular", "Kopien", "Vorschau"})
        for (int n = 1; n <= 3; ++n)
            namen << QString::fromUtf8(f) + QString::number(n);
    namen << QStringLiteral("Werbetext");
    QList<Spalte> s;
    for (const QString &n : namen)
        s << Spalte{n, n};
    return s;
}

} // namespace

const QList<Grid> &grids()
{
    static const QList<Grid> g = [] {
        const QList<int> belegFest{0, 1, 2, 3};
        QList<Grid> l;
        for (const char *name :
             {"grdAngebote", "grdReservierungen", "grdBestellungen", "grdLieferscheine", "grdRechnungen",
              "grdLieferantenBestellungen", "grdEingangsLieferscheine", "grdEingangsRechnung"})
            l << Grid{QString::fromUtf8(name), belegSpalten(), belegFest};
        l << Grid{QStringLiteral("grdbestand"),
                  felder({{"Nummer", "Nummer"},
                          {"Datum", "Datum1"},
                          {"Menge", "Mengensumme"},
                          {"Menge 2", "Mengensumme2"},
                          {"Anmerkung", "Info"}}),
                  {}};
        const QList<Spalte> kurz = felder({{"Nummer", "Nummer"}, {"Datum", "Datum1"}, {"Anmerkung", "Info"}});
        l << Grid{QStringLiteral("grdschwund"), kurz, {}};
        l << Grid{QStringLiteral("grdeigen"), kurz, {}};
        l << Grid{QStringLiteral("grdrepr"), kurz, {}};
        l << Grid{QStringLiteral("grdbefüllungen"),
                  felder({{"Nummer", "Nummer"},
                          {"Datum", "Datum1"},
                          {"Menge", "Mengensumme"},
                          {"Menge 2", "Mengensumme2"},
                          {"Mischer", "Info"}}),
                  {}};
        l << Grid{QStringLiteral("grderzeugungen"),
                  felder({{"Nummer", "Nummer"},
                          {"Monat", "Datum1"},
                          {"Menge", "Mengensumme"},
                          {"Erzeugnis 1", "Info"},
                          {"Menge 2", "Mengensumme2"},
                          {"Erzeugnis 2", "Info2"}}),
                  {}};
        l << Grid{QStringLiteral("grdWartungen"),
                  felder({{"Nummer", "Nummer"},
                          {"Datum", "Datum1"},
                          {"Fahrzeug", "info2"},
                          {"Bh", "Bh"},
                          {"Wartungsarbeit", "info"}}),
                  {}};
        l << Grid{QStringLiteral("grdTankungen"),
                  felder({{"Nummer", "Nummer"},
                          {"Datum", "Datum1"},
                          {"Zeit", "Zeit"},
                          {"Fahrzeug", "info2"},
                          {"Bh", "Bh"},
                          {"Liter", "Mengensumme"},
                          {"Preis", "Mengensumme2"},
                          {"Betrag", "Bruttosumme"},
                          {"Wartungsarbeit", "info"}}),
                  {}};
        l << Grid{QStringLiteral("grdmesswerte"), messwertSpalten(), {0, 1}};
        l << Grid{QStringLiteral("grdWiegungen"),
                  felder({{"Richtung", "Richtung"},
                          {"Nummer", "Nummer"},
                          {"Datum", "Datum"},
                          {"Zeit", "Zeit"},
                          {"Artikel", "Artikelbezeichnung"},
                          {"Gewicht", "Gesamtgewicht"},
                          {"Kunde/Lieferant", "Adressebezeichnung"},
                          {"Schlag", "Schlagbezeichnung"},
                          {"Sonstige Zuordnung", "Zuordnungbezeichnung"},
                          {"Fahrzeug 1", "Fahrzeug1bezeichnung"},
                          {"Fahrzeug 2", "Fahrzeug2bezeichnung"},
                          {"Fahrzeug 3", "Fahrzeug3bezeichnung"},
                          {"Leergewicht", "Leergewicht"},
                          {"Ok", "Ok"},
                          {"TM", "TM"},
                          {"h", "h"},
                          {"km", "KM"},
                          {"Lagerstelle", "LagerstelleBezeichnung"},
                          {"FahrzeugKosten1", "FahrzeugKosten1"},
                          {"FahrzeugKosten2", "FahrzeugKosten2"},
                          {"FahrzeugKosten3", "FahrzeugKosten3"},
                          {"FahrerBezeichnung", "FahrerBezeichnung"},
                          {"FahrerKosten", "FahrerKosten"},
                          {"IDWaage", "IDWaage"},
                          {"Nettogewicht", "Nettogewicht"},
                          {"Netto TM", "NettoTM"},
                          {"Preis", "Preis"},
                          {"Betrag", "Betrag"},
                          {"Anmerkung", "Anmerkung"},
                          {"Art", "Leergewichtverwenden"}}),
                  {0, 1, 2, 3, 5, 13, 29}};
        l << Grid{QStringLiteral("grdVertrag"),
                  felder({{"Nummer", "Nummer"},
                          {"Datum", "Datum"},
                          {"Erntejahr", "Erntejahr"},
                          {"Lieferant", "LieferantBezeichnung"},
                          {"Artikel", "ArtikelBezeichnung"},
                          {"Einheit", "EinheitBezeichnung"},
                          {"Preis", "Preis"},
                          {"Menge", "Vertragsmenge"},
                          {"Fläche", "Vertragsflaeche"},
                          {"Anmerkung", "Anmerkung"}}),
                  {}};
        l << Grid{QStringLiteral("grdAnalysen"),
                  felder({{"Nummer", "Nummer"},
                          {"AnalyseBezeichnung", "AnalyseBezeichnung"},
                          {"ArtikelBezeichnung", "ArtikelBezeichnung"},
                          {"LagerstelleBezeichnung", "LagerstelleBezeichnung"},
                          {"ProbenehmerBezeichnung", "ProbenehmerBezeichnung"},
                          {"DatumProbennahme", "DatumProbennahme"},
                          {"UhrzeitProbennahme", "UhrzeitProbennahme"},
                          {"UntersucherBezeichnung", "UntersucherBezeichnung"},
                          {"DatumUntersuchung", "DatumUntersuchung"},
                          {"StundenUntersuchung", "StundenUntersuchung"},
                          {"MinutenUntersuchung", "MinutenUntersuchung"}}),
                  {}};
        l << Grid{QStringLiteral("grdArbeitszeit"),
                  felder({{"MitarbeiterKürzel", "MitarbeiterKürzel"},
                          {"MitarbeiterNamenszeile", "MitarbeiterNamenszeile"},
                          {"ArbeitsbereichNummer", "ArbeitsbereichNummer"},
                          {"ArbeitsbereichBezeichnung", "ArbeitsbereichBezeichnung"},
                          {"Datum", "Datum"},
                          {"UhrzeitVon", "UhrzeitVon"},
                          {"UhrzeitBis", "UhrzeitBis"},
                          {"Arbeitszeit", "Arbeitszeit"},
                          {"manuell", "manuell"},
                          {"Anmerkung", "Anmerkung"}}),
                  {}};
        l << Grid{QStringLiteral("grdvorgänge"), vorgangSpalten(), {}};
        return l;
    }();
    return g;
}

const Grid *grid(const QString &name)
{
    for (const Grid &g : grids())
        if (g.name == name)
            return &g;
    return nullptr;
}

Art art(int a)
{
    const QString vorgaenge = QStringLiteral("Vorgänge");
    const QString datum1 = QStringLiteral("Datum1");
    auto beleg = [&](const char *bedingung, const char *grid, const char *titel) {
        return Art{vorgaenge,
                   QString::fromUtf8(bedingung),
                   datum1,
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   false,
                   true,
                   true,
                   true,
                   true};
    };
    auto intern = [&](const char *grid, const char *titel, bool protokoll) {
        return Art{vorgaenge,
                   QStringLiteral("art = %1").arg(a),
                   datum1,
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   protokoll,
                   true,
                   false,
                   false,
                   true};
    };
    auto tabelle = [&](const char *t, const char *spalte, const char *grid, const char *titel, bool aktiv) {
        return Art{QString::fromUtf8(t),
                   QStringLiteral("1 = 1"),
                   QString::fromUtf8(spalte),
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   true,
                   true,
                   false,
                   aktiv,
                   false};
    };
    switch (a) {
    case 1:
        return beleg("(art = 1)", "grdAngebote", "Angebote");
    case 2:
        return beleg("(art = 2)", "grdReservierungen", "Reservierungen");
    case 3:
        return beleg("(art = 3)", "grdBestellungen", "Bestellungen");
    case 4:
        return beleg("(art = 4)", "grdLieferscheine", "Lieferscheine");
    case 7:
        return beleg("(art = 7 or art = 8)", "grdRechnungen", "Rechnungen");
    case 13:
        return beleg("(art = 13)", "grdLieferantenBestellungen", "LieferantenBestellungen");
    case 14:
        return beleg("(art = 14)", "grdEingangsLieferscheine", "Eingangslieferscheine");
    case 17:
        return beleg("(art = 17 or art = 18)", "grdEingangsRechnung", "EingangsRechnungen");
    case 20:
        return intern("grdbestand", "Bestände", false);
    case 25:
        return intern("grdbefüllungen", "Befüllungen", true);
    // Shrinkage has a list as its siblings have, so that its window can be reached.
    case 27:
        return intern("grdschwund", "Schwunde", false);
    case 28:
        return intern("grdeigen", "Eigenverbräuche", false);
    case 29:
        return intern("grdrepr", "Repräsentationen", false);
    case 40:
        return intern("grderzeugungen", "Erzeugungen", true);
    case 41:
        return intern("grdWartungen", "Wartungen", true);
    case 42:
        return intern("grdTankungen", "Tankungen", true);
    case 43:
        return tabelle("MesswerteStunde", "Datum", "grdmesswerte", "Messwerte", false);
    case 44:
        return tabelle("Wiegungen", "Datum", "grdWiegungen", "Wiegungen", false);
    case 45:
        return tabelle("Vertraege", "Datum", "grdVertrag", "Vertrag", true);
    case 46:
        return tabelle("Analysen", "DatumProbennahme", "grdAnalysen", "Analysen", true);
    case 47:
        return tabelle("Arbeitszeit", "Datum", "grdArbeitszeit", "Arbeitszeit", false);
    default: {
        // No list of its own: the query runs on the general list, which stays hidden.
        Art o = intern("grdvorgänge", "Vorgänge", true);
        o.eigeneListe = false;
        return o;
    }
    }
}

SqlFilter bedingung(int journalArt, int nurArt)
{
    const Art a = art(journalArt);
    if (nurArt != 0 && a.inVorgaengen())
        return SqlFilter(QStringLiteral("art = ?"), {nurArt});
    return SqlFilter(a.bedingung);
}

void periodeAnhaengen(SqlFilter &f, const QString &spalte, const Periode &p)
{
    if (p.bereich()) {
        if (!p.von.isEmpty())
            f.dateFrom(spalte, p.von);
        if (!p.bis.isEmpty())
            f.dateTo(spalte, p.bis);
        return;
    }
    const auto zwei = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    if (p.jahr > 0) {
        QString prefix = QStringLiteral("%1").arg(p.jahr, 4, 10, QChar(u'0'));
        if (p.monat > 0) {
            prefix += zwei(p.monat);
            if (p.tag > 0)
                prefix += zwei(p.tag);
        }
        f.datePrefix(spalte, prefix);
        if (p.monat <= 0 && p.tag > 0)
            f.datePart(spalte, SqlFilter::DatePart::Day, p.tag);
        return;
    }
    if (p.monat > 0)
        f.datePart(spalte, SqlFilter::DatePart::Month, p.monat);
    if (p.tag > 0)
        f.datePart(spalte, SqlFilter::DatePart::Day, p.tag);
}

void aktivAnhaengen(SqlFilter &f, int eintrag)
{
    if (eintrag == 1)
        f.add(QStringLiteral("aktiv = ?"), {1});
    else if (eintrag == 2)
        f.add(QStringLiteral("aktiv = ?"), {0});
}

QString abfrage(const QString &tabelle, const SqlFilter &filter, const QString &sortierung)
{
    QString sql = QStringLiteral("select * from ") + Db::quotedName(tabelle) + filter.whereClause();
    if (!sortierung.isEmpty())
        sql += QStringLiteral(" order by ") + sortierung;
    return sql;
}

} // namespace Journalliste
