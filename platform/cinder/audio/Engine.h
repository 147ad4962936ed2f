// The mixing engine behind the output: source voices that play queued 16-bit buffers, mixed into
// one stream of the device's rate and channel count by whoever pulls frames (the device's thread).
#pragma once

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

    Engine(uint32_t sampleRate, uint16_t channelCount);
    ~Engine();

    uint32_t getSampleRate() const { return mSampleRate; }
    uint16_t getChannelCount() const { return mChannelCount; }

    // onBufferEnd runs on the pulling thread each time a queued buffer has been played out.
    std::unique_ptr<Voice> createVoice(std::function<void()> onBufferEnd);

    // Mixes the started voices into out (frames x channels values), consuming their buffers.
    void render(int16_t* out, uint32_t frames);

    // Frames rendered since the engine was made.
    uint64_t getRenderedFrames() const;

  private:
    friend class Voice;
    uint32_t mSampleRate;
    uint16_t mChannelCount;
    mutable std::mutex mMutex;
    std::vector<Voice*> mVoices;
    std::vector<int32_t> mMix;
    uint64_t mRenderedFrames = 0;
};
using EngineRef = std::shared_ptr<Engine>;

class Engine::Voice {
  public:
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void start();
    void stop();
    // Queues frames that the caller keeps unchanged until their end notification or a flush.
    void submit(const int16_t* frames, uint32_t frameCount);
    // Drops every queued buffer without notifying.
    void flush();
    uint32_t getQueuedCount() const;

  private:
    friend class Engine;
    Voice(EngineRef engine, std::function<void()> onBufferEnd);

    struct Queued {
        const int16_t* frames;
        uint32_t frameCount;
    };
    EngineRef mEngine;
    std::function<void()> mOnBufferEnd;
    std::deque<Queued> mQueue;
    uint32_t mReadFrame = 0;
    bool mStarted = false;
};

} // namespace cinder::audio
