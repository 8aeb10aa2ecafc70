// The article window's stored fields: one table of control, column and kind, which the shared
// field code shows, empties and writes; the window keeps its load's order and the values its
// controls refuse.
#include "artikel.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/steps.h"
#include "platform/currency.h"
#include "platform/globals.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QComboBox>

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
    // A new article takes the look-up's own choice; no key is written as 0.
    const auto key = [](Section s, const char *column, Lookup &l) {
        Field f{column, Kind::Key, l.binding.combo, &l};
        f.noKeyAsZero = true;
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
    // The load passes a stored Null over, so that the field keeps what emptying it left; the
    // measure, the caption's font name and size and the article text show a Null as well.
    for (Field &f : m_fields)
        f.keepWhenNull = f.kind != Kind::Option && f.kind != Kind::FontName && f.kind != Kind::FontSize &&
                         f.kind != Kind::RichText;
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
    if (f.keepWhenNull)
        s(value, [&](const QVariant &v) { showFieldValue(f, v); });
    else
        s([&] { showFieldValue(f, value()); });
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

void artikel::Lookup::clearKey()
{
    binding.combo->setText(QString());
    binding.combo->setTag(QString());
}

void artikel::showFieldValue(const Field &f, const QVariant &value)
{
    // The values a control of the article's refuses, as the load meets them.
    const int n = value.toInt();
    if ((f.kind == Kind::Tristate && (n < 0 || n > 2)) ||
        (f.kind == Kind::Entry && (n < 0 || n >= static_cast<QComboBox *>(f.control)->count())))
        throw invalidValue();
    if (f.kind == Kind::FontSize && !value.isNull() && Currency::fromSql(value) < Currency())
        throw invalidValue();
    RecordFields::show(f, value);
}

void artikel::presetSection(Section section)
{
    for (const Field &f : std::as_const(m_fields)) {
        if (f.part != int(section))
            continue;
        RecordFields::clear(f);
        if (f.kind == Kind::Key || f.preset)
            RecordFields::preset(f);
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
        if (RecordFields::writes(field))
            f << qMakePair(QString::fromUtf8(field.column), RecordFields::written(field));
    return f;
}
