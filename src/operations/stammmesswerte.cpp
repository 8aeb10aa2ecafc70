#include "stammmesswerte.h"

#include "farbwahl.h"
#include "messwertspalte.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "masterdata/stamm.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

const QStringList Muster{QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                         QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
                         QStringLiteral("###,###,##0.0000")};

CatalogueParameters katalogParameter()
{
    CatalogueParameters p{QStringLiteral("stammMesswerte"), QStringLiteral("Messwerte"),
                          QStringLiteral("Messwerte"),      QStringLiteral("panMesswerte"),
                          QStringLiteral("tabMesswerte"),   QStringLiteral("Messwerte")};
    p.hoechsteNummer = MesswerteAnzahl;
    return p;
}

qint64 ganz(const std::optional<Currency> &v)
{
    return v ? v->raw() / Currency::fromInt(1).raw() : 0;
}

} // namespace

stammMesswerte::stammMesswerte(stamm *baum, QWidget *parent)
    : Katalogformular(katalogParameter(), baum, parent), m_formular(formular<Ui::stammMesswerte>(*this)),
      einheit(*this, panEinheit, cboEinheit, QStringLiteral("Einheiten"), QStringLiteral("Einheit"),
              ParentLookup::katalogFamilie(QStringLiteral("Einheiten")))
{
    txtbezeichnung->setMaxLength(30);
    const Farbzeile farbe =
        farbzeile(QStringLiteral("txtFarbe"), QStringLiteral("cmdFarbe"), px(900), [this] { cmdFarbe_Click(); });
    txtFarbe = farbe.feld;
    cmdFarbe = farbe.knopf;
    messwertRowsLayout->addWidget(farbe.zeile, 2, 1);
    betragsfeld(txtDezimalstellen, QStringLiteral("##0"), Currency::fromInt(4));
    // The target is stored as a whole number: no decimals can be typed, whatever the decimals
    // of the readings show.
    txtSollWert->setEditFormat(Muster[0]);
    txtSollWert->setDisplayFormat(QStringLiteral("###,###,##0.####"));
    const Currency grenze = *Currency::parse(u"999999999,9999");
    txtSollWert->setRange(-grenze, grenze);
    txtSollWert->setAlignment(Qt::AlignRight);
    formZeilen(m_formular);
    m_formular = nullptr;
    // The stored fields beyond the template's, in the order of the load, with what a new
    // definition shows: the first unit, a white colour, whole readings summed and their zeros
    // drawn, target 0, and the chart's usual point sizes and line widths.
    using K = RecordField::Kind;
    const auto value = [](int v) { return [v] { return QVariant(v); }; };
    setStoredFields({
        {"Kurzbezeichnung", K::Trimmed, txtKurzbezeichnung},
        {"Einheit", K::Key, nullptr, &einheit, {}, false, true},
        {"Farbe", K::Colour, txtFarbe, nullptr, value(0xFFFFFF)},
        {"Dezimalstellen", K::Whole, txtDezimalstellen, nullptr, value(0)},
        {"Summierung", K::Flag, chkSummierung, nullptr, value(1)},
        {"Nullwerteanzeigen", K::Flag, chknullwerteanzeigen, nullptr, value(1)},
        {"Sollwert", K::Whole, txtSollWert, nullptr, value(0)},
        {"Punktgröße", K::Choice, cbopunktgroesse, nullptr, value(4)},
        {"Strichstärke", K::Choice, cbostrichstaerke, nullptr, value(1)},
        {"Punktgrößesoll", K::Choice, cbopunktgroessesoll, nullptr, value(0)},
        {"Strichstärkesoll", K::Choice, cbostrichstaerkesoll, nullptr, value(1)},
    });

    feldAnmelden(txtKurzbezeichnung, [this] { txtKurzbezeichnung_LostFocus(); });
    nachschlagAnmelden(einheit);
    feldAnmelden(txtDezimalstellen, [this] { txtDezimalstellen_LostFocus(); });
    zahlfeldAnmelden(txtDezimalstellen, [this] { txtDezimalstellen_LostFocus(); });
    feldAnmelden(txtSollWert, [this] { txtSollWert_LostFocus(); });
    zahlfeldAnmelden(txtSollWert, [this] { txtSollWert_LostFocus(); });
    onGotFocus(txtSollWert, [this] { txtSollWert_GotFocus(); });
    QList<QWidget *> ohnePruefung{chkSummierung, chknullwerteanzeigen};
    for (QComboBox *c : groessen())
        ohnePruefung << c;
    for (QWidget *w : ohnePruefung)
        feldAnmelden(w, [this] { Kontrolle = 1; });
    onGotFocus(txtFarbe, [this] { feldBetreten(); });
    onLostFocus(txtFarbe, [this] { Kontrolle = 1; });
}

