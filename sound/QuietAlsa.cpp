// ALSA's error handler replaced by one that drops the line. SDL loads the same libasound that this
// links, so the handler holds for SDL's ALSA driver too.
#include "sound/QuietAlsa.h"

#include <alsa/asoundlib.h>

namespace sound {
namespace {

// ALSA's handler type is a C variadic function.
void dropAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                   const char* /*fmt*/, ...) {}

} // namespace

void quietAlsaErrors() {
    snd_lib_error_set_handler(&dropAlsaError);
}

} // namespace sound
