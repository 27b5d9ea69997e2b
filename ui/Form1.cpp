// Form1's load and close handling, its input and the window operations the rules use.
#include "ui/Form1.h"

#include "desktop/GameScreen.h"
#include "display/ScreenModule.h"
#include "game/TickCount.h"
#include "gamepad/Gamepad.h"
#include "sound/SoundLayer.h"
#include "ui/FocusKeeper.h"
#include "ui/FrameLog.h"
#include "ui/HelpPanel.h"
#include "ui/HighScorePanel.h"
#include "ui/KeyCodes.h"
#include "ui/PadKeys.h"
#include "ui/PauseSign.h"
#include "ui/PictureHolder.h"
#include "ui/PlayerKeys.h"
#include "ui/Playfield.h"
#include "ui/SoundOffSign.h"
#include "ui/StartLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <thread>

namespace ui {

Form1::Form1(game::RandomSource* random, sound::SoundPlayer* player)
    : ownRandom_(random ? nullptr : std::make_unique<game::ClockRandom>()),
      game_(*this, random ? *random : *ownRandom_) {
    buildControls(player);
    pauseSign_ = new PauseSign(c_.Picture1, captions_.pauseSign);
    player_ = player;
    soundOffSign_ = makeSoundOffSign(c_.Scene, captions_.soundOffSign);
    soundOffSign_->setVisible(soundPlayer().isSoundOff());
    timer1_.setInterval(std::chrono::milliseconds(50));
    connect(&timer1_, &QTimer::timeout, this, [this] { game_.Timer1_Timer(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { game_.command2_Click(); });
    connect(c_.Command3, &QPushButton::clicked, this, [this] { game_.Command3_Click(); });
    connect(c_.Command4, &QPushButton::clicked, this, &Form1::exitClicked);
    connect(c_.Frame1, &HighScorePanel::okClicked, this, &Form1::Command1_Click);
    connect(c_.Frame1, &HighScorePanel::controlsMade, this, &Form1::applyFocusOrder);
    // The panel's controls are made once a window of the game has the focus, off the way to the
    // first window: no player meets them sooner than a lost game.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, c_.Frame1, [panel = c_.Frame1](QWindow* window) {
        if (window && !panel->controlsBuilt())
            QTimer::singleShot(0, panel, &HighScorePanel::buildControls);
    });
    connect(c_.menu1, &QComboBox::currentIndexChanged, this, [this] { game_.menu1_Click(); });
    connect(c_.menu2, &QComboBox::currentIndexChanged, this, [this] { game_.menu2_Click(); });
    focusKeeper_ = new FocusKeeper(this, [this] { return focusOrder(); });
    // Every key press reaches Form_keydown before the focused control (see eventFilter).
    qApp->installEventFilter(this);
}

// Hiding the window as it is destroyed moves the focus; by then the controls the keeper would ask
// about are gone.
Form1::~Form1() {
    delete focusKeeper_;
}

void Form1::load() {
    applyDesign();
    Form_Load();
    loaded_ = true;
}

void Form1::Form_Load() {
    // Clearing and filling the lists is not a choice of the player; only the selections that
    // follow reach menu1_Click and menu2_Click, and the new game at the end sets again what they set.
    for (QComboBox* list : {c_.menu1, c_.menu2}) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    {
        const QSignalBlocker quiet1(c_.menu1);
        const QSignalBlocker quiet2(c_.menu2);
        c_.menu1->addItems(captions_.menu1);
        c_.menu2->addItems(captions_.menu2);
    }
    c_.menu1->setCurrentIndex(2);
    c_.menu2->setCurrentIndex(1);

    display::SaveDesktopMode();
    display::SetGameMode();
    startStage("desktop mode recorded");
    const bool switched = display::ApplyMode(0);
    startStage("mode switched");
    placeOnGameOutput(switched);
    startStage("placed on the game output");

    c_.Picture1->setGeometry(7, 7, 487, 372);

    // Continue and the high-score panel go into the playfield keeping their position numbers, so
    // they show on top of it. setParent() hides a widget; each keeps the visibility it had.
    for (QWidget* control : {static_cast<QWidget*>(c_.Command2), static_cast<QWidget*>(c_.Frame1)}) {
        const bool shown = !control->isHidden();
        const QPoint at = control->pos();
        control->setParent(c_.Picture1);
        control->move(at);
        control->setVisible(shown);
    }

    game_.NewGame();
    applyFocusOrder(); // moving controls between containers may have reordered the chain
    focusFirstInOrder();
}

// The window goes to the top-left corner of the output that was switched (or would have been) and
// fills it; where the switch failed, the scene is drawn larger there.
void Form1::placeOnGameOutput(bool switched) {
    std::optional<desktop::GameOutput> output;
    if (const auto place = display::gameOutput())
        output = desktop::GameOutput{place->name, QRect(place->x, place->y, place->width, place->height)};
    const desktop::GameScreen target = desktop::findGameScreen(output, switched);
    sceneFactor_ = target.factor;
    fullScreen_ = !switched;
    const QRect place = desktop::applyScale(target);
    if (target.screen)
        setScreen(target.screen);
    if (place.isEmpty())
        move(0, 0);
    else
        setGeometry(place);
}

void Form1::showOnGameOutput() {
    if (fullScreen_)
        showFullScreen();
    else
        showMaximized();
}

void Form1::carryTaskbarEntry(const QString& caption) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(caption);
}

