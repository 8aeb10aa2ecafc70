// The journal's column headings: every column of every list the tree shows has a heading of its
// own in the text database, so that no heading shows a table's field name, and the kind column
// is wide enough for its longest kind name.
#include "journalfixture.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

// Every data row gets a new JournalAnlage, since Qt Test calls init() and cleanup() around each
// row, not once per test. Changes to the data therefore never reach the next row.
class tst_journalkoepfe : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;

private slots:
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        anlage->exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
        // The kind width check in koepfe() runs over rows, so a list without rows has nothing to
        // measure. These two active records add one of Art 4 and one of Art 2.
        anlage->exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv) VALUES (4, 60, '20240110', 1), "
                                    "(2, 61, '20240110', 1)"));
    }
    void cleanup()
    {
        anlage.reset();
    }

    void koepfe_data()
    {
        QTest::addColumn<int>("typ");
        QTest::newRow("biogas") << 7;
        QTest::newRow("merchandise") << 3;
    }
    void koepfe()
    {
        QFETCH(int, typ);
        // Set before oeffnen(), so that the window is built under this program type. The value is
        // global and outlives the row, which is why each test sets it anew.
        g().ProgramTypeNr = typ;
        vorgaenge *w = anlage->oeffnen();
        QVERIFY(w);
        QStringList fehlend;
        for (QTreeWidgetItemIterator it(w->tvvorgaenge); *it; ++it) {
            if (!(*it)->parent())
                continue;
            const QString schluessel = (*it)->data(0, Qt::UserRole).toString();
            JournalAnlage::klicken(w, schluessel);
            QCoreApplication::processEvents();
            for (FilterGrid *grid : w->grids) {
                // isVisibleTo() asks whether the grid would show if w did, so the result does not
                // depend on the window itself being on screen.
                if (!grid->isVisibleTo(w))
                    continue;
                QAbstractItemModel *m = grid->model();
                for (int c = 0; c < m->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    // The header carries two strings: UserRole gives the field name, the key for
                    // the text lookup, and DisplayRole the heading as the user reads it.
                    const QString feld = m->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
                    const QString text = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                    if (grid->columnWidth(c) < grid->horizontalHeader()->sectionSizeHint(c))
                        fehlend << QStringLiteral("cut heading %1 %2").arg(grid->objectName(), text);
                    if (!Texte::languageText(QStringLiteral("vorgänge"), grid->objectName(), feld,
                                             QStringLiteral("caption")))
                        fehlend << QStringLiteral("vorgänge\t%1\t%2\tcaption\t%3\t%4").arg(grid->objectName(), feld, text, schluessel);
                }
                // The kind names of the first column show whole.
                for (int r = 0; r < m->rowCount(); ++r) {
                    // Eight pixels are added to the text width: a name 92 pixels wide just fits a
                    // column of 100, one of 93 is reported.
                    const QString art = m->index(r, 0).data().toString();
                    if (grid->fontMetrics().horizontalAdvance(art) + 8 > grid->columnWidth(0))
                        fehlend << QStringLiteral("cut kind %1 %2").arg(grid->objectName(), art);
                }
            }
        }
        // A grid can show under several nodes and would then report the same cut heading
        // repeatedly. Entries for a missing caption end in the node's key, so they stay separate
        // per node.
        fehlend.removeDuplicates();
        if (!fehlend.isEmpty())
            qWarning().noquote() << "\n" + fehlend.join(u'\n');
        QVERIFY2(fehlend.isEmpty(), qPrintable(QStringLiteral("%1 headings without a text").arg(fehlend.size())));
    }

    // The address column is headed by the role the address has in the kind: the customer of a
    // sale, the supplier of a purchase.
    void adresskopf_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("kopf");
        // Qt Test stores a plain string literal in a data row as a QString, which matches the
        // column types declared above.
        QTest::newRow("offers") << 7 << "Angebote" << "Kunde";
        QTest::newRow("invoices") << 7 << "Rechnungen" << "Kunde";
        QTest::newRow("supplier orders") << 7 << "Lieferantenbestellungen" << "Lieferant";
        QTest::newRow("incoming delivery notes") << 7 << "Eingangslieferscheine" << "Lieferant";
        QTest::newRow("incoming invoices") << 7 << "Eingangsrechnungen" << "Lieferant";
        QTest::newRow("incoming cash invoices") << 3 << "Bar-Eingangsrechnungen" << "Lieferant";
    }
    void adresskopf()
    {
        QFETCH(int, typ);
        QFETCH(QString, knoten);
        g().ProgramTypeNr = typ;
        vorgaenge *w = anlage->oeffnen();
        QVERIFY(w);
        JournalAnlage::klicken(w, knoten);
        FilterGrid *grid = w->JournalGridHolen();
        QVERIFY(grid);
        const int spalte = grid->spalte(QStringLiteral("Kundenname"));
        QVERIFY(spalte >= 0);
        // QTEST compares with the current row's "kopf" column directly, so that column needs no
        // QFETCH.
        QTEST(grid->model()->headerData(spalte, Qt::Horizontal).toString(), "kopf");
    }
};

QTEST_MAIN(tst_journalkoepfe)
#include "tst_journalkoepfe.moc"
