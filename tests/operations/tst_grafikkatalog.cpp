// The chart-definitions editor on the biogas template plant, opened from the master-data window:
// defaults of a new definition, every column through load, copy and save, the look-up rows with
// their colour take-over, the period checks and stored keys that the lists no longer offer.
#include "masterdata/eingabe.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "operations/stammgrafiken.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

// Measured values "Wert 1" to "Wert 3" (the third inactive) and four articles: feedstock 9001
// and 9002, product 9101, and 9009, an inactive feedstock.
class GrafikAnlage : public Anlage
{
public:
    // Anlage(true) has to build the plant before the body runs, because the inserts need its
    // tables. The window is registered last, and oeffnen() depends on that registration to find it
    // by name.
    GrafikAnlage() : Anlage(true)
    {
        // Value n gets colour 0x010100 * n, so each of the three can be told apart: "Wert 2"
        // carries 0x020200, the number farben() expects after picking it. Only n = 3 gets Aktiv 0.
        for (int n = 1; n <= 3; ++n)
            exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Farbe) values (0, ?, ?, ?, ?)",
                 {n == 3 ? 0 : 1, n, QStringLiteral("Wert %1").arg(n), 0x010100 * n});
        // The colours differ per article so that a take-over can be traced to its source. 9009 is
        // inactive and serves as the stored key that the lists no longer offer.
        exec("insert into Artikel (Kürzel, Bezeichnung, aktiv, Komponente, Hintergrundfarbe) values "
             "('9001', 'Testmais', 1, 1, 43520), ('9009', 'Altmais', 0, 1, 7)");
        exec("insert into Artikel (Kürzel, Bezeichnung, aktiv, Zusatzkomponente, Hintergrundfarbe) values "
             "('9002', 'Testgülle', 1, 1, 5)");
        exec("insert into Artikel (Kürzel, Bezeichnung, aktiv, Erzeugnis, Hintergrundfarbe) values "
             "('9101', 'Teststrom', 1, 1, 12255232)");
        StammGrafiken::registrieren();
    }

    StammGrafiken *oeffnen()
    {
        // A missing window ends the run at once through qFatal, so tests may use the returned
        // pointer without checking it.
        auto *ed = editor<StammGrafiken>(QStringLiteral("Grafiken"));
        if (!ed)
            qFatal("fixture: no chart definitions window");
        return ed;
    }
    qint64 messwert(int n) const { return wert("select lnummer from Messwerte where Nummer = ?", {n}).toLongLong(); }
    qint64 artikel(const QString &kuerzel) const
    {
        return wert("select lnummer from Artikel where Kürzel = ?", {kuerzel}).toLongLong();
    }
    // Reads the column names from the live schema, in table order. definition() builds its insert
    // from this list, and kopieBehaeltJedeSpalte() compares along it, so a column added to the
    // table reaches both without a change here.
    QStringList spalten() const
    {
        QStringList r;
        QSqlQuery q(db());
        Db::query(q, QStringLiteral("pragma table_info(Grafiken)"));
        while (q.next())
            r << q.value(1).toString();
        return r;
    }
    // A definition with a different value in every user column: an inactive measured value among its keys,
    // flags 0, 1 and 2, a colour of its own in every colour column.
    void definition(int nummer, const QHash<QString, QVariant> &abweichend = {})
    {
        // The fixture inserts its rows with Aktiv 0 or 1 only, so a row with -1 can come only from
        // the template plant. These two keys fill the rows that have no entry in the maps below.
        const qint64 keinMesswert = wert("select lnummer from Messwerte where Aktiv = -1 order by Nummer").toLongLong();
        const qint64 keinArtikel = wert("select lnummer from Artikel where Aktiv = -1 order by lnummer").toLongLong();
        // Keyed by the number at the end of the column name: Wert1 to Wert3 get the fixture's
        // values, the third being the inactive one, and Wert4 onwards falls back to keinMesswert.
        const QHash<int, qint64> werte{{1, messwert(1)}, {2, messwert(2)}, {3, messwert(3)}};
        // Artikel1 and Artikel2 get the feedstocks, Artikel11 the product; the other article
        // columns fall back to keinArtikel.
        const QHash<int, qint64> artikelN{{1, artikel("9001")}, {2, artikel("9002")}, {11, artikel("9101")}};
        QStringList namen;
        QVariantList v;
        int i = 0;
        for (const QString &s : spalten()) {
            // Counted before the skip below, so i is the column's 1-based position in the table.
            // Colours become 1000 + i and therefore differ from column to column; flags become i %
            // 3.
            ++i;
            QVariant x;
            // Strips everything before the first digit: "Artikel11" gives 11, while "SummeTM"
            // leaves an empty text and so 0. The copy is needed because remove() changes the
            // string it is called on.
            const int n = QString(s).remove(QRegularExpression(QStringLiteral("^\\D+"))).toInt();
            // The key and the stamps are left out of the insert altogether, so an entry for them
            // in abweichend has no effect.
            if (s == "Lnummer" || s.endsWith("Anlage") || s.endsWith("Aenderung"))
                continue;
            // The prefix tests are case-sensitive and run in order. "FarbeWert1" is a colour
            // because it starts with "Farbe", and "Sollwert2" matches no prefix and ends up among
            // the flags.
            if (s == "Status")
                x = 0;
            else if (s == "Aktiv")
                x = 1;
            else if (s == "Nummer")
                x = nummer;
            else if (s == "Bezeichnung")
                x = QStringLiteral("Quelle %1").arg(nummer);
            else if (s == "Anmerkung")
                x = QStringLiteral("Notiz");
            else if (s == "Perioden")
                x = 14;
            else if (s == "Periodenr")
                x = 60;
            else if (s.startsWith("Farbe"))
                x = 1000 + i;
            else if (s.startsWith("Wert"))
                x = werte.value(n, keinMesswert);
            else if (s.startsWith("Artikel"))
                x = artikelN.value(n, keinArtikel);
            else
                x = i % 3; // the flags
            namen << s;
            // Names and values must grow together, since the insert pairs them by position. An
            // override counts only if its key matches the column name exactly, including case.
            v << abweichend.value(s, x);
        }
        // Builds one placeholder per collected name, so three names would give "?,?,?". Column
        // names cannot be bound and go into the text; the values are bound.
        exec(QStringLiteral("insert into Grafiken (%1) values (%2)")
                 .arg(namen.join(','), QStringList(namen.size(), QStringLiteral("?")).join(',')),
             v);
    }
    // Reads one column straight from the database, so a check sees what was stored and not what
    // the window shows. The column name is put into the statement because a placeholder can stand
    // only for a value.
    QVariant spalte(int nummer, const QString &s) const
    {
        return wert(QStringLiteral("select %1 from Grafiken where Nummer = ?").arg(s), {nummer});
    }
};

