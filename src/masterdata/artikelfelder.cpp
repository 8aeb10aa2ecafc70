// The article window's stored fields: one table of control, column and kind, and the load, save
// and clear of a field by its kind.
#include "artikel.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/steps.h"
#include "platform/currency.h"
#include "platform/globals.h"
#include "platform/richtext.h"
#include "platform/vbcolor.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>

namespace {

using Field = RecordField;
using Kind = Field::Kind;
using Section = artikel::Section;
using Format = Field::NumberFormat;
using Stored = Format::Stored;

// The number formats: shown, edited, the limits, and what a save writes.
constexpr Format DryMatter{"##0.00", "##0.00", "0", "999,99", Stored::TwoDecimals};
constexpr Format Decimals{"0", "0", "0", "4", Stored::Whole};
constexpr Format Quantity{"###,###,##0.0000", "###,###,##0.0000", "0", "999999999,9999", Stored::Amount};
constexpr Format Basis{"##0.00", "##0.00", "0", "100", Stored::Amount};
constexpr Format Surcharge{"###,###,##0.####", "###,###,##0.0000", "-999,9999", "999,9999", Stored::Amount};
constexpr Format Place{"#0", "#0", "0", "99", Stored::Whole};
constexpr Format Target{"###,###,##0.####", "###,###,##0.0000", "-999999999,9999", "999999999,9999", Stored::Whole};

// The load passes over a statement whose value the control refuses.
NumberedError invalidValue()
{
    return {Fehlernummer::InvalidPropertyValue, QStringLiteral("Ungültiger Eigenschaftswert")};
}

// A stored number as the number fields hold it.
Currency amount(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(notNull<double>(v));
}

int flagValue(const QCheckBox *c)
{
    return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

QString textOf(const QWidget *w)
{
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    return static_cast<const QLineEdit *>(w)->text();
}

void setTextOf(QWidget *w, const QString &t)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(t);
    else
        static_cast<QLineEdit *>(w)->setText(t);
}

} // namespace

const QList<artikel::UnshownArticleColumn> &artikel::unshownColumns()
{
    using W = UnshownArticleColumn::Written;
    static const QList<UnshownArticleColumn> columns{
        {"Lnummer", "the article's key"},
        {"status", "every save writes 0", W::Zero},
        {"text1", "every save writes an empty text", W::EmptyText},
        {"text2", "every save writes an empty text", W::EmptyText},
        {"text3", "every save writes an empty text", W::EmptyText},
        {"Zapfsaeule", "kept as stored: the window offers no pump"},
        {"LNrAnlage", "the record stamp, written by the store"},
        {"DatumAnlage", "the record stamp, written by the store"},
        {"UhrzeitAnlage", "the record stamp, written by the store"},
        {"LNrAenderung", "the record stamp, written by the store"},
        {"DatumAenderung", "the record stamp, written by the store"},
        {"UhrzeitAenderung", "the record stamp, written by the store"},
    };
    return columns;
}

