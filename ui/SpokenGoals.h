// Spoken goals on the main window: the setting and its small sign on the cyan, what the rules ask
// to be said worded in the game's language, synthesized by the speaker and played on the sound
// player's speech channel, after the game's own sound that plays.
#pragma once

#include "game/Utterance.h"
#include "sound/SoundPlayer.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QLabel;
class QWidget;

namespace speech {
class Speaker;
}

namespace ui {

class SpokenGoals : public QObject {
    Q_OBJECT
  public:
    // The sign goes onto scene, on bare cyan beside the "Sound off" sign; player and speaker must
    // outlive this.
    SpokenGoals(QWidget* scene, const QString& signCaption, sound::SoundPlayer& player,
                speech::Speaker& speaker);

    // On: the speaker gets ready, and what say() is given is heard from then on. A synthesizer or
    // voice that turns out to be missing turns it off again, with one line on standard error.
    void setOn(bool on);
    bool isOn() const { return on_; }
    bool isSignShown() const;

    // Says what, cutting off what is still being said; nothing while off or while the sound is
    // off (M). Returns at once: the synthesis runs on the speaker's thread.
    void say(const game::Utterance& what);
    // Nothing more of what was asked is heard, and what is heard stops.
    void hush();

  signals:
    void turnedOff(); // by itself, because it cannot speak

  private:
    void heard(quint64 id, const QList<qint16>& samples, int rate);
    void playNow();
    void refused(const QString& why);

    sound::SoundPlayer& player_;
    speech::Speaker& speaker_;
    QLabel* sign_ = nullptr;
    bool on_ = false;
    quint64 latest_ = 0; // the speaker's number of the latest text
    struct Waiting {
        QList<qint16> samples;
        int rate = 0;
    };
    std::optional<Waiting> waiting_; // synthesized, until the game's sound has ended
    QTimer afterSound_;
};

} // namespace ui
