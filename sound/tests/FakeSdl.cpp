// The fake's state and gates.
#include "sound/tests/FakeSdl.h"

#include <cstring>

namespace sound::testing {

// Stands in for SDL with static functions that share one instance, whose mutex guards the gates,
// the counts and the single channel. library() offers the functions as a table of pointers; a test
// closes a gate with hang(), watches held() and opens them all with release(). Calls that can hang
// enter through pass(), which waits at the gate and returns with the lock held. PlayChannelTimed,
// HaltChannel and playOut() then stop the channel through halt(), which gives the lock up while
// the finished callback runs.
FakeSdl& FakeSdl::instance() {
    static FakeSdl fake;
    return fake;
}

const SdlLibrary* FakeSdl::library() {
    // The inner lists fill SdlLibrary by position, so their order must follow its fields.
    static const SdlLibrary functions{
        {&SetHintWithPriority, &InitSubSystem, &QuitSubSystem, &RWFromConstMem, &GetError},
        {&OpenAudio, &CloseAudio, &AllocateChannels, &QuerySpec, &LoadWAV_RW, &FreeChunk, &PlayChannelTimed,
         &HaltChannel, &Playing, &GetChunk, &ChannelFinished},
    };
    return &functions;
}

void FakeSdl::reset() {
    // release() locks the mutex itself, and a std::mutex cannot be locked twice by one thread, so
    // it must come before the lock below.
    release();
    const std::lock_guard lock(mutex_);
    opens_ = 0;
    played_.clear();
}

void FakeSdl::hang(Hang where) {
    const std::lock_guard lock(mutex_);
    hangs_[static_cast<int>(where)] = true;
}

void FakeSdl::release() {
    {
        const std::lock_guard lock(mutex_);
        for (bool& h : hangs_)
            h = false;
    }
    // Notified after the block has given the mutex back, so a woken call can take it at once.
    opened_.notify_all();
}

int FakeSdl::held() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::vector<std::size_t> FakeSdl::played() const {
    const std::lock_guard lock(mutex_);
    return played_;
}

int FakeSdl::opens() const {
    const std::lock_guard lock(mutex_);
    return opens_;
}

std::unique_lock<std::mutex> FakeSdl::pass(Hang gate) {
    std::unique_lock lock(mutex_);
    // Counted even at an open gate, but then the wait never gives up the lock and the count drops
    // before another thread can read it. held() thus sees only calls that really wait.
    ++held_;
    opened_.wait(lock, [&] { return !hangs_[static_cast<int>(gate)]; });
    --held_;
    return lock;
}

// SDL_mixer tells of a stopped channel from inside the call (or its mixing), without its own lock
// given back; the layer's handler must not call it, which the fake would not notice.
void FakeSdl::halt(std::unique_lock<std::mutex>& lock) {
    if (!playing_)
        return;
    // The state is changed and the callback copied under the lock, since both may change once it
    // is given up.
    playing_ = false;
    auto* finished = finished_;
    lock.unlock();
    if (finished)
        finished(0);
    lock.lock();
}

void FakeSdl::playOut() {
    std::unique_lock lock(mutex_);
    halt(lock);
}

SDL_bool FakeSdl::SetHintWithPriority(const char*, const char*, SDL_HintPriority) {
    return SDL_TRUE;
}

int FakeSdl::InitSubSystem(Uint32) {
    return 0;
}

void FakeSdl::QuitSubSystem(Uint32) {}

const char* FakeSdl::GetError() {
    return "";
}

// Keeps pointers into the caller's bytes, not a copy. LoadWAV_RW reads the range and deletes the
// source.
SDL_RWops* FakeSdl::RWFromConstMem(const void* mem, int size) {
    auto* source = new SDL_RWops{};
    source->hidden.mem.base = static_cast<Uint8*>(const_cast<void*>(mem));
    source->hidden.mem.stop = source->hidden.mem.base + size;
    return source;
}

int FakeSdl::OpenAudio(int, Uint16, int, int) {
    auto lock = instance().pass(Hang::OpenAudio);
    ++instance().opens_;
    return 0;
}

void FakeSdl::CloseAudio() {
    auto lock = instance().pass(Hang::CloseAudio);
}

int FakeSdl::AllocateChannels(int n) {
    return n;
}

int FakeSdl::QuerySpec(int* rate, Uint16* format, int* channels) {
    *rate = 22050;
    *format = AUDIO_S16SYS;
    *channels = 1;
    return 1;
}

// Any RIFF file is taken; the size stands in for the samples.
Mix_Chunk* FakeSdl::LoadWAV_RW(SDL_RWops* source, int) {
    const Uint8* base = source->hidden.mem.base;
    // Taken before the source is deleted. 12 bytes starting with RIFF give a chunk of length 12; 3
    // bytes give null.
    const auto size = static_cast<Uint32>(source->hidden.mem.stop - base);
    const bool riff = size >= 4 && std::memcmp(base, "RIFF", 4) == 0;
    delete source;
    return riff ? new Mix_Chunk{1, nullptr, size, MIX_MAX_VOLUME} : nullptr;
}

void FakeSdl::FreeChunk(Mix_Chunk* chunk) {
    delete chunk;
}

int FakeSdl::PlayChannelTimed(int channel, Mix_Chunk* chunk, int, int) {
    FakeSdl& fake = instance();
    auto lock = fake.pass(Hang::Mixer);
    // The old sound's callback has to come before the new chunk is recorded as playing.
    fake.halt(lock);
    fake.played_.push_back(chunk->alen);
    fake.onChannel_ = chunk;
    fake.playing_ = true;
    return channel;
}

int FakeSdl::HaltChannel(int) {
    FakeSdl& fake = instance();
    auto lock = fake.pass(Hang::Mixer);
    fake.halt(lock);
    return 0;
}

int FakeSdl::Playing(int) {
    FakeSdl& fake = instance();
    auto lock = fake.pass(Hang::Mixer);
    return fake.playing_ ? 1 : 0;
}

Mix_Chunk* FakeSdl::GetChunk(int) {
    FakeSdl& fake = instance();
    auto lock = fake.pass(Hang::Mixer);
    // halt() leaves onChannel_ alone, so this is the last chunk started, even after it stopped.
    return fake.onChannel_;
}

void FakeSdl::ChannelFinished(void (*finished)(int)) {
    FakeSdl& fake = instance();
    const std::lock_guard lock(fake.mutex_);
    fake.finished_ = finished;
}

} // namespace sound::testing
