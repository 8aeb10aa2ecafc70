// Master data: addresses, articles, tax groups, the cash desk, price lists and fields.
#include "benchsupport.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "common/voucherstore.h"
#include "common/wiegungsbilder.h"
#include "documents/journalliste.h"
#include "documents/vorgaenge.h"
#include "documents/wiegungenfiltern.h"
#include "evaluations/katalogliste.h"
#include "masterdata/addresstable.h"
#include "masterdata/articletable.h"
#include "masterdata/artikel.h"
#include "masterdata/cataloguetable.h"
#include "masterdata/kassa.h"
#include "masterdata/kunden.h"
#include "masterdata/stammschlaege.h"
#include "masterdata/taxmatrix.h"
#include "operations/ausvertraege.h"
#include "operations/chart.h"
#include "operations/contractstore.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "settings/einst.h"
#include "stock/productionstore.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/windowfactory.h"
#include "weighing/axlediagram.h"
#include "weighing/wiegungen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>

namespace {

// The address window over 20,000 addresses. (1) A keystroke in the "Name" filter cell: the list
// queried anew, its first address loaded and the list painted, against the rows the list read,
// painted in a plain table, and the first address read bare. (2) F5 over 2,000 listed addresses, each
// saved again with its address rows and the next one loaded, against bare statements writing the
// same values into the same rows.
int addressBench(const QString &folder)
{
    const int count = 20000;
    const int listed = 2000;
    if (!vorlageOeffnen(folder, QStringLiteral("adressen.0001")))
        return 1;
    // QFile::copy never overwrites: when an earlier item of the run has already put texte.db into
    // the shared folder, the call returns false and the file there is used. The result is
    // therefore not checked.
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("adressen.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    const QSqlDatabase db = PlantDb::plantDatabase();
    // Gives the key of the row marked aktiv = -1 in a look-up table, and 0 when the table has
    // none. The name comes in as UTF-8 because some tables have umlauts, such as "Länder".
    const auto eingebaut = [&](const char *t) {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from \"%1\" where aktiv = -1").arg(QString::fromUtf8(t)));
        return q.next() ? q.value(0) : QVariant(0);
    };
    {
        // refs and refWerte run in parallel: entry n of the one is the column, entry n of the
        // other its value. The last three, Staat, Land and Bezirk at 11 to 13, are used again by
        // index for the address row, so a new entry has to go in before them with those indices
        // moved, or after them.
        const QStringList refs{"Gruppe1",      "Gruppe2",        "Gruppe3",     "steuergruppe", "preisliste",
                               "zahlungsziel", "Bankverbindung", "Mitarbeiter", "Tour",         "Standort",
                               "kostenstelle", "Staat",          "Land",        "Bezirk"};
        // Read before the first insert, so the "Kunden" entry is the template's own address marked
        // -1 and not one of those made below.
        const QVariantList refWerte{
            eingebaut("Kundengruppen"),    eingebaut("Kundengruppen"), eingebaut("Kundengruppen"),
            eingebaut("Steuergruppen"),    eingebaut("Preislisten"),   eingebaut("Zahlungsziele"),
            eingebaut("Bankverbindungen"), eingebaut("Kunden"),        eingebaut("Touren"),
            eingebaut("Standorte"),        eingebaut("Kostenstellen"), eingebaut("Staaten"),
            eingebaut("Länder"),           eingebaut("Bezirke")};
        TransactionGuard tx(db);
        QSqlQuery k(db), a(db);
        // Ten fixed columns and the 14 of refs make 24. The placeholders are counted from this
        // list, and the values in v follow the same order, so a column added here needs its value
        // at the same place there.
        QStringList spalten{"\"kürzel\"", "Name",       "Vorname", "Namenszeile",    "Ort",
                            "Plz",        "\"Straße\"", "Aktiv",   "Zuordnungkunde", "Geschlecht"};
        for (const QString &r : refs)
            spalten << r;
        k.prepare(QStringLiteral("insert into Kunden (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        // Nine placeholders: the address key, six texts up to the street less the fixed columns
        // between, and the three region keys. The list w below has to keep exactly this order.
        a.prepare(QStringLiteral("insert into Adressen (Kunde, nummer, status, Aktiv, Geschlecht, Name, Vorname, Ort, "
                                 "Plz, \"Straße\", Staat, Land, Bezirk) values (?,0,0,1,1,?,?,?,?,?,?,?,?)"));
        // A fixed seed draws the same names and towns on each run, so the number of addresses
        // found for a letter, and with it the figures, can be compared between runs.
        QRandomGenerator rng(7);
        for (int i = 1; i <= count; ++i) {
            const QString name = QString::fromUtf8(Words[rng.bounded(12)]) + QString::number(i);
            const QString vorname = QString::fromUtf8(Words[rng.bounded(12)]);
            // The first 2,000 addresses share one made-up town, which the F5 part filters on. The
            // others draw theirs from the word list, so address 2,000 is the last in "Prüfstadt"
            // and 2,001 the first outside it.
            const QString ort = i <= listed ? QStringLiteral("Prüfstadt") : QString::fromUtf8(Words[rng.bounded(12)]);
            QVariantList v{QString::number(i),
                           name,
                           vorname,
                           name + u' ' + vorname,
                           ort,
                           QString::number(10000 + i),
                           QStringLiteral("Weg %1").arg(i),
                           1,
                           1,
                           1};
            v << refWerte;
            for (int j = 0; j < v.size(); ++j)
                k.bindValue(j, v[j]);
            Db::exec(k);
            // The address row hangs on its `Kunden` row by key, so it can be built only after that
            // insert has run and lastInsertId() knows the key.
            const QVariantList w{k.lastInsertId(),
                                 name,
                                 vorname,
                                 ort,
                                 QString::number(10000 + i),
                                 QStringLiteral("Weg %1").arg(i),
                                 refWerte[11],
                                 refWerte[12],
                                 refWerte[13]};
            for (int j = 0; j < w.size(); ++j)
                a.bindValue(j, w[j]);
            Db::exec(a);
        }
        tx.commit();
    }

    auto *fenster = new kunden;
    fenster->show();
    // Lets the window finish showing and run what it posted to the event loop, so that neither
    // falls into the first timed keystroke.
    QCoreApplication::processEvents();
    QLineEdit *nameZelle = fenster->grdKunden->filterCell(1);
    QLineEdit *ortZelle = fenster->grdKunden->filterCell(3);
    // The list has to show exactly the addresses made here. Any other count means the window lists
    // something else than the figures say, and the item stops before it measures.
    if (fenster->datkunden->recordCount() != count) {
        std::fprintf(stderr, "address list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    // From the keystroke to the painted list, the full list restored before each run.
    double tasteMs = 1e100;
    // The best of five runs counts, since other load on the machine can only make a run slower.
    // The start value 1e100 is larger than any time, so the first run always replaces it.
    for (int i = 0; i < 5; ++i) {
        nameZelle->setText(QString());
        fenster->AnzeigeKunden();
        QElapsedTimer t;
        t.start();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        // sendEvent runs the cell's key handler before it returns, and repaint() paints at once
        // where update() would only ask for it. Both are thus inside the time taken, without a
        // wait for the event loop.
        QApplication::sendEvent(nameZelle, &taste);
        fenster->grdKunden->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        // What the window leaves to the event loop (freeing the list before) is not the keystroke's.
        QCoreApplication::processEvents();
    }
    // Taken while the "M" still filters the list; the F5 part changes the filter, and the result
    // line that prints this number comes only at the end.
    const int gefunden = fenster->datkunden->recordCount();
    // What the user then sees, bare: the list's rows as it read them painted in a plain table of
    // its size, and the first address with its address rows read by key.
    const QVariant erste = fenster->datkunden->value(0, QStringLiteral("Lnummer"));
    const double ersteMs = timeMs(
        [&] {
            QSqlQuery q(db);
            // A forward-only query keeps no rows it has passed, so the floor pays for reading them
            // and not for a cache nobody uses.
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from Kunden where Lnummer = ?"), {erste});
            readAll(q);
            Db::query(q, QStringLiteral("select * from Adressen where Kunde = ?"), {erste});
            readAll(q);
        },
        5);
    const double selectMs = listeGemalt(fenster->datkunden, fenster->grdKunden, 5) + ersteMs;

    // F5 over the listed addresses of one town.
    nameZelle->setText(QString());
    // The name filter was emptied first, because both cells narrow the list together. "Prüf" then
    // finds the 2,000 addresses in "Prüfstadt", and the count below proves that no other town
    // slipped in.
    ortZelle->setText(QStringLiteral("Prüf"));
    fenster->AnzeigeKunden();
    if (fenster->datkunden->recordCount() != listed) {
        std::fprintf(stderr, "F5 list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    // The keys in list order, taken before F5 runs. Everything after it (the rows before and
    // after, the changes, the floors) goes by the position in this list and not by what the window
    // shows later.
    QList<qint64> schluessel;
    for (int r = 0; r < listed; ++r)
        schluessel << fenster->datkunden->value(r, QStringLiteral("Lnummer")).toLongLong();
    // The addresses' rows as F5 finds them and as it leaves them.
    const auto kundenZeilen = [&] {
        QList<QSqlRecord> z;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // F5 saves an address as it moves on to the next, so the last one listed stays unsaved: of
        // 2,000 addresses 1,999 are written. Each loop over the saved addresses therefore ends at
        // listed - 1.
        for (int i = 0; i < listed - 1; ++i) {
            // An address not found adds an empty record instead of none, so that entry i still
            // belongs to key i.
            Db::query(q, QStringLiteral("select * from Kunden where Lnummer = ?"), {schluessel[i]});
            z << (q.next() ? q.record() : QSqlRecord());
        }
        return z;
    };
    // Has to be read directly before F5: the difference to the rows read after it is what the
    // floors write, and these values are what they are reset to.
    const QList<QSqlRecord> vorF5 = kundenZeilen();
    QElapsedTimer t;
    double f5Ms = 0;
    {
        // The profile is set up before the clock starts and printed after the time is taken, so
        // its output does not count. It lives only in this block, away from the statements of the
        // floors.
        const StatementProfile profile;
        t.start();
        int f5 = 116;
        // The form's key handler is called directly, not through a key event, and returns when the
        // run through the list is done.
        fenster->Form_KeyDown(f5, 0);
        f5Ms = t.nsecsElapsed() / 1e6;
        profile.print(QStringLiteral("F5"));
    }
    int gestempelt = 0;
    {
        QSqlQuery q(db);
        // The inserts above leave DatumAenderung out, so a row that has it now was stamped by F5.
        // The item passes only when there are 1,999 of them.
        Db::query(q, QStringLiteral("select count(*) from Kunden where DatumAenderung is not null"));
        gestempelt = q.next() ? q.value(0).toInt() : 0;
    }
    const QList<QSqlRecord> nachF5 = kundenZeilen();
    // Per address the columns of its `Kunden` row F5 changed, with their new values.
    struct Aenderung
    {
        QStringList spalten;
        QVariantList werte;
    };
    QList<Aenderung> aenderungen;
    for (int i = 0; i < listed - 1; ++i) {
        Aenderung a;
        for (int c = 0; c < nachF5[i].count(); ++c) {
            const QVariant alt = vorF5[i].value(c), neu = nachF5[i].value(c);
            // The null flags are compared on their own, because a null text and an empty text can
            // compare equal as values. A column F5 turned from null to empty would otherwise be
            // missing from what the floors write.
            if (alt.isNull() != neu.isNull() || alt != neu) {
                a.spalten << quoted(nachF5[i].fieldName(c));
                a.werte << neu;
            }
        }
        // Added even when nothing changed, so that the index stays that of the address. The users
        // of the list skip such an entry, since an UPDATE without a column is no valid statement.
        aenderungen << a;
    }
    // Puts the rows back as F5 found them (not timed), so that a floor writes what F5 wrote.
    const auto zuruecksetzen = [&] {
        TransactionGuard tx(db);
        for (int i = 0; i < listed - 1; ++i) {
            if (aenderungen[i].spalten.isEmpty())
                continue;
            QVariantList werte;
            // The column names are kept in quotes for the SQL text, while QSqlRecord looks a field
            // up by its plain name: the first and last character are cut off, so "\"Ort\"" becomes
            // Ort.
            for (const QString &sp : std::as_const(aenderungen[i].spalten))
                werte << vorF5[i].value(sp.mid(1, sp.size() - 2));
            werte << schluessel[i];
            // The join puts the placeholders between the names and the pattern adds the last one:
            // columns "A" and "B" give set "A" = ?, "B" = ? where Lnummer = ?. The key is
            // therefore the last value bound.
            Db::exec(db,
                     QStringLiteral("update Kunden set %1 = ? where Lnummer = ?")
                         .arg(aenderungen[i].spalten.join(QStringLiteral(" = ?, "))),
                     werte);
        }
        tx.commit();
    };
    // The address rows F5 wrote, in their order, without their keys.
    QList<QVariantList> zeilen;
    QStringList adressSpalten;
    {
        QSqlQuery q(db);
        // Run only for the column names, which the record knows before any row is fetched. The key
        // Lnummer is left out, so that an insert gets a new one from the database.
        Db::query(q, QStringLiteral("select * from Adressen where Kunde = ?"), {schluessel[0]});
        const QSqlRecord r = q.record();
        for (int c = 0; c < r.count(); ++c)
            if (r.fieldName(c).compare(u"Lnummer", Qt::CaseInsensitive) != 0)
                adressSpalten << quoted(r.fieldName(c));
        for (int i = 0; i < listed - 1; ++i) {
            // The rows are gathered address by address in the order of schluessel. With one row
            // each, as the count after the loop demands, row i of zeilen belongs to key i, and the
            // floors rely on that.
            Db::query(q,
                      QStringLiteral("select %1 from Adressen where Kunde = ? order by nummer, Lnummer")
                          .arg(adressSpalten.join(u',')),
                      {schluessel[i]});
            while (q.next()) {
                QVariantList z;
                for (int c = 0; c < adressSpalten.size(); ++c)
                    z << q.value(c);
                zeilen << z;
            }
        }
    }
    // Fewer or more rows than 1,999 would shift every later one against its key, and the floors
    // would write addresses to the wrong customer.
    if (zeilen.size() != listed - 1) {
        std::fprintf(stderr, "F5: %d address rows\n", int(zeilen.size()));
        return 1;
    }
    // Both floors write per address the columns of its `Kunden` row F5 changed, with F5's values,
    // and its one address row, in transactions of 256 addresses as F5 commits: the bare UPDATE
    // sets the address row in place, the same writes delete it and insert it again as F5 does.
    const auto boden = [&](bool ersetzen) {
        // Done before the clock starts. Without it the second floor would find the `Kunden` rows
        // already as F5 left them and would write the same values over themselves.
        zuruecksetzen();
        QElapsedTimer u;
        u.start();
        // One prepared statement for each different set of changed columns, found by its SQL text.
        // Addresses in which F5 changed the same columns share it, so preparing is not paid for at
        // each address.
        QHash<QString, std::shared_ptr<QSqlQuery>> stempel;
        QSqlQuery loeschen(db), einfuegen(db), setzen(db);
        loeschen.prepare(QStringLiteral("delete from Adressen where Kunde = ?"));
        einfuegen.prepare(QStringLiteral("insert into Adressen (%1) values (%2)")
                              .arg(adressSpalten.join(u','),
                                   QStringList(adressSpalten.size(), QStringLiteral("?")).join(u',')));
        setzen.prepare(QStringLiteral("update Adressen set %1 = ? where Kunde = ?")
                           .arg(adressSpalten.join(QStringLiteral(" = ?, "))));
        std::optional<TransactionGuard> tx;
        for (int i = 0; i < listed - 1; ++i) {
            // A new transaction begins at address 0, 256, 512 and so on up to 1,792, which makes
            // eight for 1,999 addresses, the last with 207. At address 0 there is none to commit
            // yet. emplace() destroys the old guard before it opens the next, and by then the old
            // one is committed.
            if (i % 256 == 0) {
                if (tx)
                    tx->commit();
                tx.emplace(db);
            }
            const Aenderung &a = aenderungen[i];
            if (!a.spalten.isEmpty()) {
                const QString sql = QStringLiteral("update Kunden set %1 = ? where Lnummer = ?")
                                        .arg(a.spalten.join(QStringLiteral(" = ?, ")));
                // The look-up adds an empty pointer for a statement not seen before, and the
                // reference lets the new query be stored right there. It stays valid, as nothing
                // else is added to the hash before it is used.
                std::shared_ptr<QSqlQuery> &q = stempel[sql];
                if (!q) {
                    q = std::make_shared<QSqlQuery>(db);
                    q->prepare(sql);
                }
                Db::rebind(*q, a.werte + QVariantList{schluessel[i]});
                Db::exec(*q);
            }
            // The delete takes all address rows of the customer and the insert puts the one back
            // with a new key; the other branch sets the same values in place and keeps the key.
            // zeilen holds the column Kunde as well, so the inserted row belongs to its customer
            // again.
            if (ersetzen) {
                Db::rebind(loeschen, {schluessel[i]});
                Db::exec(loeschen);
                Db::rebind(einfuegen, zeilen[i]);
                Db::exec(einfuegen);
            } else {
                Db::rebind(setzen, zeilen[i] + QVariantList{schluessel[i]});
                Db::exec(setzen);
            }
        }
        // Commits the last, shorter transaction. It comes before the clock is read, because the
        // commits are part of what F5 pays for as well.
        tx->commit();
        return u.nsecsElapsed() / 1e6;
    };
    const double updateMs = boden(false);
    const double gleichMs = boden(true);
    // The window goes before the plant is closed, since its list reads from that database.
    delete fenster;
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    ratioLine(QStringLiteral("address list, keystroke in Name"), tasteMs, {{QStringLiteral("floor"), selectMs}},
              QString::asprintf("(%d of %d addresses)", gefunden, count));
    ratioLine(QStringLiteral("address window F5"), f5Ms, {{QStringLiteral("bare UPDATE"), updateMs}},
              QString::asprintf("(%d addresses, %d saved)", listed, gestempelt));
    ratioLine(QStringLiteral("address window F5, same writes"), f5Ms, {{QStringLiteral("bare writes"), gleichMs}},
              QStringLiteral("(the same rows written)"));
    // Only a run in which F5 saved every address but the last counts as passed; the times of a run
    // that saved fewer would say nothing.
    return gestempelt == listed - 1 ? 0 : 1;
}

// A plant from a template with 2,000 more article groups, each with its tax-matrix row for every
// tax group: the save of a new tax group (its row, its stamps and one matrix row per article
// group, copied from a tax group, in one transaction) against a bare INSERT ... SELECT of the same
// matrix rows in one transaction.
int steuergruppeBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("steuer.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int gruppen = 2000;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into Artikelgruppen (Nummer, Bezeichnung, Aktiv, Status) values (?, ?, 1, 0)"));
        for (int i = 0; i < gruppen; ++i) {
            // The groups made here have the numbers 1000 to 2999. The matrix insert below picks
            // them out by Nummer >= 1000 and so leaves the template's rows alone.
            q.bindValue(0, 1000 + i);
            q.bindValue(1, QString::fromUtf8(Words[i % 12]) + QString::number(i));
            Db::exec(q);
        }
        // The join without a condition between the two tables pairs each of the 2,000 groups with
        // each tax group, so the source group has a row for every article group when it is copied.
        Db::exec(db, QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, "
                                    "verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, zukaufustsatz, "
                                    "zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz) "
                                    "select 0, a.lnummer, s.lnummer, 2, 0, 1, 4000, 0, 2, 0, 1, 5000, 0 "
                                    "from Artikelgruppen a, Steuergruppen s where a.Nummer >= 1000"));
        tx.commit();
    }
    const qint64 quelle = 2; // "Inland"
    // The save works on the list of a window, so the item gives it one: the tax groups without the
    // row marked -1, by number, as a data control without a window around it.
    DataControl dat(QStringLiteral("dat"));
    dat.setDatabase(db);
    dat.setRecordSource(QStringLiteral("select * from Steuergruppen where aktiv <> -1 order by nummer"));
    dat.refresh();
    const CatalogueTable tabelle(QStringLiteral("Steuergruppen"), true);
    int nummer = 10;
    int zeilen = 0;
    const double saveMs = timeMs(
        [&] {
            CatalogueTable::Row r;
            // Counted up before use, so the five runs save the numbers 11 to 15, and none meets
            // the number of the run before.
            r.number = ++nummer;
            r.name = QStringLiteral("Gruppe %1").arg(nummer);
            r.activity = 1;
            try {
                // save() hands the key of the new group to the callback, which copies the matrix
                // rows from the source group to it. The number of rows copied is kept for the
                // result line and for the check at the end.
                tabelle.save(dat, CatalogueTable::Save::Insert, r, {},
                             [&](qint64 schluessel) { zeilen = TaxMatrix::addTaxGroup(db, quelle, schluessel); });
            } catch (const DbError &e) {
                // A failed save is only reported here, and zeilen keeps its value from before. If
                // no run succeeds it is still 0, and the check at the end fails the item.
                std::fprintf(stderr, "tax group: %s\n", qPrintable(e.text));
            }
        },
        5);
    const double bareMs = timeMs(
        [&] {
            // The copies go in under group 99 while the rows are read under group 2, so the source
            // does not grow and each run copies the same number of rows.
            TransactionGuard tx(db);
            Db::exec(db,
                     QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, "
                                    "verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, zukaufustsatz, "
                                    "zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz) "
                                    "select status, Artikelgruppe, 99, verkaufustsatz, verkaufverrechnen, verkaufkst, "
                                    "verkaufkonto, verkaufkontoanz, zukaufustsatz, zukaufverrechnen, zukaufkst, "
                                    "zukaufkonto, zukaufkontoanz from Steuertabellen where steuergruppe = ?"),
                     {quelle});
            tx.commit();
        },
        5);
    PlantDb::schliessen();
    ratioLine(QStringLiteral("new tax group, matrix copied"), saveMs, {{QStringLiteral("bare INSERT"), bareMs}},
              QString::asprintf("(%d matrix rows)", zeilen));
    // The copy has to hold a row for each of the 2,000 groups added here and the 6 the template
    // brings for the source group, 2,006 in all.
    return zeilen == gruppen + 6 ? 0 : 1;
}

// The cash desk with 15 x 12 article keys on a plant from a template: from creating the window to
// its being shown, against a plain window with the same controls filled by the bare SELECTs of
// those articles and of their cash prices.
int kassaBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("kassa.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int zeilen = 15, spalten = 12;
    {
        TransactionGuard tx(db);
        // The cash customer carries price list 2, and the settings are pointed at that customer
        // next. The prices of the keys are put into the same list, so all three have to change
        // together.
        Db::exec(db, QStringLiteral(
                         "insert into Kunden (\"kürzel\", Name, aktiv, preisliste) values ('KASSE', 'Kasse', 1, 2)"));
        Db::exec(db,
                 QStringLiteral(
                     "update Einstellungen set Kassakunde = (select lnummer from Kunden where \"kürzel\" = 'KASSE')"));
        QSqlQuery a(db), p(db);
        a.prepare(QStringLiteral(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Zeile, Spalte, Text, "
            "Hintergrundfarbe, Schriftname, Schriftfett) values (?, ?, 1, ?, ?, ?, ?, 'Liberation Sans', -1)"));
        p.prepare(QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, 2, ?)"));
        for (int z = 1; z <= zeilen; ++z)
            for (int s = 1; s <= spalten; ++s) {
                // Row and column make the number: key 3 in row 2 is 203 and gets the code K203.
                // With 12 columns the hundreds never overlap, so each code is used once. The word
                // depends on the column alone, since z * 12 drops out modulo 12.
                const QString name =
                    QString::fromUtf8(Words[(z * spalten + s) % 12]) + QString::number(z * 100 + s);
                a.bindValue(0, QStringLiteral("K%1").arg(z * 100 + s));
                a.bindValue(1, name);
                a.bindValue(2, z);
                a.bindValue(3, s);
                a.bindValue(4, name);
                a.bindValue(5, 0xC0FFFF);
                Db::exec(a);
                // The price row needs the key the article has just been given, so it follows each
                // article insert directly.
                p.bindValue(0, a.lastInsertId());
                p.bindValue(1, qint64(z * 10000 + s * 100));
                Db::exec(p);
            }
        tx.commit();
    }
    int tasten = 0;
    const double zeigenMs = timeMs(
        [&] {
            // A new window in each run, built and destroyed within the time taken. The plain
            // window of the floor is treated the same way, so taking the controls down weighs on
            // both sides.
            kassa k;
            k.Form_Load(QSize(1280 * 15, 800 * 15));
            k.show();
            QCoreApplication::processEvents();
            // cmdArtikel holds one entry more than there are keys, hence the minus one: 181
            // entries are the 180 keys of 15 rows and 12 columns.
            tasten = int(k.cmdArtikel.size()) - 1;
        },
        5);
    // Kept as one function because it is used twice: timed alone for the share printed in the
    // result line, and as a part of the plain window's time.
    const auto selects = [&] {
        drain(db, QStringLiteral("select lnummer, Zeile, Spalte, Text, Hintergrundfarbe, Schriftname, Schriftfett, "
                                 "Schriftkursiv, Schriftunterstrichen, Schriftdurchgestrichen, bild, bezeichnung "
                                 "from Artikel where Zeile > 0 and Spalte > 0"));
        drain(db, QStringLiteral("select artikel, preis from Preise where preisliste = 2"));
    };
    const double bareMs = timeMs(selects, 5);
    // The window builds about 200 controls, which the SELECTs alone do not: the same SELECTs and a
    // plain window with the desk's controls (the same kinds, texts and places, unstyled) shown.
    struct Steuer
    {
        // The class is remembered by the address of its meta object. There is exactly one of these
        // for each class, so comparing the pointers later is enough to build the same kind again.
        const QMetaObject *art;
        QString text;
        QRect ort;
        bool sichtbar;
    };
    QList<Steuer> steuer;
    QSize fenstergroesse;
    {
        kassa k;
        // The same size as in the timed runs, so the places copied are those of the window that
        // was measured.
        k.Form_Load(QSize(1280 * 15, 800 * 15));
        k.show();
        QCoreApplication::processEvents();
        fenstergroesse = k.size();
        // Only the direct children are copied. What lies deeper, such as the viewport and headers
        // of a table, the plain control creates itself, and a child's geometry counts from its
        // parent, which for these is the window.
        for (QWidget *w : k.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const auto *b = qobject_cast<QAbstractButton *>(w);
            const auto *l = qobject_cast<QLabel *>(w);
            // Whatever is no table, text field or label becomes a push button. Texts are taken
            // from buttons and labels only. isHidden() asks for the control's own state, which the
            // plain copy gets through setVisible().
            steuer << Steuer{qobject_cast<QTableWidget *>(w) ? &QTableWidget::staticMetaObject
                             : qobject_cast<QLineEdit *>(w) ? &QLineEdit::staticMetaObject
                             : l                            ? &QLabel::staticMetaObject
                                                            : &QPushButton::staticMetaObject,
                             b ? b->text() : l ? l->text() : QString(), w->geometry(), !w->isHidden()};
        }
    }
    const double gleichMs = timeMs(
        [&] {
            selects();
            QWidget fenster;
            for (const Steuer &s : std::as_const(steuer)) {
                // The cast gives the expression a common type: a label and a push button pointer
                // have none of their own, and the other branches convert to QWidget as well.
                QWidget *w = s.art == &QTableWidget::staticMetaObject ? new QTableWidget(0, 4, &fenster)
                             : s.art == &QLineEdit::staticMetaObject  ? new QLineEdit(&fenster)
                             : s.art == &QLabel::staticMetaObject     ? static_cast<QWidget *>(new QLabel(s.text, &fenster))
                                                                      : new QPushButton(s.text, &fenster);
                w->setGeometry(s.ort);
                // Set before the window is shown. A child hidden explicitly stays hidden when its
                // parent appears, so the plain window paints the same controls as the desk.
                w->setVisible(s.sichtbar);
            }
            fenster.resize(fenstergroesse);
            fenster.show();
            QCoreApplication::processEvents();
        },
        5);
    PlantDb::schliessen();
    // The floor is a plain window with the same controls filled by the same SELECTs: the bare
    // SELECTs alone leave out the window the user sees.
    ratioLine(QStringLiteral("cash desk to the shown window"), zeigenMs, {{QStringLiteral("plain window"), gleichMs}},
              QString::asprintf("(the same SELECTs, %.1f ms of it, and %d plain controls; %d keys)", bareMs,
                                int(steuer.size()), tasten));
    // Each of the 180 articles has to have become a key, or the window did less work than the
    // result line says.
    return tasten == zeilen * spalten ? 0 : 1;
}

// The plant's active price lists grow to 40 (the template has one), the article with that number
// priced in each.
static void vierzigPreislisten(const QSqlDatabase &db, const QString &kuerzel)
{
    // Lists 2 to 40 are 39 new ones, which with the template's one makes 40. The article has to
    // exist already: the price insert selects it by its code and adds nothing when the code is
    // unknown.
    TransactionGuard tx(db);
    for (int n = 2; n <= 40; ++n)
        Db::exec(db,
                 QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, netto, Aktiv, Status, DatumVon, "
                                "DatumBis) VALUES (?, 'Liste', 1, 1, 0, '20240101', '20301231')"),
                 {n});
    Db::exec(db,
             QStringLiteral("INSERT INTO Preise (status, artikel, preisliste, preis, preis1, preis2, preis3) "
                            "SELECT 0, a.lnummer, l.lnummer, 120000, 0, 0, 0 FROM Artikel a, Preislisten l "
                            "WHERE a.\"kürzel\" = ? AND l.aktiv = 1"),
             {kuerzel});
    tx.commit();
}

