#include "stammlagerstellen.h"

#include "stamm.h"

#include "platform/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

stammLagerstellen::stammLagerstellen(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammLagerstellen"), QStringLiteral("Lagerstellen"),
                       QStringLiteral("Lagerstellen"), QStringLiteral("panLagerstellen"),
                       QStringLiteral("tabLagerstellen"), QStringLiteral("Lagerstellen")},
                      baum, parent)
{
    formZeilen(formular<Ui::stammLagerstellen>(*this));
    setStoredFields({{"Art", RecordField::Kind::Choice, cboart, nullptr,
                      [] { return QVariant(g().ProgramTypeNr == 7 ? 1 : 0); }}});
    feldAnmelden(cboart, [this] { cboart_LostFocus(); });
}

void stammLagerstellen::cboart_GotFocus()
{
    feldBetreten();
}

void stammLagerstellen::cboart_KeyPress(int &KeyAscii)
{
    enterWeiter(cboart, KeyAscii);
}

void stammLagerstellen::cboart_LostFocus()
{
    Kontrolle = 1;
}

void stammLagerstellen::formLoadExtra()
{
    const QSignalBlocker still(cboart);
    cboart->clear();
    for (const char *e : {"Standardlagerstelle", "Mischer", "Vermenter"})
        cboart->addItem(text(QString::fromLatin1(e)));
    cboart->setCurrentIndex(-1);
}

QList<QWidget *> stammLagerstellen::enterChain() const
{
    return {txtbezeichnung, cboart};
}
