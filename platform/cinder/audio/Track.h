// A source played through the output: a source voice fed by a fill thread that decodes ahead,
// and optionally cuts what it decodes into blocks of float samples for analysis.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/Engine.h"
#include "audio/Io.h"
#include "audio/PcmBlockWriter.h"
#include "audio/PcmBuffer.h"

namespace cinder::audio {

class Track {
  public:
    // Device periods the fill thread keeps queued: a pull takes one, and the fill thread has the
    // time of the others to queue the next.
    static constexpr uint32_t kPeriodsAhead = 3;
    static constexpr uint32_t kDefaultPieceFrames = 2048;
    static constexpr uint32_t kPcmBlockFrames = PcmBlockWriter::kBlockFrames;

    // Opens a decoder for the engine's rate and channel count; the track starts stopped.
    Track(SourceRef source, EngineRef engine);
    virtual ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    void play();
    // Returns once playback has stopped and the fill thread has ended; then the queue is dropped.
    void stop();
    virtual bool isPlaying() const { return mIsPlaying.load(); }

    // Read by the fill thread once per decoded piece.
    void enablePcmBuffering(bool enable) { mIsPcmBuffering.store(enable); }
    virtual bool isPcmBuffering() const { return mIsPcmBuffering.load(); }
    // The most recent completed block; empty until a second block has been begun.
    virtual PcmBuffer32fRef getPcmBuffer();

    // Whether the fill thread is still at work (it may end a moment after the playing flag drops).
    bool isFilling() const { return mFilling.load(); }
    // Whether the fill thread waits for the engine to play: the queue is full, or the data ended
    // and what is queued plays out.
    bool isWaitingForEngine() const { return mWaitingForEngine.load(); }
    uint32_t getQueuedBufferCount() const;
    uint64_t getQueuedFrameCount() const;
    // Frames the fill thread queues before it waits: kPeriodsAhead of the engine's periods.
    uint64_t getQueueTargetFrames() const;
    // Frames decoded and queued so far, counted once a piece has also entered the blocks.
    uint64_t getDecodedFrameCount() const { return mDecodedFrames.load(); }

  protected:
    // For stand-ins that answer the queries themselves: no source, no voice, never plays.
    Track();

  private:
    void fill();
    void signalFillThread();
    // Waits for the engine to play while playing and the queue is at its target, or holds anything.
    void waitForEngine(bool untilPlayedOut);
    void reclaimPlayedBuffers();
    void haltVoice();

    SourceRef mSource;
    EngineRef mEngine;
    std::unique_ptr<Loader> mLoader;
    uint32_t mPieceFrames = 0;
    // The fill thread's alone: buffers on the voice's queue, oldest first, and buffers played out.
    std::deque<std::vector<int16_t>> mQueuedBuffers;
    std::vector<std::vector<int16_t>> mFreeBuffers;
    std::unique_ptr<Engine::Voice> mVoice;

    std::atomic<bool> mIsPlaying {false};
    std::atomic<bool> mIsPcmBuffering {false};
    std::atomic<bool> mFilling {false};
    std::atomic<bool> mWaitingForEngine {false};
    std::atomic<uint64_t> mDecodedFrames {0};
    std::thread mFillThread;
    std::mutex mThreadMutex;

    // Auto-reset event: set by the engine after each render that played the track and by stop,
    // cleared by a wait.
    std::mutex mEventMutex;
    std::condition_variable mEventCondition;
    bool mEventSet = false;

    std::mutex mPcmBufferMutex;
    PcmBuffer32fRef mPcmBuffer;                   // last completed block, under mPcmBufferMutex
    std::unique_ptr<PcmBlockWriter> mBlockWriter; // the fill thread's alone
};
using TrackRef = std::shared_ptr<Track>;

} // namespace cinder::audio
