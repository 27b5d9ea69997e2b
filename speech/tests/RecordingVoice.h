// A synthesizer that says each text as one loud sample per byte of it and records the texts it
// was given; for the windows' tests. It may refuse to start, as a
// missing voice does.
#pragma once

#include "speech/Synthesizer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace speech::testing {

class RecordingVoice final : public Synthesizer {
  public:
    // What the speech thread did, read on the test's thread.
    struct Record {
        std::mutex mutex;
        std::vector<std::string> texts;
        std::optional<std::string> refusal;

        std::vector<std::string> said() {
            const std::lock_guard lock(mutex);
            return texts;
        }
    };
    static constexpr int kRate = 16000;

    explicit RecordingVoice(Record& record) : record_(record) {}

    std::optional<std::string> start(const std::string&) override {
        const std::lock_guard lock(record_.mutex);
        return record_.refusal;
    }
    int sampleRate() const override { return kRate; }
    bool synthesize(const std::string& text, const Take& take) override {
        {
            const std::lock_guard lock(record_.mutex);
            record_.texts.push_back(text);
        }
        const std::vector<std::int16_t> samples(text.size(), std::int16_t{1000});
        take(samples);
        return true;
    }

  private:
    Record& record_;
};

} // namespace speech::testing
