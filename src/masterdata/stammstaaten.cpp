#include "stammstaaten.h"

#include <QLabel>
#include <QLineEdit>

stammstaaten::stammstaaten(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammstaaten"), QStringLiteral("staaten"), QStringLiteral("Staaten"),
                       QStringLiteral("panstaaten"), QStringLiteral("tabstaaten"), QStringLiteral("staaten")},
                      baum, parent)
{
    auto *zeilen = formular<Ui::stammstaaten>(*this);
    pflichtfeld(txtKuerzel);
    formZeilen(zeilen);
    setStoredFields({{"kürzel", RecordField::Kind::Trimmed, txtKuerzel}});
    feldAnmelden(txtKuerzel, [this] { txtKuerzel_LostFocus(); });
}

void stammstaaten::txtKuerzel_GotFocus()
{
    feldBetreten();
}

void stammstaaten::txtKuerzel_KeyPress(int &KeyAscii)
{
    enterWeiter(txtKuerzel, KeyAscii);
}

void stammstaaten::txtKuerzel_LostFocus()
{
    namePruefen(txtKuerzel, false);
}

void stammstaaten::checkExtra()
{
    txtKuerzel_LostFocus();
}

QList<QWidget *> stammstaaten::enterChain() const
{
    return {txtbezeichnung, txtKuerzel};
}