// The article window on a plant of 20,000 articles made from a template: a keystroke in the name
// filter, without and with the old "*" wildcard, to the list's first page shown, against the bare
// SELECT of the list with the same bound pattern and order; then the load of one article with 40
// active price lists against the bare SELECTs of its row, its price rows and its look-up lists.
int articleBench(const QString &folder)
{
    const int count = 20000;
    const QString datei = QStringLiteral("artikel.0001");
    // The address figures may have put the text database there already.
    const QString texte = QDir(folder).filePath(QStringLiteral("texte.db"));
    // The plant file must be new, since copy() refuses to overwrite and the item then fails. The
    // text database is copied only when missing, because for it an existing file is no failure.
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei)) ||
        (!QFile::exists(texte) && !QFile::copy(QStringLiteral(FERMO_TEXTE_DB), texte))) {
        std::fprintf(stderr, "no template or text database\n");
        return 1;
    }
    // copy() takes the permissions over from the template. A template without write permission
    // would give a plant the inserts below cannot write to.
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("artikel.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // plantDatabase() takes no argument, so the folder and the file of the plant have to be set
    // here before it is called.
    g().installFolder = folder;
    g().Programmpfad = folder;
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    const QSqlDatabase db = PlantDb::plantDatabase();
    QRandomGenerator rng(7);
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // Each article takes its group, unit, store, containers, place and supplier from the
        // template's article "HW", so the window finds real entries in its look-up lists. Without
        // an article "HW" the SELECT gives no row and nothing is inserted.
        q.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, Kurzbezeichnung, Aktiv, status, "
                                 "Artikelgruppe, Einheit, lagerstelle, gebinde1, gebinde2, gebinde3, Standort, "
                                 "Lieferant, Verrechnungeinheit, kommamenge, kommapreis) SELECT ?, ?, 'Bench', ?, 0, "
                                 "a.Artikelgruppe, a.Einheit, a.lagerstelle, a.gebinde1, a.gebinde2, a.gebinde3, "
                                 "a.Standort, a.Lieferant, 1, 2, 2 FROM Artikel a WHERE a.\"kürzel\" = 'HW'"));
        for (int i = 0; i < count; ++i) {
            // The number is padded with zeros to five digits, from B00000 to B19999. B00001 is the
            // article loaded further down.
            q.bindValue(0, QStringLiteral("B%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            // Every tenth article is inactive, 2,000 of the 20,000, so the filter on active
            // articles has something to leave out. B00001 is active, as 1 % 10 is not 0.
            q.bindValue(2, i % 10 ? 1 : 0);
            q.exec();
        }
        tx.commit();
    }
    int rc = 0;
    {
        // The window lives in this block and is destroyed at its end, before the dialogs are taken
        // back and the plant is closed.
        artikel w;
        w.show();
        QCoreApplication::processEvents();
        std::printf("article window, %d articles\n", count);
        for (const QString &getippt : {QStringLiteral("Mais"), QStringLiteral("*silage")}) {
            w.grdArtikel->filterCell(1)->setText(getippt);
            // The statement the list is expected to run for this text, active articles only and by
            // number. It is used to count the rows, not to time them.
            const ArticleTable::Listing l = ArticleTable::listing({QString(), getippt, ArticleTable::Activity::Active},
                                                                  ArticleTable::Sort::ByNumber);
            int zeilen = 0;
            // Alternating, so that both see the same load of the machine; the best of each.
            double fenster = 1e100;
            double bare = 1e100;
            for (int i = 0; i < 9; ++i) {
                fenster = std::min(fenster, timeMs(
                                                [&] {
                                                    w.AnzeigeArtikel();
                                                    w.grdArtikel->viewport()->repaint();
                                                },
                                                1));
                // The rows the list holds after it (of a list read in chunks its first screen),
                // shown and painted in a plain table.
                bare = std::min(bare, listeGemalt(w.datArtikel, w.grdArtikel, 1));
            }
            {
                // Run once outside the timing to count the rows to the end. The window's list has
                // to report the same number, which shows that its filter and this statement agree.
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, l.sql, l.binds);
                zeilen = readAll(q);
            }
            ratioLine(QStringLiteral("list keystroke \"%1\"").arg(getippt), fenster,
                      {{QStringLiteral("bare SELECT"), bare}}, QString::asprintf("(%d rows listed)", zeilen));
            if (w.datArtikel->recordCount() != zeilen)
                rc = 1;
        }
        // The plant's price lists grow to 40, each with a price of the article loaded.
        vierzigPreislisten(db, QStringLiteral("B00001"));
        // The "*" replaces the pattern left by the loop before, which would otherwise hide the
        // article. The code in the first cell then narrows the list to B00001, and its key is read
        // from the current row.
        w.grdArtikel->filterCell(1)->setText(QStringLiteral("*"));
        w.grdArtikel->filterCell(0)->setText(QStringLiteral("B00001"));
        w.AnzeigeArtikel();
        const qint64 schluessel = w.datArtikel->field(QStringLiteral("lnummer")).toLongLong();
        // What the load shows, bare: the article's row, a price row for each active list with
        // the list's name, the active rows of each look-up list its fields offer (the containers'
        // list once) and the name of its supplier.
        const QString preiszeilen = QStringLiteral(
            "SELECT l.lnummer, l.nummer, l.bezeichnung, l.netto, p.preis, p.preis1, p.preis2, p.preis3 FROM "
            "Preislisten l LEFT JOIN Preise p ON p.preisliste = l.lnummer AND p.artikel = ? WHERE l.aktiv = 1");
        // aktiv <> 0 also takes in the rows marked -1. The third column is the name, the one put
        // into the choice fields later.
        QStringList listen;
        for (const char *t : {"Artikelgruppen", "Einheiten", "Gebinde", "Standorte", "Lagerstellen"})
            listen << QStringLiteral("SELECT lnummer, Nummer, Bezeichnung FROM \"%1\" WHERE aktiv <> 0")
                          .arg(QString::fromUtf8(t));
        qint64 lieferant = 0;
        {
            QSqlQuery q(db);
            Db::query(q, QStringLiteral("SELECT Lieferant FROM Artikel WHERE lnummer = ?"), {schluessel});
            lieferant = q.next() ? q.value(0).toLongLong() : 0;
        }
        // Prints the statements of a single load when the variable is set. It is a load of its own
        // before the timed ones, so the profile does not weigh on them.
        if (qEnvironmentVariableIsSet("FERMO_BENCH_STATEMENTS")) {
            const StatementProfile profile;
            w.ladenartikel();
            profile.print(QStringLiteral("article load"));
        }
        // A plain window over the article window's place with a plain control for each of its text
        // fields, choice fields and tables on show, where they stand: the load's values go into
        // them as the load puts them into its controls, and the window is painted.
        QWidget schlicht;
        schlicht.setGeometry(w.geometry());
        QList<QLineEdit *> felder;
        QList<QComboBox *> auswahlen;
        QList<QTableWidget *> tafeln;
        // The search goes through all levels here, so it also meets the text field and the list
        // inside a choice field. These are skipped by their parent, because a plain QComboBox
        // brings its own.
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!c->isVisible())
                continue;
            QWidget *neu = nullptr;
            if (qobject_cast<QLineEdit *>(c) && !qobject_cast<QComboBox *>(c->parentWidget()))
                felder << static_cast<QLineEdit *>(neu = new QLineEdit(&schlicht));
            else if (qobject_cast<QComboBox *>(c))
                auswahlen << static_cast<QComboBox *>(neu = new QComboBox(&schlicht));
            else if (qobject_cast<QAbstractItemView *>(c) && !qobject_cast<QComboBox *>(c->parentWidget()))
                tafeln << static_cast<QTableWidget *>(neu = new QTableWidget(&schlicht));
            // mapTo() turns the place of a nested control into one within the window, which the
            // plain window needs because all its controls are direct children.
            if (neu)
                neu->setGeometry(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()));
        }
        schlicht.show();
        QCoreApplication::processEvents();
        double laden = 1e100;
        double bare = 1e100;
        // Load and floor take turns, so both see the same load of the machine, and the best of 20
        // counts for each.
        for (int i = 0; i < 20; ++i) {
            laden = std::min(laden, timeMs(
                                        [&] {
                                            w.ladenartikel();
                                            w.repaint();
                                        },
                                        1));
            bare = std::min(
                bare, timeMs(
                          [&] {
                              QSqlQuery q(db);
                              q.setForwardOnly(true);
                              Db::query(q, QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {schluessel});
                              QVariantList artikelzeile;
                              if (q.next())
                                  for (int c = 0; c < q.record().count(); ++c)
                                      artikelzeile << q.value(c);
                              // With more text fields than columns the values start again: with 80
                              // columns field 83 would get column 3. The test for an empty row
                              // stands in the condition, so the remainder is never taken by 0.
                              for (int k = 0; k < felder.size() && !artikelzeile.isEmpty(); ++k)
                                  felder[k]->setText(artikelzeile[k % artikelzeile.size()].toString());
                              Db::query(q, preiszeilen, {schluessel});
                              QList<QStringList> preise;
                              while (q.next()) {
                                  QStringList z;
                                  for (int c = 0; c < 8; ++c)
                                      z << q.value(c).toString();
                                  preise << z;
                              }
                              // Each table gets all price rows, for 40 lists and 8 columns 320
                              // items. setItem() takes ownership and deletes the item that was in
                              // the cell, so the runs do not pile up items.
                              for (QTableWidget *t : std::as_const(tafeln)) {
                                  t->setColumnCount(8);
                                  t->setRowCount(int(preise.size()));
                                  for (int r = 0; r < preise.size(); ++r)
                                      for (int c = 0; c < 8; ++c)
                                          t->setItem(r, c, new QTableWidgetItem(preise[r][c]));
                              }
                              QList<QStringList> eintraege;
                              for (const QString &sql : listen) {
                                  Db::query(q, sql);
                                  QStringList e;
                                  while (q.next())
                                      e << q.value(2).toString();
                                  eintraege << e;
                              }
                              for (int k = 0; k < auswahlen.size(); ++k) {
                                  auswahlen[k]->clear();
                                  // The five look-up lists are dealt out in turn, so the sixth
                                  // choice field gets the first list again. Clearing first keeps a
                                  // run from adding to the entries of the one before.
                                  auswahlen[k]->addItems(eintraege[k % eintraege.size()]);
                              }
                              Db::query(q, QStringLiteral("SELECT lnummer, Namenszeile FROM Kunden WHERE lnummer = ?"),
                                        {lieferant});
                              readAll(q);
                              schlicht.repaint();
                          },
                          1));
        }
        ratioLine(QStringLiteral("article load"), laden, {{QStringLiteral("plain controls filled"), bare}},
                  QString::asprintf("(%d price lists; %d text fields, %d choice fields, %d tables)", w.PreiszeilenAnzahl,
                                    int(felder.size()), int(auswahlen.size()), int(tafeln.size())));
        // The load has to have filled all 40 price rows and to have reported itself complete;
        // otherwise the item fails although the times are printed.
        if (w.PreiszeilenAnzahl != 40 || !w.LoadComplete)
            rc = 1;
    }
    Dialogs::install(nullptr);
    PlantDb::schliessen();
    return rc;
}

