// SDL pulls the mix from its own audio thread. The device asks for 16-bit samples and lets SDL
// hand us its own rate and channel count, which is what tracks then decode to.
#include "audio/Output.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace cinder::audio {

namespace {

constexpr uint32_t kFallbackRate = 44100;
constexpr uint16_t kFallbackChannels = 2;
constexpr uint16_t kDeviceFrames = 1024;

struct OutputState {
    std::mutex mutex;
    EngineRef engine;
    std::vector<TrackRef> tracks;
    SDL_AudioDeviceID device = 0;
    uint32_t preferredRate = 0;
    uint16_t preferredChannels = 0;
    bool audioInitialised = false;
    std::thread pacer;
    std::atomic<bool> pacing {false};
    std::atomic<Engine*> pulled {nullptr};

    ~OutputState() {
        // Silence the pullers first, then let each track stop its fill thread as it goes.
        if (device != 0)
            SDL_CloseAudioDevice(device);
        if (pacer.joinable()) {
            pacing.store(false);
            pacer.join();
        }
        tracks.clear();
        if (audioInitialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

OutputState& state() {
    static OutputState instance;
    return instance;
}

// The device opens paused; its callback finds the engine once the device's format has made it.
void pullFromEngine(void* userdata, Uint8* stream, int bytes) {
    Engine* engine = static_cast<std::atomic<Engine*>*>(userdata)->load();
    const uint32_t frames = uint32_t(bytes) / (sizeof(int16_t) * engine->getChannelCount());
    engine->render(reinterpret_cast<int16_t*>(stream), frames);
}

SDL_AudioDeviceID openDefaultDevice(OutputState& s, SDL_AudioSpec& obtained) {
    SDL_AudioSpec wanted {};
    SDL_AudioSpec deviceSpec {};
    if (s.preferredRate != 0) {
        wanted.freq = int(s.preferredRate);
        wanted.channels = uint8_t(s.preferredChannels);
    } else if (SDL_GetDefaultAudioInfo(nullptr, &deviceSpec, 0) == 0 && deviceSpec.freq > 0 &&
               deviceSpec.channels > 0) {
        wanted.freq = deviceSpec.freq;
        wanted.channels = deviceSpec.channels;
    } else {
        wanted.freq = int(kFallbackRate);
        wanted.channels = kFallbackChannels;
    }
    wanted.format = AUDIO_S16SYS;
    wanted.samples = kDeviceFrames;
    wanted.callback = pullFromEngine;
    wanted.userdata = &s.pulled;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}

bool openDevice(OutputState& s) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        s.audioInitialised = true;
    SDL_AudioSpec obtained {};
    s.device = s.audioInitialised ? openDefaultDevice(s, obtained) : 0;
    if (s.device == 0) {
        // No sound card: the dummy driver still consumes samples in real time, silently.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0)
            return false;
        s.audioInitialised = true;
        s.device = openDefaultDevice(s, obtained);
        if (s.device == 0)
            return false;
    }
    // Tracks queue a few of the device's periods ahead, so the engine learns the size SDL pulls.
    s.engine = std::make_shared<Engine>(uint32_t(obtained.freq), uint16_t(obtained.channels),
                                        obtained.samples != 0 ? uint32_t(obtained.samples) : kDeviceFrames);
    s.pulled.store(s.engine.get());
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

// Plays into nowhere at the engine's pace, so tracks still advance in real time.
void startPacer(OutputState& s) {
    s.engine = std::make_shared<Engine>(kFallbackRate, kFallbackChannels, kDeviceFrames);
    s.pacing.store(true);
    s.pacer = std::thread([&s, engine = s.engine] {
        std::vector<int16_t> sink(std::size_t(kDeviceFrames) * engine->getChannelCount());
        const auto period = std::chrono::duration<double>(double(kDeviceFrames) / engine->getSampleRate());
        auto next = std::chrono::steady_clock::now();
        while (s.pacing.load()) {
            engine->render(sink.data(), kDeviceFrames);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    });
}

EngineRef engineLocked(OutputState& s) {
    if (!s.engine && !openDevice(s))
        startPacer(s);
    return s.engine;
}

} // namespace

EngineRef Output::getEngine() {
    OutputState& s = state();
    std::lock_guard lock(s.mutex);
    return engineLocked(s);
}

void Output::setEngine(EngineRef engine) {
    OutputState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.engine)
        s.engine = std::move(engine);
}

void Output::setPreferredFormat(uint32_t sampleRate, uint16_t channelCount) {
    OutputState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.engine && sampleRate != 0 && channelCount != 0) {
        s.preferredRate = sampleRate;
        s.preferredChannels = channelCount;
    }
}

TrackRef Output::addTrack(SourceRef source, bool autoplay) {
    if (!source)
        throw IoExc("no audio to play: no decoder accepted the data");
    OutputState& s = state();
    TrackRef track;
    {
        std::lock_guard lock(s.mutex);
        track = std::make_shared<Track>(std::move(source), engineLocked(s));
        s.tracks.push_back(track);
    }
    if (autoplay)
        track->play();
    return track;
}

std::vector<TrackRef> Output::getTracks() {
    OutputState& s = state();
    std::lock_guard lock(s.mutex);
    return s.tracks;
}

} // namespace cinder::audio
