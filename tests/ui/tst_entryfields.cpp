// Number, date and time fields, colour swatch, filter list and wait cursor, as real widgets in a
// shown window: typed with QTest, left with Tab or Enter.
#include "support/testenvironment.h"
#include "ui/colorswatch.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"
#include "ui/waitcursor.h"

#include "platform/clock.h"
#include "platform/format.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

std::optional<Currency> betrag(const QString &text)
{
    return text.isEmpty() ? std::nullopt : Currency::parse(text);
}

QString wert(const EntryField *f)
{
    if (auto *n = qobject_cast<const NumberField *>(f))
        return n->value() ? n->value()->toString(4) : QString();
    if (auto *d = qobject_cast<const DateField *>(f))
        return d->value();
    return qobject_cast<const TimeField *>(f)->value();
}

// A window with the field under test and a plain line after it, shown and active, so that Tab
// and Enter move the focus as they do in the program.
struct Windows
{
    explicit Windows(EntryField *f) : feld(f)
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(feld);
        l->addWidget(danach);
        w.show();
        w.activateWindow();
        ok = QTest::qWaitForWindowActive(&w);
        feld->setFocus(Qt::OtherFocusReason);
    }
    // Replaces the field's text as the user does: everything selected, then typed over.
    void tippen(const QString &tasten)
    {
        feld->selectAll();
        if (tasten == u"<leer>")
            QTest::keyClick(feld, Qt::Key_Backspace);
        else
            for (QChar c : tasten) {
                if (c.unicode() < 128)
                    QTest::keyClick(feld, c.toLatin1());
                else // "€" has no key of its own here
                    QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
    }
    QWidget w;
    EntryField *feld;
    QLineEdit *danach = new QLineEdit;
    bool ok = false;
};

} // namespace

