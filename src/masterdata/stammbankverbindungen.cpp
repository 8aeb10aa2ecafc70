#include "stammbankverbindungen.h"

#include "ui/filtergrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

stammbankverbindungen::stammbankverbindungen(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammbankverbindungen"), QStringLiteral("Bankverbindungen"),
                       QStringLiteral("Bankverbindungen"), QStringLiteral("panBankverbindungen"),
                       QStringLiteral("tabBankverbindungen"), QStringLiteral("Bankverbindungen")},
                      baum, parent)
{
    auto *zeilen = formular<Ui::stammbankverbindungen>(*this);
    for (QLineEdit *f : {txtKontoinhaber, txtKontoNr, txtBLZ, txtBankbezeichnung})
        pflichtfeld(f);
    formZeilen(zeilen);
    using K = RecordField::Kind;
    setStoredFields({{"KontoNr", K::Trimmed, txtKontoNr},
                     {"blz", K::Trimmed, txtBLZ},
                     {"BankBezeichnung", K::Trimmed, txtBankbezeichnung},
                     {"iban", K::Trimmed, txtIBAN},
                     {"bic", K::Trimmed, txtBIC},
                     {"KontoInhaber", K::Trimmed, txtKontoinhaber}});
    feldAnmelden(txtKontoinhaber, [this] { txtKontoinhaber_LostFocus(); });
    feldAnmelden(txtKontoNr, [this] { txtKontoNr_LostFocus(); });
    feldAnmelden(txtBLZ, [this] { txtBLZ_LostFocus(); });
    feldAnmelden(txtBankbezeichnung, [this] { txtBankbezeichnung_LostFocus(); });
    feldAnmelden(txtIBAN, [this] { txtIBAN_LostFocus(); });
    feldAnmelden(txtBIC, [this] { txtBIC_LostFocus(); });
}

void stammbankverbindungen::txtKontoinhaber_LostFocus()
{
    namePruefen(txtKontoinhaber, true);
}

void stammbankverbindungen::txtKontoNr_LostFocus()
{
    namePruefen(txtKontoNr, false);
}

void stammbankverbindungen::txtBLZ_LostFocus()
{
    namePruefen(txtBLZ, false);
}

void stammbankverbindungen::txtBankbezeichnung_LostFocus()
{
    namePruefen(txtBankbezeichnung, true);
}

void stammbankverbindungen::txtIBAN_LostFocus()
{
    Kontrolle = 1;
}

void stammbankverbindungen::txtBIC_LostFocus()
{
    Kontrolle = 1;
}

void stammbankverbindungen::checkExtra()
{
    txtKontoinhaber_LostFocus();
    if (Fehler != 1)
        txtKontoNr_LostFocus();
    if (Fehler != 1)
        txtBLZ_LostFocus();
    if (Fehler != 1)
        txtBankbezeichnung_LostFocus();
}

QList<QWidget *> stammbankverbindungen::enterChain() const
{
    return {txtbezeichnung, txtKontoinhaber, txtKontoNr, txtBLZ, txtBankbezeichnung, txtIBAN, txtBIC};
}

QList<QWidget *> stammbankverbindungen::tabReihenfolge() const
{
    return {grd,
            cbo,
            cmd,
            txtnummer,
            chkaktiv,
            txtbezeichnung,
            txtKontoinhaber,
            txtKontoNr,
            txtBLZ,
            txtBankbezeichnung,
            txtIBAN,
            txtBIC,
            txtanmerkung,
            cmdneu,
            cmdkopieren,
            cmdloeschen,
            cmdok,
            cmdschliessen,
            tab};
}