void artikel::declareFields()
{
    using P = std::function<QVariant()>;
    const auto is = [](QVariant v) { return P([v] { return v; }); };
    const auto plain = [](Section s, const char *column, Kind kind, QWidget *c, P preset = {}) {
        Field f{column, kind, c};
        f.preset = std::move(preset);
        f.part = int(s);
        return f;
    };
    const auto number = [](Section s, const char *column, NumberField *c, const Format &format, P preset = {}) {
        Field f{column, Kind::Number, c};
        f.preset = std::move(preset);
        f.format = &format;
        f.part = int(s);
        return f;
    };
    // A new article takes the look-up's own choice.
    const auto key = [](Section s, const char *column, Lookup &l) {
        Field f{column, Kind::Key, l.binding.combo, &l};
        f.part = int(s);
        return f;
    };
    const auto flag = [](Section s, const char *column, QCheckBox *c, P preset = {},
                         std::function<void()> reaction = {}) {
        Field f{column, Kind::Tristate, c};
        f.preset = std::move(preset);
        f.reaction = std::move(reaction);
        f.part = int(s);
        return f;
    };
    // The caption's font and colour: a new article shows them as the form has them.
    const auto caption = [this](const char *column, Kind kind) {
        Field f{column, kind, txtText};
        f.part = int(Section::Settings);
        return f;
    };
    const P ticked = is(1);
    const P zero = is(0);
    Field verrechnung{"Verrechnungeinheit", Kind::Option, optverrechnung1};
    verrechnung.part = int(Section::PriceMeasure);
    verrechnung.otherOption = optverrechnung2;
    verrechnung.preset = ticked;
    // In the order the load shows them: a section's fields, then what the load derives from them.
    m_fields = {
        plain(Section::General, "kürzel", Kind::Trimmed, txtKuerzel),
        flag(Section::General, "Aktiv", chkaktiv, ticked),
        flag(Section::General, "artikeltm", chkartikeltm),
        flag(Section::General, "Fix1", chkfix1, ticked),
        flag(Section::General, "Fix2", chkfix2, ticked),
        flag(Section::General, "Fix3", chkfix3, ticked),
        plain(Section::General, "bezeichnung", Kind::Line, txtbezeichnung),
        plain(Section::General, "kurzbezeichnung", Kind::Line, txtKurzbezeichnung),
        plain(Section::General, "Amabezeichnung", Kind::Line, txtAmaBezeichnung),
        plain(Section::General, "barcode", Kind::Line, txtBarCode),
        number(Section::General, "TM", txtTM, DryMatter, zero),
        flag(Section::General, "verrechnungtm", chkTM, {}, [this] { chkTM_Click(); }),
        key(Section::GroupAndUnit, "Artikelgruppe", m_artikelgruppe),
        key(Section::GroupAndUnit, "Einheit", m_einheit),
        number(Section::Decimals, "kommamenge", txtkommamenge, Decimals, is(2)),
        number(Section::Decimals, "kommapreis", txtkommapreis, Decimals, is(2)),
        key(Section::Containers, "gebinde1", m_gebinde1),
        key(Section::Containers, "gebinde2", m_gebinde2),
        key(Section::Containers, "gebinde3", m_gebinde3),
        number(Section::Containers, "Inhalt1", txtinhalt1, Quantity, zero),
        number(Section::Containers, "Inhalt2", txtinhalt2, Quantity, zero),
        number(Section::Containers, "Inhalt3", txtinhalt3, Quantity, zero),
        verrechnung,
        number(Section::Tiers, "menge1", txtmenge1, Quantity, zero),
        number(Section::Tiers, "menge2", txtmenge2, Quantity, zero),
        number(Section::Tiers, "Menge3", txtmenge3, Quantity, zero),
        flag(Section::Settings, "summenrabattfähig1", chkSummenRabatt1),
        flag(Section::Settings, "summenrabattfähig2", chkSummenRabatt2),
        key(Section::Settings, "Lieferant", m_lieferant),
        key(Section::Settings, "Standort", m_standort),
        key(Section::Settings, "lagerstelle", m_lagerstelle),
        flag(Section::Settings, "Verrechnungtmbasis", chktmbasis, {}, [this] { chktmbasis_Click(); }),
        number(Section::Settings, "TMBasis", txttmbasis, Basis, is(30)),
        number(Section::Settings, "Zuschlagtmbasis", txttmzuschlag, Surcharge, is(1)),
        number(Section::Settings, "Abschlagtmbasis", txttmabschlag, Surcharge, is(1)),
        flag(Section::Settings, "Verkaufsartikel", chkverkaufsartikel, ticked),
        // A biogas plant's articles are feeding components unless they are marked otherwise.
        flag(Section::Settings, "Komponente", chkkomponente, [] { return QVariant(g().ProgramTypeNr == 7 ? 1 : 0); }),
        flag(Section::Settings, "Zusatzkomponente", chkZusatzKomponente),
        flag(Section::Settings, "Erzeugnis", chkerzeugnis),
        flag(Section::Settings, "TankstellenArtikel", chkTankstelle),
        flag(Section::Settings, "VerbrauchsArtikel", chkVerbrauch),
        flag(Section::Settings, "Zuordnungvertrag", chkZuordnungVertrag),
        plain(Section::Settings, "bezeichnungvertrag", Kind::Verbatim, txtBezeichnungVertrag),
        // The article's button on the cash desk: row, column, caption in its font and colour.
        number(Section::Settings, "Zeile", txtzeile, Place, zero),
        number(Section::Settings, "Spalte", txtspalte, Place, zero),
        plain(Section::Settings, "Text", Kind::Verbatim, txtText),
        caption("Schriftname", Kind::FontName),
        caption("Schriftgröße", Kind::FontSize),
        caption("Schriftfett", Kind::Bold),
        caption("Schriftkursiv", Kind::Italic),
        caption("Schriftunterstrichen", Kind::Underline),
        caption("Schriftdurchgestrichen", Kind::StrikeOut),
        caption("Schriftfarbe", Kind::FontColour),
        // The button's background (red for a new article) and picture, the name on the feeding
        // controller, the remark, the article's series in the charts and the article text.
        plain(Section::Rest, "Hintergrundfarbe", Kind::Colour, txthintergrund, is(255)),
        plain(Section::Rest, "bild", Kind::Line, txtbild),
        plain(Section::Rest, "Bezeichnungbiovorlux", Kind::Line, txttextbiovorlux),
        plain(Section::Rest, "Anmerkung", Kind::Verbatim, txtanmerkung),
        plain(Section::Rest, "GrafikFarbe", Kind::Colour, txtFarbe, is(0xFFFFFF)),
        flag(Section::Rest, "GrafikAufsumWert", chkSummierung, ticked),
        flag(Section::Rest, "nullwerteanzeigen", chknullwerteanzeigen, ticked),
        plain(Section::Rest, "punktgröße", Kind::Entry, cbopunktgroesse, is(4)),
        plain(Section::Rest, "strichstärke", Kind::Entry, cbostrichstaerke, is(1)),
        number(Section::Rest, "GrafikSollwert", txtSollWert, Target, zero),
        plain(Section::Rest, "Punktgrößesoll", Kind::Entry, cbopunktgroessesoll, is(0)),
        plain(Section::Rest, "Strichstärkesoll", Kind::Entry, cbostrichstaerkesoll, is(1)),
        plain(Section::Rest, "artikeltext", Kind::RichText, rtfArtikelText),
    };
    for (const Field &f : std::as_const(m_fields))
        if (f.format) {
            auto *n = static_cast<NumberField *>(f.control);
            n->setDisplayFormat(QString::fromUtf8(f.format->display));
            n->setEditFormat(QString::fromUtf8(f.format->edit));
            n->setRange(Currency::parse(QString::fromUtf8(f.format->minimum)),
                        Currency::parse(QString::fromUtf8(f.format->maximum)));
        }
}