// Saving one article of a plant with 40 active price lists through the window (its row, its
// change stamp, the delete and insert of its 40 price rows in one transaction) against the bare
// statements of the same writes in one transaction.
int articleSaveBench(const QString &folder)
{
    const QString datei = QStringLiteral("artikelsichern.0001");
    // The window's texts come from the program folder: the item sets up its own, whichever item
    // ran before it.
    const QString texte = QDir(folder).filePath(QStringLiteral("texte.db"));
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei)) ||
        (!QFile::exists(texte) && !QFile::copy(QStringLiteral(FERMO_TEXTE_DB), texte))) {
        std::fprintf(stderr, "no template or text database\n");
        return 1;
    }
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("artikelsichern.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    g().installFolder = folder;
    g().Programmpfad = folder;
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    const QSqlDatabase db = PlantDb::plantDatabase();
    // The item uses the template's own article "HW", so no articles are made: what is measured is
    // one save and not the size of the list.
    vierzigPreislisten(db, QStringLiteral("HW"));
    int rc = 0;
    {
        artikel w;
        w.show();
        QCoreApplication::processEvents();
        w.grdArtikel->filterCell(0)->setText(QStringLiteral("HW"));
        w.AnzeigeArtikel();
        const qint64 schluessel = w.datArtikel->field(QStringLiteral("lnummer")).toLongLong();
        QSqlQuery zeile(db);
        Db::query(zeile, QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {schluessel});
        zeile.next();
        const QSqlRecord gespeichert = zeile.record();
        // Ends the statement, so that no open read stands in the way of the window's writes; the
        // record was copied before and stays usable.
        zeile.finish();
        QStringList spalten;
        QVariantList werte;
        // All columns but the key, in the order of the table. wieGespeichert fills the values
        // again by the same rule from the same SELECT, so each value still meets its column. The
        // key goes last, for the WHERE.
        for (int i = 0; i < gespeichert.count(); ++i)
            if (gespeichert.fieldName(i).compare(QLatin1String("lnummer"), Qt::CaseInsensitive) != 0) {
                spalten << QStringLiteral("\"%1\" = ?").arg(gespeichert.fieldName(i));
                werte << gespeichert.value(i);
            }
        werte << schluessel;
        const QString update =
            QStringLiteral("UPDATE Artikel SET %1 WHERE lnummer = ?").arg(spalten.join(QStringLiteral(", ")));
        QVector<qint64> listen;
        QSqlQuery l(db);
        Db::query(l, QStringLiteral("SELECT lnummer FROM Preislisten WHERE aktiv = 1"));
        while (l.next())
            listen << l.value(0).toLongLong();
        double fenster = 1e100;
        double bare = 1e100;
        // The bare writes put back the row as the window's save left it: a row written otherwise
        // under the open window would be another workstation's change, which its next save
        // rightly refuses.
        QVariantList stempel;
        const auto wieGespeichert = [&] {
            QSqlQuery r(db);
            Db::query(r, QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {schluessel});
            r.next();
            werte.clear();
            for (int i = 0; i < r.record().count(); ++i)
                if (r.record().fieldName(i).compare(QLatin1String("lnummer"), Qt::CaseInsensitive) != 0)
                    werte << r.value(i);
            werte << schluessel;
            // The three stamp columns are written once more by an UPDATE of their own, as the
            // window writes the stamp apart from the row. Their values are read by name, and the
            // key follows for the WHERE.
            stempel = {r.value(QStringLiteral("LNrAenderung")), r.value(QStringLiteral("DatumAenderung")),
                       r.value(QStringLiteral("UhrzeitAenderung")), schluessel};
        };
        for (int i = 0; i < 15; ++i) {
            // A field changed each time: an article saved unchanged is not written at all, while
            // the floor writes the row and its prices.
            w.txtBezeichnungVertrag->setText(QStringLiteral("Vertrag %1").arg(i));
            fenster = std::min(fenster, timeMs([&] { w.speichernartikel(); }, 1));
            // Between the two timed parts and outside both: it has to see the row after the
            // window's save and before the bare writes use its values.
            wieGespeichert();
            bare = std::min(
                bare, timeMs(
                          [&] {
                              // With 40 lists these are 82 statements, the row, the stamp, 40
                              // deletes and 40 inserts, in one transaction like the window's. The
                              // prices are those set up at the start, so the rows come back with
                              // the same content.
                              TransactionGuard tx(db);
                              Db::exec(db, update, werte);
                              Db::exec(db,
                                       QStringLiteral("UPDATE Artikel SET LNrAenderung = ?, DatumAenderung "
                                                      "= ?, UhrzeitAenderung = ? WHERE lnummer = ?"),
                                       stempel);
                              QSqlQuery weg(db), neu(db);
                              weg.prepare(QStringLiteral("DELETE FROM Preise WHERE artikel = ? AND preisliste = ?"));
                              neu.prepare(QStringLiteral("INSERT INTO Preise (status, artikel, preisliste, "
                                                         "preis, preis1, preis2, preis3) VALUES (0, ?, ?, "
                                                         "120000, 0, 0, 0)"));
                              for (qint64 liste : std::as_const(listen)) {
                                  weg.bindValue(0, schluessel);
                                  weg.bindValue(1, liste);
                                  weg.exec();
                                  neu.bindValue(0, schluessel);
                                  neu.bindValue(1, liste);
                                  neu.exec();
                              }
                              tx.commit();
                          },
                          1));
        }
        ratioLine(QStringLiteral("article save"), fenster, {{QStringLiteral("bare writes"), bare}},
                  QString::asprintf("(%d price lists)", int(listen.size())));
        // Still 40 price rows after 15 saves and 15 bare writes: each round deleted as many as it
        // inserted. More would mean rows left behind, fewer rows lost.
        QSqlQuery n(db);
        Db::query(n, QStringLiteral("SELECT count(*) FROM Preise WHERE artikel = ?"), {schluessel});
        if (w.SpeicherFehler != 0 || !n.next() || n.value(0).toInt() != 40)
            rc = 1;
    }
    Dialogs::install(nullptr);
    PlantDb::schliessen();
    return rc;
}

