// A save device that fails after a given number of bytes, standing in for a full disk or a
// failing device under the high-score file.
#pragma once

#include <QSaveFile>

#include <cstdlib>

namespace highscores::testing {

class FailingSaveFile : public QSaveFile {
  public:
    enum class Then { FailWrite, DieNow };

    FailingSaveFile(const QString& path, qint64 bytesBeforeFailure, Then then = Then::FailWrite)
        : QSaveFile(path), left_(bytesBeforeFailure), then_(then) {}

  protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (len <= left_) {
            left_ -= len;
            return QSaveFile::writeData(data, len);
        }
        // The part that still fits goes out before the failure, as on a device that fills up.
        if (left_ > 0)
            QSaveFile::writeData(data, left_);
        left_ = 0;
        if (then_ == Then::DieNow) {
            flush(); // what was written so far is on the disk when the program dies
            std::_Exit(kDiedExitCode);
        }
        return -1;
    }

  public:
    static constexpr int kDiedExitCode = 3;

  private:
    qint64 left_;
    Then then_;
};

} // namespace highscores::testing
