// Form1's life: its controls made and loaded, the close asked and granted, the high-score panel's
// OK, the keyboard's way through the controls and the sound switched off and on. Its placement,
// its input and the window operations of the rules have files of their own beside this one.
#include "ui/Form1.h"

#include "desktop/SpareDescriptors.h"
#include "display/ScreenModule.h"
#include "input/PadKeys.h"
#include "settings/KeptSettings.h"
#include "sound/SoundLayer.h"
#include "speech/Speaker.h"
#include "ui/FocusKeeper.h"
#include "ui/SpokenGoals.h"
#include "ui/StartLog.h"
#include "ui/TouchSteering.h"
#include "ui/WindowOpsTap.h"
#include "widgets/HighScorePanel.h"
#include "widgets/PauseSign.h"
#include "widgets/Playfield.h"
#include "widgets/SoundOffSign.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace ui {

namespace {
// Enough for the box of a failed save: the descriptor of its shared-memory segment, and one to
// spare.
inline constexpr int kSpareDescriptors = 2;
} // namespace

Form1::Form1(game::RandomSource* random, sound::SoundPlayer* player, speech::Speaker* speaker)
    : ownRandom_(random ? nullptr : std::make_unique<game::ClockRandom>()), tap_(tapWindowOps(*this)),
      game_(tap_ ? *tap_ : *this, random ? *random : *ownRandom_),
      spareDescriptors_(std::make_unique<desktop::SpareDescriptors>(kSpareDescriptors)) {
    buildControls(player);
    pauseSign_ = new widgets::PauseSign(c_.Picture1, captions_.pauseSign);
    player_ = player;
    soundOffSign_ = widgets::makeSoundOffSign(c_.Scene, captions_.soundOffSign);
    soundOffSign_->setVisible(soundPlayer().isSoundOff());
    spokenGoals_ = new SpokenGoals(c_.Scene, captions_.voiceOnSign, soundPlayer(),
                                   speaker ? *speaker : speech::Speaker::instance());
    connect(spokenGoals_, &SpokenGoals::turnedOff, this, [this] { game_.setSpokenGoals(false); });
    timer1_.setInterval(std::chrono::milliseconds(50));
    connect(&timer1_, &QTimer::timeout, this, [this] { game_.Timer1_Timer(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { game_.command2_Click(); });
    connect(c_.Command3, &QPushButton::clicked, this, [this] { game_.Command3_Click(); });
    connect(c_.Command4, &QPushButton::clicked, this, &Form1::exitClicked);
    connect(c_.Frame1, &widgets::HighScorePanel::okClicked, this, &Form1::Command1_Click);
    connect(c_.Frame1, &widgets::HighScorePanel::controlsMade, this, [this] {
        startStage("high-score panel's controls");
        applyFocusOrder();
    });
    // The panel's controls are made once a window of the game has the focus, off the way to the
    // first window: no player meets them sooner than a lost game.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, c_.Frame1, [panel = c_.Frame1](QWindow* window) {
        if (window && !panel->controlsBuilt())
            QTimer::singleShot(0, panel, &widgets::HighScorePanel::buildControls);
    });
    // What the player picks is kept for the next start; the load's own selection is not a pick.
    connect(c_.menu1, &QComboBox::currentIndexChanged, this, [this](int index) {
        game_.menu1_Click();
        if (kept_ && loaded_)
            kept_->keepLevels(index);
    });
    connect(c_.menu2, &QComboBox::currentIndexChanged, this, [this](int index) {
        game_.menu2_Click();
        if (kept_ && loaded_)
            kept_->keepSkill(index);
    });
    focusKeeper_ = new FocusKeeper(this, [this] { return focusOrder(); });
    // A finger beside the ship steers it as the arrow keys do, at their pace when held.
    new TouchSteering(
        this, c_.Picture1, [this] { return static_cast<int>(game_.state.ShipX); },
        [this](std::int16_t keyCode) {
            if (loaded_)
                game_.Form_keydown(keyCode, 0);
        },
        input::keyboardPace());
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
    // A kept choice stands in for "Mixed" or "Medium" and reaches menu1_Click or menu2_Click as
    // they do, before the new game that ends the load reads the lists.
    c_.menu1->setCurrentIndex(kept_ ? kept_->choices().levels : 2);
    c_.menu2->setCurrentIndex(kept_ ? kept_->choices().skill : 1);

    display::SaveDesktopMode();
    display::SetGameMode();
    startStage("desktop mode recorded");
    const bool switched = display::ApplyMode(0);
    startStage("mode switched");
    placeOnGameMonitor(switched);
    startStage("placed on the game's monitor");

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

void Form1::Form_QueryUnload(bool& Cancel, std::int16_t /*UnloadMode*/) {
    c_.EmbedSound1[1]->StopSound();
    c_.EmbedSound1[2]->StopSound();
    spokenGoals_->hush();
    if (game_.stopLevel())
        Cancel = true;
    display::ApplyMode(1);
}

void Form1::Command1_Click() {
    const desktop::SpareDescriptors::Released spare(*spareDescriptors_);
    highscores::Command1_Click(*c_.Frame1, game_.state.FileNo, [this] { game_.NewGame(); });
}

std::vector<QWidget*> Form1::focusOrder() const {
    std::vector<QWidget*> order;
    if (c_.Frame1->controlsBuilt()) {
        order.push_back(c_.Frame1->Command1());
        for (int k = 0; k < widgets::HighScorePanel::kEntries; ++k)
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

void Form1::speak(const game::Utterance& what) {
    spokenGoals_->say(what);
}

void Form1::setSpokenGoals(bool on) {
    game_.setSpokenGoals(on);
    spokenGoals_->setOn(on);
}

bool Form1::isVoiceOnSignShown() const {
    return spokenGoals_->isSignShown();
}

} // namespace ui
