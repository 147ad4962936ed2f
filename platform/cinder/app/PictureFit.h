// Where a picture of a fixed size sits in a window of another size: scaled to fit, aspect kept,
// centred; and which picture pixel a window pixel shows.
#pragma once

#include <optional>

namespace cinder::app {

// A rectangle of window pixels, x to the right and y down from the window's top-left corner.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

struct PicturePoint {
    int x = 0, y = 0;
    bool operator==(const PicturePoint&) const = default;
};

// The largest rectangle of the picture's aspect that fits the window, centred; its free side is
// rounded to the nearest pixel and the bars split as evenly as whole pixels allow (an odd pixel goes
// to the right or bottom bar). An empty picture or window gives an empty rectangle.
PictureRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// The picture pixel under a window pixel (by its centre), or none when the window pixel lies on
// the bars around the picture.
std::optional<PicturePoint> pictureAt(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y);

// As pictureAt, but a window pixel off the picture maps to a point outside it (negative, or past
// the picture's size) instead of to none: a drag that leaves the picture goes on.
PicturePoint pictureTowards(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y);

} // namespace cinder::app
