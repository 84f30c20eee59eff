/*
 * Places a frame of the preferred size inside the available area. It cuts the size down to fit,
 * centres the frame or keeps the given corner, then clamps each axis so the frame lies inside.
 */
#include "shell/WindowFit.h"

#include <algorithm>

QRect WindowFit::fit(const QRect& available, const QSize& preferred,
                     std::optional<QPoint> topLeft) {
    if (available.isEmpty()) {
        return {topLeft.value_or(QPoint()), preferred};
    }
    // Cutting the size first guarantees each clamp below has its lower bound at or under its upper
    // bound.
    QRect frame({}, preferred.boundedTo(available.size()));
    if (topLeft) {
        frame.moveTopLeft(*topLeft);
    } else {
        frame.moveCenter(available.center());
    }
    // In a 1280x800 area at the origin, a 900-wide frame at left 600 may start at most at 1280 -
    // 900 = 380, so it moves to 380.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              available.left() + available.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             available.top() + available.height() - frame.height()));
    return frame;
}
