#pragma once

#include <QPoint>
#include <QRect>

namespace tk {

// Where a window's frame goes to stand centred over another's, kept within
// the screen's room: a window larger than the room starts at its top left.
QPoint PlaceOver(const QRect &frame, const QRect &over, const QRect &room);

} // namespace tk
