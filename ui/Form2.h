// Form2, the launcher: an ordinary window captioned "Glim" that owns the program's one taskbar
// button, lies far outside the screen (and, where a window manager pulls it back into view, on the
// game's monitor under the main window, which covers it), shows the main window whenever it is
// resized or activated, and ends the program when it is unloaded.
//
// Where a launcher off the screen would show (Wayland, compositing X11 desktops: see
// desktop/TaskbarEntry.h) the main window carries the taskbar entry with the launcher's caption
// and icon, and the launcher makes no window of its own; its handlers run all the same, in the same
// order: its load loads the main window, showing it is its first display (the main window shown
// with the focus), a later start resizes it, and closing the entry unloads it.
#pragma once

#include "desktop/Platform.h"
#include "desktop/TaskbarEntry.h"

#include <QWidget>
#include <memory>

namespace game {
class RandomSource;
}

namespace settings {
class KeptSettings;
}

namespace ui {

class Form1;

class Form2 : public QWidget {
    Q_OBJECT
  public:
    // random is handed to the main window (nullptr: the main window seeds its own from the clock).
    // platform: the one main() told at start; the tests take the application's. The taskbar entry
    // goes where the platform wants it (taskbarEntryOn) unless told.
    explicit Form2(game::RandomSource* random = nullptr,
                   desktop::Platform platform = desktop::Platform::ofApplication());
    Form2(game::RandomSource* random, desktop::Platform platform, desktop::TaskbarEntry entry);
    ~Form2() override;

    // Before Form_Load: handed to the main window (Form1::keepChoicesIn).
    void keepChoicesIn(settings::KeptSettings* kept) { kept_ = kept; }
    desktop::TaskbarEntry taskbarEntry() const { return entry_; }
    // Shows the launcher; where the main window carries the entry, runs its first display instead.
    void setVisible(bool visible) override;

    void Form_Load();   // loads the main window without showing it
    void Form_Resize(); // off the screen, then the main window shown with the focus
    // Unloads the main window (its close request runs and may be refused) and ends the program at
    // once with exit code 0, also from inside a running level: it never returns.
    [[noreturn]] void Form_Unload(bool& Cancel);
    [[noreturn]] void Command4_Click(); // Exit of the main window: unloads the launcher

    Form1* form1() const { return form1_.get(); }

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The main window's close, where it carries the entry: the entry's close unloads the launcher.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showForm1();
    void hideUnderMainWindow();
    void mainWindowUnloaded();
    // The main window was closed on its own: the launcher waits minimised, out of every window
    // manager's view, until the player restores it from its taskbar button.
    bool waitingForRestore() const;

    game::RandomSource* random_;
    desktop::Platform platform_;
    settings::KeptSettings* kept_ = nullptr;
    desktop::TaskbarEntry entry_;
    std::unique_ptr<Form1> form1_;
    bool unloading_ = false;
    // Whether the launcher was sent out of sight after its first display, and whether the window
    // manager then pulled it back on screen (a window manager may, as it maps the window).
    bool placedOnce_ = false;
    bool sentOutWhileShown_ = false;
    bool outOfSightRefused_ = false;
};

// Ends the process at once with exit code 0: standard output and error are flushed, nothing
// pending is delivered, no handler or destructor runs any more, and nothing waits for the sound
// device.
[[noreturn]] void endProgram();

} // namespace ui
