#pragma once

#include "eingabe.h"
#include "support/shellrecorder.h"
#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "common/upcalls.h"
#include "masterdata/kunden.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/systemshell.h"
#include "shell/mdi0.h"
#include "ui/filtergrid.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <memory>

// A real plant made from a shipped template (its keys, indexes and collation), open as the
// program has it, with the main window shown and the address window registered by name.
class KundenAnlage : public WindowFixture
{
public:
    KundenAnlage() : WindowFixture({}, {.jetzt = std::nullopt, .standardwerte = false, .programmfenster = true})
    {
        g().BenutzerNr = 7;
        SystemShell::install(std::make_unique<ShellRecorder>(&geoeffnet));
        kundenFensterRegistrieren();
        zeigen();
    }
    ~KundenAnlage() override
    {
        buehne.schliessen();
        WindowFactory::unregisterWindow(WindowName::Addresses);
        SystemShell::install(nullptr);
    }

    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    // The built-in row "nicht zugeordnet" of a table.
    qint64 eingebaut(const QString &tabelle) const
    {
        return wert(QStringLiteral("select Lnummer from \"%1\" where aktiv = -1").arg(tabelle)).toLongLong();
    }
    // A catalogue row; returns its key.
    qint64 katalog(const QString &tabelle, int nummer, const QString &name, int aktiv = 1) const
    {
        exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv) values (?, ?, ?)").arg(tabelle),
             {nummer, name, aktiv});
        return wert(QStringLiteral("select Lnummer from \"%1\" where nummer = ?").arg(tabelle), {nummer}).toLongLong();
    }

    // An address as another program might have stored it: the `Kunden` row with every
    // reference on its table's built-in row, and one `Adressen` row with the same address
    // columns. `mehr` sets further columns of both (those `Adressen` lacks only in `Kunden`).
    qint64 adresse(const QString &kuerzel, const QString &name, const QString &ort, int aktiv = 1,
                   const QVariantMap &mehr = {}) const
    {
        QVariantMap k{{"kürzel", kuerzel},
                      {"Name", name},
                      {"Namenszeile", name},
                      {"Ort", ort},
                      {"Plz", QStringLiteral("12345")},
                      {"Aktiv", aktiv},
                      {"status", 0},
                      {"Zuordnungkunde", 1},
                      {"ZuordnungLieferant", 0},
                      {"ZuordnungMitarbeiter", 0},
                      {"ZuordnungEigentuemer", 0},
                      {"Zuordnunginteressent", 0},
                      {"ZuordnungFahrer", 0},
                      {"ZuordnungFirma", 0},
                      {"Geschlecht", 1},
                      {"Staat", eingebaut("Staaten")},
                      {"Land", eingebaut("Länder")},
                      {"Bezirk", eingebaut("Bezirke")},
                      {"Gruppe1", eingebaut("Kundengruppen")},
                      {"Gruppe2", eingebaut("Kundengruppen")},
                      {"Gruppe3", eingebaut("Kundengruppen")},
                      {"steuergruppe", eingebaut("Steuergruppen")},
                      {"preisliste", eingebaut("Preislisten")},
                      {"zahlungsziel", eingebaut("Zahlungsziele")},
                      {"Bankverbindung", eingebaut("Bankverbindungen")},
                      {"Mitarbeiter", eingebaut("Kunden")},
                      {"Tour", eingebaut("Touren")},
                      {"Standort", eingebaut("Standorte")},
                      {"kostenstelle", eingebaut("Kostenstellen")}};
        for (auto it = mehr.begin(); it != mehr.end(); ++it)
            k[it.key()] = it.value();
        einfuegen(QStringLiteral("Kunden"), k);
        const qint64 key =
            wert(QStringLiteral("select Lnummer from Kunden where \"kürzel\" = ?"), {kuerzel}).toLongLong();
        QVariantMap a{{"Kunde", key}, {"nummer", 0}, {"status", 0}};
        static const QStringList adressspalten{
            "Aktiv",      "Geschlecht",  "Anrede",  "Titel",         "Vorname",       "Name",
            "Namezusatz", "Straße",      "Plz",     "Ort",           "Land",          "Staat",
            "Bezirk",     "Briefanrede", "Branche", "Kontaktperson", "Geschäftszeit", "Bank",
            "BLZ",        "Kontonummer", "IBAN",    "BIC",           "BetriebNr",     "UID",
            "Telefon",    "Telefax",     "Mobil",   "EMail",         "Internet"};
        for (const QString &s : adressspalten)
            if (k.contains(s))
                a[s] = k[s];
        einfuegen(QStringLiteral("Adressen"), a);
        return key;
    }
    void einfuegen(const QString &tabelle, const QVariantMap &werte) const
    {
        QStringList namen, marken;
        QVariantList v;
        for (auto it = werte.begin(); it != werte.end(); ++it) {
            namen << u'"' + it.key() + u'"';
            marken << QStringLiteral("?");
            v << it.value();
        }
        exec(QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(tabelle, namen.join(u','), marken.join(u',')),
             v);
    }

    // Opens the window by name, as the main window's tool does.
    kunden *oeffnen()
    {
        auto *k = qobject_cast<kunden *>(WindowFactory::open(WindowName::Addresses));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return k;
    }

    QList<QUrl> geoeffnet;
};

// Clicks the row of the list that shows this number, as the user does (the focus moves first).
inline void zeileWaehlen(kunden *k, const QString &kuerzel)
{
    FilterGrid *g = k->grdKunden;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (g->model()->index(r, 0).data().toString() == kuerzel) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return;
        }
    QFAIL("no such row");
}

inline void klicken(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}