// Brings the definition with this number into the window by moving the window's own data control.
// The QtTest macros return from this helper only, so a failure is recorded while the calling test
// goes on.
void zeigen(StammGrafiken *ed, int nummer)
{
    for (int r = 0; r < ed->dat->recordCount(); ++r)
        if (ed->dat->value(r, QStringLiteral("Nummer")).toInt() == nummer) {
            QVERIFY(ed->dat->moveTo(r));
            return;
        }
    QFAIL("definition not listed");
}

LookupCombo *combo(StammGrafiken *ed, const QString &name)
{
    // Looks the row up by object name. A wrong name stops the run here with that name in the
    // message, before a caller can dereference null.
    auto *c = ed->findChild<LookupCombo *>(name);
    if (!c)
        qFatal("no look-up %s", qPrintable(name));
    return c;
}

// The column a look-up row is saved to: "cboWert3" → "Wert3", "cboArtikel_0" → "Artikel1".
QString spalteVon(const QString &feld)
{
    // Measured-value rows are numbered like their columns, so dropping "cbo" is enough. Article
    // rows count from 0 and their columns from 1: "cboArtikel_11" is saved to Artikel12.
    if (feld.startsWith(QLatin1String("cboWert")))
        return feld.mid(3);
    return QStringLiteral("Artikel%1").arg(feld.section(u'_', 1).toInt() + 1);
}

} // namespace

