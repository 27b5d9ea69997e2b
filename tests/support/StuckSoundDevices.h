// Sound devices that hang, for running the real game beside them: SDL's disk driver writing into a
// FIFO (one whose reader stops once the game has written, or one that nobody ever opens), and a
// stand-in sound server on a Unix socket that takes the connection and never answers.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace test_support {

// SDL's disk driver writing into a FIFO that the test opens and then stops reading: the sound
// thread blocks in its write, as it does on a sound server that stopped taking samples.
class StalledSoundDevice {
  public:
    explicit StalledSoundDevice(const std::string& folder);
    ~StalledSoundDevice();
    StalledSoundDevice(const StalledSoundDevice&) = delete;
    StalledSoundDevice& operator=(const StalledSoundDevice&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::map<std::string, std::string> environment() const;

    // Reads until the game's device has written something, then reads no more and waits until the
    // FIFO stays as full as it is: from then on the game's sound thread is stuck in a write.
    bool stallOnceWritten(std::chrono::milliseconds within);

  private:
    int unread() const;

    std::string path_;
    int fd_ = -1;
};

// A FIFO for SDL's disk driver that nobody opens for reading: the driver's open blocks for good.
class UnopenedSoundFifo {
  public:
    explicit UnopenedSoundFifo(const std::string& folder);
    bool isMade() const { return made_; }
    std::map<std::string, std::string> environment() const;

  private:
    std::string path_;
    bool made_ = false;
};

// A Unix socket given to the game as its PulseAudio server: the kernel completes every connection
// on the listening socket, and nothing ever reads from it or answers, as with a hung sound daemon.
class SilentSoundServer {
  public:
    explicit SilentSoundServer(const std::string& folder);
    ~SilentSoundServer();
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    bool isListening() const { return fd_ >= 0; }
    std::map<std::string, std::string> environment() const;

  private:
    std::string folder_;
    std::string path_;
    int fd_ = -1;
};

} // namespace test_support
