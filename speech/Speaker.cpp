// The speaker's two sides: the caller's, which hands over texts and never waits, and the speech
// thread, which starts the synthesizer and synthesizes the latest text.
#include "speech/Speaker.h"

#include "speech/EspeakSynthesizer.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace speech {

namespace {

// Samples no louder than this (about -60 dB of full scale) are silence.
inline constexpr int kSilence = 32;

} // namespace

Q_LOGGING_CATEGORY(lcSpeech, "glim.speech", QtWarningMsg)

Speaker& Speaker::instance() {
    static auto* speaker = new Speaker([] { return std::make_unique<EspeakSynthesizer>(); });
    return *speaker;
}

Speaker::Speaker(Making making) : making_(std::move(making)) {}

Speaker::~Speaker() {
    if (!thread_.joinable())
        return;
    hush();
    post({Request::Kind::Quit});
    thread_.join();
}

void Speaker::setLanguage(const std::string& language) {
    language_ = language;
}

void Speaker::post(Request request) {
    const Request::Kind kind = request.kind;
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable() && !threadFailed_) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                threadFailed_ = true;
            }
        }
        if (!threadFailed_) {
            if (request.kind == Request::Kind::Say) {
                // The latest text replaces any still waiting.
                std::erase_if(queue_, [](const Request& r) { return r.kind == Request::Kind::Say; });
                latest_ = request.id;
            }
            queue_.push_back(std::move(request));
        }
    }
    if (threadFailed_ && kind == Request::Kind::Start) {
        emit unavailable(QStringLiteral("no thread could be started for it"));
        return;
    }
    requested_.notify_one();
}

void Speaker::start() {
    post({Request::Kind::Start, language_});
}

std::uint64_t Speaker::say(std::string text) {
    const std::uint64_t id = ++said_;
    post({Request::Kind::Say, std::move(text), id});
    return id;
}

void Speaker::hush() {
    const std::lock_guard lock(mutex_);
    std::erase_if(queue_, [](const Request& r) { return r.kind == Request::Kind::Say; });
    latest_ = 0;
}

bool Speaker::isLatest(std::uint64_t id) const {
    const std::lock_guard lock(mutex_);
    return latest_ == id;
}

void Speaker::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            requested_.wait(lock, [this] { return !queue_.empty(); });
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        switch (request.kind) {
        case Request::Kind::Start:
            startSynthesizer(request.text);
            break;
        case Request::Kind::Say:
            synthesize(request);
            break;
        case Request::Kind::Quit:
            synthesizer_.reset();
            return;
        }
    }
}

void Speaker::startSynthesizer(const std::string& language) {
    if (!synthesizer_)
        synthesizer_ = making_();
    const std::optional<std::string> problem = synthesizer_->start(language);
    ready_ = !problem;
    if (problem) {
        emit unavailable(QString::fromStdString(*problem));
        return;
    }
    qCDebug(lcSpeech, "ready to speak %s", language.c_str());
    emit ready();
}

void Speaker::synthesize(const Request& request) {
    if (!ready_ || !isLatest(request.id))
        return;
    QList<qint16> samples;
    const bool said = synthesizer_->synthesize(request.text, [&](std::span<const std::int16_t> piece) {
        // The silence a synthesizer puts before the first sound (the closure of a "k") would only
        // delay the goal: the samples start with the first sound.
        if (samples.isEmpty()) {
            const auto loud =
                std::ranges::find_if(piece, [](std::int16_t s) { return std::abs(s) > kSilence; });
            piece = piece.subspan(static_cast<std::size_t>(loud - piece.begin()));
        }
        samples.append(QList<qint16>(piece.begin(), piece.end()));
        return isLatest(request.id); // a newer text has come: the rest of this one is not wanted
    });
    if (said && isLatest(request.id))
        emit spoken(request.id, samples, synthesizer_->sampleRate());
}

} // namespace speech
