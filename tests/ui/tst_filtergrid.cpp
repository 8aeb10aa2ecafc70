#include "common/datacontrol.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "support/testenvironment.h"
#include "ui/filtergrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>

namespace {

// Counts the header sections the style measures for one widget.
class MessendeStil : public QProxyStyle
{
public:
    const QWidget *fuer = nullptr;
    mutable int gemessen = 0;
    QSize sizeFromContents(ContentsType t, const QStyleOption *o, const QSize &s, const QWidget *w) const override
    {
        if (t == CT_HeaderSection && w && w == fuer)
            ++gemessen;
        return QProxyStyle::sizeFromContents(t, o, s, w);
    }
};

} // namespace

// Grids over one data control: each with its own columns, the footer, the formatter, the fixed
// pane, the selection in the user's order, and which row changes count as the user's.
class tst_filtergrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> fenster;
    DataControl *dat = nullptr;

    FilterGrid *neuesGrid(const QList<Column> &spalten)
    {
        auto *g = new FilterGrid(fenster.get());
        g->bindControl(dat, spalten);
        g->setGeometry(0, 0, 420, 260);
        return g;
    }
    static QList<Column> alleSpalten()
    {
        QList<Column> s;
        for (const char *f : {"lnummer", "name", "betrag", "ort", "land", "plz", "strasse", "info"})
            s << Column{QString::fromUtf8(f).toUpper(), QString::fromUtf8(f)};
        return s;
    }
    static void klick(QTableView *v, int zeile, Qt::KeyboardModifiers mod = {})
    {
        const QModelIndex i = v->model()->index(zeile, v->horizontalHeader()->logicalIndexAt(5));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mod, v->visualRect(i).center());
    }

    // The table grown to `zeilen` rows, in a grid over a list whose count waits, shown.
    FilterGrid *langeListe(int zeilen)
    {
        const QSqlDatabase db = Db::connection(QStringLiteral("g"));
        [&] {
            QVERIFY(!Db::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < ?) INSERT INTO t (lnummer, name) SELECT i * 10, "
                                                 "'Name ' || i FROM n"),
                              {zeilen}));
        }();
        dat->setChunked(true);
        dat->setCountOnDemand(true);
        dat->setRecordSource(QStringLiteral("SELECT * FROM t ORDER BY lnummer"));
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}});
        g->setFooterRows(1);
        g->setMultiSelection(true);
        fenster->show();
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
            QVERIFY(dat->refresh());
        }();
        QCoreApplication::processEvents();
        return g;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(!Db::create(env->tempPath(QStringLiteral("g.db")), QStringLiteral("g")));
        const QSqlDatabase db = Db::connection(QStringLiteral("g"));
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE t (lnummer INTEGER PRIMARY KEY, name TEXT, betrag CURRENCY, "
                                             "ort TEXT, land TEXT, plz TEXT, strasse TEXT, info TEXT)")));
        for (int i = 1; i <= 40; ++i)
            QVERIFY(!Db::exec(db,
                              QStringLiteral("INSERT INTO t VALUES (?, ?, ?, 'Ort mit langem Namen', 'Land', "
                                             "'12345', 'Straße mit langem Namen', 'Info')"),
                              {i * 10, QStringLiteral("Name %1").arg(i), qint64(i) * 12500}));
        fenster = std::make_unique<QWidget>();
        fenster->resize(440, 280);
        dat = new DataControl(QStringLiteral("dat"), fenster.get());
        dat->setDatabase(db);
        dat->setRecordSource(QStringLiteral("SELECT * FROM t ORDER BY lnummer"));
        QVERIFY(dat->refresh());
    }
    void cleanup()
    {
        fenster.reset();
        Db::close(QStringLiteral("g"));
        env.reset();
    }

    // Two grids on one source, each with its own columns; a new query and a move of the data
    // control raise no row change of the user's, a click does. A grid put out of sight follows
    // no query and shows the current rows and row once it is shown again.
    void vieleGridsEineQuelle()
    {
        FilterGrid *a = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}});
        FilterGrid *b = neuesGrid({{"Betrag", "betrag"}, {"Name", "name"}, {"Fehlt", "gibtsnicht"}});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QCOMPARE(a->model()->index(2, 1).data().toString(), QStringLiteral("Name 3"));
        a->hide();
        QCOMPARE(a->model()->rowCount(), 0);
        QCOMPARE(b->model()->index(2, 0).data().toString(), QStringLiteral("3,75"));
        QCOMPARE(b->model()->index(2, 2).data(), QVariant());
        QSignalSpy gewaehltA(a, &FilterGrid::rowPicked);
        QSignalSpy gewaehltB(b, &FilterGrid::rowPicked);
        QSignalSpy zurueckgesetztA(a->model(), &QAbstractItemModel::modelReset);
        dat->setRecordSource(QStringLiteral("SELECT * FROM t WHERE lnummer > ? ORDER BY lnummer"), {100});
        QVERIFY(dat->refresh());
        QVERIFY(dat->moveTo(4));
        QCOMPARE(zurueckgesetztA.size(), 0);
        QCOMPARE(b->currentIndex().row(), 4);
        QCOMPARE(b->model()->index(0, 1).data().toString(), QStringLiteral("Name 11"));
        a->show();
        QCOMPARE(a->model()->rowCount(), dat->recordCount());
        QCOMPARE(a->model()->index(0, 1).data().toString(), QStringLiteral("Name 11"));
        QCOMPARE(a->currentIndex().row(), 4);
        QCOMPARE(gewaehltA.size() + gewaehltB.size(), 0);
        klick(b, 2);
        QCOMPARE(gewaehltB.size(), 1);
        QCOMPARE(gewaehltB.at(0).at(0).toInt(), 2);
        QCOMPARE(gewaehltA.size(), 0);
    }

    // The header's height follows its captions and its font, however often it is asked for in
    // between: a caption of two lines, a larger font, and back.
    void kopfhoeheFolgtBeschriftung()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QHeaderView *kopf = g->horizontalHeader();
        const int einzeilig = kopf->sizeHint().height();
        QCOMPARE(kopf->sizeHint().height(), einzeilig);
        QVERIFY(g->model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Name\nzweite Zeile")));
        const int zweizeilig = kopf->sizeHint().height();
        QVERIFY(zweizeilig > einzeilig);
        QCoreApplication::processEvents();
        QCOMPARE(g->viewport()->geometry().top(), zweizeilig + g->frameWidth());
        QVERIFY(g->model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Name")));
        QCOMPARE(kopf->sizeHint().height(), einzeilig);
        QFont gross = kopf->font();
        gross.setPointSizeF(gross.pointSizeF() * 2);
        kopf->setFont(gross);
        QVERIFY(kopf->sizeHint().height() > einzeilig);
        g->setColumnHidden(1, true);
        g->setColumnHidden(1, false);
        QVERIFY(kopf->sizeHint().height() > einzeilig);
    }

    void formatterUndAusrichtung()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Betrag", "betrag"}});
        QList<int> gefragt;
        g->setFormatter([&](int spalte, const QVariant &wert) -> std::optional<QString> {
            gefragt << spalte;
            if (spalte != 1)
                return std::nullopt;
            return QStringLiteral("%1 €").arg(wert.value<Currency>().toString(2));
        });
        g->setColumnAlignment(1, Qt::AlignRight);
        const QModelIndex i = g->model()->index(0, 1);
        QCOMPARE(i.data().toString(), QStringLiteral("1,25 €"));
        QCOMPARE(i.data(Qt::EditRole).value<Currency>(), Currency::fromRaw(12500));
        QCOMPARE(g->model()->index(0, 0).data().toInt(), 10);
        QCOMPARE(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight);
        QVERIFY(gefragt.contains(0) && gefragt.contains(1));
        g->setZahlenformat(1, QStringLiteral("###,###,##0.00"));
        QCOMPARE(g->zahlenformat(1), QStringLiteral("###,###,##0.00"));
        QCOMPARE(g->zahlenformat(7), QString());
    }

    // The footer takes its room below the rows: the last row stays reachable above it.
    void fusszeile()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Betrag", "betrag"}});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        g->setFooterRows(2);
        g->setFooterText(0, QStringLiteral("Summe:\nMittelwert:"));
        g->setFooterText(1, QStringLiteral("512,50\n12,81"));
        QCOMPARE(g->footerText(0), QStringLiteral("Summe:\nMittelwert:"));
        QCoreApplication::processEvents();
        auto *fuss = g->findChild<QWidget *>(QStringLiteral("fusszeile"));
        QVERIFY(fuss && fuss->isVisible());
        QVERIFY(fuss->height() >= 2 * g->fontMetrics().lineSpacing());
        QCOMPARE(fuss->y(), g->viewport()->geometry().bottom() + 1);
        g->scrollToBottom();
        QCoreApplication::processEvents();
        const QRect letzte = g->visualRect(g->model()->index(39, 0));
        QVERIFY2(letzte.isValid() && letzte.bottom() <= g->viewport()->height(), "last row hidden by the footer");
        g->clearFooterTexts();
        QCOMPARE(g->footerText(1), QString());
        g->setFooterRows(0);
        QVERIFY(!fuss->isVisible());
    }

    // A sum wider than its column reaches over the empty column beside it, whole; beside a column
    // with a text of its own it stays in its column, shortened, instead of covering that text.
    void breiteSumme()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}, {"Betrag", "betrag"}, {"Ort", "ort"}});
        g->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        g->setColumnWidth(1, 120);
        g->setColumnWidth(2, 40);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        g->setFooterRows(2);
        g->setFooterText(0, QStringLiteral("Summe:\nMittelwert:"));
        const QString summe = QStringLiteral("4.356.150,50\n1.234,56");
        g->setFooterText(2, summe);
        QCoreApplication::processEvents();
        auto *fuss = g->findChild<QWidget *>(QStringLiteral("fusszeile"));
        QVERIFY(fuss);
        const int links = g->horizontalHeader()->sectionViewportPosition(2);
        const int rechts = links + g->columnWidth(2);
        // The columns of `bild` from `von` to `bis` in which the text colour shows.
        const auto gemalt = [&](const QImage &bild, int von, int bis) {
            const QColor schrift = fuss->palette().color(QPalette::ButtonText);
            QList<int> spalten;
            for (int x = std::max(0, von); x < std::min(bis, bild.width()); ++x)
                for (int y = 3; y < bild.height(); ++y)
                    if (qAbs(qGray(bild.pixel(x, y)) - qGray(schrift.rgb())) < 60) {
                        spalten << x;
                        break;
                    }
            return spalten;
        };
        const QImage weit = fuss->grab().toImage();
        const QList<int> ganz = gemalt(weit, links - 120, rechts);
        QVERIFY(!ganz.isEmpty());
        // Whole: as wide as the sum's widest line, ending inside its own column.
        QVERIFY2(ganz.last() - ganz.first() + 4 >= fuss->fontMetrics().horizontalAdvance("4.356.150,50"),
                 qPrintable(QString("painted from %1 to %2").arg(ganz.first()).arg(ganz.last())));
        QVERIFY(ganz.first() < links && ganz.last() < rechts);

        g->setFooterText(1, QStringLiteral("x"));
        QCoreApplication::processEvents();
        const QImage eng = fuss->grab().toImage();
        const int xEnde = g->horizontalHeader()->sectionViewportPosition(1) + 3 +
                          fuss->fontMetrics().horizontalAdvance("x") + 2;
        QVERIFY2(gemalt(eng, xEnde, links + 1).isEmpty(), "the sum covers its neighbour's text");
        QVERIFY(!gemalt(eng, links, rechts).isEmpty());

        // Aligned left with a text on its right, it reaches over the empty column on its left,
        // whole, and ends in its own column.
        g->setColumnAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
        g->setFooterText(1, QString());
        g->setFooterText(3, QStringLiteral("y"));
        QCoreApplication::processEvents();
        const QList<int> links2 = gemalt(fuss->grab().toImage(), links - 120, rechts + 1);
        QVERIFY(!links2.isEmpty());
        QVERIFY(links2.last() - links2.first() + 4 >= fuss->fontMetrics().horizontalAdvance("4.356.150,50"));
        QVERIFY(links2.first() < links && links2.last() < rechts);
    }

    // Fixed columns keep their place while the others scroll; their filter cells are the pane's.
    void festeSpalten()
    {
        FilterGrid *g = neuesGrid(alleSpalten());
        for (int c = 0; c < 8; ++c)
            g->setColumnWidth(c, 110);
        // By field, without regard to case; a field the grid does not show is passed over.
        g->setFixedColumns({"lnummer", "Betrag", "gibtsnicht"});
        QCOMPARE(g->spalte("BETRAG"), 2);
        QCOMPARE(g->spalte("gibtsnicht"), -1);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        auto *pane = g->findChild<QTableView *>(QStringLiteral("festeSpalten"));
        QVERIFY(pane && pane->isVisible());
        QVERIFY(!pane->isColumnHidden(0) && !pane->isColumnHidden(2) && pane->isColumnHidden(1));
        QCOMPARE(pane->width(), 220);
        QCOMPARE(g->horizontalHeader()->visualIndex(2), 1);
        QVERIFY(pane->isAncestorOf(g->filterCell(2)));
        QVERIFY(!pane->isAncestorOf(g->filterCell(3)));
        QSignalSpy filter(g, &FilterGrid::filterChange);
        QTest::keyClicks(g->filterCell(2), QStringLiteral("1"));
        QCOMPARE(filter.size(), 1);
        QCOMPARE(g->filterText(2), QStringLiteral("1"));
        const QPoint vorher = pane->pos();
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(pane->pos(), vorher);
        QCOMPARE(g->leftColumn(), g->columnAt(220));
        QVERIFY(g->leftColumn() != 1);
        // Both panes show the same current row.
        klick(g, 5);
        QCOMPARE(pane->currentIndex().row(), 5);
        g->setFixedColumns({});
        QVERIFY(!g->findChild<QTableView *>(QStringLiteral("festeSpalten")));
        QVERIFY(g->filterCell(2)->isEnabled());
    }

    void auswahlInReihenfolge()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}});
        g->setMultiSelection(true);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        klick(g, 3);
        klick(g, 1, Qt::ControlModifier);
        klick(g, 5, Qt::ControlModifier);
        QCOMPARE(g->selectedRows(), QList<int>({3, 1, 5}));
        QCOMPARE(g->selectedKeys(), QList<qint64>({40, 20, 60}));
        klick(g, 1, Qt::ControlModifier);
        QCOMPARE(g->selectedKeys(), QList<qint64>({40, 60}));
        // A new list: only the current row is selected.
        QVERIFY(dat->refresh());
        QCOMPARE(g->selectedKeys(), QList<qint64>({10}));
    }

    // The row numbers' column is as wide as a plain row header makes it, also after a new list and
    // a new font; a new list measures no label that was measured before.
    void zeilenkopf()
    {
        FilterGrid *g = neuesGrid({{"Nr", "lnummer"}, {"Name", "name"}});
        QTableView plain;
        plain.setModel(g->model());
        auto stil = std::make_unique<MessendeStil>();
        g->verticalHeader()->setStyle(stil.get());
        stil->fuer = g->verticalHeader();
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QCOMPARE(g->verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
        QVERIFY(stil->gemessen > 0);
        stil->gemessen = 0;
        dat->setRecordSource(QStringLiteral("SELECT * FROM t WHERE lnummer > ? ORDER BY lnummer"), {100});
        QVERIFY(dat->refresh());
        QCoreApplication::processEvents();
        QCOMPARE(stil->gemessen, 0);
        QCOMPARE(g->verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
        const int schmal = g->verticalHeader()->sizeHint().width();
        QFont gross = g->verticalHeader()->font();
        gross.setPointSize(30);
        g->verticalHeader()->setFont(gross);
        plain.verticalHeader()->setFont(gross);
        QVERIFY(g->verticalHeader()->sizeHint().width() > schmal);
        QCOMPARE(g->verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
        QVERIFY(stil->gemessen > 0);
        g->verticalHeader()->setStyle(nullptr);
    }

    // A list whose count waits: the grid offers the rows read and counts the rest only as the
    // view scrolls to their end or a key moves to the end or past them; the current row, the
    // selection and the place in view stay.
    void zaehltAmEnde()
    {
        FilterGrid *g = langeListe(300);
        QCOMPARE(g->model()->rowCount(), 64);
        QVERIFY(g->model()->canFetchMore({}));
        klick(g, 3);
        klick(g, 5, Qt::ControlModifier);
        QScrollBar *leiste = g->verticalScrollBar();
        // Scrolled down screen by screen, as the wheel or the bar's arrow does: at the end of the
        // rows read the bar takes the whole list, and the scrolling goes on to its end.
        const int ersteLaenge = leiste->maximum();
        for (int i = 0; i < 100 && leiste->value() < leiste->maximum(); ++i) {
            leiste->setValue(leiste->value() + leiste->pageStep());
            QCoreApplication::processEvents();
        }
        QVERIFY(!g->model()->canFetchMore({}));
        QVERIFY(leiste->maximum() > ersteLaenge);
        QCOMPARE(g->model()->rowCount(), 300);
        QCOMPARE(leiste->value(), leiste->maximum());
        // The last row in view, with its values; what the user had selected stays.
        const QModelIndex letzte = g->model()->index(299, 1);
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(letzte)));
        QCOMPARE(letzte.data().toString(), QStringLiteral("Name 300"));
        QCOMPARE(g->selectedKeys(), QList<qint64>({40, 60}));
        QCOMPARE(g->currentIndex().row(), 5);
    }

    void tasteZaehlt_data()
    {
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("bis"); // -1: past the rows read
        QTest::newRow("Ctrl+End") << 0 << int(Qt::Key_End) << int(Qt::ControlModifier) << 299;
        QTest::newRow("Down at the last row read") << 63 << int(Qt::Key_Down) << 0 << 64;
        QTest::newRow("PgDn near the last row read") << 60 << int(Qt::Key_PageDown) << 0 << -1;
        QTest::newRow("Shift+Ctrl+End") << 2 << int(Qt::Key_End) << int(Qt::ShiftModifier | Qt::ControlModifier) << 299;
    }
    void tasteZaehlt()
    {
        QFETCH(int, von);
        QFETCH(int, taste);
        QFETCH(int, mod);
        QFETCH(int, bis);
        FilterGrid *g = langeListe(300);
        // A row at the end of those read in view is the end of the bar: the view counts itself.
        g->setCurrentIndex(g->model()->index(von, 0));
        if (von < 30)
            QVERIFY(g->model()->canFetchMore({}));
        g->setFocus();
        QTest::keyClick(g, Qt::Key(taste), Qt::KeyboardModifiers(mod));
        QCOMPARE(g->model()->rowCount(), 300);
        if (bis >= 0)
            QCOMPARE(g->currentIndex().row(), bis);
        else
            QVERIFY(g->currentIndex().row() > 63);
        const int r = g->currentIndex().row();
        QCOMPARE(g->model()->index(r, 1).data().toString(), QStringLiteral("Name %1").arg(r + 1));
        // The view goes along with the row the key moved to.
        QCoreApplication::processEvents();
        QVERIFY(g->viewport()->rect().contains(g->visualRect(g->currentIndex()).center()));
    }

    // The pinned pane, the row heads and the scrolled columns show the same rows after every key
    // that moves far in a list whose count waits.
    void festeSpaltenFolgen_data()
    {
        QTest::addColumn<QList<int>>("tasten");
        QTest::newRow("Ctrl+End") << QList<int>{Qt::Key_End};
        QTest::newRow("Ctrl+End, Ctrl+Home") << QList<int>{Qt::Key_End, Qt::Key_Home};
        QTest::newRow("Ctrl+End twice") << QList<int>{Qt::Key_End, Qt::Key_End};
    }
    void festeSpaltenFolgen()
    {
        QFETCH(QList<int>, tasten);
        FilterGrid *g = langeListe(300);
        g->setFixedColumns({"lnummer"});
        // As the windows do: the row the user picks becomes the data control's current row.
        connect(g, &FilterGrid::rowPicked, dat, [this](int zeile) { dat->moveTo(zeile); });
        QCoreApplication::processEvents();
        auto *pane = g->findChild<QTableView *>(QStringLiteral("festeSpalten"));
        QVERIFY(pane);
        klick(g, 3);
        for (const int t : tasten) {
            QTest::keyClick(g, Qt::Key(t), Qt::ControlModifier);
            // At once, before the views' own layouts come round: the pane is where the rows are.
            QCOMPARE(pane->verticalScrollBar()->value(), g->verticalScrollBar()->value());
            QCoreApplication::processEvents();
            QCOMPARE(pane->verticalScrollBar()->value(), g->verticalScrollBar()->value());
            const int ziel = t == Qt::Key_End ? 299 : 0;
            QCOMPARE(g->currentIndex().row(), ziel);
            QCOMPARE(pane->currentIndex().row(), ziel);
            // Row by row down the view: the pane's row, the row head's and the main view's agree.
            const int hoehe = qMin(g->viewport()->height(), pane->viewport()->height());
            for (int y = 2; y < hoehe; y += g->verticalHeader()->defaultSectionSize()) {
                const int zeile = g->rowAt(y);
                QCOMPARE(pane->rowAt(y), zeile);
                QCOMPARE(g->verticalHeader()->logicalIndexAt(y), zeile);
            }
            QVERIFY(g->viewport()->rect().contains(g->visualRect(g->currentIndex()).center()));
            QVERIFY(pane->viewport()->rect().contains(pane->visualRect(pane->currentIndex()).center()));
        }
    }

    // Ctrl+A selects every row of the list, not only those read; a key that stays among the
    // rows read counts nothing.
    void allesWaehlen()
    {
        FilterGrid *g = langeListe(300);
        g->setCurrentIndex(g->model()->index(10, 0));
        g->setFocus();
        for (const Qt::Key t : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
            QTest::keyClick(g, t);
        QVERIFY(g->model()->canFetchMore({}));
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(g->selectedKeys().size(), 300);
        QVERIFY(g->selectedKeys().contains(3000));
    }

    // The grid's cells look exactly as the style paints them: plain, cut short, aligned, coloured
    // and in a font of the model's, selected, current, in an active and an inactive window; at
    // every paint, also after a column, a text or an alignment changed.
    void malenWieDerStil_data()
    {
        QTest::addColumn<int>("punkte");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<int>("kuerzen");
        QTest::addColumn<bool>("umbrechen");
        QTest::addColumn<int>("zeilenhoehe"); // 0: the view's own
        QTest::newRow("inaktiv") << 0 << false << int(Qt::ElideRight) << true << 0;
        QTest::newRow("aktiv") << 0 << true << int(Qt::ElideRight) << true << 0;
        QTest::newRow("ohne Umbruch") << 0 << true << int(Qt::ElideRight) << false << 0;
        QTest::newRow("links gekuerzt") << 0 << true << int(Qt::ElideLeft) << false << 0;
        QTest::newRow("mitte gekuerzt") << 0 << false << int(Qt::ElideMiddle) << false << 0;
        QTest::newRow("ungekuerzt") << 0 << true << int(Qt::ElideNone) << false << 0;
        QTest::newRow("30 Punkte") << 30 << true << int(Qt::ElideRight) << true << 0;
        QTest::newRow("30 Punkte ohne Umbruch") << 30 << false << int(Qt::ElideRight) << false << 0;
        // Wrapped text of which two lines or more show, the last elided or cut.
        for (const int h : {24, 31, 40, 47, 70})
            for (const int k : {int(Qt::ElideRight), int(Qt::ElideLeft), int(Qt::ElideMiddle), int(Qt::ElideNone)})
                QTest::addRow("umgebrochen %d px, Kuerzung %d", h, k) << 0 << (h % 2 == 0) << k << true << h;
    }
    void malenWieDerStil()
    {
        QFETCH(int, punkte);
        QFETCH(bool, aktiv);
        QFETCH(int, kuerzen);
        QFETCH(bool, umbrechen);
        QFETCH(int, zeilenhoehe);
        QStandardItemModel m(7, 4);
        const QStringList texte{QStringLiteral("Lieferschein"), QStringLiteral("Ein Text, länger als die Spalte breit ist"),
                                QStringLiteral("1.234.567,89"), QString(), QStringLiteral("Zwei\nZeilen"),
                                QStringLiteral("Wägung"), QStringLiteral("Ein_Wort_länger_als_die_Spalte_breit_ist")};
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 4; ++c)
                m.setData(m.index(r, c), texte.at((r + c) % texte.size()));
        m.setData(m.index(0, 2), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m.setData(m.index(1, 2), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m.setData(m.index(2, 1), int(Qt::AlignHCenter | Qt::AlignTop), Qt::TextAlignmentRole);
        m.setData(m.index(3, 1), int(Qt::AlignLeft | Qt::AlignBottom), Qt::TextAlignmentRole);
        m.setData(m.index(0, 1), QColor(Qt::red), Qt::ForegroundRole);
        m.setData(m.index(1, 0), QColor(Qt::yellow), Qt::BackgroundRole);
        QFont fett;
        fett.setBold(true);
        fett.setItalic(true);
        m.setData(m.index(2, 0), fett, Qt::FontRole);
        m.setData(m.index(5, 0), QColor(Qt::blue), Qt::DecorationRole);
        m.item(5, 3)->setCheckable(true);

        FilterGrid grid;
        QTableView v;
        if (punkte) {
            QFont f = v.font();
            f.setPointSize(punkte);
            v.setFont(f);
        }
        v.setModel(&m);
        if (zeilenhoehe)
            v.verticalHeader()->setDefaultSectionSize(zeilenhoehe);
        v.setAlternatingRowColors(true);
        v.setTextElideMode(Qt::TextElideMode(kuerzen));
        v.setWordWrap(umbrechen);
        v.setSelectionBehavior(QAbstractItemView::SelectRows);
        v.resize(punkte ? 700 : 420, punkte ? 380 : 200);
        v.selectionModel()->setCurrentIndex(m.index(1, 1), QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        if (aktiv) {
            v.show();
            QApplication::setActiveWindow(&v);
            v.setFocus();
            QVERIFY(QTest::qWaitForWindowActive(&v));
        }
        QStyledItemDelegate stil;
        v.setItemDelegate(&stil);
        const QImage erwartet = v.grab().toImage();
        v.setItemDelegate(grid.itemDelegate());
        const QImage bild = v.grab().toImage();
        QCOMPARE(bild.size(), erwartet.size());
        QVERIFY(bild == erwartet);
        // Painted again, the cells come from the layouts kept at the first paint: the same.
        QVERIFY(v.grab().toImage() == erwartet);
        // A narrower column, another text and a row's new alignment are laid out anew, not taken
        // from the layouts kept for the cells before.
        v.setColumnWidth(1, v.columnWidth(1) - 17);
        m.setData(m.index(0, 0), QStringLiteral("Lieferscheine"));
        m.setData(m.index(6, 2), int(Qt::AlignRight | Qt::AlignBottom), Qt::TextAlignmentRole);
        QCoreApplication::processEvents();
        v.setItemDelegate(&stil);
        const QImage erwartetDanach = v.grab().toImage();
        v.setItemDelegate(grid.itemDelegate());
        QVERIFY(v.grab().toImage() == erwartetDanach);
    }

    // A new query keeps the column scrolled to the left edge.
    void spaltePositionBleibt()
    {
        FilterGrid *g = neuesGrid(alleSpalten());
        for (int c = 0; c < 8; ++c)
            g->setColumnWidth(c, 110);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        g->setLeftColumn(3);
        QCOMPARE(g->leftColumn(), 3);
        QVERIFY(dat->refresh());
        QCoreApplication::processEvents();
        QCOMPARE(g->leftColumn(), 3);
    }
};

QTEST_MAIN(tst_filtergrid)
#include "tst_filtergrid.moc"
