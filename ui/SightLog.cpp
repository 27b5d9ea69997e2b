// Definition of the glim.sight category and its frame lines; debug messages are off by default.
#include "ui/SightLog.h"

#include "game/GameState.h"

namespace ui {
Q_LOGGING_CATEGORY(lcSight, "glim.sight", QtInfoMsg)

void SightLog::clear() {
    drawn_.clear();
}

void SightLog::picture(int index, int x, int y) {
    if (lcSight().isDebugEnabled())
        drawn_.push_back({index, x, y});
}

void SightLog::frame(int shipX, const QString& goal) {
    if (!lcSight().isDebugEnabled())
        return;
    QString line = QStringLiteral("ship %1 goal %2").arg(shipX / game::kCell).arg(goal);
    for (const Drawn& d : drawn_)
        line += QStringLiteral(" %1@%2,%3").arg(d.index).arg(d.x / game::kCell).arg(d.y);
    qCDebug(lcSight).noquote() << line;
    drawn_.clear();
}

} // namespace ui