// The delete check of one address on a plant of 100,000 documents, 50,000 weighings and 20,000
// addresses: the reference counts as the address window runs them against the same COUNT
// statements run bare, first on the structure as it is (no index on the counted columns), then
// with an index on each counted column.
int deleteCheckBench(const QString &folder)
{
    const int adressen = 20000, vorgaenge = 100000, wiegungen = 50000;
    if (!vorlageOeffnen(folder, QStringLiteral("loeschen.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    QRandomGenerator rng(11);
    {
        TransactionGuard tx(db);
        QSqlQuery k(db), v(db), w(db);
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Aktiv) values (?, ?, 1)"));
        for (int i = 1; i <= adressen; ++i) {
            k.bindValue(0, QStringLiteral("B%1").arg(i));
            k.bindValue(1, QStringLiteral("Name %1").arg(i));
            Db::exec(k);
        }
        // The addresses are inserted one after another, so their keys are taken to run on from the
        // lowest. basis plus a number from 0 to 19,999 then names one of them without a look-up
        // for each row.
        QSqlQuery erster(db);
        Db::query(erster, QStringLiteral("select min(Lnummer) from Kunden where \"kürzel\" like 'B%'"));
        const qint64 basis = erster.next() ? erster.value(0).toLongLong() : 1;
        v.prepare(QStringLiteral("insert into \"Vorgänge\" (Kunde, Mitarbeiter) values (?, ?)"));
        for (int i = 0; i < vorgaenge; ++i) {
            // Customer and employee are drawn apart from each other, so on average an address is
            // named by 5 documents in each of the two columns, and by 2.5 weighings in each of
            // theirs.
            v.bindValue(0, basis + rng.bounded(adressen));
            v.bindValue(1, basis + rng.bounded(adressen));
            Db::exec(v);
        }
        w.prepare(QStringLiteral("insert into Wiegungen (Adresse, Fahrer) values (?, ?)"));
        for (int i = 0; i < wiegungen; ++i) {
            w.bindValue(0, basis + rng.bounded(adressen));
            w.bindValue(1, basis + rng.bounded(adressen));
            Db::exec(w);
        }
        // The commit reports its failure as a return value. Without the rows the counts would run
        // over empty tables, so the item stops here.
        if (const DbError e = tx.commit()) {
            std::fprintf(stderr, "delete check: %s\n", qPrintable(e.text));
            return 1;
        }
    }
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'B777'"));
    const qint64 key = q.next() ? q.value(0).toLongLong() : 0;
    // The statements come from the address table itself, so the floor runs what the check runs and
    // follows when a reference is added there. Each takes the key as its one bound value.
    const QStringList abfragen = AddressTable::verweisAbfragen();
    int hit = 0;
    // Called twice with the same work, before and after the indexes are made. It prints its line
    // and returns the check's own time, which the last line needs. hit is the number of kinds of
    // reference found.
    const auto messen = [&](const char *was) {
        const double ours = timeMs([&] { hit = int(AddressTable::verweise(db, key).size()); }, 5);
        const double bare = timeMs(
            [&] {
                for (const QString &sql : abfragen) {
                    QSqlQuery c(db);
                    c.prepare(sql);
                    c.addBindValue(key);
                    c.exec();
                    c.next();
                }
            },
            5);
        ratioLine(QString::fromUtf8(was), ours, {{QStringLiteral("bare COUNT"), bare}},
                  QString::asprintf("(%lld statements, %d kinds hit)", static_cast<long long>(abfragen.size()), hit));
        return ours;
    };
    // Has to run before the loop below, which changes the structure of the plant for good.
    const double ohne = messen("address delete check, no index");
    for (const QString &sql : abfragen) {
        // Table and column are read out of the statement. From select count(*) from "Vorgänge"
        // where Kunde = ? come "Vorgänge" and Kunde, and the index is called
        // "bench_VorgängeKunde": the inner quotes are removed, then the whole name is quoted.
        // Neither name may hold a space. IF NOT EXISTS covers two statements counting the same
        // column.
        static const QRegularExpression teile(QStringLiteral("from (\\S+) where (\\S+) ="));
        const QRegularExpressionMatch m = teile.match(sql);
        Db::exec(db,
                 QStringLiteral("create index if not exists %1 on %2 (%3)")
                     .arg(quoted(QStringLiteral("bench_") + m.captured(1).remove(u'"') + m.captured(2).remove(u'"')),
                          m.captured(1), m.captured(2)));
    }
    const double mit = messen("address delete check, columns indexed");
    // Both figures are the program's own, the same check with and without indexes. The slower
    // structure is therefore passed as a yardstick and not as a floor.
    ratioLine(QStringLiteral("delete check, indexed against not"), mit,
              {{QStringLiteral("no index"), ohne, Against::Yardstick}});
    return 0;
}

// The cash-customer look-up of the document settings page over 20,000 customer addresses: from one
// typed character to the narrowed list painted, against the bare bound SELECT of the same rows.
int kassakundeBench(const QString &folder)
{
    const int count = 20000;
    if (!vorlageOeffnen(folder, QStringLiteral("kassakunde.0001")))
        return 1;
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("kassakunde.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // The page stands alone here, beside no navigator and in no main window.
    resetUpcalls();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery k(db);
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Namenszeile, Ort, Aktiv, Zuordnungkunde) "
                                 "values (?, ?, ?, 1, 1)"));
        QRandomGenerator rng(11);
        for (int i = 1; i <= count; ++i) {
            // The values are bound in the order of the placeholders. exec() sets the position back
            // to the first, so the next address starts anew.
            k.addBindValue(QStringLiteral("K%1").arg(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]));
            k.exec();
        }
        tx.commit();
    }
    auto *seite = new Einst;
    seite->show();
    QCoreApplication::processEvents();
    LookupCombo *cbo = seite->cbokassakunde;
    double tasteMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // Each run starts with the list closed and the field empty. Without that the second key
        // would be added to the first, and the run would look up "MM".
        cbo->closeUp();
        cbo->setText(QString());
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        // The key goes to the text field inside the look-up, where a typed character arrives, and
        // is handled before the call returns. The repaint of the drop-down list then ends the time
        // at what the user sees.
        QApplication::sendEvent(cbo->lineEdit(), &taste);
        cbo->listView()->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    // The rows the list holds after the keystroke (of a list read in chunks its first screen), read
    // bare by the same statement.
    const double selectMs = listeBar(cbo->dataControl(), 5);
    // Read before the page is deleted, as the data control belongs to its look-up.
    const int gefunden = cbo->dataControl()->recordCount();
    delete seite;
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    ratioLine(QStringLiteral("cash customer look-up, one character"), tasteMs,
              {{QStringLiteral("bare SELECT"), selectMs}}, QString::asprintf("(%d of %d addresses)", gefunden, count));
    // No address found means the key did nothing useful, and all 20,000 found means it did not
    // narrow the list. Either way the time is not that of a look-up.
    return gefunden > 0 && gefunden < count ? 0 : 1;
}

