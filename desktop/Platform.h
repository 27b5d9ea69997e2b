// The windowing platform the game runs on, told once and handed to whatever behaves differently on
// X11, on Wayland and elsewhere.
#pragma once

#include <string>
#include <utility>

namespace desktop {

class Platform {
  public:
    enum class Kind {
        X11,     // Qt's "xcb"
        Wayland, // "wayland", "wayland-egl", ...
        Other,   // offscreen, minimal, vnc, eglfs, ...: no desktop of its own
    };

    // The platform Qt calls by this name (also as the application is asked for one, "xcb:..."),
    // before Qt has opened it.
    static Platform named(std::string qtName);
    // The platform the application opened: the one place that asks Qt. Needs the application.
    static Platform ofApplication();

    Kind kind() const { return kind_; }
    // Qt's own name, as the display module picks its platform by it.
    const std::string& qtName() const { return qtName_; }
    // Whether a program may place its windows itself (Wayland ignores a window's place; platforms
    // without a desktop have no window manager to pull a window back).
    bool placesWindows() const { return kind_ == Kind::X11; }

  private:
    Platform(Kind kind, std::string qtName) : kind_(kind), qtName_(std::move(qtName)) {}

    Kind kind_;
    std::string qtName_;
};

} // namespace desktop
