#include "programmbild.h"

#include "platform/globals.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Programmbild {

QString datei()
{
    // The merchandise program shows its goods, the biogas program its plant.
    return g().Programmtyp == u"Warenwirtschaft" ? QStringLiteral(":/fermo/picwaren.svg")
                                                 : QStringLiteral(":/fermo/picbiogas.svg");
}

QPixmap bild(int kante)
{
    // Drawn with the SVG renderer itself, so no image plugin has to be installed.
    QSvgRenderer svg(datei());
    if (!svg.isValid())
        return {};
    QPixmap p(kante, kante);
    p.fill(Qt::transparent);
    QPainter maler(&p);
    svg.render(&maler);
    return p;
}

QIcon symbol()
{
    QIcon icon;
    for (const int kante : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(bild(kante));
    return icon;
}

} // namespace Programmbild
