// The report layer on a plant made from the template database, through the real engine: the
// template paths and helpers, the schema snapshot and the type rules, a report-container job with
// sub-table and parent rows, list, label and contract jobs, a real PDF, and what goes wrong.
#include "reportplant.h"

#include "report/pdftext.h"
#include "report/reporttest.h"

#include "platform/clock.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printersetup.h"
#include "reports/druckerslots.h"
#include "reports/druckschalter.h"
#include "reports/reportoutput.h"
#include "reports/reportvalues.h"
#include "ui/reportauswahl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

using Report::ValueType;

namespace {

// Builds the head that each test template starts with. Every line of it ends in a newline, so a
// template body can simply be appended. The multi-argument arg() fills both places in one pass, so
// a percent sign in the kind or the sort would not be expanded again.
QString kopf(const QString &kind = QStringLiteral("list"), const QString &sort = QStringLiteral("default"))
{
    return QStringLiteral("#FERMO-REPORT 1 %1\n#TITLE Probe\nSORT=%2\nPAGE size=A4 margins=25,15,15,20\n")
        .arg(kind, sort);
}

// A document form: the documents, their vehicle and its owner, and the positions below each.
const char *const Belegformular = "INCLUDE Listenkopf.lst\n"
                                  "TABLE Vorgänge sort=\"nummer ASC\"\n"
                                  "  COL w=15 \"Nr\" \"{Vorgänge.nummer|0}\"\n"
                                  "  COL w=30 \"Fahrzeug\" \"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Kennzeichen}\"\n"
                                  "  COL w=40 \"Halter\" "
                                  "\"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge.Eigentümer@Kunden.Lnummer:Name}\"\n"
                                  "  SUBTABLE relation=\"Vorgänge2Bewegungen\" sort=\"position ASC\"\n"
                                  "    COL w=15 \"Pos\" \"{Bewegungen.position|0}\"\n"
                                  "    COL w=50 \"Text\" \"{Bewegungen.Text}\"\n"
                                  "    COL w=30 right \"Wert\" \"{Bewegungen.wert|#,##0.00}\" sum\n";

// Turns the printed records into one string list per row, the table name first and then its cells,
// for example {"Bewegungen", "2", "Diesel", "123,45"}. Records of another kind are skipped, so the
// sizes the tests compare count data rows alone.
QList<QStringList> rows(const Report::DisplayDocument &doc)
{
    QList<QStringList> out;
    for (const Report::TableRecord &r : doc.records) {
        if (r.kind == Report::TableRecord::Kind::Row)
            out << (QStringList{r.table} + r.cells);
    }
    return out;
}

// Joins the texts of all pages for a search with contains(), which keeps the tests free of page
// and position. The separator keeps two neighbouring texts from running together into a false
// match.
QString allTexts(const Report::DisplayDocument &doc)
{
    QStringList t;
    for (int p = 0; p < doc.pages.size(); ++p)
        t << doc.texts(p);
    return t.join(u'|');
}

// Runs a call that is expected to fail and gives its error as a number, so that it can be compared
// like a value. 0 means that nothing was thrown; any other type of exception passes through to the
// caller.
int fehlernummer(const std::function<void()> &f)
{
    try {
        f();
    } catch (const NumberedError &e) {
        return e.number();
    } catch (const DbError &e) {
        // A database error without a code of its own becomes -1, because 0 would read as success.
        return e.code != 0 ? e.code : -1;
    }
    return 0;
}

// Looks a name up in what the engine holds at this moment. Null means that the name was not
// declared, which several tests expect; the others check for null or rely on the name being there
// before they read it.
const Report::Value *declared(const QString &name)
{
    return frmAus9().ListLabel1.declarations().find(name);
}

// A window that adds to list and contract jobs what the evaluation windows add.
class Quelle : public ReportDataSource
{
public:
    // What the job asked of this window, in order: "Live" or "TestUebergabe" for a prepare(), and
    // "id/pass" for a declareRow(). The tests compare the whole list, so a call added or moved in
    // a job shows up here.
    QStringList calls;
    // The next three fields are the answers of declaresRows(), passes() and labelCount(); a test
    // sets them before it starts its job.
    bool eigeneZeilen = false;
    int durchgaenge = 1;
    int etiketten = 1;

    // Serves both halves of the contract job. Live prints two rows through the running engine; the
    // other kind declares one sample row so that its field name is known, and prints nothing.
    void prepare(Aufbereitung a) override
    {
        Report::ReportEngine &e = frmAus9().ListLabel1;
        const bool live = a == Aufbereitung::Live;
        calls << (live ? QStringLiteral("Live") : QStringLiteral("TestUebergabe"));
        for (const QString &flur : live ? QStringList{"Am Bach", "Hochfeld"} : QStringList{"Muster"}) {
            e.defineFieldStart();
            e.defineField(QStringLiteral("Flur"), flur, ValueType::Text);
            // The sample must stop here: going on would print a row where one is merely to be
            // declared.
            if (!live)
                break;
            // Repeat means that the row was not taken yet: print() moves the job on and the same
            // row is offered again. The fields stay as they were defined, since defineFieldStart()
            // comes again only with the next row.
            while (e.printFields() == Report::Code::Repeat)
                e.print();
        }
    }
    bool declaresRows() const override { return eigeneZeilen; }
    // Puts id and pass into the field, so the same record gives a different row in each pass:
    // record 5 gives "5-0" and then "5-1". The log writes the same pair with a slash.
    void declareRow(qint64 lnummer, int pass) override
    {
        calls << QStringLiteral("%1/%2").arg(lnummer).arg(pass);
        frmAus9().ListLabel1.defineField(QStringLiteral("Zeile"), QStringLiteral("%1-%2").arg(lnummer).arg(pass),
                                         ValueType::Text);
    }
    int passes() const override { return durchgaenge; }
    int labelCount() const override { return etiketten; }
    void extraVariables(Report::ReportEngine &e) override
    {
        e.defineVariable(QStringLiteral("Anordnung"), QStringLiteral("-1"), ValueType::Number);
    }
};

} // namespace

