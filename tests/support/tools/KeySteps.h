// The keys line both desktop helpers read: X keysym names, each tapped; "+NAME" only pressed,
// "-NAME" only released; "sleep:MS" a pause between.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// Plays the line through `key` (a name and whether it goes down; false for a name it does not
// know), with the pauses a keyboard makes; answers the names it did not know, "" for none.
inline QString playKeys(const QString& line, const std::function<bool(const QString& name, bool down)>& key) {
    QString unknown;
    for (QString name : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name.startsWith(QLatin1String("sleep:"))) {
            QThread::msleep(name.mid(6).toUInt());
            continue;
        }
        const QChar how = name.front();
        if ((how == QLatin1Char('+') || how == QLatin1Char('-')) && name.size() > 1)
            name = name.mid(1);
        const bool press = how != QLatin1Char('-');
        const bool release = how != QLatin1Char('+');
        if (press && !key(name, true)) {
            unknown += QLatin1Char(' ') + name;
            continue;
        }
        if (press && release)
            QThread::msleep(40);
        if (release && !key(name, false) && !press)
            unknown += QLatin1Char(' ') + name;
        QThread::msleep(60);
    }
    return unknown;
}
