// The program's speaker: a speech synthesizer on a thread of its own, so that loading it and
// synthesizing never run where the game draws. Texts go in from the caller's thread; the samples
// come back to it as a queued signal, only for the latest text: a newer text replaces one not yet
// done, whose synthesis is cut short.
#pragma once

#include "speech/Synthesizer.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace speech {

// glim.speech: what is said, when, and in which language.
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

class Speaker : public QObject {
    Q_OBJECT
  public:
    // The program's speaker, on espeak-ng. Never destroyed: the program's exit does not wait for
    // its thread.
    static Speaker& instance();

    // A speaker on the synthesizer that making makes, on the speech thread, at the first start().
    using Making = std::function<std::unique_ptr<Synthesizer>()>;
    explicit Speaker(Making making);
    // Waits for the speech thread: the synthesis under way is cut short first.
    ~Speaker() override;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // The calls below are made on one thread, the caller's (the game's UI thread), and return at
    // once.

    // The language of what is said from the next start() on ("en" until set).
    void setLanguage(const std::string& language);
    std::string language() const { return language_; }
    // Gets the synthesizer ready in the language, on the speech thread: ready() or
    // unavailable(why) tells how it went. Again after a failure, it tries again.
    void start();
    // Says text (see Synthesizer::synthesize) once the synthesizer is ready; returns the number
    // that spoken() will carry. A text still waiting or being synthesized is dropped.
    std::uint64_t say(std::string text);
    // Drops what waits or is being synthesized: nothing more comes of it.
    void hush();

  signals:
    void ready();
    void unavailable(const QString& why);
    // The samples of text number id, signed 16-bit mono at rate, from its first sound on; only for
    // the latest text asked for when its synthesis ended (the caller compares id with its own
    // latest).
    void spoken(quint64 id, const QList<qint16>& samples, int rate);

  private:
    struct Request {
        enum class Kind { Start, Say, Quit } kind;
        std::string text;     // Say; the language for Start
        std::uint64_t id = 0; // Say
    };

    void post(Request request);
    void run(); // the speech thread
    void startSynthesizer(const std::string& language);
    void synthesize(const Request& request);
    bool isLatest(std::uint64_t id) const;

    Making making_;
    std::string language_ = "en";
    std::uint64_t said_ = 0; // the caller's: the latest id handed out

    mutable std::mutex mutex_;
    std::condition_variable requested_;
    std::deque<Request> queue_;
    std::uint64_t latest_ = 0; // under mutex_: the text that is still wanted; 0 after a hush
    bool threadFailed_ = false;

    // The speech thread's own.
    std::unique_ptr<Synthesizer> synthesizer_;
    bool ready_ = false;

    std::thread thread_; // started by the first request
};

} // namespace speech
