// The fill thread keeps at most three buffers queued on the voice. It waits for the engine's
// buffer-end signal in a loop rather than once: a signal left over from a buffer that ended while
// it was decoding would otherwise let it overwrite a buffer that is still queued.
#include "audio/Track.h"

#include <algorithm>

namespace cinder::audio {

Track::Track() = default;

Track::Track(SourceRef source, EngineRef engine) : mSource(std::move(source)), mEngine(std::move(engine)) {
    if (!mSource)
        throw IoExc("a track needs a source: no decoder accepted the audio data");
    mLoader = mSource->createLoader(mEngine->getSampleRate(), mEngine->getChannelCount());
    const uint32_t named = mLoader->getMaxPieceFrames();
    mPieceFrames = named != 0 ? named : kDefaultPieceFrames;
    for (auto& buffer : mBuffers)
        buffer.assign(std::size_t(mPieceFrames) * mEngine->getChannelCount(), 0);
    mVoice = mEngine->createVoice([this] { bufferEnded(); });
    mBlockWriter = std::make_unique<PcmBlockWriter>(mEngine->getChannelCount(), [this](PcmBuffer32fRef block) {
        std::lock_guard lock(mPcmBufferMutex);
        mPcmBuffer = std::move(block);
    });
}

Track::~Track() {
    stop();
    // The voice goes first: after this the engine no longer calls back into the track.
    mVoice.reset();
}

void Track::play() {
    std::lock_guard threadLock(mThreadMutex);
    if (!mVoice || mIsPlaying.load())
        return;
    if (mFillThread.joinable())
        mFillThread.join();
    mIsPlaying.store(true);
    mFilling.store(true);
    mFillThread = std::thread(&Track::fill, this);
    mVoice->start();
}

void Track::stop() {
    std::lock_guard threadLock(mThreadMutex);
    bool playing = true;
    if (mVoice && mIsPlaying.compare_exchange_strong(playing, false)) {
        mVoice->stop();
        bufferEnded();
        if (mFillThread.joinable())
            mFillThread.join();
        mVoice->flush();
        return;
    }
    // Stopped by the end of the data: the fill thread may still be on its way out.
    if (mFillThread.joinable())
        mFillThread.join();
}

PcmBuffer32fRef Track::getPcmBuffer() {
    std::lock_guard lock(mPcmBufferMutex);
    return mPcmBuffer;
}

uint32_t Track::getQueuedBufferCount() const { return mVoice ? mVoice->getQueuedCount() : 0; }

void Track::bufferEnded() {
    {
        std::lock_guard lock(mEventMutex);
        mEventSet = true;
    }
    mEventCondition.notify_one();
}

void Track::waitForBufferEnd() {
    while (mIsPlaying.load() && mVoice->getQueuedCount() >= kBufferCount) {
        std::unique_lock lock(mEventMutex);
        mEventCondition.wait(lock, [this] { return mEventSet; });
        mEventSet = false;
    }
}

void Track::haltVoice() {
    bool playing = true;
    if (!mIsPlaying.compare_exchange_strong(playing, false))
        return;
    mVoice->stop();
    bufferEnded();
    mVoice->flush();
}

void Track::fill() {
    uint32_t index = 0;
    try {
        for (;;) {
            waitForBufferEnd();
            if (!mIsPlaying.load())
                break;
            std::vector<int16_t>& buffer = mBuffers[index];
            const uint32_t frames = mLoader->loadPiece(buffer.data(), mPieceFrames);
            if (frames == 0) {
                haltVoice();
                break;
            }
            mVoice->submit(buffer.data(), frames);
            if (mIsPcmBuffering.load())
                mBlockWriter->append(buffer.data(), frames);
            mDecodedFrames.fetch_add(frames);
            index = (index + 1) % kBufferCount;
        }
    } catch (...) {
        // A decoder that fails mid-stream ends the track like the end of its data.
        haltVoice();
    }
    mFilling.store(false);
}

} // namespace cinder::audio