// The scene keeps the middle of the window, in whole pixels.
void Form1::resizeEvent(QResizeEvent*) {
    c_.Scene->move((width() - c_.Scene->width()) / 2, (height() - c_.Scene->height()) / 2);
}

void Form1::Form_QueryUnload(bool& Cancel, std::int16_t /*UnloadMode*/) {
    c_.EmbedSound1[1]->StopSound();
    c_.EmbedSound1[2]->StopSound();
    if (game_.state.Running) {
        // The frame loop leaves at its next test; the tick this arms finds Running false.
        game_.state.Running = false;
        timer1_.start();
        Cancel = true;
    }
    display::ApplyMode(1);
}

void Form1::Command1_Click() {
    highscores::Command1_Click(*c_.Frame1, game_.state.FileNo, [this] { game_.NewGame(); });
}

std::vector<QWidget*> Form1::focusOrder() const {
    std::vector<QWidget*> order;
    if (c_.Frame1->controlsBuilt()) {
        order.push_back(c_.Frame1->Command1());
        for (int k = 0; k < HighScorePanel::kEntries; ++k)
            order.push_back(c_.Frame1->Text1(k));
    }
    for (QWidget* control : std::initializer_list<QWidget*>{c_.Command2, c_.Picture1, c_.Command3,
                                                            c_.Command4, c_.menu1, c_.menu2})
        order.push_back(control);
    return order;
}

