// TEMPORARY stand-ins for the modules that are not in the build yet: display-mode switching and
// the embedded-sound control. Each has the real call's name and
// arguments, so putting the real module in is a change of namespace at each call site.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <cstdint>

namespace ui::standin {

// Display modes: nothing is recorded, and every switch reports failure (as a display that
// refuses the mode would), so the game plays in the desktop's mode.
inline void SaveDesktopMode() {}
inline void SetGameMode() {}
inline bool ApplyMode(std::int32_t) {
    return false;
}

// The sound control: it yields like the real one and then, holding no sound, plays nothing.
class EmbedSound : public QWidget {
  public:
    using QWidget::QWidget;
    bool PlaySound() {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return false;
    }
    bool StopSound() { return false; }
};

} // namespace ui::standin
