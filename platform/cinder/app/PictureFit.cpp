// Where a picture of a fixed size sits in a window of another size: scaled to fit, aspect kept,
// centred; and which picture pixel a window pixel shows.
#include "PictureFit.h"

#include <cstdint>

namespace cinder::app {

namespace {

// Floor division: window pixels left of or above the picture give negative picture pixels.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Picture coordinate of the centre of window pixel `at`, along one axis.
int towards(int at, int rectStart, int rectLength, int pictureLength) {
    if (rectLength <= 0)
        return 0;
    return int(floorDiv((2 * std::int64_t(at - rectStart) + 1) * pictureLength, 2 * std::int64_t(rectLength)));
}

} // namespace

PictureRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    const std::int64_t pw = pictureWidth, ph = pictureHeight, ww = windowWidth, wh = windowHeight;
    PictureRect r;
    if (pw * wh <= ph * ww) {
        // Relatively taller than the window: full height, bars left and right.
        r.height = windowHeight;
        r.width = int((2 * pw * wh + ph) / (2 * ph));
    } else {
        r.width = windowWidth;
        r.height = int((2 * ph * ww + pw) / (2 * pw));
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

std::optional<PicturePoint> pictureAt(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y) {
    if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height)
        return std::nullopt;
    return pictureTowards(rect, pictureWidth, pictureHeight, x, y);
}

PicturePoint pictureTowards(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y) {
    return {towards(x, rect.x, rect.width, pictureWidth), towards(y, rect.y, rect.height, pictureHeight)};
}

} // namespace cinder::app