// Each test builds its own GrafikAnlage, so rows stored by one are not seen by the next and
// numbers such as 501 can be fixed in the checks. A function ending in _data supplies the rows for
// the test of the same name.
class TestGrafikkatalog : public QObject
{
    Q_OBJECT
private slots:
    void neueDefinition();
    void kopieBehaeltJedeSpalte();
    void nachschlagen_data();
    void nachschlagen();
    void farben();
    void perioden_data();
    void perioden();
    void gespeicherterSchluessel_data();
    void gespeicherterSchluessel();
};

// A new definition starts from the defaults whatever was shown before, and is stored with them.
void TestGrafikkatalog::neueDefinition()
{
    GrafikAnlage a;
    // The stored 2 is the greyed state. Showing this definition first gives the window something
    // that cmdneu must clear; with all flags at 0 a leftover would go unnoticed.
    a.definition(500, {{QStringLiteral("Sollwert2"), 2}});
    StammGrafiken *ed = a.oeffnen();
    zeigen(ed, 500);
    // Column Sollwert2 belongs to index 1 of the check boxes. The stored 2 appears as
    // PartiallyChecked, although Qt numbers that state 1, so the database value is not the Qt enum
    // value.
    QCOMPARE(ed->chkSollwert[1]->checkState(), Qt::PartiallyChecked);
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("501"));
    QCOMPARE(ed->txtPerioden->text(), QStringLiteral("7"));
    QCOMPARE(ed->txtperiodenr->text(), QStringLiteral("30"));
    for (QCheckBox *c : ed->findChildren<QCheckBox *>())
        if (c != ed->chkaktiv)
            QVERIFY2(c->checkState() == Qt::Unchecked, qPrintable(c->objectName()));
    // Fixes the number of swatches first, because the loop below would also pass if findChildren()
    // returned nothing.
    QCOMPARE(ed->findChildren<ColorSwatch *>().size(), 36);
    for (ColorSwatch *f : ed->findChildren<ColorSwatch *>())
        QVERIFY2(f->vbColor() == 255, qPrintable(f->objectName()));
    ed->txtbezeichnung->setText(QStringLiteral("Fütterung"));
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.spalte(501, "Bezeichnung").toString(), QStringLiteral("Fütterung"));
    QCOMPARE(a.spalte(501, "Perioden").toInt(), 7);
    QCOMPARE(a.spalte(501, "Periodenr").toInt(), 30);
    // The default key is the first active row by number, and for articles the first by short name.
    // The test is "<> 0" because active rows may hold 1 or -1.
    QCOMPARE(a.spalte(501, "Wert7"), a.wert("select lnummer from Messwerte where aktiv <> 0 order by nummer"));
    QCOMPARE(a.spalte(501, "Artikel12"), a.wert("select lnummer from Artikel where aktiv <> 0 order by Kürzel"));
    QCOMPARE(a.spalte(501, "FarbeSollwert12").toInt(), 255);
    QCOMPARE(a.spalte(501, "SummeTM").toInt(), 0);
    QVERIFY(!a.spalte(501, "DatumAnlage").toString().isEmpty());
}

