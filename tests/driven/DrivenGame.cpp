// What the driven build of the game adds to the game's own main: the glim.sight log between the
// rules and the main window, and with GLIM_VIRTUAL_PAD set a pad plugged in ("1": a pad that is
// never pressed; anything else names the file of lines that plays it, see PadFromFile.h). Linked
// as an object, so that its static object sets both up before main runs.
#include "PadFromFile.h"
#include "SightLog.h"
#include "ui/WindowOpsTap.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace driven {
namespace {

struct Drivers {
    Drivers() {
        ui::setWindowOpsTap([](game::WindowOps& window) -> std::unique_ptr<game::WindowOps> {
            return std::make_unique<SightLog>(window);
        });
        const char* pad = std::getenv("GLIM_VIRTUAL_PAD");
        if (pad && *pad)
            // Never stopped: the game ends with _exit, and the pad with it.
            new PadFromFile(std::string(pad) == "1" ? std::string{} : std::string(pad));
    }
} drivers;

} // namespace
} // namespace driven
