// A render takes the stretches of queued buffers it mixes under the queues' lock, mixes them with
// the lock let go, and only then counts them played: a fill thread never waits for a mix to queue
// its next buffer, and never reuses a buffer that is still being mixed. A second lock, held for the
// whole render, keeps a voice from being flushed or removed while its buffers are read.
#include "audio/Engine.h"

#include <algorithm>

namespace cinder::audio {

Engine::Engine(uint32_t sampleRate, uint16_t channelCount, uint32_t periodFrames)
    : mSampleRate(sampleRate), mChannelCount(channelCount), mPeriodFrames(std::max<uint32_t>(periodFrames, 1)) {}

Engine::~Engine() = default;

std::unique_ptr<Engine::Voice> Engine::createVoice(std::function<void()> onPlayed) {
    std::unique_ptr<Voice> voice(new Voice(shared_from_this(), std::move(onPlayed)));
    std::lock_guard lock(mMutex);
    mVoices.push_back(voice.get());
    return voice;
}

void Engine::render(int16_t* out, uint32_t frames) {
    const std::size_t values = std::size_t(frames) * mChannelCount;
    std::lock_guard renderLock(mRenderMutex);
    // A puller that asks for more than the named period sets how far ahead tracks must queue.
    uint32_t period = mPeriodFrames.load();
    while (frames > period && !mPeriodFrames.compare_exchange_weak(period, frames)) {
    }
    mMix.assign(values, 0);
    mSpans.clear();
    mPlayed.clear();
    {
        std::lock_guard lock(mMutex);
        for (Voice* voice : mVoices) {
            if (!voice->mStarted)
                continue;
            uint32_t done = 0, read = voice->mReadFrame;
            for (auto queued = voice->mQueue.begin(); done < frames && queued != voice->mQueue.end(); ++queued) {
                const uint32_t n = std::min(frames - done, queued->frameCount - read);
                mSpans.push_back({voice, queued->frames + std::size_t(read) * mChannelCount, done, n});
                done += n;
                read = 0;
            }
        }
    }
    for (const Span& span : mSpans) {
        const int16_t* from = span.frames;
        int32_t* to = mMix.data() + std::size_t(span.at) * mChannelCount;
        for (std::size_t i = 0; i < std::size_t(span.count) * mChannelCount; ++i)
            to[i] += from[i];
    }
    {
        // Buffers queued meanwhile went to the back: the spans are still the queues' fronts.
        std::lock_guard lock(mMutex);
        for (const Span& span : mSpans) {
            Voice* voice = span.voice;
            voice->mReadFrame += span.count;
            voice->mQueuedFrames -= span.count;
            if (voice->mReadFrame == voice->mQueue.front().frameCount) {
                voice->mQueue.pop_front();
                voice->mReadFrame = 0;
            }
            // A voice's spans are together: it is told once per render.
            if (mPlayed.empty() || mPlayed.back() != voice)
                mPlayed.push_back(voice);
        }
        mRenderedFrames += frames;
    }
    for (Voice* voice : mPlayed)
        if (voice->mOnPlayed)
            voice->mOnPlayed();
    for (std::size_t i = 0; i < values; ++i)
        out[i] = int16_t(std::clamp(mMix[i], -32768, 32767));
}

uint64_t Engine::getRenderedFrames() const {
    std::lock_guard lock(mMutex);
    return mRenderedFrames;
}

Engine::Voice::Voice(EngineRef engine, std::function<void()> onPlayed)
    : mEngine(std::move(engine)), mOnPlayed(std::move(onPlayed)) {}

Engine::Voice::~Voice() {
    std::lock_guard renderLock(mEngine->mRenderMutex);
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
    mQueuedFrames += frameCount;
}

void Engine::Voice::flush() {
    std::lock_guard renderLock(mEngine->mRenderMutex);
    std::lock_guard lock(mEngine->mMutex);
    mQueue.clear();
    mQueuedFrames = 0;
    mReadFrame = 0;
}

uint32_t Engine::Voice::getQueuedCount() const {
    std::lock_guard lock(mEngine->mMutex);
    return uint32_t(mQueue.size());
}

uint64_t Engine::Voice::getQueuedFrames() const {
    std::lock_guard lock(mEngine->mMutex);
    return mQueuedFrames;
}

} // namespace cinder::audio
