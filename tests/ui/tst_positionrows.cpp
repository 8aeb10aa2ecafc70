// The visible rows over a window's position array: which rows show a position, the scroll range,
// which rows a store writes back, and the scroll guard when the check of the entered rows fails.
#include "support/testenvironment.h"
#include "ui/positionrows.h"

#include "platform/globals.h"
#include "platform/vbcolor.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Eight rows of one field each; a row shows the `position` of its element.
struct RowCount
{
    explicit RowCount(int anzahl)
    {
        positionen.neu(1);
        positionen.beginLoad();
        for (int i = 1; i <= anzahl; ++i)
            positionen.appendLoaded()->position = i;
        vsb = new QScrollBar(Qt::Vertical, &fenster);
        auto *l = new QVBoxLayout(&fenster);
        for (int r = 0; r < PositionRows::RowCount; ++r) {
            felder[r] = new QLineEdit(&fenster);
            l->addWidget(felder[r]);
        }
        PositionRows::Hooks h;
        h.onFill = [this](int z, Belegposition &p, PositionRows::Filling art) {
            felder[z]->setText(QString::number(p.position));
            fuellungen << art;
        };
        h.speichern = [this](int z, Belegposition &p) { p.position = felder[z]->text().toInt(); };
        h.clearRow = [this](int z) { felder[z]->clear(); };
        h.pruefen = [this] { return pruefungGeht; };
        h.berechnen = [this] { ++berechnet; };
        zeilen = std::make_unique<PositionRows>(positionen, vsb, std::move(h));
        for (int r = 0; r < PositionRows::RowCount; ++r)
            zeilen->setRowFields(r, {felder[r]});
        zeilen->showFirstRows();
    }
    QStringList gezeigt() const
    {
        QStringList t;
        for (QLineEdit *f : felder)
            t << f->text();
        return t;
    }
    int aktiv() const
    {
        int n = 0;
        for (int r = 0; r < PositionRows::RowCount; ++r)
            n += zeilen->rowActive(r) && felder[r]->isEnabled() ? 1 : 0;
        return n;
    }

    TestEnvironment env;
    QWidget fenster;
    PositionArray positionen;
    QScrollBar *vsb;
    std::array<QLineEdit *, PositionRows::RowCount> felder{};
    std::unique_ptr<PositionRows> zeilen;
    QList<PositionRows::Filling> fuellungen;
    bool pruefungGeht = true;
    int berechnet = 0;
};

} // namespace

class tst_positionrows : public QObject
{
    Q_OBJECT
private slots:
    void anzeige_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("aktiv");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("tabulator");
        QTest::newRow("no positions") << 0 << 0 << 1 << false;
        QTest::newRow("three") << 3 << 3 << 1 << false;
        QTest::newRow("eight") << 8 << 8 << 1 << false;
        QTest::newRow("nine") << 9 << 8 << 2 << true;
        QTest::newRow("eleven") << 11 << 8 << 4 << true;
    }
    // A fill shows the first positions, disables and empties the rest in the disabled colour, and
    // gives the scroll bar a range that keeps the rows inside the array.
    void anzeige()
    {
        QFETCH(int, anzahl);
        QFETCH(int, aktiv);
        QFETCH(int, maximum);
        QFETCH(bool, tabulator);
        RowCount z(anzahl);
        QCOMPARE(z.aktiv(), aktiv);
        QCOMPARE(z.vsb->maximum(), maximum);
        QCOMPARE(z.vsb->value(), 1);
        QCOMPARE(z.vsb->focusPolicy() != Qt::NoFocus, tabulator);
        QCOMPARE(z.berechnet, 1);
        QCOMPARE(z.zeilen->LadeSperre, 0);
        for (int r = 0; r < PositionRows::RowCount; ++r) {
            QCOMPARE(z.felder[r]->text(), r < aktiv ? QString::number(r + 1) : QString());
            const QColor hintergrund = z.felder[r]->palette().color(QPalette::Base);
            QCOMPARE(hintergrund == fromVbColor(g().Feldfarbe), r >= aktiv);
        }
    }

    // Scrolling stores the entered rows and shows the rows from the new first position; a failed
    // check puts the bar back, stores nothing and leaves the bar usable.
    void browse_data()
    {
        QTest::addColumn<bool>("pruefungGeht");
        QTest::newRow("check passes") << true;
        QTest::newRow("check fails") << false;
    }
    void browse()
    {
        QFETCH(bool, pruefungGeht);
        RowCount z(11);
        z.pruefungGeht = pruefungGeht;
        z.felder[1]->setText(QStringLiteral("20"));
        z.zeilen->setRowEdited(1, 1);
        z.vsb->setValue(4);
        QVERIFY(z.vsb->isEnabled());
        if (pruefungGeht) {
            QCOMPARE(z.positionen.PositionErsteZeile(), 4);
            QCOMPARE(z.positionen[2].position, 20);
            QCOMPARE(z.gezeigt().join(u','), QStringLiteral("4,5,6,7,8,9,10,11"));
            QCOMPARE(z.fuellungen.last(), PositionRows::Filling::Laden);
            QCOMPARE(z.zeilen->rowEdited(1), 0);
        } else {
            QCOMPARE(z.vsb->value(), 1);
            QCOMPARE(z.positionen.PositionErsteZeile(), 1);
            QCOMPARE(z.positionen[2].position, 2);
            QCOMPARE(z.felder[1]->text(), QStringLiteral("20"));
            QCOMPARE(z.zeilen->rowEdited(1), 1);
        }
    }

    // Only entered rows go back into their elements, and a store ends at the first row that shows
    // no position.
    void speichern()
    {
        RowCount z(3);
        for (int r = 0; r < PositionRows::RowCount; ++r)
            z.felder[r]->setText(QString::number(100 + r));
        z.zeilen->setRowEdited(0, 1);
        z.zeilen->setRowEdited(2, 1);
        z.zeilen->setRowEdited(5, 1);
        z.zeilen->storeRows();
        QCOMPARE(z.positionen[1].position, 100);
        QCOMPARE(z.positionen[2].position, 2);
        QCOMPARE(z.positionen[3].position, 102);
        QCOMPARE(z.zeilen->rowEdited(0), 0);
        QCOMPARE(z.zeilen->rowEdited(5), 1);
    }
};

QTEST_MAIN(tst_positionrows)
#include "tst_positionrows.moc"
