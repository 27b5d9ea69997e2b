// The setting, the wording and the timing of spoken goals.
#include "ui/SpokenGoals.h"

#include "game/TickCount.h"
#include "speech/Speaker.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"
#include "texts/SpokenTexts.h"

#include <QLabel>

#include <cstdio>

namespace ui {

namespace {

// Speech waits this long after the game's own sound has ended by its length: the device may have
// started that sound up to a buffer late, and a breath between the two is easier to follow.
inline constexpr auto kAfterSound = std::chrono::milliseconds(250);

std::span<const std::int16_t> samplesOf(const QList<qint16>& samples) {
    return {samples.constData(), static_cast<std::size_t>(samples.size())};
}

} // namespace

SpokenGoals::SpokenGoals(QWidget* scene, const QString& signCaption, sound::SoundPlayer& player,
                         speech::Speaker& speaker)
    : QObject(scene), player_(player), speaker_(speaker) {
    sign_ = new QLabel(signCaption, scene);
    sign_->setFont(widgets::designedFont(widgets::kComicSans, 13, true));
    sign_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Left of the "Sound off" sign, on the same bare cyan between the status labels and the credit line.
    widgets::place(sign_, QStringLiteral("VoiceOnSign"), {440, 424, 97, 17});
    widgets::setColours(sign_, QColor(), QColor(0, 96, 0));
    sign_->hide();

    afterSound_.setSingleShot(true);
    connect(&afterSound_, &QTimer::timeout, this, &SpokenGoals::playNow);
    connect(&speaker_, &speech::Speaker::spoken, this, &SpokenGoals::heard);
    connect(&speaker_, &speech::Speaker::unavailable, this, &SpokenGoals::refused);
}

void SpokenGoals::setOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    sign_->setVisible(on);
    if (on)
        speaker_.start(); // loads the synthesizer on its own thread the first time
    else
        hush();
}

bool SpokenGoals::isSignShown() const {
    return !sign_->isHidden();
}

void SpokenGoals::refused(const QString& why) {
    if (!on_)
        return;
    std::fprintf(stderr, "glim: spoken goals are off: %s\n", why.toLocal8Bit().constData());
    setOn(false);
    emit turnedOff();
}

void SpokenGoals::say(const game::Utterance& what) {
    if (!on_ || player_.isSoundOff())
        return;
    const texts::SpokenText text = texts::spokenText(what);
    qCDebug(speech::lcSpeech, "say at %d in %s: %s", static_cast<int>(game::steadyTickCount()),
            speaker_.language().c_str(), qUtf8Printable(text.plain));
    // The newer text replaces the one still heard at once, not only once its own samples come.
    waiting_.reset();
    afterSound_.stop();
    player_.stop(sound::Channel::Speech);
    latest_ = speaker_.say(text.markup.toStdString());
}

void SpokenGoals::hush() {
    speaker_.hush();
    latest_ = 0;
    waiting_.reset();
    afterSound_.stop();
    player_.stop(sound::Channel::Speech);
}

void SpokenGoals::heard(quint64 id, const QList<qint16>& samples, int rate) {
    if (id != latest_ || !on_)
        return;
    waiting_ = Waiting{samples, rate};
    // Never over the game's own sound (the level-complete sound before a praise): after it.
    const auto now = std::chrono::steady_clock::now();
    const auto until = player_.playsUntil(sound::Channel::Effects);
    if (until > now && until != std::chrono::steady_clock::time_point::max()) {
        afterSound_.start(std::chrono::ceil<std::chrono::milliseconds>(until - now) + kAfterSound);
        return;
    }
    playNow();
}

void SpokenGoals::playNow() {
    if (!waiting_)
        return;
    const Waiting waiting = std::move(*waiting_);
    waiting_.reset();
    if (player_.isSoundOff())
        return;
    qCDebug(speech::lcSpeech, "heard at %d: %lld ms", static_cast<int>(game::steadyTickCount()),
            static_cast<long long>(waiting.samples.size()) * 1000 / std::max(waiting.rate, 1));
    player_.playSamples(sound::Channel::Speech, samplesOf(waiting.samples), waiting.rate);
}

} // namespace ui
