// The fill thread keeps the voice's queue a few device periods ahead, counted in frames rather than
// in pieces: a piece is one MPEG frame, which at 8 kHz is a fifth of what a device pulls at once.
// The voice starts once the queue first covers its target, so that the first pulls find it full,
// and at the end of the data what is queued plays out before the track stops. The engine signals
// after every render that played the voice, not only at buffer ends, since one piece can hold more
// than the target (4,180 frames at 192 kHz). The fill thread waits for the signal in a loop: a
// signal left over from a render while it was decoding would otherwise let it run past the target.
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
    mVoice = mEngine->createVoice([this] { signalFillThread(); });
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
}

void Track::stop() {
    std::lock_guard threadLock(mThreadMutex);
    bool playing = true;
    if (mVoice && mIsPlaying.compare_exchange_strong(playing, false)) {
        mVoice->stop();
        signalFillThread();
        if (mFillThread.joinable())
            mFillThread.join();
        // The fill thread may have started the voice after it was stopped above.
        mVoice->stop();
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

uint64_t Track::getQueuedFrameCount() const { return mVoice ? mVoice->getQueuedFrames() : 0; }

uint64_t Track::getQueueTargetFrames() const {
    // Read on every check: a device that pulls more than it said raises the engine's period.
    return mEngine ? uint64_t(kPeriodsAhead) * mEngine->getPeriodFrames() : 0;
}

void Track::signalFillThread() {
    {
        std::lock_guard lock(mEventMutex);
        mEventSet = true;
        mWaitingForEngine.store(false);
    }
    mEventCondition.notify_one();
}

void Track::waitForEngine(bool untilPlayedOut) {
    auto queuedEnough = [&] {
        const uint64_t queued = mVoice->getQueuedFrames();
        return untilPlayedOut ? queued > 0 : queued >= getQueueTargetFrames();
    };
    while (mIsPlaying.load() && queuedEnough()) {
        std::unique_lock lock(mEventMutex);
        // Cleared by the signal itself, so that whoever pulls sees at once that the queue moved.
        if (!mEventSet)
            mWaitingForEngine.store(true);
        mEventCondition.wait(lock, [this] { return mEventSet; });
        mEventSet = false;
    }
}

void Track::reclaimPlayedBuffers() {
    // The voice plays its queue in order, so the buffers it no longer holds are the oldest.
    const uint32_t queued = mVoice->getQueuedCount();
    while (mQueuedBuffers.size() > queued) {
        mFreeBuffers.push_back(std::move(mQueuedBuffers.front()));
        mQueuedBuffers.pop_front();
    }
}

void Track::haltVoice() {
    bool playing = true;
    if (!mIsPlaying.compare_exchange_strong(playing, false))
        return;
    mVoice->stop();
    signalFillThread();
    mVoice->flush();
}

void Track::fill() {
    bool started = false;
    auto startVoiceOnce = [&] {
        if (!started && mIsPlaying.load()) {
            mVoice->start();
            started = true;
        }
    };
    try {
        for (;;) {
            if (mVoice->getQueuedFrames() >= getQueueTargetFrames()) {
                startVoiceOnce();
                waitForEngine(false);
            }
            if (!mIsPlaying.load())
                break;
            reclaimPlayedBuffers();
            if (mFreeBuffers.empty())
                mFreeBuffers.emplace_back(std::size_t(mPieceFrames) * mEngine->getChannelCount());
            std::vector<int16_t> buffer = std::move(mFreeBuffers.back());
            mFreeBuffers.pop_back();
            const uint32_t frames = mLoader->loadPiece(buffer.data(), mPieceFrames);
            if (frames == 0) {
                mFreeBuffers.push_back(std::move(buffer));
                startVoiceOnce();
                waitForEngine(true);
                haltVoice();
                break;
            }
            // The array moves with the vector, so the frames handed to the voice stay where they are.
            mQueuedBuffers.push_back(std::move(buffer));
            const int16_t* queued = mQueuedBuffers.back().data();
            mVoice->submit(queued, frames);
            if (mIsPcmBuffering.load())
                mBlockWriter->append(queued, frames);
            mDecodedFrames.fetch_add(frames);
        }
    } catch (...) {
        // A decoder that fails mid-stream ends the track like the end of its data.
        haltVoice();
    }
    mFilling.store(false);
}

} // namespace cinder::audio