// The tests share the report host behind frmAus9(): the template path, the open recordset, the
// schema snapshot and the engine's declarations. A container job needs the template path set and
// the connections open before LLDrucken(). A completed job closes them, so a test that prints
// several times opens them again before each run.
class tst_reportroutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportPlant> p;

    // Two documents: the first with a vehicle whose owner is known, the second without a vehicle;
    // three positions, one text with an apostrophe.
    void belege()
    {
        // The order of the inserts follows the references: the vehicle needs the customer's id,
        // the document the vehicle's, and the positions the ids of both documents.
        const qint64 huber = p->insert("INSERT INTO Kunden (\"kürzel\", Name, Telefon, Aktiv) "
                                       "VALUES ('HUB', 'Huber', '0732 1234', 1)");
        const qint64 traktor = p->insert("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Kennzeichen, \"Eigentümer\", "
                                         "Aktiv) VALUES (7, 'Traktor', 'LL-123AB', ?, 1)",
                                         {huber});
        // The doubled quote is SQL spelling; the stored name is O'Brien with one apostrophe, which
        // boundValues() looks for.
        const qint64 erster = p->insert("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Fahrzeug, Kundenname, "
                                        "BezahltAm) VALUES (1, 2, '20240301', ?, 'O''Brien', '0')",
                                        {traktor});
        // Comes after the document with a vehicle in the print order, so a plate or owner left
        // over from the row before would show in its cells.
        const qint64 zweiter = p->insert("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Fahrzeug, Kundenname, "
                                         "BezahltAm) VALUES (1, 3, '20240302', NULL, 'Maier', '0')");
        // Position 2 is inserted before position 1, so the printed order proves the sort of the
        // sub-table and not the order of insertion. The amounts are stored as ten-thousandths:
        // 1234500 prints as 123,45 and 99990000 as 9.999,00.
        p->exec("INSERT INTO Bewegungen (Vorgang, position, Text, wert) VALUES (?, 2, 'Diesel', 1234500), "
                "(?, 1, 'Mais ''Silo''', 2000000), (?, 1, 'Gülle', 99990000)",
                {erster, erster, zweiter});
    }