// Loading a definition and saving its copy carries every column but the key, the number and
// the stamps: inactive measured values and articles, greyed flags and all colours.
void TestGrafikkatalog::kopieBehaeltJedeSpalte()
{
    GrafikAnlage a;
    a.definition(500);
    StammGrafiken *ed = a.oeffnen();
    zeigen(ed, 500);
    ed->cmdkopieren->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("501"));
    ed->cmdok->click();
    // The copy must go through without any message, even though it holds keys of inactive rows.
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(ed->Modus, WindowMode::Change);
    const QStringList spalten = a.spalten();
    // Guards the loop below, which would pass on an empty list. It also fails as soon as the table
    // gains or loses a column, so that the new column's handling gets looked at.
    QCOMPARE(spalten.size(), 96);
    for (const QString &s : spalten) {
        if (s == "Lnummer" || s == "Nummer" || s.endsWith("Anlage") || s.endsWith("Aenderung"))
            continue;
        QVERIFY2(a.spalte(501, s) == a.spalte(500, s),
                 qPrintable(s + ": " + a.spalte(501, s).toString() + " / " + a.spalte(500, s).toString()));
    }
}

void TestGrafikkatalog::nachschlagen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("kuerzel"); // "M2": measured value 2, else an article's short name
    QTest::addColumn<QString>("meldung");
    // Index of the tab page holding the row: 0 for measured values, 1 for articles.
    QTest::addColumn<int>("seite");
    QTest::newRow("measured value by name") << "cboWert2"
                                            << "Wert 2"
                                            << "M2"
                                            << "" << 0;
    // The number is typed with two leading blanks and still has to find measured value 1.
    QTest::newRow("measured value by number") << "cboWert9"
                                              << "  1"
                                              << "M1"
                                              << "" << 0;
    // The same name as in the first row except for its case, and it is refused. The message must
    // name the row concerned, here 2.
    QTest::newRow("measured value, name in other case") << "cboWert2"
                                                        << "wert 2"
                                                        << ""
                                                        << "Messwert 2" << 0;
    QTest::newRow("no such measured value") << "cboWert10"
                                            << "Druck"
                                            << ""
                                            << "Messwert 10" << 0;
    QTest::newRow("feedstock by name") << "cboArtikel_0"
                                       << "Testmais"
                                       << "9001"
                                       << "" << 1;
    QTest::newRow("feedstock by short name") << "cboArtikel_3"
                                             << "9002"
                                             << "9002"
                                             << "" << 1;
    QTest::newRow("article, name in other case") << "cboArtikel_0"
                                                 << "testmais"
                                                 << ""
                                                 << "Artikel" << 1;
    QTest::newRow("product by name") << "cboArtikel_11"
                                     << "Teststrom"
                                     << "9101"
                                     << "" << 1;
    // An article row cannot be left blank on saving; the empty text is refused like an unknown
    // name.
    QTest::newRow("empty article row") << "cboArtikel_5"
                                       << ""
                                       << ""
                                       << "Artikel" << 1;
}

// A typed look-up text is stored as the key it names; one that names nothing is refused on its
// page with the focus back in the row, and nothing is stored.
void TestGrafikkatalog::nachschlagen()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, kuerzel);
    QFETCH(QString, meldung);
    QFETCH(int, seite);
    GrafikAnlage a;
    StammGrafiken *ed = a.oeffnen();
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    LookupCombo *c = combo(ed, feld);
    // The page must be in front before typing, since a widget on a hidden page cannot take the
    // focus.
    ed->tab->setCurrentIndex(seite);
    ScriptedDialogs &d = a.dialoge();
    // The answer has to be scripted before the click that raises the message. pending() being 0
    // afterwards shows that it was used up.
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    WindowFixture::tippen(c->lineEdit(), eingabe, nullptr, WindowFixture::zeichenweise());
    ed->cmdok->click();
    // Delivers events still queued after the click, so that the focus has settled before it is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    const int n = ed->txtnummer->text().toInt();
    if (!meldung.isEmpty()) {
        QCOMPARE(ed->Modus, WindowMode::New);
        QCOMPARE(ed->tab->currentIndex(), seite);
        // Focus may sit on the combo or on its inner line edit. Both are tested because
        // isAncestorOf() is false for the widget itself.
        QVERIFY(c->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == c);
        QCOMPARE(a.wert("select count(*) from Grafiken where Bezeichnung = 'Neu'").toInt(), 0);
        return;
    }
    // "M2" is cut to 2 and looked up by number; the article short names used here begin with a
    // digit, so they cannot be mistaken for it.
    const qint64 erwartet = kuerzel.startsWith(u'M') ? a.messwert(kuerzel.mid(1).toInt()) : a.artikel(kuerzel);
    QCOMPARE(a.spalte(n, spalteVon(feld)).toLongLong(), erwartet);
}

