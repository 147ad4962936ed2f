// One lock guards every voice's queue; the pulling thread holds it for one mix, which is short.
#include "audio/Engine.h"

#include <algorithm>

namespace cinder::audio {

Engine::Engine(uint32_t sampleRate, uint16_t channelCount) : mSampleRate(sampleRate), mChannelCount(channelCount) {}

Engine::~Engine() = default;

std::unique_ptr<Engine::Voice> Engine::createVoice(std::function<void()> onBufferEnd) {
    std::unique_ptr<Voice> voice(new Voice(shared_from_this(), std::move(onBufferEnd)));
    std::lock_guard lock(mMutex);
    mVoices.push_back(voice.get());
    return voice;
}

void Engine::render(int16_t* out, uint32_t frames) {
    const std::size_t values = std::size_t(frames) * mChannelCount;
    {
        std::lock_guard lock(mMutex);
        mMix.assign(values, 0);
        for (Voice* voice : mVoices) {
            if (!voice->mStarted)
                continue;
            uint32_t done = 0;
            while (done < frames && !voice->mQueue.empty()) {
                const Voice::Queued& front = voice->mQueue.front();
                const uint32_t n = std::min(frames - done, front.frameCount - voice->mReadFrame);
                const int16_t* from = front.frames + std::size_t(voice->mReadFrame) * mChannelCount;
                int32_t* to = mMix.data() + std::size_t(done) * mChannelCount;
                for (std::size_t i = 0; i < std::size_t(n) * mChannelCount; ++i)
                    to[i] += from[i];
                done += n;
                voice->mReadFrame += n;
                if (voice->mReadFrame == front.frameCount) {
                    voice->mQueue.pop_front();
                    voice->mReadFrame = 0;
                    if (voice->mOnBufferEnd)
                        voice->mOnBufferEnd();
                }
            }
        }
        mRenderedFrames += frames;
    }
    for (std::size_t i = 0; i < values; ++i)
        out[i] = int16_t(std::clamp(mMix[i], -32768, 32767));
}

uint64_t Engine::getRenderedFrames() const {
    std::lock_guard lock(mMutex);
    return mRenderedFrames;
}

Engine::Voice::Voice(EngineRef engine, std::function<void()> onBufferEnd)
    : mEngine(std::move(engine)), mOnBufferEnd(std::move(onBufferEnd)) {}

Engine::Voice::~Voice() {
    std::lock_guard lock(mEngine->mMutex);
    auto& voices = mEngine->mVoices;
    voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

void Engine::Voice::start() {
    std::lock_guard lock(mEngine->mMutex);
    mStarted = true;
}

void Engine::Voice::stop() {
    std::lock_guard lock(mEngine->mMutex);
    mStarted = false;
}

void Engine::Voice::submit(const int16_t* frames, uint32_t frameCount) {
    if (frameCount == 0)
        return;
    std::lock_guard lock(mEngine->mMutex);
    mQueue.push_back({frames, frameCount});
}

void Engine::Voice::flush() {
    std::lock_guard lock(mEngine->mMutex);
    mQueue.clear();
    mReadFrame = 0;
}

uint32_t Engine::Voice::getQueuedCount() const {
    std::lock_guard lock(mEngine->mMutex);
    return uint32_t(mQueue.size());
}

} // namespace cinder::audio
