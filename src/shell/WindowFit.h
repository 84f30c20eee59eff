#pragma once

#include <QRect>
#include <optional>

// Where the main window goes in a screen's available area, all in device-independent
// pixels: at its preferred size wherever that fits, else cut down to the area, and never
// (even partly) off it.
class WindowFit {
public:
    // Centred in available, or kept at topLeft when given, moved only as far as needed to lie
    // inside. An empty area (no screen known) gives the preferred size at topLeft or the
    // origin.
    static QRect fit(const QRect& available, const QSize& preferred,
                     std::optional<QPoint> topLeft = std::nullopt);
};