// A row left with another key takes that row's colour, also after a check that failed; the
// colour dialog sets a colour, and cancelling it keeps the old one.
void TestGrafikkatalog::farben()
{
    GrafikAnlage a;
    StammGrafiken *ed = a.oeffnen();
    ScriptedDialogs &d = a.dialoge();
    ed->cmdneu->click();
    // Saving without a name forces a refused check first. Gesamtkontrolle must be back at 0
    // afterwards, and the rows edited below must still take their colours.
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Bezeichnung"));
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(ed->Gesamtkontrolle, 0);
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));

    WindowFixture::tippen(combo(ed, "cboWert1")->lineEdit(), QStringLiteral("Wert 2"), nullptr,
                          WindowFixture::zeichenweise());
    // Clicking into another field makes the row lose the focus, and the colours are checked only
    // after that. Both the value's swatch and the matching txtSollWert swatch must follow.
    WindowFixture::betreten(ed->txtPerioden, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txtFarbeWert[0]->vbColor(), 0x020200);
    QCOMPARE(ed->txtSollWert[0]->vbColor(), 0x020200);
    ed->tab->setCurrentIndex(1);
    WindowFixture::tippen(combo(ed, "cboArtikel_10")->lineEdit(), QStringLiteral("Teststrom"), nullptr,
                          WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->chkSummeFM, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txtFarbeArtikel[10]->vbColor(), 12255232);
    QCOMPARE(ed->txtSollWert[10]->vbColor(), 12255232);
    // The neighbouring row was not touched and must keep the default 255.
    QCOMPARE(ed->txtFarbeArtikel[11]->vbColor(), 255);
    // Entering and leaving without a change keeps a colour chosen meanwhile.
    d.expectColor(QColor(1, 2, 3));
    ed->cmdFarbeArtikel[10]->click();
    // Colours are held with red in the lowest byte, so QColor(1, 2, 3) becomes 0x030201 and the
    // default 255 is pure red.
    QCOMPARE(ed->txtFarbeArtikel[10]->vbColor(), 0x030201);
    WindowFixture::betreten(combo(ed, "cboArtikel_10")->lineEdit(), WindowFixture::Eingabe::Maus);
    WindowFixture::betreten(ed->chkSummeFM, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->txtFarbeArtikel[10]->vbColor(), 0x030201);
    // An empty optional stands for a cancelled dialog; the swatch must still show 255 afterwards.
    d.expectColor(std::nullopt);
    ed->cmdFarbeTM->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(ed->txtFarbeTM->vbColor(), 255);
}

void TestGrafikkatalog::perioden_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("periods empty") << "txtPerioden"
                                   << "" << false;
    QTest::newRow("periods 1000") << "txtPerioden"
                                  << "1000" << false;
    QTest::newRow("daily values from empty") << "txtperiodenr"
                                             << "" << false;
    QTest::newRow("daily values from 1000") << "txtperiodenr"
                                            << "1000" << false;
    // Zero is the lower limit and a real value, whereas an empty field is refused, so the two must
    // not be treated alike. The row below covers the upper limit, 999.
    QTest::newRow("periods 0") << "txtPerioden"
                               << "0" << true;
    QTest::newRow("daily values from 999") << "txtperiodenr"
                                           << "999" << true;
}