void artikel::loadSection(Steps &s, Section section)
{
    for (const Field &f : std::as_const(m_fields))
        if (f.part == int(section))
            loadField(s, f);
}

void artikel::loadField(Steps &s, const Field &f)
{
    // A Null skips the step without raising error 94, which would cost as much as the rest of
    // the step for each of the many empty fields of an article.
    const QString column = QString::fromUtf8(f.column);
    const auto value = [this, &column] { return m_record->field(column); };
    switch (f.kind) {
    case Kind::Option:
    case Kind::FontName:
    case Kind::FontSize:
    case Kind::RichText:
        // These show a Null as well.
        s([&] { showFieldValue(f, value()); });
        break;
    default:
        s(value, [&](const QVariant &v) { showFieldValue(f, v); });
        break;
    }
}

void artikel::Lookup::showKey(const QVariant &stored)
{
    window->showKey(*this, stored.value<qint64>());
}

void artikel::Lookup::presetKey(const QVariant &key)
{
    if (!key.isNull()) {
        window->showKey(*this, key.value<qint64>());
        return;
    }
    // The field offers its active rows; the default is looked for among the rows of the whole
    // list. A list without rows leaves the field empty.
    family->LoadList(binding, 0);
    binding.combo->completeList();
    const DataControl *d = binding.data;
    if (d->isEmpty())
        return;
    int zeile = 0;
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->value(r, QStringLiteral("aktiv")).toInt() == -1) {
            zeile = r;
            break;
        }
    window->showKey(*this, d->value(zeile, QStringLiteral("lnummer")).toLongLong());
}

