// The glim.sight category and its lines; debug messages are off by default.
#include "SightLog.h"

#include "game/GameState.h"

namespace driven {
Q_LOGGING_CATEGORY(lcSight, "glim.sight", QtInfoMsg)

void SightLog::clearPlayfield() {
    drawn_.clear();
    window_.clearPlayfield();
}

// The ship is drawn in every frame's rule pass, so its last place is where the frame shows it.
void SightLog::drawAvion(int x, int y) {
    shipX_ = x;
    window_.drawAvion(x, y);
}

void SightLog::drawIkonice(int index, int x, int y) {
    if (lcSight().isDebugEnabled())
        drawn_.push_back({index, x, y});
    window_.drawIkonice(index, x, y);
}

void SightLog::refreshPlayfield() {
    window_.refreshPlayfield();
    if (!lcSight().isDebugEnabled())
        return;
    QString line = QStringLiteral("ship %1 goal %2").arg(shipX_ / game::kCell).arg(goal_);
    for (const Drawn& d : drawn_)
        line += QStringLiteral(" %1@%2,%3").arg(d.index).arg(d.x / game::kCell).arg(d.y);
    qCDebug(lcSight).noquote() << line;
    drawn_.clear();
}

void SightLog::setVisible(game::Control control, bool visible) {
    window_.setVisible(control, visible);
    if (control == game::Control::Command2)
        qCDebug(lcSight, visible ? "continue shown" : "continue hidden");
}

void SightLog::setCaption(game::Label label, const std::string& text) {
    if (label == game::Label::Label5)
        goal_ = QString::fromStdString(text);
    window_.setCaption(label, text);
}

void SightLog::showHighScores() {
    qCDebug(lcSight, "table shown");
    window_.showHighScores();
}

void SightLog::showHelp(bool shown) {
    qCDebug(lcSight, shown ? "help shown" : "help hidden");
    window_.showHelp(shown);
}

} // namespace driven