// Both periods are required within 0 to 999; a refusal says so on the first page and keeps
// the focus in the field.
void TestGrafikkatalog::perioden()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(bool, gespeichert);
    GrafikAnlage a;
    StammGrafiken *ed = a.oeffnen();
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    auto *f = ed->findChild<NumberField *>(feld);
    QVERIFY(f);
    ScriptedDialogs &d = a.dialoge();
    if (!gespeichert)
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Perioden"));
    WindowFixture::tippen(f, eingabe, nullptr, WindowFixture::zeichenweise());
    // Leaves the first page on purpose: the refusal then has to bring page 0 back by itself before
    // the field can have the focus.
    ed->tab->setCurrentIndex(1);
    ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    const QString spalte = feld == "txtPerioden" ? QStringLiteral("Perioden") : QStringLiteral("Periodenr");
    if (gespeichert) {
        // Compared as text with what was typed, so "0" must be stored as 0 and not as null.
        QCOMPARE(a.wert("select " + spalte + " from Grafiken where Bezeichnung = 'Neu'").toString(), eingabe);
        return;
    }
    QCOMPARE(ed->tab->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), f);
    QCOMPARE(a.wert("select count(*) from Grafiken where Bezeichnung = 'Neu'").toInt(), 0);
}

void TestGrafikkatalog::gespeicherterSchluessel_data()
{
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<bool>("geloescht");
    QTest::newRow("inactive measured value") << "Wert4"
                                             << "cboWert4" << false;
    QTest::newRow("inactive feedstock") << "Artikel5"
                                        << "cboArtikel_4" << false;
    QTest::newRow("deleted feedstock") << "Artikel5"
                                       << "cboArtikel_4" << true;
}

// A stored key the lists no longer offer stays with its definition through the next save; a
// key whose row is gone is refused, and no key of the definition shown before is written.
void TestGrafikkatalog::gespeicherterSchluessel()
{
    QFETCH(QString, spalte);
    QFETCH(QString, feld);
    QFETCH(bool, geloescht);
    GrafikAnlage a;
    const bool wert = spalte.startsWith("Wert");
    // Read before the delete below, since the key can no longer be found by short name once the
    // row is gone.
    const qint64 schluessel = wert ? a.messwert(3) : a.artikel("9009");
    // 500 gets a different key that is still offered. If the window kept it when moving on to 600,
    // the copy would be saved with the wrong key, or saved where it should be refused.
    a.definition(500, {{spalte, wert ? a.messwert(1) : a.artikel("9002")}});
    a.definition(600, {{spalte, schluessel}});
    if (geloescht)
        a.exec("delete from Artikel where Kürzel = '9009'");
    // Opened only after the delete, so the window loads its lists without the removed article.
    StammGrafiken *ed = a.oeffnen();
    zeigen(ed, 500);
    zeigen(ed, 600);
    ScriptedDialogs &d = a.dialoge();
    if (geloescht) {
        QVERIFY(combo(ed, feld)->text().isEmpty());
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Artikel"));
    }
    ed->cmdkopieren->click();
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    if (geloescht) {
        // After the refusal the window stays in copy mode on the article page, and no row 601
        // exists.
        QCOMPARE(ed->Modus, WindowMode::Copy);
        QCOMPARE(ed->tab->currentIndex(), 1);
        QCOMPARE(a.wert("select count(*) from Grafiken where Nummer = 601").toInt(), 0);
        return;
    }
    // 601 is the number given to the copy of 600. It must hold the inactive key itself, not a
    // default or the key of 500.
    QCOMPARE(a.spalte(601, spalte).toLongLong(), schluessel);
}

// Creates the application object and runs the test slots. As the class is declared in a .cpp file,
// the moc output has to be included after it.
QTEST_MAIN(TestGrafikkatalog)
#include "tst_grafikkatalog.moc"