QVariant artikel::Lookup::key() const
{
    const QString tag = binding.combo->tag();
    return tag.isEmpty() ? QVariant() : QVariant(tag.toLongLong());
}

QWidget *artikel::Lookup::control() const
{
    return binding.combo;
}

void artikel::showFieldValue(const Field &f, const QVariant &value)
{
    const auto font = [this](const std::function<void(QFont &)> &change) {
        QFont font = txtText->font();
        change(font);
        txtText->setFont(font);
    };
    switch (f.kind) {
    case Kind::Trimmed:
        setTextOf(f.control, value.value<QString>().trimmed());
        break;
    case Kind::Verbatim:
    case Kind::Line:
        setTextOf(f.control, value.value<QString>());
        break;
    case Kind::Number:
        static_cast<NumberField *>(f.control)->setValue(amount(value));
        break;
    case Kind::Key:
        f.lookup->showKey(value);
        break;
    case Kind::Tristate: {
        const int v = value.value<int>();
        if (v < 0 || v > 2)
            throw invalidValue();
        auto *c = static_cast<QCheckBox *>(f.control);
        const Qt::CheckState before = c->checkState();
        c->setTristate(v == 2);
        c->setCheckState(v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
        if (f.reaction && c->checkState() != before)
            f.reaction();
        break;
    }
    case Kind::Entry: {
        auto *c = static_cast<QComboBox *>(f.control);
        const int v = value.value<int>();
        if (v < 0 || v >= c->count())
            throw invalidValue();
        c->setCurrentIndex(v);
        break;
    }
    case Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setVbColor(value.value<qint64>());
        break;
    case Kind::Option:
        // The unit for 1, the first container for any other value.
        static_cast<QRadioButton *>(!value.isNull() && value.toInt() == 1 ? f.control : f.otherOption)->setChecked(true);
        break;
    case Kind::FontName:
        if (!value.isNull() && !value.toString().trimmed().isEmpty())
            font([&](QFont &t) { t.setFamily(value.toString()); });
        break;
    case Kind::FontSize: {
        const Currency size = amount(value);
        if (size == Currency())
            return;
        if (size < Currency())
            throw invalidValue();
        font([&](QFont &t) { t.setPointSizeF(size.toDouble()); });
        break;
    }
    case Kind::Bold:
        font([&](QFont &t) { t.setBold(value.value<int>() != 0); });
        break;
    case Kind::Italic:
        font([&](QFont &t) { t.setItalic(value.value<int>() != 0); });
        break;
    case Kind::Underline:
        font([&](QFont &t) { t.setUnderline(value.value<int>() != 0); });
        break;
    case Kind::StrikeOut:
        font([&](QFont &t) { t.setStrikeOut(value.value<int>() != 0); });
        break;
    case Kind::FontColour: {
        QPalette p = txtText->palette();
        p.setColor(QPalette::Text, fromVbColor(value.value<qint64>()));
        txtText->setPalette(p);
        break;
    }
    case Kind::RichText: {
        auto *e = static_cast<QTextEdit *>(f.control);
        if (value.isNull())
            e->clear();
        else
            RichText::read(value.toString(), *e->document());
        break;
    }
    default:
        // Not a kind of the article's table.
        break;
    }
}

void artikel::presetSection(Section section)
{
    for (const Field &f : std::as_const(m_fields)) {
        if (f.part != int(section))
            continue;
        clearField(f);
        if (f.kind == Kind::Key)
            RecordFields::preset(f);
        else if (f.preset)
            showFieldValue(f, f.preset());
    }
}

void artikel::clearField(const Field &f)
{
    switch (f.kind) {
    case Kind::Trimmed:
    case Kind::Verbatim:
    case Kind::Line:
        setTextOf(f.control, QString());
        break;
    case Kind::Number:
        static_cast<NumberField *>(f.control)->setValue(std::nullopt);
        break;
    case Kind::Key: {
        auto *c = static_cast<LookupCombo *>(f.control);
        c->setText(QString());
        c->setTag(QString());
        break;
    }
    case Kind::Tristate: {
        auto *c = static_cast<QCheckBox *>(f.control);
        const QSignalBlocker still(c);
        c->setTristate(false);
        c->setChecked(false);
        break;
    }
    case Kind::Entry:
        static_cast<QComboBox *>(f.control)->setCurrentIndex(-1);
        break;
    case Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setColor(Qt::white);
        break;
    case Kind::Option:
        for (QWidget *w : {f.control, static_cast<QWidget *>(f.otherOption)}) {
            auto *o = static_cast<QRadioButton *>(w);
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        break;
    case Kind::FontName:
        txtText->setFont(m_designFont);
        break;
    case Kind::FontColour:
        txtText->setPalette(m_designPalette);
        break;
    case Kind::FontSize:
    case Kind::Bold:
    case Kind::Italic:
    case Kind::Underline:
    case Kind::StrikeOut:
        // The font as a whole goes back with its name.
        break;
    case Kind::RichText:
        static_cast<QTextEdit *>(f.control)->clear();
        break;
    default:
        // Not a kind of the article's table.
        break;
    }
}

void artikel::saveField(const Field &f, QList<QPair<QString, QVariant>> &into)
{
    const auto write = [&](const QVariant &v) { into << qMakePair(QString::fromUtf8(f.column), v); };
    const auto yes = [](bool b) { return b ? -1 : 0; };
    const QFont font = txtText->font();
    switch (f.kind) {
    case Kind::Trimmed:
    case Kind::Line:
        write(textOf(f.control).trimmed());
        break;
    case Kind::Verbatim:
        write(textOf(f.control));
        break;
    case Kind::Number: {
        auto *n = static_cast<NumberField *>(f.control);
        n->commit();
        const std::optional<Currency> v = n->value();
        // An empty number field leaves its column as it is.
        if (!v)
            break;
        switch (f.format->stored) {
        case Stored::Amount:
            write(QVariant::fromValue(*v));
            break;
        case Stored::Whole:
            write(qint64(std::trunc(v->toDouble())));
            break;
        case Stored::TwoDecimals: {
            // Two decimals, further ones cut off.
            QString t = QString::number(v->toDouble(), 'f', 4).replace(u'.', u',');
            write(QVariant::fromValue(Currency::fromDouble(ZahlAusText2(t))));
            break;
        }
        }
        break;
    }
    case Kind::Key:
        // No key is written as 0.
        write(f.lookup->key().toLongLong());
        break;
    case Kind::Tristate:
        write(flagValue(static_cast<QCheckBox *>(f.control)));
        break;
    case Kind::Entry:
        write(std::max(static_cast<QComboBox *>(f.control)->currentIndex(), 0));
        break;
    case Kind::Colour:
        write(static_cast<ColorSwatch *>(f.control)->vbColor());
        break;
    case Kind::Option:
        write(static_cast<QRadioButton *>(f.control)->isChecked() ? 1 : 0);
        break;
    case Kind::FontName:
        write(font.family());
        break;
    case Kind::FontSize:
        write(QVariant::fromValue(
            Currency::fromDouble(font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF())));
        break;
    case Kind::Bold:
        write(yes(font.bold()));
        break;
    case Kind::Italic:
        write(yes(font.italic()));
        break;
    case Kind::Underline:
        write(yes(font.underline()));
        break;
    case Kind::StrikeOut:
        write(yes(font.strikeOut()));
        break;
    case Kind::FontColour:
        write(toVbColor(txtText->palette().color(QPalette::Text)));
        break;
    case Kind::RichText: {
        auto *e = static_cast<QTextEdit *>(f.control);
        write(e->toPlainText().isEmpty() ? QString(QLatin1String("")) : RichText::write(*e->document()));
        break;
    }
    default:
        // Not a kind of the article's table.
        break;
    }
}

QList<QPair<QString, QVariant>> artikel::recordFields()
{
    QList<QPair<QString, QVariant>> f;
    for (const UnshownArticleColumn &c : unshownColumns())
        if (c.written != UnshownArticleColumn::Written::Nothing)
            f << qMakePair(QString::fromUtf8(c.column), c.written == UnshownArticleColumn::Written::Zero
                                                            ? QVariant(0)
                                                            : QVariant(QString(QLatin1String(""))));
    for (const Field &field : std::as_const(m_fields))
        saveField(field, f);
    return f;
}