// The delete check of a price list on a plant from a template with 200,000 prices, 100,000
// documents and 20,000 addresses, none naming the list (every table is read to its end), against
// the bare COUNT statements over the same columns.
int preislisteLoeschenBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("preislisten.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    // Keeps the first error. Each loop ends as soon as it is set, the later loops do not start,
    // and the commit is left out, so a half-filled plant is never measured.
    DbError fehler;
    {
        TransactionGuard tx(db);
        QSqlQuery p(db), v(db), k(db);
        p.prepare(QStringLiteral("insert into Preise (artikel, preisliste) values "
                                 "((select min(Lnummer) from Artikel), ?)"));
        for (int i = 0; i < 200000 && !fehler; ++i) {
            // The list numbers start at 100,000, far above the key the list under test gets from
            // the small table of price lists. No row names it, and the check has to search each
            // table to the end.
            p.bindValue(0, 100000 + i);
            fehler = Db::exec(p);
        }
        // All documents hang on the template's address marked -1, so the customer column holds an
        // existing key while only the price list matters here.
        v.prepare(QStringLiteral("insert into Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde, preisliste) values "
                                 "(0, 1, 1, ?, '20260101', (select Lnummer from Kunden where Aktiv = -1), ?)"));
        for (int i = 0; i < 100000 && !fehler; ++i) {
            v.bindValue(0, i + 1);
            v.bindValue(1, 100000 + i % 100);
            fehler = Db::exec(v);
        }
        k.prepare(
            QStringLiteral("insert into Kunden (\"kürzel\", Namenszeile, Aktiv, preisliste) values (?, ?, 1, ?)"));
        for (int i = 0; i < 20000 && !fehler; ++i) {
            k.bindValue(0, QStringLiteral("B%1").arg(i));
            k.bindValue(1, QString::fromUtf8(Words[i % 12]));
            k.bindValue(2, 100000 + i % 100);
            fehler = Db::exec(k);
        }
        if (!fehler)
            fehler = tx.commit();
    }
    Db::exec(db, QStringLiteral("insert into Preislisten (Status, Aktiv, Nummer, Bezeichnung, netto, DatumVon, "
                                "DatumBis) values (0, 1, 900, 'Ungenutzt', 1, '19800101', '21001231')"));
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from Preislisten where Nummer = 900"));
    // -1 stands for a list that was not found. It leads to the same exit as an error in the
    // set-up.
    const qint64 schluessel = q.next() ? q.value(0).toLongLong() : -1;
    if (fehler || schluessel < 0) {
        std::fprintf(stderr, "price-list plant: %s\n", qPrintable(fehler.text));
        PlantDb::schliessen();
        return 1;
    }
    // Starts as true, so the item passes only when the check has really run and found the list
    // unused.
    bool benutzt = true;
    // The check and its floor take turns, the best of five each, so neither reads a file the
    // other left in the cache alone.
    double checkMs = 1e100, bareMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        checkMs = std::min(
            checkMs,
            timeMs([&] { benutzt = CatalogueTable::referenced(db, schluessel, CatalogueReferences::priceLists()); }, 1));
        bareMs = std::min(
            bareMs, timeMs(
                        [&] {
                            // The tables and columns come from the same list the check is given.
                            // LIMIT 1 would stop at the first hit; as there is none, each
                            // statement reads as far as the check has to.
                            for (const CatalogueTable::Reference &r : CatalogueReferences::priceLists())
                                drain(db,
                                      QStringLiteral("select 1 from \"%1\" where \"%2\" = ? limit 1").arg(r.table, r.column),
                                      {schluessel});
                        },
                        1));
    }
    PlantDb::schliessen();
    ratioLine(QStringLiteral("price-list delete check"), checkMs, {{QStringLiteral("bare EXISTS"), bareMs}});
    return benutzt ? 1 : 0;
}

