// The window operations the rules ask of Form1 (game::WindowOps): drawing on the playfield,
// showing, hiding and enabling controls, the captions, the events, the clock, the sounds, the
// high-score table, the pause sign and the help.
#include "ui/Form1.h"

#include "desktop/SpareDescriptors.h"
#include "game/TickCount.h"
#include "ui/FrameLog.h"
#include "widgets/HelpPanel.h"
#include "widgets/HighScorePanel.h"
#include "widgets/PauseSign.h"
#include "widgets/PictureHolder.h"
#include "widgets/Playfield.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <thread>

namespace ui {

void Form1::clearPlayfield() {
    // While a level runs, only the frame loop clears the playfield, right after stamping the
    // frame's start (a completed level and New Game clear Running first).
    if (game_.state.Running)
        qCDebug(lcFrame, "frame %d", static_cast<int>(game_.state.FrameStart));
    c_.Picture1->clear();
}

void Form1::drawAvion(int x, int y) {
    c_.Picture1->drawPicture(c_.avion->drawable(), x, y);
}

void Form1::drawIkonice(int index, int x, int y) {
    c_.Picture1->drawPicture(c_.Ikonice.at(index)->drawable(), x, y);
}

void Form1::refreshPlayfield() {
    c_.Picture1->refresh();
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
    {
        const desktop::SpareDescriptors::Released spare(*spareDescriptors_);
        highscores::ShowHighScores(*c_.Frame1, game_.state.Score, game_.state.FileNo);
    }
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
    if (shown) {
        // Made at the first F1, off the way to the first window, which does not need it.
        if (!helpPanel_) {
            helpPanel_ = new widgets::HelpPanel(c_.Picture1, texts::helpCaptions());
            // A click on the help closes it and reaches nothing below it (Continue, the table).
            connect(helpPanel_, &widgets::HelpPanel::clicked, this,
                    [this] { game_.act(game::PlayerAction::Help); });
        }
        helpPanel_->showOver();
    } else if (helpPanel_) {
        helpPanel_->putAway();
    }
}

bool Form1::isHelpShown() const {
    return helpPanel_ && !helpPanel_->isHidden();
}

} // namespace ui
