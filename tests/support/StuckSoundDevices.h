// Sound devices that hang, for running the real game beside them: SDL's disk driver writing into a
// FIFO (one whose reader stops once the game has written, or one that nobody ever opens), and a
// stand-in sound server on a Unix socket that takes the connection and never answers.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace test_support {

// What the three have in common: a file in the test's folder that the game's sound is pointed at,
// and the descriptor the test holds on it (closed with the object).
class SoundStandIn {
  public:
    virtual ~SoundStandIn();
    SoundStandIn(const SoundStandIn&) = delete;
    SoundStandIn& operator=(const SoundStandIn&) = delete;

    // What the game's environment needs to use this device.
    virtual std::map<std::string, std::string> environment() const = 0;

  protected:
    explicit SoundStandIn(std::string path) : path_(std::move(path)) {}

    std::string path_;
    int fd_ = -1;
};

// SDL's disk driver writing into a FIFO that the test opens and then stops reading: the sound
// thread blocks in its write, as it does on a sound server that stopped taking samples.
class StalledSoundDevice : public SoundStandIn {
  public:
    explicit StalledSoundDevice(const std::string& folder);

    bool isOpen() const { return fd_ >= 0; }
    std::map<std::string, std::string> environment() const override;

    // Reads until the game's device has written something, then reads no more and waits until the
    // FIFO stays as full as it is: from then on the game's sound thread is stuck in a write.
    bool stallOnceWritten(std::chrono::milliseconds within);

  private:
    int unread() const;
};

// A FIFO for SDL's disk driver that nobody opens for reading: the driver's open blocks for good.
class UnopenedSoundFifo : public SoundStandIn {
  public:
    explicit UnopenedSoundFifo(const std::string& folder);
    bool isMade() const { return made_; }
    std::map<std::string, std::string> environment() const override;

  private:
    bool made_ = false;
};

// A Unix socket given to the game as its PulseAudio server: the kernel completes every connection
// on the listening socket, and nothing ever reads from it or answers, as with a hung sound daemon.
class SilentSoundServer : public SoundStandIn {
  public:
    explicit SilentSoundServer(const std::string& folder);
    ~SilentSoundServer() override;

    bool isListening() const { return fd_ >= 0; }
    std::map<std::string, std::string> environment() const override;

  private:
    std::string folder_;
};

} // namespace test_support