// The field catalogue over 9,999 fields: one character typed into the owner column's filter cell,
// and a click on that column's heading, each until the list's first page is painted, against the
// bare SELECT of the same rows with the same bound LIKE and collation.
int schlagListeBench(const QString &folder)
{
    const int count = 9999;
    if (!vorlageOeffnen(folder, QStringLiteral("schlaege.0001")))
        return 1;
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("schlaege.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetUpcalls();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery k(db);
        // Number and MFA both get the running number, which is why i is bound twice for each
        // field. Only the owner column is drawn at random, as it is the one filtered and sorted.
        k.prepare(QStringLiteral("insert into \"Schläge\" (aktiv, status, nummer, MFA, bezeichnung, EigentuemerBez, "
                                 "\"Fläche\", Entfernung, Fahrzeit) values (1, 0, ?, ?, ?, ?, 0, 0, 0)"));
        QRandomGenerator rng(17);
        for (int i = 1; i <= count; ++i) {
            k.addBindValue(i);
            k.addBindValue(i);
            k.addBindValue(QStringLiteral("Schlag %1").arg(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(i));
            k.exec();
        }
        tx.commit();
    }
    auto *ed = new stammschlaege;
    ed->show();
    ed->Form_Load();
    QCoreApplication::processEvents();
    QLineEdit *zelle = ed->grd->filterCell(2);
    zelle->setFocus();
    double tasteMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // The cell is emptied and the list given time to follow, so each key is typed into an
        // empty cell and the filter is "M" and not "MM".
        zelle->clear();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(zelle, &taste);
        ed->grd->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    // The number of fields left by the "M". The filter stays set for the sort runs as well, so
    // both result lines speak of the same rows.
    const int gefunden = ed->dat->recordCount();
    const auto bare = [&db](const QString &sql, const QVariantList &werte) {
        return timeMs(
            [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, sql, werte);
                // Asked once for each statement, because record() builds a new record at each call
                // and would add that cost to every row. Each value is fetched, since the list
                // needs the contents and not only the number of rows.
                const int n = q.record().count();
                while (q.next())
                    for (int c = 0; c < n; ++c)
                        q.value(c);
            },
            5);
    };
    // Only the order is left open, so the key and the heading are set against the same rows and
    // differ in the sort alone. The placeholder for the pattern is bound, as in the list.
    const QString filter = QStringLiteral("select * from \"Schläge\" where aktiv <> -1 and \"EigentuemerBez\" like ? "
                                          "escape '\\' and aktiv = 1 order by %1");
    const QVariantList muster{Db::likePrefixPattern(QStringLiteral("M"))};
    const double selectMs = bare(filter.arg(QStringLiteral("nummer, lnummer")), muster);
    double sortMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // Put back to the number and listed again before each click, outside the time taken. Each
        // run then changes the order from number to owner, and none clicks a column that is sorted
        // already.
        ed->Sortierung = QStringLiteral("Nummer");
        ed->Anzeige();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        ed->grd_HeadClick(2);
        ed->grd->viewport()->repaint();
        sortMs = std::min(sortMs, t.nsecsElapsed() / 1e6);
    }
    // Sorted with the DE collation as the list does it, then by number and key, so fields with
    // equal owners have a fixed order on both sides.
    const double sortSelectMs =
        bare(filter.arg(QStringLiteral("\"EigentuemerBez\" collate DE, nummer, lnummer")), muster);
    delete ed;
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    ratioLine(QStringLiteral("field list, owner filter one character"), tasteMs,
              {{QStringLiteral("bare SELECT"), selectMs}}, QString::asprintf("(%d of %d fields)", gefunden, count));
    ratioLine(QStringLiteral("field list, sort by owner"), sortMs, {{QStringLiteral("bare SELECT"), sortSelectMs}},
              QString::asprintf("(%d fields)", gefunden));
    // The filter has to leave some fields and drop some. With none or all 9,999 left, neither the
    // keystroke nor the sort would have been measured on a narrowed list.
    return gefunden > 0 && gefunden < count ? 0 : 1;
}

