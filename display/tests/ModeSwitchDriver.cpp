// Stands in for the game in the real-screen tests: does what the main window's load and close
// request do with the display (usePlatform("xcb"), SaveDesktopMode, SetGameMode, ApplyMode(0);
// ApplyMode(1) on a close), then obeys commands on standard input, one a line:
//   restore  ApplyMode(1), as a close request does; answers "restored <0|1>"
//   load     the load's three calls again; answers as at start
//   output   answers "output <name> <x> <y> <width> <height>" of gameMonitor(), or "output none"
//   exit     returns from main without restoring
//   crash    aborts
// End of input ends it like "exit". Any other line waits for the next; so does a signal's absence.
// With --load-later it answers "platform" after usePlatform() and loads only on "load", as a game
// still building its windows would.
#include "display/ScreenModule.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void load() {
    display::SaveDesktopMode();
    display::SetGameMode();
    const bool switched = display::ApplyMode(0);
    const auto& desktop = display::DisplayModes(1);
    std::cout << "desktop " << desktop.dmPelsWidth << ' ' << desktop.dmPelsHeight << ' '
              << desktop.dmBitsPerPel << ' ' << desktop.dmDisplayFrequency << '\n'
              << "switched " << (switched ? 1 : 0) << std::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    display::usePlatform("xcb");
    if (argc > 1 && std::string(argv[1]) == "--load-later")
        std::cout << "platform" << std::endl;
    else
        load();
    for (std::string command; std::getline(std::cin, command);) {
        if (command == "restore")
            std::cout << "restored " << (display::ApplyMode(1) ? 1 : 0) << std::endl;
        else if (command == "load")
            load();
        else if (command == "output") {
            if (const auto place = display::gameMonitor())
                std::cout << "output " << place->name << ' ' << place->x << ' ' << place->y << ' '
                          << place->width << ' ' << place->height << std::endl;
            else
                std::cout << "output none" << std::endl;
        } else if (command == "exit")
            return 0;
        else if (command == "crash")
            std::abort();
    }
    return 0;
}
