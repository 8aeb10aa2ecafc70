#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own picture: the window icon and the picture of the splash and about windows.
namespace Programmbild {

// The picture of the program type: goods for the merchandise program, the plant for the biogas one.
QString datei();
// The picture drawn square at `kante` pixels; a null pixmap when it cannot be drawn.
QPixmap bild(int kante);
// The window icon in the sizes window frames and task bars ask for.
QIcon symbol();

} // namespace Programmbild