// The variable exists only for its initialiser, which runs before main() and puts the items into
// the list that run() searches. The first text of each item is the name given on the command line.
// Each function returns 0 when its own check passes; any other value makes run() report the item
// as failed and end with 1.
[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("masterdata"),
    {
        {QStringLiteral("address"),
         QStringLiteral("the address window over 20,000 addresses: filter keystroke, F5, save"), addressBench},
        {QStringLiteral("tax-group"), QStringLiteral("a new tax group saved over 2,000 article groups"),
         steuergruppeBench},
        {QStringLiteral("cash-desk"), QStringLiteral("the cash desk with 15 x 12 article keys opened"), kassaBench},
        {QStringLiteral("article"), QStringLiteral("the article window over 20,000 articles: filter keystrokes"),
         articleBench},
        {QStringLiteral("article-save"), QStringLiteral("one article saved with 40 active price lists"),
         articleSaveBench},
        {QStringLiteral("delete-check"),
         QStringLiteral("the delete check of one address over 100,000 documents and 50,000 weighings"),
         deleteCheckBench},
        {QStringLiteral("cash-customer"), QStringLiteral("the cash-customer look-up over 20,000 addresses"),
         kassakundeBench},
        {QStringLiteral("price-list-delete"), QStringLiteral("the delete check of a price list over 200,000 prices"),
         preislisteLoeschenBench},
        {QStringLiteral("field-list"),
         QStringLiteral("the field catalogue over 9,999 fields: filter cell and heading click"), schlagListeBench},
    });

} // namespace
