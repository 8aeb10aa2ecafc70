#include "stammpreislisten.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {
const QString EmptyFrom = QStringLiteral("19800101");
const QString NewUntil = QStringLiteral("21001231");
} // namespace

stammpreislisten::stammpreislisten(stamm *baum, QWidget *parent)
    : Katalogformular(
          [] {
              CatalogueParameters p{QStringLiteral("stammpreislisten"), QStringLiteral("preislisten"),
                                    QStringLiteral("Preislisten"),      QStringLiteral("panpreislisten"),
                                    QStringLiteral("tabpreislisten"),   QStringLiteral("preislisten")};
              return p;
          }(),
          baum, parent)
{
    auto *zeilen = new QWidget;
    Ui::stammpreislisten::setupUi(zeilen);
    auto *gruppe = new QButtonGroup(panbruttonetto);
    gruppe->addButton(optnetto);
    gruppe->addButton(optbrutto);
    formZeilen(zeilen);
    // A new list is net and valid from 01.01.1980 to 31.12.2100.
    using K = RecordField::Kind;
    setStoredFields({
        {.column = "netto",
         .kind = K::Option,
         .control = optnetto,
         .preset = [] { return QVariant(1); },
         .otherOption = optbrutto},
        {"DatumVon", K::Date, txtDatumVon, nullptr, [] { return QVariant(EmptyFrom); }},
        {"DatumBis", K::Date, txtDatumBis, nullptr, [] { return QVariant(NewUntil); }},
    });

    // The options only re-arm the checks when left; Enter goes on to the "from" date.
    for (QRadioButton *o : {optnetto, optbrutto}) {
        onGotFocus(o, [this] { feldBetreten(); });
        onLostFocus(o, [this] { Kontrolle = 1; });
        onKeyPress(o, [this](int &k) {
            if (g().EnterAlsTab != 1 || k != 13)
                return;
            k = 0;
            txtDatumVon->setFocus(Qt::TabFocusReason);
        });
    }
    feldAnmelden(txtDatumVon, [this] { txtDatumVon_LostFocus(); });
    feldAnmelden(txtDatumBis, [this] { txtDatumBis_LostFocus(); });
    // A date the field refuses (none such, month 13, outside its range) is the field's own error.
    connect(txtDatumVon, &EntryField::invalidEntry, this, [this] { txtDatumVon_Error(); });
    connect(txtDatumBis, &EntryField::invalidEntry, this, [this] { txtDatumBis_Error(); });
}

void stammpreislisten::txtDatumVon_Error()
{
    dateError(txtDatumVon);
}

void stammpreislisten::txtDatumBis_Error()
{
    dateError(txtDatumBis);
}

void stammpreislisten::txtDatumVon_LostFocus()
{
    checkDate(txtDatumVon, EmptyFrom);
}

void stammpreislisten::txtDatumBis_LostFocus()
{
    checkDate(txtDatumBis, Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

void stammpreislisten::checkDate(DateField *feld, const QString &leer)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    if (feld->value().isEmpty())
        feld->setValue(leer);
    if (feld->value().isEmpty())
        dateError(feld);
    // The date check stays armed after its refusal.
    Kontrolle = 1;
}

void stammpreislisten::dateError(DateField *feld)
{
    Fehler = 1;
    dialogs().plainMessage(text(QStringLiteral("txtdatum"), {}, QStringLiteral("fehler1")));
    Kontrolle = 0;
    if (feld->isVisible())
        feld->setFocus(Qt::OtherFocusReason);
}

void stammpreislisten::checkExtra()
{
    txtDatumVon_LostFocus();
    if (Fehler != 1)
        txtDatumBis_LostFocus();
}

QList<QWidget *> stammpreislisten::enterChain() const
{
    return {txtbezeichnung, optbrutto->isChecked() ? optbrutto : optnetto, txtDatumVon, txtDatumBis};
}
