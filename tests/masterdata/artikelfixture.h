#pragma once

#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "common/upcalls.h"
#include "masterdata/artikel.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTest>

// A plant made from the German merchandise template, as the program has it open with the main
// window shown: its articles replaced by the test's own, a few containers, a location and three
// addresses (an active and an inactive supplier, a customer) besides the template's catalogues.
class ArtikelAnlage : public WindowFixture
{
public:
    ArtikelAnlage()
        : WindowFixture({}, {.jetzt = std::nullopt, .standardwerte = false, .programmfenster = true})
    {
        g().BenutzerNr = 7;
        exec("delete from Preise");
        exec("delete from Artikel where aktiv <> -1");
        for (const auto &[n, name, aktiv] : {std::tuple{1, "Sack", 1}, {2, "Palette", 1}, {5, "Big Bag", 0}})
            exec("insert into Gebinde (nummer, bezeichnung, aktiv, status) values (?, ?, ?, 0)", {n, name, aktiv});
        exec("insert into Standorte (nummer, bezeichnung, aktiv, status) values (1, 'Hof', 1, 0)");
        exec("insert into Kunden (\"kürzel\", Namenszeile, aktiv, ZuordnungLieferant) values "
             "('L1', 'Landhandel Meier', 1, 1), ('L2', 'Agrar Huber', 0, 1), ('K1', 'Kunde Kurz', 1, 0)");
        artikelFensterRegistrieren();
        zeigen();
    }

    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    qint64 schluessel(const QString &tabelle, int nummer) const
    {
        return wert(QStringLiteral("select lnummer from \"%1\" where nummer = ?").arg(tabelle), {nummer}).toLongLong();
    }

    // An article referring to the built-in rows, per kilogram, two decimals; `felder` replaces
    // any of that. Money and quantity columns take a Currency.
    qint64 artikelAnlegen(const QString &kuerzel, const QString &name, QVariantMap felder = {}) const
    {
        QVariantMap f{{"kürzel", kuerzel},
                      {"bezeichnung", name},
                      {"Kurzbezeichnung", name.left(10)},
                      {"Aktiv", 1},
                      {"status", 0},
                      {"Artikelgruppe", schluessel("Artikelgruppen", 0)},
                      {"Einheit", schluessel("Einheiten", 2)},
                      {"lagerstelle", schluessel("Lagerstellen", 0)},
                      {"gebinde1", schluessel("Gebinde", 0)},
                      {"gebinde2", schluessel("Gebinde", 0)},
                      {"gebinde3", schluessel("Gebinde", 0)},
                      {"Standort", schluessel("Standorte", 0)},
                      {"Lieferant", wert("select lnummer from Kunden where aktiv = -1")},
                      {"Verrechnungeinheit", 1},
                      {"kommamenge", 2},
                      {"kommapreis", 2}};
        for (auto it = felder.cbegin(); it != felder.cend(); ++it)
            f.insert(it.key(), it.value());
        QStringList spalten, platz;
        QVariantList werte;
        for (auto it = f.cbegin(); it != f.cend(); ++it) {
            spalten << u'"' + it.key() + u'"';
            platz << QStringLiteral("?");
            const QVariant v = it.value();
            werte << (v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toSql() : v);
        }
        exec(QStringLiteral("insert into Artikel (%1) values (%2)").arg(spalten.join(u','), platz.join(u',')), werte);
        return wert("select lnummer from Artikel where \"kürzel\" = ?", {kuerzel}).toLongLong();
    }

    // Active price lists numbered as given (the template's list 1 stays), net unless said.
    void preislisten(const QList<int> &nummern, bool netto = true) const
    {
        for (int n : nummern)
            exec("insert into Preislisten (Nummer, Bezeichnung, netto, Aktiv, Status, DatumVon, DatumBis) "
                 "values (?, ?, ?, 1, 0, ?, '20301231')",
                 {n, QStringLiteral("Liste %1").arg(n), netto ? 1 : 0,
                  QStringLiteral("202401%1").arg(n, 2, 10, QChar(u'0'))});
    }
    void preis(qint64 artikel, int liste, double preis, double preis1 = 0) const
    {
        exec("insert into Preise (status, artikel, preisliste, preis, preis1, preis2, preis3) values "
             "(0, ?, (select lnummer from Preislisten where nummer = ?), ?, ?, 0, 0)",
             {artikel, liste, Currency::fromDouble(preis).toSql(), Currency::fromDouble(preis1).toSql()});
    }

    // Opens the window as the main window's tool does and waits for its first activation.
    ::artikel *oeffnen()
    {
        auto *w = qobject_cast<::artikel *>(WindowFactory::open(WindowName::Articles));
        if (!w)
            return nullptr;
        if (!QTest::qWaitFor([w] { return w->windowTitle() == QLatin1String("Artikel bearbeiten"); }, 2000))
            return nullptr;
        QCoreApplication::processEvents();
        return w;
    }
};