void Form1::focusFirstInOrder() {
    for (QWidget* control : focusOrder()) {
        if (control->isVisibleTo(this) && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

namespace {

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The window system hands a key press to the window first, which passes it on to the focused
    // control; catching it on the window sees each press once, whatever control has the focus.
    // The press then goes on, so a focused button still takes Space or Enter.
    if (event->type() == QEvent::KeyPress && watched == windowHandle() && loaded_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        const bool held = game_.Paused || game_.HelpShown;
        const auto action = playerAction(key->key(), typing, held);
        // While paused or under the help only the pause and help keys count, and no key reaches a
        // control: Enter or Space go on (or close the help) without pressing the focused button too.
        if (action == game::PlayerAction::SoundOnOff)
            setSoundOff(!soundPlayer().isSoundOff());
        if (held) {
            if (action)
                game_.act(*action);
            return true;
        }
        game_.Form_keydown(virtualKeyCode(key->key()), shiftMask(key->modifiers()));
        if (action)
            game_.act(*action);
        // The arrows steer the ship and nothing else: on a button they would walk the focus to its
        // neighbour (Right then Enter on New Game pressed Exit), on a list change its entry. Only a
        // name box, where the player types, still moves its cursor with them.
        if (isArrow(key->key()) && !qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::usePad(gamepad::Gamepad& pad) {
    connect(&pad, &gamepad::Gamepad::pressed, this, &Form1::padPressed);
    connect(&pad, &gamepad::Gamepad::padRemoved, this, [this] {
        if (loaded_)
            game_.act(game::PlayerAction::Pause);
    });
}

// A press goes to the window as the window system hands it a key, so eventFilter and the focused
// control take it exactly as they take the keyboard's.
void Form1::padPressed(gamepad::PadButton button) {
    if (!loaded_ || !isActiveWindow() || !windowHandle())
        return;
    const Qt::Key key = padKey(button);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(windowHandle(), &release);
}

// A running level pauses by itself when the window stops being the active one (another window,
// Alt+Tab, a locked screen) and stays paused when it comes back, until the player goes on. Under
// the help a level is paused already, and the help stays for the player's return.
void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && loaded_ && !game_.HelpShown)
        game_.act(game::PlayerAction::Pause);
    QWidget::changeEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    timer1_.stop();
    loaded_ = false;
    event->accept();
    emit unloaded();
}

// Only presses on the window's own surface arrive here, around the scene or on its bare cyan:
// every control stops them. The game hears of them in scene coordinates.
void Form1::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(c_.Scene->pos());
    game_.form_MouseDown(mouseButtonCode(event->button()), shiftMask(event->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()));
}

// The second press of a double click is a press all the same.
void Form1::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void Form1::clearPlayfield() {
    // While a level runs, only the frame loop clears the playfield, right after stamping the
    // frame's start (a completed level and New Game clear Running first).
    if (game_.state.Running)
        qCDebug(lcFrame, "frame %d", static_cast<int>(game_.state.FrameStart));
    sight_.clear();
    c_.Picture1->clear();
}

void Form1::drawAvion(int x, int y) {
    c_.Picture1->drawPicture(c_.avion->drawable(), x, y);
}

void Form1::drawIkonice(int index, int x, int y) {
    c_.Picture1->drawPicture(c_.Ikonice.at(index)->drawable(), x, y);
    sight_.picture(index, x, y);
}

void Form1::refreshPlayfield() {
    c_.Picture1->refresh();
    sight_.frame(game_.state.ShipX, c_.Label5->text());
}

void Form1::focusPlayfield() {
    c_.Picture1->setFocus(Qt::OtherFocusReason);
}

// The control the game names, or nullptr for the timer, which is no widget.
QWidget* Form1::control(game::Control control) const {
    switch (control) {
    case game::Control::Command2:
        return c_.Command2;
    case game::Control::Frame1:
        return c_.Frame1;
    case game::Control::Avion:
        return c_.avion;
    case game::Control::Menu1:
        return c_.menu1;
    case game::Control::Menu2:
        return c_.menu2;
    case game::Control::Timer1:
        break;
    }
    return nullptr;
}

void Form1::setVisible(game::Control control, bool visible) {
    QWidget* widget = this->control(control);
    if (!widget)
        return;
    // Continue shows again while the playfield holds the focus after a won level (and after OK,
    // whose panel handed the focus back to the playfield): it takes the focus then, so Enter or
    // Space starts the next level. Keys still reach Form_keydown first.
    const bool continueAfterLevel =
        control == game::Control::Command2 && visible && focusWidget() == c_.Picture1;
    widget->setVisible(visible);
    if (continueAfterLevel)
        widget->setFocus(Qt::OtherFocusReason);
    if (control == game::Control::Command2)
        qCDebug(lcSight, visible ? "continue shown" : "continue hidden");
}

void Form1::setIkoniceVisible(int index, bool visible) {
    c_.Ikonice.at(index)->setVisible(visible);
}

void Form1::setEnabled(game::Control control, bool enabled) {
    if (control != game::Control::Timer1) {
        this->control(control)->setEnabled(enabled);
    } else if (enabled) {
        timer1_.start();
    } else {
        timer1_.stop();
    }
}

int Form1::listIndex(game::Control list) {
    if (list == game::Control::Menu1)
        return c_.menu1->currentIndex();
    if (list == game::Control::Menu2)
        return c_.menu2->currentIndex();
    return -1;
}

void Form1::setCaption(game::Label label, const std::string& text) {
    QLabel* target = label == game::Label::Label5 ? c_.Label5 : c_.Cash2;
    target->setText(QString::fromStdString(text));
}

void Form1::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Form1::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::int32_t Form1::tickCount() {
    return game::steadyTickCount();
}

void Form1::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void Form1::beep() {
    QApplication::beep();
}

bool Form1::playSound(int n) {
    return c_.EmbedSound1.at(n)->PlaySound();
}

void Form1::showHighScores() {
    qCDebug(lcSight, "table shown");
    highscores::ShowHighScores(*c_.Frame1, game_.state.Score, game_.state.FileNo);
    if (isHelpShown())
        helpPanel_->raise(); // a game lost as F1 came in: the table stands under the help
}

void Form1::showPauseSign(bool shown) {
    if (shown)
        pauseSign_->showOver();
    else
        pauseSign_->hide();
}

bool Form1::isPauseSignShown() const {
    return !pauseSign_->isHidden();
}

void Form1::showHelp(bool shown) {
    qCDebug(lcSight, shown ? "help shown" : "help hidden");
    if (shown) {
        // Made at the first F1, off the way to the first window, which does not need it.
        if (!helpPanel_) {
            helpPanel_ = new HelpPanel(c_.Picture1, helpCaptions());
            // A click on the help closes it and reaches nothing below it (Continue, the table).
            connect(helpPanel_, &HelpPanel::clicked, this, [this] { game_.act(game::PlayerAction::Help); });
        }
        helpPanel_->showOver();
    } else if (helpPanel_) {
        helpPanel_->putAway();
    }
}

bool Form1::isHelpShown() const {
    return helpPanel_ && !helpPanel_->isHidden();
}

sound::SoundPlayer& Form1::soundPlayer() {
    return player_ ? *player_ : sound::SoundLayer::instance();
}

void Form1::setSoundOff(bool off) {
    soundPlayer().setSoundOff(off);
    soundOffSign_->setVisible(off);
}

bool Form1::isSoundOffSignShown() const {
    return !soundOffSign_->isHidden();
}

} // namespace ui
