// SDL's functions as the sound layer calls them, faked: no device, a channel that plays until it
// is halted or told it has played out, and gates that hold a call as a hung driver would (an open
// that never returns, a device lock that is never given back).
#pragma once

#include "sound/SdlLibrary.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace sound::testing {

class FakeSdl {
  public:
    enum class Hang { OpenAudio, Mixer, CloseAudio };

    // The one fake of the process; its functions are plain pointers, as SDL's are.
    static FakeSdl& instance();
    static const SdlLibrary* library(); // the layer's loader

    void reset(); // every gate open, nothing recorded
    void hang(Hang where);
    void release(); // every gate open: held calls go on

    // Calls that have entered a gate and wait there.
    int held() const;
    // The sizes of the files whose chunks were started, in order.
    std::vector<std::size_t> played() const;
    int opens() const;
    // The device has played the sound out: the channel stops and says so, as SDL's mixing does.
    void playOut();

    // The functions behind library().
    static SDL_bool SetHintWithPriority(const char*, const char*, SDL_HintPriority);
    static int InitSubSystem(Uint32);
    static void QuitSubSystem(Uint32);
    static SDL_RWops* RWFromConstMem(const void* mem, int size);
    static const char* GetError();
    static int OpenAudio(int, Uint16, int, int);
    static void CloseAudio();
    static int AllocateChannels(int n);
    static int QuerySpec(int* rate, Uint16* format, int* channels);
    static Mix_Chunk* LoadWAV_RW(SDL_RWops* source, int freeSource);
    static void FreeChunk(Mix_Chunk* chunk);
    static int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
    static int HaltChannel(int channel);
    static int Playing(int channel);
    static Mix_Chunk* GetChunk(int channel);
    static void ChannelFinished(void (*finished)(int channel));

  private:
    // Waits while the gate is closed; returns with the lock held.
    std::unique_lock<std::mutex> pass(Hang gate);
    void halt(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool hangs_[3] = {};
    int held_ = 0;
    int opens_ = 0;
    std::vector<std::size_t> played_;
    Mix_Chunk* onChannel_ = nullptr;
    bool playing_ = false;
    void (*finished_)(int) = nullptr;
};

} // namespace sound::testing