QList<QComboBox *> stammMesswerte::groessen() const
{
    return {cbopunktgroesse, cbostrichstaerke, cbopunktgroessesoll, cbostrichstaerkesoll};
}

qint64 stammMesswerte::freeNumber() const
{
    QSqlQuery q(dattemp->database());
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select distinct Nummer from Messwerte where Nummer between 1 "
                                                   "and ? order by Nummer"),
                                    {MesswerteAnzahl}))
        throw e;
    qint64 frei = 1;
    while (q.next() && q.value(0).toLongLong() == frei)
        ++frei;
    return frei;
}

void stammMesswerte::NeueNummer()
{
    txtnummer->setText(QString::number(freeNumber()));
}

void stammMesswerte::checkLimit()
{
    if ((Modus != WindowMode::New && Modus != WindowMode::Copy) ||
        txtnummer->text().trimmed().toLongLong() <= MesswerteAnzahl)
        return;
    dialogs().message(text(QStringLiteral("Messwert50")), MessageTitle(1), Dialogs::Icon::Critical);
    cmdschliessen_Click();
}

void stammMesswerte::cmdneu_Click()
{
    Katalogformular::cmdneu_Click();
    checkLimit();
}

void stammMesswerte::cmdkopieren_Click()
{
    Katalogformular::cmdkopieren_Click();
    checkLimit();
}

void stammMesswerte::txtnummer_LostFocus()
{
    // Numbers run from 1: 0 belongs to the built-in row, and no column holds its readings.
    if (Kontrolle == 1 && txtnummer->text().trimmed().toLongLong() < 1) {
        Fehler = 1;
        int code = -1;
        txtnummer_OutOfRange(code);
        return;
    }
    Katalogformular::txtnummer_LostFocus();
}

void stammMesswerte::txtKurzbezeichnung_LostFocus()
{
    namePruefen(txtKurzbezeichnung, true);
}

void stammMesswerte::txtDezimalstellen_LostFocus()
{
    betragPruefen(txtDezimalstellen, 400, true);
}

void stammMesswerte::targetValueFormat()
{
    const std::optional<Currency> d = txtDezimalstellen->value();
    if (!d || d->raw() % Currency::fromInt(1).raw() != 0)
        return;
    const qint64 n = ganz(d);
    if (n >= 0 && n < Muster.size())
        txtSollWert->setDisplayFormat(Muster[n]);
}

void stammMesswerte::txtSollWert_GotFocus()
{
    targetValueFormat();
    txtSollWert->setValue(txtSollWert->value());
}

void stammMesswerte::txtSollWert_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    // While the field has the focus its text is still the typing, not yet taken.
    const QString t = txtSollWert->text().trimmed();
    const bool getippt = txtSollWert->hasFocus() && !t.isEmpty();
    if (eingabeAbgewiesen(txtSollWert) || (getippt && !NumberField::read(t, txtSollWert->editFormat())))
        rejectField(txtSollWert);
    else
        Kontrolle = 1;
}

void stammMesswerte::cmdFarbe_Click()
{
    feldBetreten();
    if (const std::optional<QColor> c = farbdialog())
        txtFarbe->setColor(*c);
}

bool stammMesswerte::TextAnzeigeEinheit(qint64 lnummer)
{
    return einheit.textanzeige(lnummer) == 1;
}

void stammMesswerte::beforeLoad()
{
    einheit.listeLaden(wert(QStringLiteral("Einheit")));
}

void stammMesswerte::loadExtra()
{
    // The target shown in the pattern of the decimals just loaded.
    targetValueFormat();
}

void stammMesswerte::enableExtra(bool ein)
{
    cmdFarbe->setEnabled(ein);
}

void stammMesswerte::checkExtra()
{
    pruefungen({[this] { txtKurzbezeichnung_LostFocus(); },
                [this] {
                    if (einheit.LostFocus() == 0)
                        Fehler = 1;
                },
                [this] { txtDezimalstellen_LostFocus(); }, [this] { txtSollWert_LostFocus(); }});
}

QList<QWidget *> stammMesswerte::enterChain() const
{
    return {txtbezeichnung, txtKurzbezeichnung,   einheit.cbo,         txtDezimalstellen,
            chkSummierung,  chknullwerteanzeigen, cbopunktgroesse,     cbostrichstaerke,
            txtSollWert,    cbopunktgroessesoll,  cbostrichstaerkesoll};
}

QList<QWidget *> stammMesswerte::tabReihenfolge() const
{
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    nachEinreihen(r, einheit.cbo, {txtFarbe, cmdFarbe});
    return r;
}

void stammMesswerte::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Messwerte"),
                              [](stamm *baum) -> QWidget * { return new stammMesswerte(baum); });
}
