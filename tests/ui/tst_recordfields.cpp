// The shared field code over a field of each kind: a stored value shown and written back, what
// an emptied field writes, and the kinds' own rules (a box's reaction, a list by name, an option
// group counted from 1, a number field that leaves its column, a font emptied to the form's).
#include "support/testenvironment.h"
#include "ui/colorswatch.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"
#include "ui/recordfields.h"
#include "ui/timefield.h"

#include "platform/currency.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace {

using Kind = RecordField::Kind;

// A look-up that holds the key it was shown.
class HeldKey : public FieldLookup
{
public:
    explicit HeldKey(QWidget *c) : m_control(c) {}
    QWidget *control() const override { return m_control; }
    void showKey(const QVariant &stored) override { m_key = stored.isNull() ? QVariant() : QVariant(stored.toLongLong()); }
    void presetKey(const QVariant &key) override { showKey(key.isNull() ? QVariant(7) : key); }
    QVariant key() const override { return m_key; }

private:
    QWidget *m_control;
    QVariant m_key;
};

// A written value as text: an amount by its raw value, a Null as NULL.
QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return QStringLiteral("C%1").arg(v.value<Currency>().raw());
    return v.toString();
}

constexpr RecordField::NumberFormat TwoDecimals{"##0.00", "##0.00", "0", "999,99",
                                                RecordField::NumberFormat::Stored::TwoDecimals};

} // namespace

