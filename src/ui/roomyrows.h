#pragma once

class QAbstractItemView;

// Rows of a list or tree one text line high cut off the dots of a capital umlaut ("Österreich"):
// the view's rows get a little room above and below their text.
void giveRowsRoomForAccents(QAbstractItemView *view);
