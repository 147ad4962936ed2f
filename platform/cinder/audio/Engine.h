// The mixing engine behind the output: source voices that play queued 16-bit buffers, mixed into
// one stream of the device's rate and channel count by whoever pulls frames (the device's thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cinder::audio {

class Engine : public std::enable_shared_from_this<Engine> {
  public:
    class Voice;

    // What a device asks for at once, where the puller does not say.
    static constexpr uint32_t kDefaultPeriodFrames = 1024;

    Engine(uint32_t sampleRate, uint16_t channelCount, uint32_t periodFrames = kDefaultPeriodFrames);
    ~Engine();

    uint32_t getSampleRate() const { return mSampleRate; }
    uint16_t getChannelCount() const { return mChannelCount; }
    // Frames pulled at once: the period named at construction, or the largest pull since if larger.
    uint32_t getPeriodFrames() const { return mPeriodFrames.load(); }

    // onPlayed runs on the pulling thread after each render that played some of the voice's frames
    // (so also whenever a queued buffer has been played out), outside the queues' lock; it must not
    // flush or destroy a voice.
    std::unique_ptr<Voice> createVoice(std::function<void()> onPlayed);

    // Mixes the started voices into out (frames x channels values), consuming their buffers.
    void render(int16_t* out, uint32_t frames);

    // Frames rendered since the engine was made.
    uint64_t getRenderedFrames() const;

  private:
    friend class Voice;
    // A stretch of one voice's queued buffer that the current render mixes.
    struct Span {
        Voice* voice;
        const int16_t* frames;
        uint32_t at;    // first frame of the mix it goes to
        uint32_t count; // frames taken
    };

    uint32_t mSampleRate;
    uint16_t mChannelCount;
    std::atomic<uint32_t> mPeriodFrames;
    // Held for a whole render: a voice is not flushed or removed while its buffers are mixed.
    std::mutex mRenderMutex;
    // Guards the voices' queues and flags, and is held only to look at or change them.
    mutable std::mutex mMutex;
    std::vector<Voice*> mVoices;
    uint64_t mRenderedFrames = 0;
    // The render's own, under mRenderMutex.
    std::vector<int32_t> mMix;
    std::vector<Span> mSpans;
    std::vector<Voice*> mPlayed;
};
using EngineRef = std::shared_ptr<Engine>;

class Engine::Voice {
  public:
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void start();
    void stop();
    // Queues frames that the caller keeps unchanged until the queue no longer holds them (see
    // getQueuedCount) or a flush.
    void submit(const int16_t* frames, uint32_t frameCount);
    // Drops every queued buffer without notifying; returns once no render reads them any more.
    void flush();
    uint32_t getQueuedCount() const;
    // Frames queued and not yet played.
    uint64_t getQueuedFrames() const;

  private:
    friend class Engine;
    Voice(EngineRef engine, std::function<void()> onPlayed);

    struct Queued {
        const int16_t* frames;
        uint32_t frameCount;
    };
    EngineRef mEngine;
    std::function<void()> mOnPlayed;
    std::deque<Queued> mQueue;
    uint64_t mQueuedFrames = 0;
    uint32_t mReadFrame = 0;
    bool mStarted = false;
};

} // namespace cinder::audio
