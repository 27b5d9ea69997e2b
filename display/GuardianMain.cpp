// glim-display-guardian: the game starts it at the switch to 640 x 480 and it puts the desktop's
// mode back should the game end without doing so (Guardian.h has the whole contract). It links
// Xlib and XRandR and nothing of the game's toolkit, so it answers within a few milliseconds.
#include "display/Guardian.h"

int main(int argc, char* argv[]) {
    return display::runGuardian(argc, argv);
}
