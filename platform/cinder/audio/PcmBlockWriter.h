// Cuts decoded 16-bit pieces into blocks of float samples and hands on each block it completes;
// every completed block holds an even number of frames.
#pragma once

#include <cstdint>
#include <functional>

#include "audio/PcmBuffer.h"

namespace cinder::audio {

// A 16-bit sample as a block stores it: silence is 0.5, full scale runs from just below 0 to 1.
inline float pcmSampleToFloat(int16_t sample) { return float((double(sample) / 32767.0 + 1.0) * 0.5); }

class PcmBlockWriter {
  public:
    static constexpr uint32_t kBlockFrames = 2500;

    // completed runs on the writing thread with each block that will never be written again.
    PcmBlockWriter(uint16_t channelCount, std::function<void(PcmBuffer32fRef)> completed)
        : mChannelCount(channelCount), mCompleted(std::move(completed)) {}

    // Interleaved frames in the writer's channel count; pieces of at most a block go in whole.
    void append(const int16_t* samples, uint32_t frames);

  private:
    // Into the current block, which is completed first when the frames do not fit.
    void appendWhole(const int16_t* samples, uint32_t frames);
    // Completes the current block, if any, with an even frame count, and starts the next one.
    void beginBlock();

    uint16_t mChannelCount;
    std::function<void(PcmBuffer32fRef)> mCompleted;
    PcmBuffer32fRef mCurrent;
};

} // namespace cinder::audio
