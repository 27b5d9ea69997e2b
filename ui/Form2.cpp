// The launcher's three handlers and the end of the program.
#include "ui/Form2.h"

#include "texts/Captions.h"
#include "ui/Form1.h"
#include "ui/StartLog.h"
#include "widgets/Pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace ui {
namespace {
// The launcher's client area starts here, far left of any screen, and its first display moves it
// further out still.
inline constexpr QRect kDesignedPlace{-6664, 29, 312, 206};
inline constexpr QPoint kOutOfSight{-6667, -6667};

// Whether some monitor shows part of the frame that the main window does not cover.
bool showsBeside(const QRect& frame, const QRect& cover) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->geometry().intersected(frame);
        if (!seen.isEmpty() && !cover.contains(seen))
            return true;
    }
    return false;
}
} // namespace

Form2::Form2(game::RandomSource* random, desktop::Platform platform)
    : Form2(random, platform, desktop::taskbarEntryOn(platform)) {}

Form2::Form2(game::RandomSource* random, desktop::Platform platform, desktop::TaskbarEntry entry)
    : random_(random), platform_(std::move(platform)), entry_(entry) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(texts::launcherCaption());
    setWindowIcon(widgets::programIcon());
    // A fixed single border: title bar with the window menu and a close box, no minimise or
    // maximise button, not resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(kDesignedPlace);
    setFixedSize(kDesignedPlace.size());
}

Form2::~Form2() = default;

void Form2::Form_Load() {
    form1_ = std::make_unique<Form1>(random_);
    form1_->keepChoicesIn(kept_);
    connect(form1_.get(), &Form1::exitClicked, this, [this] { Command4_Click(); });
    connect(form1_.get(), &Form1::unloaded, this, &Form2::mainWindowUnloaded);
    if (entry_ == desktop::TaskbarEntry::MainWindow) {
        // One window, the one the player plays in, stands for the game: nothing else to list, to
        // pick or to hand the keyboard to.
        form1_->carryTaskbarEntry(windowTitle());
        form1_->installEventFilter(this);
        form1_->winId();
    } else {
        // A window manager may pull the launcher back from its place far off the screen. As the
        // main window's owner it stays under the main window, which fills the screen, whatever the
        // window manager does with its place or when it raises it.
        winId();
        form1_->winId();
        form1_->windowHandle()->setTransientParent(windowHandle());
    }
    startStage("native windows");
    form1_->load();
}

void Form2::Form_Resize() {
    // Once the window manager has pulled the launcher back from there while it was shown, sending
    // it out again would only show it on the way back, for a moment, wherever it is put.
    if (!outOfSightRefused_) {
        move(kOutOfSight);
        // At the first display the window manager is still placing the launcher as it maps it.
        sentOutWhileShown_ = placedOnce_;
    }
    placedOnce_ = isVisible();
    showForm1();
    hideUnderMainWindow();
}

void Form2::showForm1() {
    if (!form1_)
        Form_Load();
    else if (!form1_->isLoaded())
        form1_->load(); // it was closed on its own: showing loads it again
    form1_->showOnGameMonitor();
    form1_->raise();
    // Activating the window hands the keyboard to its focused control (Continue at start).
    form1_->activateWindow();
}

// A window manager may pull the launcher back from far off the screen, onto any monitor; on the
// game's monitor the main window covers it, but another monitor would show it. The launcher then
// goes to the main window's corner on the game's monitor: the main window, transient for it, stays
// above it and covers it. Only X11 places windows this way (Wayland ignores a window's place);
// with no window manager the launcher stays where it was put.
void Form2::hideUnderMainWindow() {
    if (!form1_ || !form1_->isLoaded() || !isVisible() || isMinimized() || !platform_.placesWindows())
        return;
    const QRect cover = form1_->geometry();
    const QRect frame = frameGeometry();
    if (cover.isEmpty() || !showsBeside(frame, cover))
        return;
    if (sentOutWhileShown_)
        outOfSightRefused_ = true;
    move(cover.topLeft());
}

bool Form2::waitingForRestore() const {
    return form1_ && !form1_->isLoaded();
}

void Form2::mainWindowUnloaded() {
    if (unloading_)
        return;
    // With no main window over it the launcher would show where a window manager put it, and
    // take the focus the main window leaves: it waits minimised, keeping its taskbar button.
    showMinimized();
}

void Form2::Form_Unload(bool& /*Cancel*/) {
    // The main window's close request stops the sounds and restores the display mode; if a level
    // runs it refuses, and the program ends all the same.
    unloading_ = true;
    if (form1_ && form1_->isLoaded())
        form1_->close();
    endProgram();
}

void Form2::Command4_Click() {
    bool cancel = false;
    Form_Unload(cancel);
}

// Qt delivers the resize of a first display before the window is on screen; the handler runs
// once it is there, so that showing the launcher cannot take the focus back from the main window.
void Form2::resizeEvent(QResizeEvent*) {
    if (isVisible()) {
        Form_Resize();
        return;
    }
    move(kOutOfSight); // mapped out of sight from the start
    QTimer::singleShot(0, this, &Form2::Form_Resize);
}

// Checked after every move, the window manager's own included: mapping the launcher, a change of
// monitors, or a player's drag from its window menu.
void Form2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    hideUnderMainWindow();
}

// Activating the launcher (Alt+Tab, a click on its taskbar button) hands the keyboard on to the
// main window, brought back on top, as a resize does: the launcher itself takes no keys.
bool Form2::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !waitingForRestore() && isVisible() && !isMinimized())
        Form_Resize();
    return QWidget::event(event);
}

// Restored from its taskbar button after the main window was closed on its own.
void Form2::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && waitingForRestore() && !isMinimized())
        QTimer::singleShot(0, this, &Form2::Form_Resize);
    QWidget::changeEvent(event);
}

void Form2::closeEvent(QCloseEvent*) {
    bool cancel = false;
    Form_Unload(cancel);
}

void Form2::setVisible(bool visible) {
    if (entry_ == desktop::TaskbarEntry::MainWindow) {
        if (visible)
            Form_Resize();
        return;
    }
    QWidget::setVisible(visible);
}

// The desktop closes the entry from its overview, its window switcher or its window menu, and the
// close key closes the window with the focus: the program ends as through the launcher's taskbar
// button, the main window's close request first. Here the main window has no close of its own that
// leaves the program running: no entry would be left for the player to bring the game back from.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form1_.get() && event->type() == QEvent::Close && !unloading_) {
        bool cancel = false;
        Form_Unload(cancel);
    }
    return QWidget::eventFilter(watched, event);
}

void endProgram() {
    // _exit, not QCoreApplication::exit: the frame loop may be on the stack below this call and
    // must not run again. Nor std::exit: closing the sound device at exit waits for the sound
    // thread, which a stalled device holds for good, and flushing every stream would wait on a
    // stream of that device. The desktop's mode is back by now; only the program's own output is
    // flushed, and the system takes back the rest.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
}

} // namespace ui
