/*
 * Copies pixels of the root window into a QImage. The grab runs between two round trips with a
 * quiet error handler installed, so a refusal comes back as a null image, and the earlier handler
 * is restored before the result is looked at. Pixels are then copied row by row, or one at a time
 * when the server's layout differs from the image's.
 */
#include "tests/support/realgame/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace test_support {

namespace {

// Xlib's default handler would end the test program on the refusal.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

QRect rootArea(Display* x) {
    Window root = 0;
    int left = 0, top = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x, DefaultRootWindow(x), &root, &left, &top, &width, &height, &border, &depth))
        return {};
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

QImage grabScreen(Display* x, QRect area) {
    if (!x)
        return {};
    XSync(x, False); // earlier requests' errors go to whoever was listening for them
    const auto previous = XSetErrorHandler(ignoreError);
    if (area.isEmpty())
        area = rootArea(x);
    XImage* grab = area.isEmpty() ? nullptr
                                  : XGetImage(x, DefaultRootWindow(x), area.x(), area.y(), area.width(),
                                              area.height(), AllPlanes, ZPixmap);
    // Xlib's error handler is shared by the whole process, so late errors are collected here
    // before the old one returns.
    XSync(x, False);
    XSetErrorHandler(previous);
    if (!grab)
        return {};
    // The servers run at depth 24: TrueColor with 8 bits each for red, green and blue.
    QImage image(area.size(), QImage::Format_RGB32);
    const bool plain = grab->bits_per_pixel == 32 && grab->red_mask == 0xff0000 &&
                       grab->green_mask == 0xff00 && grab->blue_mask == 0xff;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (plain) {
            // Server rows may be padded, so a row is found by bytes_per_line, not by width times
            // 4.
            std::memcpy(line, grab->data + y * grab->bytes_per_line, std::size_t(image.width()) * 4);
            // The server leaves the top byte undefined, while Format_RGB32 expects 0xff there.
            for (int i = 0; i < image.width(); ++i)
                line[i] |= 0xff000000u;
            continue;
        }
        for (int i = 0; i < image.width(); ++i) {
            const unsigned long pixel = XGetPixel(grab, i, y);
            line[i] = qRgb(int((pixel & grab->red_mask) >> 16), int((pixel & grab->green_mask) >> 8),
                           int(pixel & grab->blue_mask));
        }
    }
    XDestroyImage(grab);
    return image;
}

} // namespace test_support