class tst_entryfields : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // What the user types, how the field is left, and what it holds and shows then; a refused
    // entry keeps the value, says why and stays in the field as typed (an empty text column).
    void typing_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("abgelehnt");

        const QString betrag = QStringLiteral("###,###,##0.00");
        const auto zahl = [&](const char *name, const QString &muster, const QString &von, const QString &bis,
                              const QString &tasten, const QString &w, const QString &t, int abgelehnt) {
            QTest::newRow(name) << "number" << muster << von << bis << "5" << tasten << false << w << t << abgelehnt;
        };
        zahl("grouped on leaving", betrag, "", "", "1234,5", "1234,5000", "1.234,50", 0);
        zahl("thousands points typed", betrag, "", "", "1.234,5", "1234,5000", "1.234,50", 0);
        zahl("negative", betrag, "", "", "-0,5", "-0,5000", "-0,50", 0);
        zahl("emptied is Null", betrag, "", "", "<leer>", "", "", 0);
        zahl("a point is no decimal comma", betrag, "", "", "12.5", "5,0000", "", EntryField::NotAValue);
        zahl("letters are not taken", betrag, "", "", "1a2B", "12,0000", "12,00", 0);
        zahl("a code typed over the value", "########0", "1", "99999999", "105HEIDEH", "105,0000", "105", 0);
        zahl("only letters keep the value", "0", "0", "4", "Handel", "5,0000", "5", 0);
        zahl("two commas", betrag, "", "", "1,2,3", "5,0000", "", EntryField::NotAValue);
        zahl("more decimals than shown", betrag, "", "", "1,234", "5,0000", "", EntryField::NotAValue);
        zahl("beyond Currency", betrag, "", "", "99999999999999999999", "5,0000", "", EntryField::NotAValue);
        zahl("below the minimum", betrag, "0", "1000", "-1", "5,0000", "", EntryField::BelowMinimum);
        zahl("above the maximum", betrag, "0", "1000", "1000,01", "5,0000", "", EntryField::AboveMaximum);
        zahl("on the maximum", betrag, "0", "1000", "1000", "1000,0000", "1.000,00", 0);
        zahl("whole numbers only", "########", "1", "99999999", "12,75", "5,0000", "", EntryField::NotAValue);
        zahl("whole number", "########", "1", "99999999", "12345678", "12345678,0000", "12345678", 0);
        zahl("pattern with a unit", "###,##0.00 €", "", "", "1234,5 €", "1234,5000", "1.234,50 €", 0);
        zahl("unit left out", "###,##0.00 €", "", "", "12", "12,0000", "12,00 €", 0);
        zahl("decimals where there are", "###,###,##0.####", "", "", "12,50", "12,5000", "12,5", 0);
        QTest::newRow("Enter takes the entry") << "number" << betrag << ""
                                               << ""
                                               << "5"
                                               << "7" << true << "7,0000"
                                               << "7,00" << 0;

        const auto datum = [&](const char *name, const QString &tasten, bool enter, const QString &w, const QString &t,
                               int abgelehnt) {
            QTest::newRow(name) << "date"
                                << ""
                                << "20000101"
                                << "20991231"
                                << "20240101" << tasten << enter << w << t << abgelehnt;
        };
        datum("date", "29022024", false, "20240229", "29.02.2024", 0);
        datum("day and month of one digit", "1.3.2024", false, "20240301", "01.03.2024", 0);
        datum("date by Enter", "15032024", true, "20240315", "15.03.2024", 0);
        datum("day that does not exist", "31022024", false, "20240101", "", EntryField::NotAValue);
        datum("incomplete date", "1203", false, "20240101", "", EntryField::NotAValue);
        datum("before the range", "31121999", false, "20240101", "", EntryField::BelowMinimum);
        datum("after the range", "01012100", false, "20240101", "", EntryField::AboveMaximum);
        datum("emptied is no date", "<leer>", false, "", "..", 0);

        const auto zeit = [&](const char *name, const QString &tasten, const QString &w, const QString &t,
                              int abgelehnt) {
            QTest::newRow(name) << "time"
                                << ""
                                << ""
                                << ""
                                << "080000" << tasten << false << w << t << abgelehnt;
        };
        zeit("time", "123045", "123045", "12:30:45", 0);
        zeit("seconds left open", "1230", "123000", "12:30:00", 0);
        zeit("hour 25", "2500", "080000", "", EntryField::NotAValue);
        zeit("minutes missing", "12", "080000", "", EntryField::NotAValue);
        zeit("emptied is no time", "<leer>", "", "::", 0);
    }
    void typing()
    {
        QFETCH(QString, art);
        QFETCH(QString, muster);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, start);
        QFETCH(QString, tasten);
        QFETCH(bool, enter);
        QFETCH(QString, wert);
        QFETCH(QString, text);
        QFETCH(int, abgelehnt);

        EntryField *feld = nullptr;
        if (art == u"number") {
            auto *n = new NumberField;
            n->setFormat(muster);
            n->setRange(betrag(von), betrag(bis));
            n->setValue(betrag(start));
            feld = n;
        } else if (art == u"date") {
            auto *d = new DateField;
            d->setRange(QDate::fromString(von, "yyyyMMdd"), QDate::fromString(bis, "yyyyMMdd"));
            d->setValue(start);
            feld = d;
        } else {
            auto *t = new TimeField;
            t->setValue(start);
            feld = t;
        }
        Windows f(feld);
        QVERIFY(f.ok);
        QSignalSpy ungueltig(feld, &EntryField::invalidEntry);
        f.tippen(tasten);
        const QString getippt = feld->text();
        if (enter)
            QTest::keyClick(feld, Qt::Key_Return);
        else
            QTest::keyClick(feld, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), enter ? static_cast<QWidget *>(feld) : f.danach);
        QCOMPARE(::wert(feld), wert);
        QCOMPARE(feld->text(), abgelehnt ? getippt : text);
        QCOMPARE(feld->hasRefusedEntry(), abgelehnt != 0);
        QCOMPARE(ungueltig.size(), abgelehnt ? 1 : 0);
        if (abgelehnt) {
            QCOMPARE(ungueltig[0][0].toString(), getippt);
            QCOMPARE(ungueltig[0][1].toInt(), abgelehnt);
        }
    }

    // Digits typed into an empty time or date field fill it from its first place, wherever the
    // cursor stood (the end, after the program moved the focus there).
    void emptyMaskedFieldFillsFromItsStart_data()
    {
        QTest::addColumn<bool>("zeit");
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("wert");
        QTest::newRow("time") << true << "070000"
                              << "070000";
        QTest::newRow("date") << false << "05032024"
                              << "20240305";
    }
    void emptyMaskedFieldFillsFromItsStart()
    {
        QFETCH(bool, zeit);
        QFETCH(QString, tasten);
        QFETCH(QString, wert);
        EntryField *feld = zeit ? static_cast<EntryField *>(new TimeField) : new DateField;
        Windows f(feld);
        QVERIFY(f.ok);
        feld->end(false);
        QTest::keyClicks(feld, tasten);
        QTest::keyClick(feld, Qt::Key_Tab);
        QCOMPARE(::wert(feld), wert);
    }

    // A date field holding a date, entered by the keys: a whole date typed replaces the one shown,
    // whether Tab or Enter (the window moving the focus on) brought the keys there.
    void dateTypedOverOnEntry_data()
    {
        QTest::addColumn<int>("grund");
        QTest::newRow("Tab") << int(Qt::TabFocusReason);
        QTest::newRow("Enter stepping on") << int(Qt::OtherFocusReason);
    }
    void dateTypedOverOnEntry()
    {
        QFETCH(int, grund);
        auto *d = new DateField;
        d->setValue(QStringLiteral("20270102"));
        Windows f(d);
        QVERIFY(f.ok);
        f.danach->setFocus();
        d->setFocus(Qt::FocusReason(grund));
        QTest::keyClicks(d, QStringLiteral("31122026"));
        QTest::keyClick(d, Qt::Key_Tab);
        QCOMPARE(d->value(), QStringLiteral("20261231"));
        QCOMPARE(d->text(), QStringLiteral("31.12.2026"));
    }

    // A value the window proposes on entering (the time of day, today's date) is typed over from
    // its start: a time typed with four digits takes no seconds of the proposal, while a date's
    // proposed year stays where only day and month are typed.
    void proposalTypedOver_data()
    {
        QTest::addColumn<bool>("zeit");
        QTest::addColumn<QString>("vorschlag");
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("wert");
        QTest::newRow("time, four digits") << true << "083043" << "0700" << "070000";
        QTest::newRow("time, six digits") << true << "083043" << "113015" << "113015";
        QTest::newRow("date, day and month") << false << "20240305" << "0103" << "20240301";
    }
    void proposalTypedOver()
    {
        QFETCH(bool, zeit);
        QFETCH(QString, vorschlag);
        QFETCH(QString, tasten);
        QFETCH(QString, wert);
        EntryField *feld = zeit ? static_cast<EntryField *>(new TimeField) : new DateField;
        Windows f(feld);
        QVERIFY(f.ok);
        QCOMPARE(QApplication::focusWidget(), feld);
        if (auto *t = qobject_cast<TimeField *>(feld))
            t->setValue(vorschlag);
        else
            qobject_cast<DateField *>(feld)->setValue(vorschlag);
        QTest::keyClicks(feld, tasten);
        QTest::keyClick(feld, Qt::Key_Tab);
        QCOMPARE(::wert(feld), wert);
    }

    // A number field entered by the keyboard or the program shows its value selected, also when
    // a value is written into it before the user types; a click places the cursor, and once
    // typed into, a value written is not selected.
    void numberSelectedOnEntry_data()
    {
        QTest::addColumn<int>("grund");
        QTest::addColumn<bool>("ausgewaehlt");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("set by the program (Enter stepping on)") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << false;
    }
    void numberSelectedOnEntry()
    {
        QFETCH(int, grund);
        QFETCH(bool, ausgewaehlt);
        auto *n = new NumberField;
        n->setValue(Currency());
        Windows f(n);
        QVERIFY(f.ok);
        f.danach->setFocus();
        n->setFocus(Qt::FocusReason(grund));
        QCOMPARE(n->text(), QStringLiteral("0,00"));
        QCOMPARE(n->selectedText(), ausgewaehlt ? n->text() : QString());
        n->setValue(*Currency::parse(u"450"));
        QCOMPARE(n->selectedText(), ausgewaehlt ? QStringLiteral("450,00") : QString());
        QTest::keyClick(n, Qt::Key_8);
        QCOMPARE(n->text(), ausgewaehlt ? QStringLiteral("8") : QStringLiteral("450,008"));
        n->setValue(*Currency::parse(u"9"));
        QCOMPARE(n->selectedText(), QString());
    }

    // A refused entry stays until it is corrected: every further commit refuses it again (a
    // move of the focus alone does not), a value set by code replaces it, a corrected entry is
    // taken.
    void refusedEntryStays()
    {
        auto *n = new NumberField;
        n->setFormat("###,##0.00");
        n->setRange(Currency(), Currency::fromInt(100));
        n->setValue(Currency::fromInt(5));
        Windows f(n);
        QVERIFY(f.ok);
        QSignalSpy ungueltig(n, &EntryField::invalidEntry);
        f.tippen("200");
        QTest::keyClick(n, Qt::Key_Tab);
        QCOMPARE(n->text(), "200");
        n->setFocus();
        QTest::keyClick(n, Qt::Key_Tab);
        QCOMPARE(ungueltig.size(), 1);
        QVERIFY(!n->commit());
        QCOMPARE(ungueltig.size(), 2);
        n->setFocus();
        QTest::keyClick(n, Qt::Key_Return);
        QCOMPARE(ungueltig.size(), 3);
        QVERIFY(n->hasRefusedEntry());
        QCOMPARE(n->value(), Currency::fromInt(5));
        n->setFocus();
        f.tippen("50");
        QTest::keyClick(n, Qt::Key_Tab);
        QVERIFY(!n->hasRefusedEntry());
        QCOMPARE(n->value(), Currency::fromInt(50));
        n->setFocus();
        f.tippen("1,2,3");
        QTest::keyClick(n, Qt::Key_Tab);
        QVERIFY(n->hasRefusedEntry());
        n->setValue(Currency::fromInt(7));
        QVERIFY(!n->hasRefusedEntry());
        QCOMPARE(n->text(), "7,00");
    }

    // Decimals typed beyond the pattern's: refused, cut, rounded or kept as the field says; the
    // limits hold for the value taken. A field that reads the leading number takes "3abc" as 3.
    void excessDecimals_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("fuehrend");
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<int>("abgelehnt");
        using E = NumberField::ExcessDecimals;
        QTest::newRow("refused") << int(E::Refuse) << false << "1,235" << "5,0000" << int(EntryField::NotAValue);
        QTest::newRow("cut") << int(E::Cut) << false << "1,239" << "1,2300" << 0;
        QTest::newRow("rounded") << int(E::Round) << false << "1,235" << "1,2400" << 0;
        QTest::newRow("rounded, negative") << int(E::Round) << false << "-1,235" << "-1,2400" << 0;
        QTest::newRow("rounded over the maximum")
            << int(E::Round) << false << "999,995" << "5,0000" << int(EntryField::AboveMaximum);
        QTest::newRow("kept") << int(E::Keep) << false << "1,2345" << "1,2345" << 0;
        QTest::newRow("kept on the maximum") << int(E::Keep) << false << "999,9999" << "999,9999" << 0;
        QTest::newRow("kept, beyond a value's decimals")
            << int(E::Keep) << false << "1,23456" << "5,0000" << int(EntryField::NotAValue);
        QTest::newRow("leading number") << int(E::Cut) << true << "3abc" << "3,0000" << 0;
        QTest::newRow("leading number with a point") << int(E::Cut) << true << "2.75x" << "2,7500" << 0;
        // Letters are not typed at all: the value stays.
        QTest::newRow("no leading number") << int(E::Cut) << true << "abc" << "5,0000" << 0;
        QTest::newRow("leading number over the maximum")
            << int(E::Cut) << true << "1234abc" << "5,0000" << int(EntryField::AboveMaximum);
    }
    void excessDecimals()
    {
        QFETCH(int, modus);
        QFETCH(bool, fuehrend);
        QFETCH(QString, tasten);
        QFETCH(int, abgelehnt);
        auto *n = new NumberField;
        n->setFormat("###,##0.00");
        n->setRange(Currency::fromInt(-1000), *Currency::parse(u"999,9999"));
        n->setExcessDecimals(NumberField::ExcessDecimals(modus));
        n->setLeadingNumber(fuehrend);
        n->setValue(Currency::fromInt(5));
        Windows f(n);
        QVERIFY(f.ok);
        QSignalSpy ungueltig(n, &EntryField::invalidEntry);
        f.tippen(tasten);
        QTest::keyClick(n, Qt::Key_Tab);
        QTEST(::wert(n), "wert");
        QCOMPARE(ungueltig.size(), abgelehnt ? 1 : 0);
        if (abgelehnt)
            QCOMPARE(ungueltig[0][1].toInt(), abgelehnt);
    }

    // One pattern shows a value alike with and without the focus; a new pattern shows the same
    // value anew and leaves it as it was.
    void patternsShowTheValue_data()
    {
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped amount") << "###,###,##0.00"
                                        << "-98765,4"
                                        << "-98.765,40";
        QTest::newRow("four decimals") << "###,###,##0.0000"
                                       << "-0,5"
                                       << "-0,5000";
        QTest::newRow("decimals where there are") << "###,###,##0.####"
                                                  << "12"
                                                  << "12";
        QTest::newRow("with a unit") << "###,##0.00 €"
                                     << "3"
                                     << "3,00 €";
        QTest::newRow("number") << "########"
                                << "4711"
                                << "4711";
        QTest::newRow("Null") << "###,###,##0.00"
                              << ""
                              << "";
    }
    void patternsShowTheValue()
    {
        QFETCH(QString, muster);
        QFETCH(QString, wert);
        QFETCH(QString, text);
        auto *n = new NumberField;
        n->setFormat(muster);
        n->setValue(betrag(wert));
        Windows f(n);
        QVERIFY(f.ok);
        QCOMPARE(n->text(), text);
        f.danach->setFocus();
        QCOMPARE(n->text(), text);
        QCOMPARE(n->value(), betrag(wert));
    }

    void patternChangedAtRunTime()
    {
        auto *n = new NumberField;
        n->setFormat("###,###,##0.0000");
        n->setValue(Currency::parse(u"1234,5678"));
        Windows f(n);
        QVERIFY(f.ok);
        f.danach->setFocus();
        QCOMPARE(n->text(), "1.234,5678");
        n->setFormat("##0.00");
        QCOMPARE(n->text(), "1234,57");
        QCOMPARE(n->value(), Currency::parse(u"1234,5678"));
        n->setFormat("###,###,##0.0000");
        QCOMPARE(n->text(), "1.234,5678");
        // Display and edit pattern apart: the edit pattern while the field has the focus.
        n->setDisplayFormat("###,###,##0.####");
        n->setValue(Currency::parse(u"12,5"));
        QCOMPARE(n->text(), "12,5");
        n->setFocus(Qt::TabFocusReason);
        QCOMPARE(n->text(), "12,5000");
        QCOMPARE(n->selectedText(), "12,5000");
        f.danach->setFocus(Qt::TabFocusReason);
        QCOMPARE(n->text(), "12,5");
    }

    // The key hook sees each typed character first: it swallows one, replaces another, and an
    // Enter it swallows takes nothing.
    void keyHook()
    {
        auto *n = new NumberField;
        n->setValue(Currency::parse(u"1"));
        Windows f(n);
        QVERIFY(f.ok);
        QList<int> gesehen;
        connect(n, &EntryField::keyPress, n, [&](int &taste) {
            gesehen << taste;
            if (taste == 'n' || taste == 'N' || taste == 13)
                taste = 0;
            else if (taste == '.')
                taste = ',';
        });
        f.tippen("2.5n");
        QCOMPARE(n->text(), "2,5");
        QTest::keyClick(n, Qt::Key_Return);
        QCOMPARE(n->value(), Currency::parse(u"1"));
        QCOMPARE(gesehen, (QList<int>{'2', '.', '5', 'n', 13}));
        QTest::keyClick(n, Qt::Key_Tab);
        QCOMPARE(n->value(), Currency::parse(u"2,5"));
        // Keys that type nothing are not offered.
        gesehen.clear();
        n->setFocus();
        QTest::keyClick(n, Qt::Key_Left);
        QTest::keyClick(n, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(gesehen, QList<int>{});
    }

    // Text set by code is never a user's edit: no textEdited, whatever the field shows.
    void codeSetTextIsNoEdit()
    {
        auto *n = new NumberField;
        Windows f(n);
        QVERIFY(f.ok);
        auto *d = new DateField(&f.w);
        auto *t = new TimeField(&f.w);
        QSignalSpy nEdit(n, &QLineEdit::textEdited);
        QSignalSpy dEdit(d, &QLineEdit::textEdited);
        QSignalSpy tEdit(t, &QLineEdit::textEdited);
        n->setValue(Currency::parse(u"3"));
        n->setFormat("##0.0000");
        n->setValue(std::nullopt);
        d->setValue("20240315");
        t->setValue("101010");
        QCOMPARE(nEdit.size() + dEdit.size() + tEdit.size(), 0);
        f.tippen("7");
        QCOMPARE(nEdit.size(), 1);
    }

    // A value the program sets outside the field's range, or no date at all, leaves it empty.
    void dateSetByCodeOutsideTheRange_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("gehalten");
        QTest::newRow("inside") << "20240315"
                                << "20240315";
        QTest::newRow("first day") << "20000101"
                                   << "20000101";
        QTest::newRow("before") << "19991231"
                                << "";
        QTest::newRow("after") << "21000101"
                               << "";
        QTest::newRow("no such day") << "20230229"
                                     << "";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("year 1 of a plant file name") << "00010101"
                                                     << "";
    }
    void dateSetByCodeOutsideTheRange()
    {
        QFETCH(QString, wert);
        QFETCH(QString, gehalten);
        DateField d;
        d.setRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
        d.setValue("20200202");
        QSignalSpy geaendert(&d, &DateField::valueChanged);
        d.setValue(wert);
        QCOMPARE(d.value(), gehalten);
        QCOMPARE(d.text(), gehalten.isEmpty() ? QStringLiteral("..") : Format::dateFromText(gehalten));
        QCOMPARE(geaendert.size(), 1);
    }

    // The calendar starts on the field's date or on today, keeps to the field's range, and its
    // choice is an entry like a typed one.
    void calendar()
    {
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        auto *d = new DateField;
        d->setRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
        Windows f(d);
        QVERIFY(f.ok);
        QTest::keyClick(d, Qt::Key_F4);
        QCalendarWidget *k = d->calendar();
        QVERIFY(k && k->isVisible());
        QCOMPARE(k->selectedDate(), QDate(2024, 3, 15));
        QCOMPARE(k->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(k->maximumDate(), QDate(2024, 12, 31));
        QWidget *tage = QApplication::focusWidget();
        QVERIFY(k->isAncestorOf(tage));
        QTest::keyClick(tage, Qt::Key_Right);
        QTest::keyClick(tage, Qt::Key_Return);
        QVERIFY(!k->isVisible());
        QCOMPARE(d->value(), "20240316");
        QCOMPARE(d->text(), "16.03.2024");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d));

        d->setValue("20240601");
        QTest::keyClick(d, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(k->selectedDate(), QDate(2024, 6, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!k->isVisible());
        QCOMPARE(d->value(), "20240601");
    }

    void filterList_data()
    {
        QTest::addColumn<QList<int>>("gewaehlt");
        QTest::addColumn<bool>("schraenktEin");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("some, last first") << QList<int>{0, 2} << true << "30,10" << QStringList{"Mais", "Gras"};
        QTest::newRow("none selected restricts to nothing") << QList<int>{} << true << "" << QStringList{};
        QTest::newRow("all selected restricts nothing")
            << QList<int>{0, 1, 2} << false << "30,20,10" << QStringList{"Mais", "Gülle", "Gras"};
    }
    void filterList()
    {
        QFETCH(QList<int>, gewaehlt);
        QFETCH(bool, schraenktEin);
        QFETCH(QString, schluessel);
        QFETCH(QStringList, texte);
        FilterList l;
        QVERIFY(l.isEmpty());
        QVERIFY(!l.restricts());
        // One entry alone, the others at once behind it.
        l.addEntry("Gras", 10);
        l.addEntries(QStringList{"Gülle", "Mais"}, QList<qint64>{20, 30});
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        // Ctrl-clicks as the user selects several entries.
        for (int i : gewaehlt)
            QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::ControlModifier, l.visualItemRect(l.item(i)).center());
        QCOMPARE(l.restricts(), schraenktEin);
        QCOMPARE(l.selectedKeysText(), schluessel);
        QCOMPARE(l.selectedTextsLastToFirst(), texte);
        l.selectAll();
        QVERIFY(l.allSelected());
        QVERIFY(!l.restricts());
        QCOMPARE(l.currentRow(), 0);
        QCOMPARE(l.selectedKeysLastToFirst(), (QList<qint64>{30, 20, 10}));
    }

    // Entries made from a list of rows: the very rows handed again (the list or a copy sharing
    // its data) keep the entries as they are, the user's selection too; any change of the
    // entries since, or other rows (equal ones in a list of their own, or the list changed
    // after it was handed) make them again from the rows.
    void filterListReplaceEntries_data()
    {
        QTest::addColumn<QString>("dazwischen");
        QTest::addColumn<bool>("bleibt");
        QTest::addColumn<QList<qint64>>("schluessel");
        QTest::newRow("the same list") << "" << true << QList<qint64>{10, 20, 30};
        QTest::newRow("a copy of it") << "copy" << true << QList<qint64>{10, 20, 30};
        QTest::newRow("cleared") << "clear" << false << QList<qint64>{10, 20, 30};
        QTest::newRow("an entry added") << "add" << false << QList<qint64>{10, 20, 30};
        QTest::newRow("as many others made") << "others" << false << QList<qint64>{10, 20, 30};
        QTest::newRow("an entry renamed") << "rename" << false << QList<qint64>{10, 20, 30};
        QTest::newRow("equal rows of their own") << "equal" << false << QList<qint64>{10, 20, 30};
        QTest::newRow("a row changed") << "change" << false << QList<qint64>{10, 90, 30};
    }
    void filterListReplaceEntries()
    {
        QFETCH(QString, dazwischen);
        QFETCH(bool, bleibt);
        QFETCH(QList<qint64>, schluessel);
        struct Zeile
        {
            QString text;
            qint64 schluessel;
        };
        const QList<Zeile> zeilen{{"Gras", 10}, {"Gülle", 20}, {"Mais", 30}};
        FilterList l;
        l.replaceEntries(zeilen);
        l.selectAll();
        l.item(1)->setSelected(false);
        QList<Zeile> wieder = zeilen;
        if (dazwischen == "clear")
            l.clear();
        else if (dazwischen == "add")
            l.addEntry("Stroh", 40);
        else if (dazwischen == "others") {
            l.clear();
            l.addEntries(QStringList{"Heu", "Stroh", "Torf"}, QList<qint64>{40, 50, 60});
        }
        else if (dazwischen == "rename")
            l.item(0)->setText("Heu");
        else if (dazwischen == "equal")
            wieder = QList<Zeile>{{"Gras", 10}, {"Gülle", 20}, {"Mais", 30}};
        else if (dazwischen == "change")
            wieder[1].schluessel = 90;
        l.replaceEntries(wieder);
        QCOMPARE(l.count(), 3);
        QList<qint64> keys;
        QStringList texts;
        for (int i = 0; i < l.count(); ++i) {
            keys << l.item(i)->data(Qt::UserRole).toLongLong();
            texts << l.item(i)->text();
        }
        QCOMPARE(keys, schluessel);
        QCOMPARE(texts, (QStringList{"Gras", "Gülle", "Mais"}));
        // Kept entries keep the user's selection; made again, none is selected.
        QCOMPARE(l.selectedItems().size(), bleibt ? 2 : 0);
    }

    void colorSwatch()
    {
        QWidget w;
        auto *vorher = new QLineEdit(&w);
        auto *farbe = new ColorSwatch(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(vorher);
        l->addWidget(farbe);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Stored light yellow: red in the low byte.
        farbe->setVbColor(0xC0FFFF);
        QCOMPARE(farbe->color(), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(farbe->vbColor(), 0xC0FFFF);
        // It is entered by Tab, and typing changes nothing.
        vorher->setFocus();
        QTest::keyClick(vorher, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(farbe));
        QTest::keyClicks(farbe, "12");
        QCOMPARE(farbe->vbColor(), 0xC0FFFF);
        const QImage bild = farbe->grab().toImage();
        QCOMPARE(bild.pixelColor(bild.rect().center()), QColor(0xFF, 0xFF, 0xC0));
    }

    // The pointer comes back where the procedure sets it back, once, and an outer hourglass
    // stays until its own end.
    void waitCursor()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            WaitCursor aussen;
            {
                WaitCursor innen;
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
                innen.restore();
            }
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(tst_entryfields)
#include "tst_entryfields.moc"
