/*
 * Edits catalogue records that add a unit, a colour and three amounts to the template's fields.
 * The constructor builds the form, binds the unit look-up to it and declares the extra columns as
 * one field table; after that this class adds only what the table cannot do. That is loading the
 * unit list before a record is shown, switching the colour button and checking on leaving. The
 * checks share Kontrolle and Fehler with the base: Kontrolle other than 1 skips one check and arms
 * the next, and Fehler reports a refusal.
 */
#include "stammanalyseparameter.h"

#include "farbwahl.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "masterdata/stamm.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

CatalogueParameters katalogParameter()
{
    return {QStringLiteral("stammAnalyseParameter"), QStringLiteral("Analyseparameter"),
            QStringLiteral("Analyseparameter"),      QStringLiteral("panschläge"),
            QStringLiteral("tabAnalyseParameter"),   QStringLiteral("Analyseparameter")};
}

// Two decimals, from -999,999,999.99 to 999,999,999.99; each field its own display pattern.
void wertfeld(NumberField *n, const QString &anzeige)
{
    n->setEditFormat(QStringLiteral("###,###,##0.00"));
    n->setDisplayFormat(anzeige);
    // The text is a constant with a decimal comma, so the parse result is used untested. The limit
    // equals the 99999999999 hundredths that checkValue compares with; change both together.
    const Currency grenze = *Currency::parse(u"999999999,99");
    n->setRange(-grenze, grenze);
    n->setAlignment(Qt::AlignRight);
}

} // namespace

// Members are initialised in the order of their declaration, so m_formular has to stay declared
// before einheit: panEinheit and cboEinheit exist only once the form is set up.
stammAnalyseParameter::stammAnalyseParameter(stamm *baum, QWidget *parent)
    : Katalogformular(katalogParameter(), baum, parent), m_formular(formular<Ui::stammAnalyseParameter>(*this)),
      einheit(*this, panEinheit, cboEinheit, QStringLiteral("Einheiten"), QStringLiteral("Einheit"), Families::Einheit())
{
    const Farbzeile farbe =
        farbzeile(QStringLiteral("txtFarbe"), QStringLiteral("cmdFarbe"), px(900), [this] { cmdFarbe_Click(); });
    txtFarbe = farbe.feld;
    cmdFarbe = farbe.knopf;
    parameterRowsLayout->addWidget(farbe.zeile, 1, 1);
    wertfeld(txtSollWert, QStringLiteral("###,###,##0.00"));
    wertfeld(txtVon, QStringLiteral("###,##0.00"));
    wertfeld(txtBis, QStringLiteral("##0.00"));
    formZeilen(m_formular);
    // The pointer serves only the construction and is cleared once the rows are handed over.
    m_formular = nullptr;
    // The stored fields beyond the template's, in the order of the load; a new parameter shows
    // the first unit, a white colour and values of 0.
    using K = RecordField::Kind;
    const auto zero = [] { return QVariant::fromValue(Currency::fromInt(0)); };
    setStoredFields({
        {"Einheit", K::Key, nullptr, &einheit, {}, false, true},
        {"Farbe", K::Colour, txtFarbe, nullptr, [] { return QVariant(0xFFFFFF); }},
        {"SollWert", K::Amount, txtSollWert, nullptr, zero},
        {"Von", K::Amount, txtVon, nullptr, zero},
        {"Bis", K::Amount, txtBis, nullptr, zero},
    });

    nachschlagAnmelden(einheit);
    // Each amount is registered both as a field and as a number field, with the same check for
    // either.
    for (NumberField *f : werte()) {
        feldAnmelden(f, [this, f] { checkValue(f); });
        zahlfeldAnmelden(f, [this, f] { checkValue(f); });
    }
    // The swatch takes part in editing but has nothing to check; leaving it only arms the next
    // check.
    onGotFocus(txtFarbe, [this] { feldBetreten(); });
    onLostFocus(txtFarbe, [this] { Kontrolle = 1; });
}

void stammAnalyseParameter::cmdFarbe_Click()
{
    feldBetreten();
    // A cancelled dialog returns no colour and leaves the swatch as it is.
    if (const std::optional<QColor> c = farbdialog())
        txtFarbe->setColor(*c);
}

void stammAnalyseParameter::checkValue(NumberField *feld)
{
    // A refusal can move the focus back and so cause another leave. That one is passed over, and
    // the check is armed for the following one.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    QString t = feld->text();
    // Compared as whole hundredths, so rounding cannot blur the limit: 12.5 becomes 1250, and
    // 999,999,999.99 becomes 99999999999, the largest value accepted.
    const qint64 hundertstel = qRound64(ZahlAusText2(t) * 100);
    if (eingabeAbgewiesen(feld) || hundertstel < -99999999999LL || hundertstel > 99999999999LL)
        // The range refusal leaves the checks armed, as the field's own refusal does.
        rejectField(feld, false);
    else
        Kontrolle = 1;
}

void stammAnalyseParameter::beforeLoad()
{
    // The stored unit goes into the request so that the list is ready for it when the Einheit
    // field is shown.
    einheit.listeLaden(wert(QStringLiteral("Einheit")));
}

void stammAnalyseParameter::enableExtra(bool ein)
{
    // The button is no stored field, so the field table does not switch it.
    cmdFarbe->setEnabled(ein);
    // Without a row the swatch shows no colour of one.
    if (!ein)
        txtFarbe->setVbColor(0xFFFFFF);
}

void stammAnalyseParameter::checkExtra()
{
    // The order follows the Enter chain: unit, target value, then both ends of the range. Von and
    // Bis are not compared with each other.
    pruefungen({[this] {
                    if (einheit.LostFocus() == 0)
                        Fehler = 1;
                },
                [this] { checkValue(txtSollWert); }, [this] { checkValue(txtVon); }, [this] { checkValue(txtBis); }});
}

QList<QWidget *> stammAnalyseParameter::enterChain() const
{
    return {txtbezeichnung, einheit.cbo, txtSollWert, txtVon, txtBis};
}

QList<QWidget *> stammAnalyseParameter::tabReihenfolge() const
{
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    // Swatch and button are reached by Tab behind the unit, but not by Enter.
    nachEinreihen(r, einheit.cbo, {txtFarbe, cmdFarbe});
    return r;
}

void stammAnalyseParameter::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Analyseparameter"),
                              [](stamm *baum) -> QWidget * { return new stammAnalyseParameter(baum); });
}