private slots:
    // Qt Test calls this before every test function and before every data row, so no row sees the
    // tables or templates of another.
    void init() { p = std::make_unique<ReportPlant>(); }
    // Drops the plant before the next init(). Without this the new plant would be built while the
    // old one still exists, because the assignment there creates first and releases afterwards.
    void cleanup() { p.reset(); }

    // The routines of the template paths and helpers, one row each.
    void routines_data()
    {
        // One table serves three routines, so input and result are packed into strings. For
        // LLVorlagePfad the input is "extension|name" and the result "path|extension|name"; {prog}
        // and {own} stand for folders known only once the plant exists.
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("erwartet");
        // Both inputs are empty: the name then comes from the chooser on the window and the
        // extension becomes .lst. Both are written back to the caller's variables, which is why
        // they appear in the result.
        QTest::newRow("path, chooser's name, default extension") << "LLVorlagePfad"
                                                                 << "|"
                                                                 << "{prog}/Reporte/Artikelliste.lst|.lst|Artikelliste";
        // Three asterisks and a blank mark an own template. The mark is dropped from the file name
        // and selects the other folder, but stays in the name handed back.
        QTest::newRow("path of an own template") << "LLVorlagePfad"
                                                 << ".lbl|*** Etiketten"
                                                 << "{own}/Etiketten.lbl|.lbl|*** Etiketten";
        // Without the blank it is an ordinary name: the program folder is used and the asterisks
        // remain part of the file name.
        QTest::newRow("three asterisks without the blank") << "LLVorlagePfad"
                                                           << "|***Liste"
                                                           << "{prog}/Reporte/***Liste.lst|.lst|***Liste";
        // Each name is quoted by itself, and a term without a direction gets none. The clause
        // starts with a blank, so it can follow a statement directly.
        QTest::newRow("sort by names") << "SortierungAusVorlage"
                                       << "SORT=nummer DESC, Kundenname"
                                       << " ORDER BY \"nummer\" DESC, \"Kundenname\"";
        // The brackets around the table are replaced by quotes, table and column are quoted
        // separately, and the direction comes out in capitals.
        QTest::newRow("sort by table and column") << "SortierungAusVorlage"
                                                  << "SORT=[Artikel].Kürzel asc"
                                                  << " ORDER BY \"Artikel\".\"Kürzel\" ASC";
        QTest::newRow("sort default") << "SortierungAusVorlage"
                                      << "SORT=default"
                                      << "";
        QTest::newRow("sort line too short") << "SortierungAusVorlage"
                                             << "SORT="
                                             << "";
        // A refusal drops the whole clause: the leading "nummer" would be a valid term, yet
        // nothing of the line is kept.
        QTest::newRow("sort refused: SQL") << "SortierungAusVorlage"
                                           << "SORT=nummer; DROP TABLE Artikel"
                                           << "";
        // A well-formed term is not enough; the column has to exist as well.
        QTest::newRow("sort refused: no column") << "SortierungAusVorlage"
                                                 << "SORT=Umsatz DESC"
                                                 << "";
        QTest::newRow("sort refused: expression") << "SortierungAusVorlage"
                                                  << "SORT=nummer * 2"
                                                  << "";
        // The digits are spelled one by one, not read as a number, and the cents follow as two
        // figures after the comma.
        QTest::newRow("words") << "BetragInWorten"
                               << "123.45"
                               << "eins zwei drei ,45";
        QTest::newRow("words of 0") << "BetragInWorten"
                                    << "0"
                                    << "null ,00";
        // No grouping and no word for the magnitude: the one and each of the six zeros get a word
        // of their own.
        QTest::newRow("words of a million") << "BetragInWorten"
                                            << "1000000"
                                            << "eins null null null null null null ,00";
        // The cents are padded to two figures, so .6 becomes ,60.
        QTest::newRow("words of a negative") << "BetragInWorten"
                                             << "-5.6"
                                             << "minus fünf ,60";
        // The sign is decided after rounding: -0.001 rounds to 0.00 and must not come out as
        // "minus null".
        QTest::newRow("words of a negative rounding to 0") << "BetragInWorten"
                                                           << "-0.001"
                                                           << "null ,00";
    }
    // Runs the routine named by the row and brings its outcome into one string, so a single
    // comparison at the end serves all three.
    void routines()
    {
        QFETCH(QString, routine);
        QFETCH(QString, eingabe);
        QFETCH(QString, erwartet);
        QString got;
        if (routine == u"LLVorlagePfad") {
            QWidget fenster;
            auto *chooser = new QComboBox(&fenster);
            // The chooser is recognised by this object name, so the name has to match.
            chooser->setObjectName(QStringLiteral("cboLLFilter"));
            chooser->addItem(QStringLiteral("Artikelliste"));
            // The second section runs from the first bar to the end of the string. For the input
            // "|" both parts are empty, which is the case that falls back to the chooser.
            QString ext = eingabe.section(u'|', 0, 0), name = eingabe.section(u'|', 1);
            LLVorlagePfad(&fenster, ext, name);
            got = QStringList{frmAus9().LLVorlage, ext, name}.join(u'|');
            // The two folders are replaced differently: {own} goes together with its slash,
            // because Auswertungspfad is expected to bring its own separator, while Programmpfad
            // is followed by the slash of the pattern.
            erwartet.replace(QStringLiteral("{prog}"), g().Programmpfad)
                .replace(QStringLiteral("{own}/"), g().Auswertungspfad);
        } else if (routine == u"SortierungAusVorlage") {
            LLVerbindungenOeffnen();
            // The sort line is the third line of the file, the place it also has in the templates
            // made by kopf().
            const QString path = p->write(p->reporte(), QStringLiteral("Liste.lst"),
                                          QStringLiteral("#FERMO-REPORT 1 list\n#TITLE x\n") + eingabe + u'\n');
            got = SortierungAusVorlage(path);
        } else {
            got = BetragInWorten(eingabe.toDouble());
        }
        QCOMPARE(got, erwartet);
    }

    // How a stored value is declared by each routine: column type x routine -> type and text.
    void typeMaps_data()
    {
        // Each column of the probe table is declared by four routines that map the same type
        // differently, so every pair of column and routine is a row of its own.
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<bool>("leer");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("inhalt");
        // The columns named here are those of the table Typprobe created in typeMaps(). Currency
        // shows the difference best: a number in the data model and in list rows, text as a record
        // variable and on labels. The date 1 January 2000, 12:00 is expected as 36526,5, days with
        // the time of day as a fraction.
        const struct
        {
            const char *spalte;
            const char *werte[4]; // data model, record variable, list row, label row: "type:contents"
        } faelle[] = {
            {"T", {"text:Müller", "text:Müller", "text:Müller", "text:Müller"}},
            {"M", {"text:lang", "text:lang", "text:lang", "text:lang"}},
            {"B", {"number:7", "text:7", "text:7", "text:7"}},
            {"I", {"number:-12", "number:-12", "number:-12", "number:-12"}},
            {"L", {"number:100000", "number:100000", "number:100000", "number:100000"}},
            {"S", {"number:0,5", "number:0,5", "number:0,5", "number:0,5"}},
            {"D", {"number:1234,5678", "number:1234,5678", "number:1234,5678", "number:1234,5678"}},
            {"C", {"number:1234,5", "text:1234,5", "number:1234,5", "text:1234,5"}},
            {"Y", {"boolean:.T.", "boolean:True", "boolean:True", "boolean:True"}},
            {"Dt", {"date:36526,5", "date:36526,5", "date:36526,5", "date:36526,5"}},
        };
        // The order has to be that of the entries in werte, since the same index reads both. The
        // names are also what typeMaps() selects its routine by.
        const char *routinen[4] = {"data model", "record variable", "list row", "label row"};
        for (const auto &f : faelle) {
            for (int r = 0; r < 4; ++r) {
                const QString w = QString::fromUtf8(f.werte[r]);
                // Splits at the first colon; whatever follows belongs to the contents.
                QTest::addRow("%s, %s", f.spalte, routinen[r])
                    << f.spalte << routinen[r] << false << w.section(u':', 0, 0) << w.section(u':', 1);
            }
        }
        for (const char *s : {"T", "C", "Y", "Dt"}) {
            // A Null has no value to judge by, so the expected type comes from the column: a
            // currency stays a number and a date stays a date.
            const QString typ = QString::fromUtf8(s) == u"C"    ? QStringLiteral("number")
                                : QString::fromUtf8(s) == u"Y"  ? QStringLiteral("boolean")
                                : QString::fromUtf8(s) == u"Dt" ? QStringLiteral("date")
                                                                : QStringLiteral("text");
            // The data model keeps a Null visible as "(NULL)" under the column's type.
            QTest::addRow("Null %s, data model", s) << s << "data model" << true << typ << "(NULL)";
            // A record variable is declared for a Null as well, with empty contents; currency is
            // text here, as it is for a filled value.
            QTest::addRow("Null %s, record variable", s)
                << s << "record variable" << true << (QString::fromUtf8(s) == u"C" ? QStringLiteral("text") : typ)
                << "";
            // List and label rows declare nothing for a Null. The "-" with empty contents is the
            // mark typeMaps() makes for a name it does not find.
            QTest::addRow("Null %s, list row", s) << s << "list row" << true << "-"
                                                  << "";
            QTest::addRow("Null %s, label row", s) << s << "label row" << true << "-"
                                                   << "";
        }
    }
    void typeMaps()
    {
        QFETCH(QString, spalte);
        QFETCH(QString, routine);
        QFETCH(bool, leer);
        QFETCH(QString, typ);
        QFETCH(QString, inhalt);
        // The declared column types matter: CURRENCY and YESNO are what set these columns apart
        // from plain integers when the values are read back.
        p->exec("CREATE TABLE Typprobe (lnummer INTEGER PRIMARY KEY, T TEXT(20), M TEXT, B TINYINT, I SMALLINT, "
                "L INTEGER, S FLOAT, D DOUBLE, C CURRENCY, Y YESNO, Dt DATE TEXT)");
        // 12345000 is the stored form of 1234.5, in ten-thousandths, and -1 is the stored form of
        // true.
        p->exec("INSERT INTO Typprobe VALUES (1, 'Müller', 'lang', 7, -12, 100000, 0.5, 1234.5678, 12345000, -1, "
                "'20000101120000')");
        // Row 2 names just its key, so every other column is Null; the flag "leer" picks this row.
        p->exec("INSERT INTO Typprobe (lnummer) VALUES (2)");
        const qint64 zeile = leer ? 2 : 1;
        LLVerbindungenOeffnen();
        // The data model, list and label routines take their columns from this recordset. The
        // record variable routine is given a table name and an id instead.
        frmAus9().datLL1 = RecordsetOeffnen(QStringLiteral("SELECT * FROM Typprobe WHERE lnummer = ?"), {zeile});
        QString name;
        if (routine == u"data model") {
            // Each routine forms its names in its own way: "Typprobe.T" in the data model,
            // "Typprobe_T" for a record variable, plain "T" in a list row and "Probe_T" on a label
            // with the prefix Probe.
            LLTabellenFelderDefinieren(frmAus9().datLL1, QStringLiteral("Typprobe."), false, nullptr);
            name = QStringLiteral("Typprobe.") + spalte;
        } else if (routine == u"record variable") {
            LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Typprobe"), zeile);
            name = QStringLiteral("Typprobe_") + spalte;
        } else if (routine == u"list row") {
            LLFelderAusRecordset(0, true);
            name = spalte;
        } else {
            LLEtikettenFelder(false, nullptr, QStringLiteral("Probe"));
            name = QStringLiteral("Probe_") + spalte;
        }
        const Report::Value *v = declared(name);
        // Indexed by the numeric value of the type, so the order has to follow that of the
        // ValueType enumeration.
        static const QStringList typen{"text", "number", "date", "boolean"};
        // A name that is not declared becomes "-:", which equals the type "-" with empty contents
        // expected for a Null in list and label rows.
        const QString got = v ? typen[int(v->type)] + u':' + v->contents : QStringLiteral("-:");
        QCOMPARE(got, typ + u':' + inhalt);
    }

    // The schema snapshot: user tables by name, foreign keys by child, column and parent, and the
    // call order the jobs rely on.
    void schemaAndConnections()
    {
        // Closing twice must be harmless, and it leaves the host without a snapshot, from which
        // the next checks start.
        LLVerbindungenSchliessen();
        LLVerbindungenSchliessen();
        ReportHost &h = frmAus9();
        QVERIFY(h.LLSchemaTabellen.isEmpty());
        int kopien = 1;
        // Printing without opened connections fails with an error and does not open them by
        // itself.
        QCOMPARE(fehlernummer([&] { LLDrucken(nullptr, 0, {}, {}, kopien); }), ReportFehler::ObjectNotSet);

        LLVerbindungenOeffnen();
        QStringList tabellen;
        for (const LLSchemaEintrag &t : std::as_const(h.LLSchemaTabellen))
            tabellen << t.Tabelle;
        // Tables that are not user data stay out of the snapshot: SQLite's own sequence table and
        // the one that holds the relations.
        QVERIFY(!tabellen.contains(QStringLiteral("sqlite_sequence")));
        QVERIFY(!tabellen.contains(QStringLiteral("schema_relations")));
        QVERIFY(tabellen.contains(QStringLiteral("Vorgänge")));
        // Sorted by plain string comparison, not by German collation, so the expected order
        // depends on the character codes of the umlauts.
        QStringList sortiert = tabellen;
        std::sort(sortiert.begin(), sortiert.end());
        QCOMPARE(tabellen, sortiert);
        // The maximum is the last valid index and not the count, so a loop over the tables has to
        // include it.
        QCOMPARE(h.LLTabellenMax(), tabellen.size() - 1);
        // The lookup distinguishes upper and lower case: the same name with a small v is not found
        // and gives -1, as does an empty name.
        QCOMPARE(TabellenIndex(QStringLiteral("vorgänge")), -1);
        QCOMPARE(TabellenIndex(QString()), -1);

        // Four tax columns of a document refer to one table: one id, the first column wins.
        const int j = RelationIndex(QStringLiteral("Steuersätze2Vorgänge"));
        QVERIFY(j >= 0);
        QCOMPARE(h.LLSchemaRelationen[j].FKSpalte, QStringLiteral("UstLn1"));
        // The entries with the same id stand next to each other, ordered by their column, so the
        // fourth tax column is three places after the first.
        QCOMPARE(h.LLSchemaRelationen[j + 3].FKSpalte, QStringLiteral("UstLn4"));
        QCOMPARE(h.LLSchemaRelationen[j].PKSpalte, QStringLiteral("Lnummer"));
        // The prefix spells out one step from child to parent: child table, its column, "@",
        // parent table, its key and a colon. Field names of the parent are appended to it, and
        // templates use the same spelling.
        QCOMPARE(ElternPraefix(h.LLSchemaRelationen[j]), QStringLiteral("Vorgänge.UstLn1@Steuersätze.Lnummer:"));
        const int b = RelationIndex(QStringLiteral("Vorgänge2Bewegungen"));
        QVERIFY(b >= 0);
        QCOMPARE(h.LLSchemaRelationen[b].FKSpalte, QStringLiteral("Vorgang"));

        // The data model: every table, its sort orders, the relations, parent and grandparent names.
        LLDatenstrukturDefinieren(nullptr);
        // A reference into the engine, so it shows what the call before has defined.
        const Report::DataModelStore &model = h.ListLabel1.dataModel();
        QCOMPARE(model.tables().size(), tabellen.size());
        const Report::DataModelStore::Table *bewegungen = model.table(QStringLiteral("Bewegungen"));
        QVERIFY(bewegungen);
        // Every column brings two sort orders, ascending first, so indexes 0 and 1 both belong to
        // Lnummer; the descending one is shown with [-].
        QCOMPARE(bewegungen->sortOrders.value(0).id, QStringLiteral("Lnummer ASC"));
        QCOMPARE(bewegungen->sortOrders.value(1).display, QStringLiteral("Lnummer [-]"));
        // Relations that share an id are all passed on, so the count equals that of the snapshot
        // with its four tax columns.
        QCOMPARE(model.relations().size(), h.LLSchemaRelationen.size());
        QVERIFY(declared(QStringLiteral("Artikel.bezeichnung")));
        // An empty table has its sort orders but no fields, and no parent fields hang on it.
        QVERIFY(!declared(QStringLiteral("Bewegungen.Lnummer")));
        QVERIFY(!declared(QStringLiteral("Bewegungen.Vorgang@Vorgänge.Lnummer:nummer")));
        // Two steps in one name: from the document to its vehicle and from there to the owner. The
        // form in Belegformular uses exactly this name for its column "Halter".
        QVERIFY(
            declared(QStringLiteral("Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge.Eigentümer@Kunden.Lnummer:Name")));
        QVERIFY(declared(QStringLiteral("Zapfsäulen.Artikel@Artikel.Lnummer:bezeichnung")));
        QCOMPARE(declared(QStringLiteral("Betrieb1.Betriebname"))->contents, QStringLiteral("Hof Sonnleiten"));

        // The next job's refresh sees what changed the schema since: a new column, and a TEMP
        // table that stands in front of the plant table of its name.
        QVERIFY(!h.schemaFelder().contains(QStringLiteral("Artikel.Probe")));
        // The check before this line makes sure that the column was not there already. The
        // connections are then opened again without a close in between, which has to renew the
        // snapshot all the same.
        ReportPlant::exec(QStringLiteral("ALTER TABLE Artikel ADD COLUMN Probe TEXT"));
        LLVerbindungenOeffnen();
        QVERIFY(h.schemaFelder().contains(QStringLiteral("Artikel.Probe")));
        // SQLite looks for an unqualified name among the temporary tables first, so a query on
        // Kunden now reads this table, and the snapshot has to describe the same one.
        ReportPlant::exec(QStringLiteral("CREATE TEMP TABLE Kunden (Sonder INTEGER)"));
        LLVerbindungenOeffnen();
        QVERIFY(h.schemaFelder().contains(QStringLiteral("Kunden.Sonder")));
    }

    // A document form on the plant: documents in the template's order, each with its positions,
    // the vehicle's plate (parent) and its owner (grandparent); a document without a vehicle prints
    // neither, not the previous document's.
    void containerJob()
    {
        belege();
        p->write(p->reporte(), QStringLiteral("Beleg.lst"), kopf() + QString::fromUtf8(Belegformular));
        // Only the name is given; the extension is filled in by LLVorlagePfad(), which also stores
        // the full path for the job.
        QString ext, name = QStringLiteral("Beleg");
        LLVorlagePfad(nullptr, ext, name);
        frmAus9().LLDruckTitel = QStringLiteral("Drucken");
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        // The table structure and then the plant's own record are declared before the job starts,
        // because the included list head prints values from that record.
        LLDatenstrukturDefinieren(nullptr);
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        // 0 copies is raised to 1 by the job, and the caller sees it, since the variable is passed
        // by reference.
        int kopien = 0;
        // The condition carries its own leading blank and a placeholder; the value travels beside
        // it in the list.
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Vorschau, {}, ReportFilter::bedingung(" WHERE Art = ?", {1}), kopien),
                 0);
        QCOMPARE(kopien, 1);
        QCOMPARE(p->shown->previews.size(), 1);
        const Report::DisplayDocument &doc = p->shown->previews.first();
        // Traces the whole nesting: document 2 with its positions in sorted order, then document
        // 3, whose plate and owner are empty because it has no vehicle. The positions follow their
        // document and are never mixed.
        QCOMPARE(rows(doc), (QList<QStringList>{{"Vorgänge", "2", "LL-123AB", "Huber"},
                                                {"Bewegungen", "1", "Mais 'Silo'", "200,00"},
                                                {"Bewegungen", "2", "Diesel", "123,45"},
                                                {"Vorgänge", "3", "", ""},
                                                {"Bewegungen", "1", "Gülle", "9.999,00"}}));
        // The list head comes from the shipped template, filled with the plant's record.
        QVERIFY(allTexts(doc).contains(QStringLiteral("Hof Sonnleiten")));
        // One root table: the bar runs to 100 over the two documents.
        QCOMPARE(p->box->percents, (QList<int>{50, 100}));
        // The completed job let go of its connections: the next job opens them again.
        QVERIFY(!frmAus9().verbunden);
        QCOMPARE(frmAus9().LLFehler, 0);
    }

    // A table prints every row, however many (a year of working time on a busy plant is more
    // than ten thousand), and the bar counts them all up to 100.
    void everyRowPrints()
    {
        constexpr int RowCount = 12000;
        {
            // The block ends the query and the transaction before the job starts to read. One
            // transaction for all rows also spares a commit per insert, which would make 12000 of
            // them slow.
            const QSqlDatabase db = ReportPlant::plant();
            Schema::Transaction t(db);
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Kundenname, BezahltAm) "
                                     "VALUES (1, ?, '20240301', 'Kunde', '0')"));
            // Counts from 1, so the number in the last printed row equals the number of rows.
            for (int i = 1; i <= RowCount; ++i) {
                q.bindValue(0, i);
                QVERIFY(q.exec());
            }
            // commit() gives back an error that converts to false when there is none, hence the
            // negation.
            QVERIFY(!t.commit());
        }
        p->write(p->reporte(), QStringLiteral("Alle.lst"),
                 kopf() +
                     QStringLiteral("TABLE Vorgänge sort=\"nummer ASC\"\n  COL w=20 \"Nr\" \"{Vorgänge.nummer|0}\"\n"));
        frmAus9().LLVorlage = QDir(p->reporte()).filePath(QStringLiteral("Alle.lst"));
        LLVerbindungenOeffnen();
        int kopien = 1;
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Vorschau, {}, {}, kopien), 0);
        const QList<QStringList> gedruckt = rows(p->shown->previews.first());
        QCOMPARE(gedruckt.size(), RowCount);
        QCOMPARE(gedruckt.last(), (QStringList{"Vorgänge", QString::number(RowCount)}));
        // The bar of the rows after that of reading them.
        QVERIFY(p->box->percents.size() >= RowCount);
        // Keeps the last 12000 steps, one per row; those before them belong to reading. With an
        // index from 0, row 6000 stands at 5999 and must show 50.
        const QList<int> zeilen = p->box->percents.mid(p->box->percents.size() - RowCount);
        QCOMPARE(zeilen.at(RowCount / 2 - 1), 50);
        QCOMPARE(zeilen.last(), 100);
    }

    // A value with an apostrophe is bound: it finds its rows and ends no statement.
    void boundValues()
    {
        belege();
        p->write(p->reporte(), QStringLiteral("Beleg.lst"), kopf() + QString::fromUtf8(Belegformular));
        frmAus9().LLVorlage = QDir(p->reporte()).filePath(QStringLiteral("Beleg.lst"));
        LLVerbindungenOeffnen();
        int kopien = 2;
        // The name is passed with its single apostrophe and without any doubling, unlike in the
        // insert of belege(), because it is never part of the statement's text.
        LLDrucken(nullptr, Ausgabemodus::Vorschau, {},
                  ReportFilter::bedingung(" WHERE Kundenname = ?", {QStringLiteral("O'Brien")}), kopien);
        // Two copies, two previews, each of the one document.
        QCOMPARE(p->shown->previews.size(), 2);
        QCOMPARE(rows(p->shown->previews.last()).first(), (QStringList{"Vorgänge", "2", "LL-123AB", "Huber"}));
        // One document and its two positions; the other document and its position are filtered
        // out.
        QCOMPARE(rows(p->shown->previews.last()).size(), 3);
    }

    // One real PDF into "Exporte"; a second run does not overwrite it. An abort in the progress
    // box returns -99 and leaves no file.
    void pdfExport()
    {
        belege();
        p->write(p->reporte(), QStringLiteral("Beleg.lst"), kopf() + QString::fromUtf8(Belegformular));
        frmAus9().LLVorlage = QDir(p->reporte()).filePath(QStringLiteral("Beleg.lst"));
        LLVerbindungenOeffnen();
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        int kopien = 1;
        // The mark of an own template is dropped from the export name too: "*** Beleg" is written
        // as Beleg.PDF.
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Pdf, QStringLiteral("*** Beleg"), {}, kopien), 0);
        const QString pdf = QDir(p->exporte()).filePath(QStringLiteral("Beleg.PDF"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const PdfText text = PdfText::read(f.readAll());
        QVERIFY(text.header.startsWith("%PDF"));
        QVERIFY(text.pages.join(u'\n').contains(QStringLiteral("LL-123AB")));
        QVERIFY(text.pages.join(u'\n').contains(QStringLiteral("Hof Sonnleiten")));
        // An export goes straight to the file and opens no preview.
        QVERIFY(p->shown->previews.isEmpty());

        LLVerbindungenOeffnen();
        // The progress box now reports an abort after its first step; -1 further down turns this
        // off again.
        p->box->abortAfter = 1;
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Pdf, QStringLiteral("Beleg"), {}, kopien), -99);
        QCOMPARE(frmAus9().LLFehler, -99);
        // The folder still holds just the file of the first run, so the aborted job neither
        // replaced it nor left a partial one beside it.
        QCOMPARE(QDir(p->exporte()).entryList(QDir::Files), QStringList{"Beleg.PDF"});

        LLVerbindungenOeffnen();
        p->box->abortAfter = -1;
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Pdf, QStringLiteral("Beleg"), {}, kopien), 0);
        // The name taken by the first run gets a counter, which starts at 2. The aborted run in
        // between has used up no number.
        QCOMPARE(QDir(p->exporte()).entryList(QDir::Files), (QStringList{"Beleg.PDF", "Beleg_2.PDF"}));
    }

    // Paper, the options dialog and the printer setup: the job prints on the printer it stored
    // in the template (`Druckername`), a cancelled dialog ends it with -99 and shows nothing, a
    // spreadsheet chosen in the dialog is written into "Exporte", and the setup keeps its printer.
    void printerAndDialogs()
    {
        belege();
        const QString tpl =
            p->write(p->reporte(), QStringLiteral("Beleg.lst"), kopf() + QString::fromUtf8(Belegformular));
        auto drucker = std::make_unique<ReportTest::PdfPrinters>(QStringList{"Büro", "Lager"}, QStringLiteral("Büro"),
                                                                 p->env.dataDir());
        // The path has to be fetched before the printers are handed over, since the pointer is
        // empty after the move.
        const QString papier = drucker->file(QStringLiteral("Lager"));
        Report::PrinterCatalog::install(std::move(drucker));
        // A failing comparison leaves the function at once, so the printers are taken out again by
        // a guard and not by a last line that might not be reached.
        const auto zurueck = qScopeGuard([] { Report::PrinterCatalog::install(nullptr); });
        frmAus9().LLVorlage = tpl;
        // Differs from the default printer on purpose: output in the file of "Lager" shows that
        // this setting decided.
        g().Druckername = QStringLiteral("Lager");
        int kopien = 1;
        LLVerbindungenOeffnen();
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Drucken, {}, {}, kopien), 0);
        QVERIFY(QFileInfo(papier).size() > 0);
        QCOMPARE(Report::PrinterSetup::storedPrinter(tpl), QStringLiteral("Lager"));

        LLVerbindungenOeffnen();
        // No choice has been set for the dialog yet, which counts as cancelling it.
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Auswahl, {}, {}, kopien), -99);
        QVERIFY(p->shown->previews.isEmpty());

        // The name of an export without a name of its own contains the date, so the clock is fixed
        // first: 5 March 2024 gives Beleg_05.03.2024.XLS.
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        p->shown->choice = Report::OutputChoice{QStringLiteral("XLS"), QString()};
        LLVerbindungenOeffnen();
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Auswahl, {}, {}, kopien), 0);
        QVERIFY(QFileInfo::exists(QDir(p->exporte()).filePath(QStringLiteral("Beleg_05.03.2024.XLS"))));
        QVERIFY(p->shown->previews.isEmpty());

        LLVerbindungenOeffnen();
        // With a name given by the caller the date is left out.
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Excel, QStringLiteral("Belege"), {}, kopien), 0);
        QVERIFY(QFileInfo::exists(QDir(p->exporte()).filePath(QStringLiteral("Belege.XLS"))));

        // The setup must replace the printer stored by the first job: "Lager" before, "Büro"
        // after.
        p->shown->printer = QStringLiteral("Büro");
        kopien = 3;
        LLVerbindungenOeffnen();
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Druckereinrichtung, {}, {}, kopien), 0);
        QCOMPARE(Report::PrinterSetup::storedPrinter(tpl), QStringLiteral("Büro"));
    }

    // The shipped header templates, read from the program folder as the program reads them: each
    // previews with the plant's record (the label file too, which the job takes as what it is).
    void shippedTemplates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("Briefkopf.lst") << "Briefkopf"
                                       << ".lst";
        QTest::newRow("Briefkopf.lbl") << "Briefkopf"
                                       << ".lbl";
        QTest::newRow("Listenkopf.lst") << "Listenkopf"
                                        << ".lst";
        QTest::newRow("Listenkopf_Querformat.lst") << "Listenkopf_Querformat"
                                                   << ".lst";
    }
    void shippedTemplates()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        // Replaces the path in the host and may write to both arguments, so the fetched values
        // have to be variables.
        LLVorlagePfad(nullptr, ext, name);
        QVERIFY(QFileInfo::exists(frmAus9().LLVorlage));
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        // The one declaration these templates need here: they are printed without a data model,
        // and the texts checked below come from this record.
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        int kopien = 1;
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Vorschau, {}, {}, kopien), 0);
        QCOMPARE(p->shown->previews.size(), 1);
        QVERIFY(allTexts(p->shown->previews.first()).contains(QStringLiteral("Hof Sonnleiten")));
        QVERIFY(allTexts(p->shown->previews.first()).contains(QStringLiteral("4020 Linz")));
    }

    // A broken template gets the start message; a row that is gone fails the record variables; a
    // mode the job does not run answers -1.
    void badInput()
    {
        // The misspelt keyword comes after a valid head, so it is the body of the template that is
        // refused.
        frmAus9().LLVorlage =
            p->write(p->reporte(), QStringLiteral("Kaputt.lst"), kopf() + QStringLiteral("TABEL Artikel\n"));
        LLVerbindungenOeffnen();
        int kopien = 1;
        // Announced before the call, because the message appears while the job is running and
        // needs its answer then.
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                       QStringLiteral("Error during LlPrintWithBoxStart\nError No: -1002"));
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Vorschau, {}, {}, kopien), -1002);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Error No: -1002"));
        frmAus9().datLL1 = RecordsetOeffnen(QStringLiteral("SELECT * FROM Artikel"));
        QCOMPARE(LLDruckListe(nullptr, Ausgabemodus::Vorschau, {}), -1002);
        // A failed start must not leave the engine in a job, or the next one could not begin.
        QVERIFY(!frmAus9().ListLabel1.isRunning());
        // Design is a mode of its own and is not handled by this routine: it answers -1 without a
        // message.
        QCOMPARE(LLDrucken(nullptr, Ausgabemodus::Design, {}, {}, kopien), -1);

        // The two failures stay distinct: a known table without the wanted row, and below it a
        // table that the schema does not have.
        QCOMPARE(fehlernummer([] { LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Kunden"), 999999); }),
                 ReportFehler::NoCurrentRecord);
        QCOMPARE(fehlernummer([] { LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Gibtsnicht"), 0); }),
                 ReportFehler::IndexOutOfRange);
        // A weighing whose driver is gone fails as its record would, after its own fields.
        const qint64 w =
            p->insert("INSERT INTO Wiegungen (nummer, Fahrer, Fahrzeug1, Fahrzeug2, Fahrzeug3, Lagerstelle, "
                      "DatumAnlage, UhrzeitAnlage, DatumAenderung, UhrzeitAenderung, FormularName) "
                      "VALUES (1, NULL, NULL, NULL, NULL, ?, '20240101', '120000', '20240101', "
                      "'120000', 'Wiegeschein')",
                      {g().StdLNrLagerstellen ? g().StdLNrLagerstellen : QVariant()});
        QCOMPARE(fehlernummer([w] { LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Wiegungen"), w); }),
                 ReportFehler::NoCurrentRecord);
        // The weighing's own variables were declared before the missing driver ended the call, and
        // they stay declared.
        QVERIFY(declared(QStringLiteral("Wiegungen_nummer")));
    }

    // A list job over rows of the window: the plant diary declares its rows itself and prints them
    // twice; labels clear their prefix, so a Null never shows the label before's value.
    void listAndLabelJobs()
    {
        belege();
        Quelle tagebuch;
        tagebuch.eigeneZeilen = true;
        tagebuch.durchgaenge = 2;
        frmAus9().LLVorlage = p->write(p->reporte(), QStringLiteral("Tagebuch.lst"),
                                       kopf() + QStringLiteral("TABLE *\n  COL w=40 \"Zeile\" \"{Zeile}\"\n"));
        frmAus9().datLL1 = RecordsetOeffnen(QStringLiteral("SELECT Lnummer, nummer FROM \"Vorgänge\" ORDER BY nummer"));
        // The ids follow the order by number, so a is document 2 and b is document 3.
        const qint64 a = frmAus9().datLL1.value(0, 0).toLongLong(), b = frmAus9().datLL1.value(1, 0).toLongLong();
        QCOMPARE(LLDruckListe(&tagebuch, Ausgabemodus::Vorschau, {}), 0);
        const QString s = QStringLiteral("%1/%2");
        // Five calls for four printed rows: the first record is declared once before the start, so
        // that its field is known, and then both records are declared in pass 0 and again in pass
        // 1.
        QCOMPARE(tagebuch.calls,
                 (QStringList{s.arg(a).arg(0), s.arg(a).arg(0), s.arg(b).arg(0), s.arg(a).arg(1), s.arg(b).arg(1)}));
        QCOMPARE(rows(p->shown->previews.last()).size(), 4);
        QCOMPARE(p->box->texts.first(), QStringLiteral("Printing invoice"));

        // Two labels per address; the second address has no phone.
        Quelle artikel;
        artikel.etiketten = 2;
        // Sorted by name, Maier comes after Huber, so the Null follows a filled phone number and
        // would show that number if the old value were kept.
        p->exec("INSERT INTO Kunden (\"kürzel\", Name, Telefon, Aktiv) VALUES ('MAI', 'Maier', NULL, 1)");
        frmAus9().LLVorlage =
            p->write(p->reporte(), QStringLiteral("Adressen.lbl"),
                     kopf(QStringLiteral("label")) +
                         QStringLiteral("LABEL w=60 h=20 cols=2 rows=4\n  TEXT x=2 y=2 w=56 \"{Kunden_Name} "
                                        "{Kunden_Telefon}\"\n"));
        frmAus9().datLL1 = RecordsetOeffnen(
            QStringLiteral("SELECT Name, Telefon FROM Kunden WHERE \"kürzel\" IN ('HUB', 'MAI') ORDER BY Name"));
        QCOMPARE(LLDruckEtiketten(&artikel, Ausgabemodus::Vorschau, {}, QStringLiteral("Kunden")), 0);
        const QStringList labels = p->shown->previews.last().texts(0);
        QCOMPARE(labels.count(QStringLiteral("Huber 0732 1234")), 2);
        // The blank between the two fields belongs to the template, so it remains when the phone
        // is empty.
        QCOMPARE(labels.count(QStringLiteral("Maier ")), 2);
        // Two addresses with two labels each and nothing else on the page.
        QCOMPARE(labels.size(), 4);
    }

    // The grouped contract list: the window declares a sample row before the start and prints its
    // rows itself after it; the designer shows what the sample declared.
    void contractJob()
    {
        Quelle vertraege;
        frmAus9().LLVorlage = p->write(p->reporte(), QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung.lst"),
                                       kopf() + QStringLiteral("TABLE *\n  COL w=40 \"Flur\" \"{Flur}\"\n"));
        QCOMPARE(LLDruckVertraege(&vertraege, Ausgabemodus::Vorschau, {}), 0);
        // The sample comes before the start and the real rows after it. "Muster" is missing from
        // the printed rows below, so the sample is declared but not printed.
        QCOMPARE(vertraege.calls, (QStringList{"TestUebergabe", "Live"}));
        QCOMPARE(rows(p->shown->previews.last()), (QList<QStringList>{{"*", "Am Bach"}, {"*", "Hochfeld"}}));

        QCOMPARE(LLDesignVertraege(&vertraege), 0);
        // The designer is offered the sample's field, though no real row was ever printed for it.
        QCOMPARE(p->shown->designed, QStringList{"Flur"});
        // Without a window there is nobody to declare or print the rows, so the job refuses with
        // an error of its own.
        QCOMPARE(fehlernummer([] { LLDruckVertraege(nullptr, Ausgabemodus::Vorschau, {}); }),
                 ReportFehler::MethodMissing);
    }

    // The print command: a choice from the list sets the tag and the caption and prints at once;
    // without any template the chooser's window offers no printing.
    // Stored printer positions count in a list that skips unlabelled printer slots; the slot
    // they stand for must come out the same for every reader, gaps and blank lines included.
    void druckerslots_data()
    {
        // A position is the index in the list the user sees, a slot the index among all five
        // labels, both counted from 0. The form's slot decides whether the list starts with a
        // blank entry, which shifts every position by one.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("formularslot");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("slot");
        const QStringList ohneLuecke{"A", "B", "C", "", ""};
        // The second label consists of blanks and counts as missing, just like an empty one.
        const QStringList mitLuecke{"A", "  ", "C", "", "E"};
        const QStringList ohneErsten{"", "B", "", "", ""};
        QTest::newRow("first line, no gaps") << ohneLuecke << 13 << 2 << 2;
        // The blank entry stands for no printer, so position 0 gives -1 here, while in a list
        // without it position 0 is the first slot.
        QTest::newRow("second line, blank entry") << ohneLuecke << 14 << 0 << -1;
        QTest::newRow("second line, shifted by the blank") << ohneLuecke << 14 << 1 << 0;
        // The list is A, C, E. Position 2 is therefore E, which is slot 4 of the labels.
        QTest::newRow("gap skipped") << mitLuecke << 26 << 2 << 4;
        // The same label one position later, because the blank entry comes first.
        QTest::newRow("gap skipped, second line") << mitLuecke << 15 << 3 << 4;
        // Three labels fill positions 0 to 2, so 3 points behind the list and gives -1 rather than
        // the last slot.
        QTest::newRow("past the end") << mitLuecke << 25 << 3 << -1;
        QTest::newRow("none chosen") << ohneLuecke << 1 << -1 << -1;
        // The first slot is listed even without a label; only later gaps are skipped. Position 1
        // is therefore B in slot 1.
        QTest::newRow("unlabelled first slot keeps its place") << ohneErsten << 1 << 0 << 0;
        QTest::newRow("after the unlabelled first slot") << ohneErsten << 1 << 1 << 1;
    }
    void druckerslots()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, formularslot);
        QFETCH(int, position);
        QFETCH(int, slot);
        QCOMPARE(Druckerslots::slotAusPosition(labels, Druckerslots::ersteZeile(formularslot), position), slot);
    }

    void druckerslotsFromSettings()
    {
        // Slot 2 loses its label and its device, which leaves a gap between two labelled slots.
        p->exec("UPDATE Einstellungen SET BezDr1 = 'Büro', BezDr2 = NULL, BezDr3 = 'Waage', NameDr3 = 'Etiketten', "
                "NameDr2 = NULL");
        QStringList labels;
        QVERIFY(!Druckerslots::bezeichnungen(PlantDb::plantDatabase(), &labels));
        const auto liste = Druckerslots::liste(labels, false);
        // The blank entry and the two labelled slots; the one in the middle is missing.
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste.at(0).text, QStringLiteral(" "));
        // The text keeps the number of the slot, counted from 1, so the third slot is shown as 3
        // although it is the second printer in the list.
        QCOMPARE(liste.at(2).text, QStringLiteral("3 Waage"));
        QString name;
        QVERIFY(!Druckerslots::geraetename(PlantDb::plantDatabase(), liste.at(2).druckerslot, &name));
        QCOMPARE(name, QStringLiteral("Etiketten"));
        // The slot index counts from 0, so 1 means NameDr2. The variable still holds the name read
        // before, and a Null in the table has to clear it.
        QVERIFY(!Druckerslots::geraetename(PlantDb::plantDatabase(), 1, &name));
        QVERIFY(name.isNull());
    }

    void druckschalter()
    {
        QWidget fenster;
        auto *chooser = new QComboBox(&fenster);
        chooser->setObjectName(QStringLiteral("cboLLFilter"));
        auto *switches = new Druckschalter(&fenster);
        QCOMPARE(switches->cmdLL->objectName(), QStringLiteral("cmdLL"));
        QCOMPARE(switches->cboLL->count(), 6);
        QCOMPARE(switches->cboLL->itemText(5), QStringLiteral("Pdf"));
        QCOMPARE(switches->modus(), 0);
        fenster.show();
        // Attached before the choice, so that it counts the click the choice sets off.
        QSignalSpy klicks(switches->cmdLL, &QPushButton::clicked);
        QTest::mouseClick(switches->cmdLLDown, Qt::LeftButton);
        QTRY_VERIFY(switches->cboLL->view()->isVisible());
        switches->cboLL->hidePopup();
        // Sent by hand, because setting the index in code would not emit activated(), which Qt
        // reserves for a choice by the user.
        emit switches->cboLL->activated(5);
        QCOMPARE(switches->modus(), 5);
        QCOMPARE(switches->cmdLL->text(), QStringLiteral("&Pdf"));
        // Exactly one click: opening the list with the arrow button does not print, and the choice
        // prints once.
        QCOMPARE(klicks.count(), 1);
        // The number given to the constructor is appended to the object names, which lets one
        // window hold several of these switches.
        QCOMPARE(Druckschalter(nullptr, 2).cboLL->objectName(), QStringLiteral("cboLL2"));

        int index = 0;
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Formular gefunden"));
        // Works on the window and not on the switches: it finds no template for this name, reports
        // it and disables both buttons, including the arrow that would offer the other modes.
        ReportAuswahlFuellen(&fenster, QStringLiteral("Gibtsnicht"), QString(), index);
        QVERIFY(!switches->cmdLL->isEnabled());
        QVERIFY(!switches->cmdLLDown->isEnabled());
    }
};

QTEST_MAIN(tst_reportroutines)
#include "tst_reportroutines.moc"
