/*
 * Centres the frame first and then shifts it into the room, without changing its size.
 */
#include "common/windowplacement.h"

#include <algorithm>

namespace tk {

QPoint PlaceOver(const QRect &frame, const QRect &over, const QRect &room)
{
    QRect placed = frame;
    placed.moveCenter(over.center());
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    // Left and top are limited last, so they win over right and bottom when the frame does not
    // fit.
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    return placed.topLeft();
}

} // namespace tk
