// The article window's stored fields: one table of control, column and kind, and the load, save
// and clear of a field by its kind.
#include "artikel.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/steps.h"
#include "platform/currency.h"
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

using Field = artikel::StoredArticleField;
using Kind = Field::Kind;
using Section = Field::Section;
using Format = Field::Format;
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
    const auto plain = [](Section s, const char *column, Kind kind, QWidget *c) { return Field{s, column, kind, c}; };
    const auto number = [](Section s, const char *column, NumberField *c, const Format &f) {
        return Field{s, column, Kind::Number, c, &f};
    };
    const auto key = [](Section s, const char *column, Lookup &l) {
        return Field{s, column, Kind::Key, l.binding.combo, nullptr, &l};
    };
    const auto flag = [](Section s, const char *column, QCheckBox *c, void (artikel::*reaction)() = nullptr) {
        return Field{s, column, Kind::Flag, c, nullptr, nullptr, reaction};
    };
    const auto caption = [this](const char *column, Kind kind) {
        return Field{Section::Settings, column, kind, txtText};
    };
    // In the order the load shows them: a section's fields, then what the load derives from them.
    m_fields = {
        plain(Section::General, "kürzel", Kind::Code, txtKuerzel),
        flag(Section::General, "Aktiv", chkaktiv),
        flag(Section::General, "artikeltm", chkartikeltm),
        flag(Section::General, "Fix1", chkfix1),
        flag(Section::General, "Fix2", chkfix2),
        flag(Section::General, "Fix3", chkfix3),
        plain(Section::General, "bezeichnung", Kind::Trimmed, txtbezeichnung),
        plain(Section::General, "kurzbezeichnung", Kind::Trimmed, txtKurzbezeichnung),
        plain(Section::General, "Amabezeichnung", Kind::Trimmed, txtAmaBezeichnung),
        plain(Section::General, "barcode", Kind::Trimmed, txtBarCode),
        number(Section::General, "TM", txtTM, DryMatter),
        flag(Section::General, "verrechnungtm", chkTM, &artikel::chkTM_Click),
        key(Section::GroupAndUnit, "Artikelgruppe", m_artikelgruppe),
        key(Section::GroupAndUnit, "Einheit", m_einheit),
        number(Section::Decimals, "kommamenge", txtkommamenge, Decimals),
        number(Section::Decimals, "kommapreis", txtkommapreis, Decimals),
        key(Section::Containers, "gebinde1", m_gebinde1),
        key(Section::Containers, "gebinde2", m_gebinde2),
        key(Section::Containers, "gebinde3", m_gebinde3),
        number(Section::Containers, "Inhalt1", txtinhalt1, Quantity),
        number(Section::Containers, "Inhalt2", txtinhalt2, Quantity),
        number(Section::Containers, "Inhalt3", txtinhalt3, Quantity),
        Field{Section::PriceMeasure, "Verrechnungeinheit", Kind::Option, optverrechnung1, nullptr, nullptr, nullptr,
              optverrechnung2},
        number(Section::Tiers, "menge1", txtmenge1, Quantity),
        number(Section::Tiers, "menge2", txtmenge2, Quantity),
        number(Section::Tiers, "Menge3", txtmenge3, Quantity),
        flag(Section::Settings, "summenrabattfähig1", chkSummenRabatt1),
        flag(Section::Settings, "summenrabattfähig2", chkSummenRabatt2),
        key(Section::Settings, "Lieferant", m_lieferant),
        key(Section::Settings, "Standort", m_standort),
        key(Section::Settings, "lagerstelle", m_lagerstelle),
        flag(Section::Settings, "Verrechnungtmbasis", chktmbasis, &artikel::chktmbasis_Click),
        number(Section::Settings, "TMBasis", txttmbasis, Basis),
        number(Section::Settings, "Zuschlagtmbasis", txttmzuschlag, Surcharge),
        number(Section::Settings, "Abschlagtmbasis", txttmabschlag, Surcharge),
        flag(Section::Settings, "Verkaufsartikel", chkverkaufsartikel),
        flag(Section::Settings, "Komponente", chkkomponente),
        flag(Section::Settings, "Zusatzkomponente", chkZusatzKomponente),
        flag(Section::Settings, "Erzeugnis", chkerzeugnis),
        flag(Section::Settings, "TankstellenArtikel", chkTankstelle),
        flag(Section::Settings, "VerbrauchsArtikel", chkVerbrauch),
        flag(Section::Settings, "Zuordnungvertrag", chkZuordnungVertrag),
        plain(Section::Settings, "bezeichnungvertrag", Kind::Text, txtBezeichnungVertrag),
        // The article's button on the cash desk: row, column, caption in its font and colour.
        number(Section::Settings, "Zeile", txtzeile, Place),
        number(Section::Settings, "Spalte", txtspalte, Place),
        plain(Section::Settings, "Text", Kind::Text, txtText),
        caption("Schriftname", Kind::FontName),
        caption("Schriftgröße", Kind::FontSize),
        caption("Schriftfett", Kind::Bold),
        caption("Schriftkursiv", Kind::Italic),
        caption("Schriftunterstrichen", Kind::Underline),
        caption("Schriftdurchgestrichen", Kind::StrikeOut),
        caption("Schriftfarbe", Kind::FontColour),
        // The button's background and picture, the name on the feeding controller, the remark,
        // the article's series in the charts and the article text.
        plain(Section::Rest, "Hintergrundfarbe", Kind::Colour, txthintergrund),
        plain(Section::Rest, "bild", Kind::Trimmed, txtbild),
        plain(Section::Rest, "Bezeichnungbiovorlux", Kind::Trimmed, txttextbiovorlux),
        plain(Section::Rest, "Anmerkung", Kind::Text, txtanmerkung),
        plain(Section::Rest, "GrafikFarbe", Kind::Colour, txtFarbe),
        flag(Section::Rest, "GrafikAufsumWert", chkSummierung),
        flag(Section::Rest, "nullwerteanzeigen", chknullwerteanzeigen),
        plain(Section::Rest, "punktgröße", Kind::Choice, cbopunktgroesse),
        plain(Section::Rest, "strichstärke", Kind::Choice, cbostrichstaerke),
        number(Section::Rest, "GrafikSollwert", txtSollWert, Target),
        plain(Section::Rest, "Punktgrößesoll", Kind::Choice, cbopunktgroessesoll),
        plain(Section::Rest, "Strichstärkesoll", Kind::Choice, cbostrichstaerkesoll),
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
        if (f.section == section)
            loadField(s, f);
}

