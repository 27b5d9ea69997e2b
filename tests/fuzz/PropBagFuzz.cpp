// Fuzzes the saved-properties store of the sound control: any bytes either load as a store or
// give an empty one, the control's five keys always read, and a loaded store saves and loads
// back to the same entries.
#include "ui/embedsound/PropBag.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    const embedsound::PropBag bag = embedsound::PropBag::fromBytes(bytes, &ok);
    if (!ok && !bag.isEmpty()) {
        std::abort();
    }
    (void)bag.ReadProperty("SndFile", QString());
    (void)bag.ReadProperty("LoopSnd", false);
    (void)bag.ReadProperty("SyncSnd", false);
    (void)bag.ReadProperty("StopSnd", true);
    (void)bag.ReadProperty("MemWav", 0);
    if (ok) {
        bool again = false;
        const embedsound::PropBag reloaded = embedsound::PropBag::fromBytes(bag.toBytes(), &again);
        if (!again || reloaded.keys() != bag.keys()) {
            std::abort();
        }
        for (const QString& key : bag.keys()) {
            if (reloaded.ReadProperty(key) != bag.ReadProperty(key)) {
                std::abort(); // a store that changes on its way through a save loses a sound
            }
        }
    }
    return 0;
}