class tst_recordfields : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<HeldKey> lookup;
    QList<QRadioButton *> options;
    int reactions = 0;

    // A field of the kind on a control of the kind's, in the shown window.
    RecordField field(Kind kind)
    {
        QWidget *c = nullptr;
        RecordField f{"Spalte", kind, nullptr};
        const auto list = [this] {
            auto *b = new QComboBox(window.get());
            b->addItems({QStringLiteral("null"), QStringLiteral("eins"), QStringLiteral("zwei")});
            return b;
        };
        switch (kind) {
        case Kind::Trimmed:
        case Kind::Text:
        case Kind::Line:
        case Kind::Formatted:
            c = new QLineEdit(window.get());
            f.pattern = "#,##0.00";
            break;
        case Kind::Verbatim:
            c = new QPlainTextEdit(window.get());
            break;
        case Kind::ListText: {
            QComboBox *b = list();
            b->setEditable(true);
            c = b;
            break;
        }
        case Kind::Amount:
        case Kind::AmountOrNull:
        case Kind::Whole:
        case Kind::Count:
        case Kind::Number:
            c = new NumberField(window.get());
            f.format = &TwoDecimals;
            break;
        case Kind::Date:
            c = new DateField(window.get());
            break;
        case Kind::Time:
            c = new TimeField(window.get());
            break;
        case Kind::Flag:
        case Kind::Tristate:
            c = new QCheckBox(window.get());
            f.reaction = [this] { ++reactions; };
            break;
        case Kind::Choice:
        case Kind::Entry:
        case Kind::NamedEntry:
            c = list();
            break;
        case Kind::Key:
            c = new QLineEdit(window.get());
            lookup = std::make_unique<HeldKey>(c);
            f.lookup = lookup.get();
            break;
        case Kind::Colour:
            c = new ColorSwatch(window.get());
            break;
        case Kind::Option:
        case Kind::OptionGroup: {
            auto *group = new QButtonGroup(window.get());
            options = {new QRadioButton(window.get()), new QRadioButton(window.get()), new QRadioButton(window.get())};
            for (QRadioButton *o : std::as_const(options))
                group->addButton(o);
            c = options[0];
            f.otherOption = options[1];
            break;
        }
        case Kind::FontName:
        case Kind::FontSize:
        case Kind::Bold:
        case Kind::Italic:
        case Kind::Underline:
        case Kind::StrikeOut:
        case Kind::FontColour:
            c = new QPlainTextEdit(window.get());
            break;
        case Kind::RichText:
            c = new QTextEdit(window.get());
            break;
        }
        f.control = c;
        return f;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        window = std::make_unique<QWidget>();
        window->show();
        reactions = 0;
    }
    void cleanup()
    {
        window.reset();
        lookup.reset();
        env.reset();
    }

    // Each kind: a stored value shown is written as the kind writes it, and an emptied field
    // writes what the kind writes for nothing.
    void showWriteClear_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("emptied");
        const auto row = [](const char *name, Kind k, const QVariant &stored, const char *written, const char *emptied) {
            QTest::newRow(name) << int(k) << stored << QString::fromUtf8(written) << QString::fromUtf8(emptied);
        };
        const QVariant amount = QVariant::fromValue(Currency::fromRaw(123456));
        row("Trimmed", Kind::Trimmed, QStringLiteral("  Hof  "), "Hof", "");
        row("Text", Kind::Text, QStringLiteral("  Hof  "), "Hof", "");
        row("Line", Kind::Line, QStringLiteral("  Hof  "), "Hof", "");
        row("Verbatim", Kind::Verbatim, QStringLiteral("  Hof\n"), "  Hof\n", "");
        row("Formatted amount", Kind::Formatted, amount, "12,35", "");
        row("ListText", Kind::ListText, QStringLiteral(" eigen "), "eigen", "");
        row("Amount", Kind::Amount, amount, "C123456", "C0");
        row("AmountOrNull", Kind::AmountOrNull, amount, "C123456", "NULL");
        row("Whole", Kind::Whole, 30, "30", "0");
        row("Count", Kind::Count, 30, "30", "NULL");
        row("Number to two decimals", Kind::Number, 12.3456, "C123400", "NULL");
        row("Date", Kind::Date, QStringLiteral("20240315"), "20240315", "NULL");
        row("Time", Kind::Time, QStringLiteral("080503"), "080503", "NULL");
        row("Flag", Kind::Flag, 1, "1", "0");
        row("Flag of another value", Kind::Flag, -1, "0", "0");
        row("Tristate greyed", Kind::Tristate, 2, "2", "0");
        row("Choice", Kind::Choice, 2, "2", "-1");
        row("Choice outside the list", Kind::Choice, 5, "-1", "-1");
        row("Entry", Kind::Entry, 1, "1", "0");
        row("NamedEntry", Kind::NamedEntry, QStringLiteral("zwei"), "zwei", "null");
        row("NamedEntry the list lacks", Kind::NamedEntry, QStringLiteral("drei"), "null", "null");
        row("Key", Kind::Key, 42, "42", "NULL");
        row("Colour", Kind::Colour, 0x00FF00, "65280", "16777215");
        row("Option", Kind::Option, 1, "1", "0");
        row("Option of another value", Kind::Option, 0, "0", "0");
        row("OptionGroup", Kind::OptionGroup, 3, "3", "0");
        row("FontName", Kind::FontName, QStringLiteral("Liberation Serif"), "Liberation Serif", "form");
        row("FontSize", Kind::FontSize, QVariant::fromValue(Currency::fromInt(14)), "C140000", "form");
        row("Bold", Kind::Bold, -1, "-1", "form");
        row("Italic", Kind::Italic, 1, "-1", "form");
        row("Underline", Kind::Underline, -1, "-1", "form");
        row("StrikeOut", Kind::StrikeOut, -1, "-1", "form");
        row("FontColour", Kind::FontColour, 255, "255", "form");
        row("RichText", Kind::RichText, QStringLiteral("Ein Text"), "rtf", "");
    }
    void showWriteClear()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, stored);
        QFETCH(QString, written);
        QFETCH(QString, emptied);
        const RecordField f = field(Kind(kind));
        const QFont formFont = f.control->font();
        const QColor formColour = f.control->palette().color(QPalette::Text);
        const auto writtenNow = [&] {
            QVariant v = RecordFields::written(f);
            // A formatted text: that it holds the text shown, not its markup's wording.
            if (f.kind == Kind::RichText && v.toString().startsWith(QLatin1String("{\\rtf")))
                return QStringLiteral("rtf");
            return RecordFields::writes(f) ? text(v) : QStringLiteral("NULL");
        };
        RecordFields::show(f, stored);
        QCOMPARE(writtenNow(), written);
        if (f.kind == Kind::RichText)
            QCOMPARE(static_cast<QTextEdit *>(f.control)->toPlainText(), stored.toString());
        RecordFields::clear(f);
        if (emptied == u"form") {
            // The font and its colour are the form's again.
            QCOMPARE(f.control->font(), formFont);
            QCOMPARE(f.control->palette().color(QPalette::Text), formColour);
        } else {
            QCOMPARE(writtenNow(), emptied);
        }
        // A stored Null shows what emptying the field shows (a colour shows black, the font
        // keeps what it shows).
        RecordFields::show(f, stored);
        RecordFields::show(f, {});
        if (emptied != u"form" && f.kind != Kind::Colour)
            QCOMPARE(writtenNow(), emptied);
    }

    // A box's reaction follows a value shown that changes it, never an unchanged one or emptying.
    void boxReaction()
    {
        const RecordField f = field(Kind::Flag);
        RecordFields::show(f, 1);
        RecordFields::show(f, 1);
        QCOMPARE(reactions, 1);
        RecordFields::clear(f);
        QCOMPARE(reactions, 1);
        RecordFields::show(f, 0);
        QCOMPARE(reactions, 1);
        RecordFields::show(f, 1);
        QCOMPARE(reactions, 2);
    }

    // A key field without a key: Null, or 0 where the table says so, or its preset.
    void noKey()
    {
        RecordField f = field(Kind::Key);
        RecordFields::clear(f);
        QCOMPARE(text(RecordFields::written(f)), QStringLiteral("NULL"));
        f.noKeyAsZero = true;
        QCOMPARE(text(RecordFields::written(f)), QStringLiteral("0"));
        f.preset = [] { return QVariant(9); };
        f.presetWhenEmpty = true;
        QCOMPARE(text(RecordFields::written(f)), QStringLiteral("9"));
        // A new record: the look-up's own choice without a preset.
        f.preset = {};
        RecordFields::preset(f);
        QCOMPARE(text(RecordFields::written(f)), QStringLiteral("7"));
    }

    // An empty number field of kind Number leaves its column: the record a save writes lacks it.
    void numberLeavesColumn()
    {
        RecordField f = field(Kind::Number);
        RecordField g = field(Kind::Amount);
        g.column = "Betrag";
        QCOMPARE(RecordFields::writtenRecord({f, g}).keys(), QStringList{QStringLiteral("Betrag")});
        RecordFields::show(f, 5);
        QCOMPARE(RecordFields::writtenRecord({f, g}).keys(), (QStringList{QStringLiteral("Betrag"), QStringLiteral("Spalte")}));
    }
};

QTEST_MAIN(tst_recordfields)
#include "tst_recordfields.moc"