void artikel::loadField(Steps &s, const Field &f)
{
    // A Null skips the step without raising error 94, which would cost as much as the rest of
    // the step for each of the many empty fields of an article.
    const QString column = QString::fromUtf8(f.column);
    const auto value = [this, &column] { return m_record->field(column); };
    const auto font = [this](const std::function<void(QFont &)> &change) {
        QFont font = txtText->font();
        change(font);
        txtText->setFont(font);
    };
    switch (f.kind) {
    case Kind::Code:
        s(value, [&](const QVariant &v) { setTextOf(f.control, v.value<QString>().trimmed()); });
        break;
    case Kind::Text:
    case Kind::Trimmed:
        s(value, [&](const QVariant &v) { setTextOf(f.control, v.value<QString>()); });
        break;
    case Kind::Number:
        s(value, [&](const QVariant &v) { static_cast<NumberField *>(f.control)->setValue(amount(v)); });
        break;
    case Kind::Key:
        s(value, [&](const QVariant &v) { showKey(*f.lookup, v.value<qint64>()); });
        break;
    case Kind::Flag:
        s(value, [&](const QVariant &w) {
            const int v = w.value<int>();
            if (v < 0 || v > 2)
                throw invalidValue();
            auto *c = static_cast<QCheckBox *>(f.control);
            const Qt::CheckState before = c->checkState();
            c->setTristate(v == 2);
            c->setCheckState(v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
            if (f.reaction && c->checkState() != before)
                (this->*f.reaction)();
        });
        break;
    case Kind::Choice:
        s(value, [&](const QVariant &w) {
            auto *c = static_cast<QComboBox *>(f.control);
            const int v = w.value<int>();
            if (v < 0 || v >= c->count())
                throw invalidValue();
            c->setCurrentIndex(v);
        });
        break;
    case Kind::Colour:
        s(value, [&](const QVariant &v) { static_cast<ColorSwatch *>(f.control)->setVbColor(v.value<qint64>()); });
        break;
    case Kind::Option:
        // The unit for 1, the first container for any other value.
        s([&] {
            const QVariant v = value();
            static_cast<QRadioButton *>(!v.isNull() && v.toInt() == 1 ? f.control : f.other)->setChecked(true);
        });
        break;
    case Kind::FontName:
        s([&] {
            const QVariant name = value();
            if (!name.isNull() && !name.toString().trimmed().isEmpty())
                font([&](QFont &t) { t.setFamily(name.toString()); });
        });
        break;
    case Kind::FontSize:
        s([&] {
            const Currency size = amount(value());
            if (size == Currency())
                return;
            if (size < Currency())
                throw invalidValue();
            font([&](QFont &t) { t.setPointSizeF(size.toDouble()); });
        });
        break;
    case Kind::Bold:
        s(value, [&](const QVariant &v) { font([&](QFont &t) { t.setBold(v.value<int>() != 0); }); });
        break;
    case Kind::Italic:
        s(value, [&](const QVariant &v) { font([&](QFont &t) { t.setItalic(v.value<int>() != 0); }); });
        break;
    case Kind::Underline:
        s(value, [&](const QVariant &v) { font([&](QFont &t) { t.setUnderline(v.value<int>() != 0); }); });
        break;
    case Kind::StrikeOut:
        s(value, [&](const QVariant &v) { font([&](QFont &t) { t.setStrikeOut(v.value<int>() != 0); }); });
        break;
    case Kind::FontColour:
        s(value, [&](const QVariant &v) {
            QPalette p = txtText->palette();
            p.setColor(QPalette::Text, fromVbColor(v.value<qint64>()));
            txtText->setPalette(p);
        });
        break;
    case Kind::RichText:
        s([&] {
            const QVariant t = value();
            auto *e = static_cast<QTextEdit *>(f.control);
            if (t.isNull())
                e->clear();
            else
                RichText::read(t.toString(), *e->document());
        });
        break;
    }
}

void artikel::clearField(const Field &f)
{
    switch (f.kind) {
    case Kind::Code:
    case Kind::Text:
    case Kind::Trimmed:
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
    case Kind::Flag: {
        auto *c = static_cast<QCheckBox *>(f.control);
        const QSignalBlocker still(c);
        c->setTristate(false);
        c->setChecked(false);
        break;
    }
    case Kind::Choice:
        static_cast<QComboBox *>(f.control)->setCurrentIndex(-1);
        break;
    case Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setColor(Qt::white);
        break;
    case Kind::Option:
        for (QWidget *w : {f.control, f.other}) {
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
    }
}

void artikel::saveField(const Field &f, QList<QPair<QString, QVariant>> &into)
{
    const auto write = [&](const QVariant &v) { into << qMakePair(QString::fromUtf8(f.column), v); };
    const auto yes = [](bool b) { return b ? -1 : 0; };
    const QFont font = txtText->font();
    switch (f.kind) {
    case Kind::Code:
    case Kind::Trimmed:
        write(textOf(f.control).trimmed());
        break;
    case Kind::Text:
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
        write(static_cast<LookupCombo *>(f.control)->tag().toLongLong());
        break;
    case Kind::Flag:
        write(flagValue(static_cast<QCheckBox *>(f.control)));
        break;
    case Kind::Choice:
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
