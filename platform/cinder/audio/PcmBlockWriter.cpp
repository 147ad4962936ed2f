// A piece goes into one block whole: a block is completed when the next piece no longer fits.
#include "audio/PcmBlockWriter.h"

#include <algorithm>

namespace cinder::audio {

void PcmBlockWriter::append(const int16_t* samples, uint32_t frames) {
    // Only a piece longer than a block is split across blocks.
    if (!mCurrent || mCurrent->getSampleCount() + frames > kBlockFrames) {
        if (mCurrent)
            mCompleted(std::move(mCurrent));
        mCurrent = std::make_shared<PcmBuffer32f>(kBlockFrames, mChannelCount);
    }
    uint32_t done = 0;
    while (done < frames) {
        const uint32_t room = kBlockFrames - mCurrent->getSampleCount();
        if (room == 0) {
            mCompleted(std::move(mCurrent));
            mCurrent = std::make_shared<PcmBuffer32f>(kBlockFrames, mChannelCount);
            continue;
        }
        const uint32_t n = std::min(room, frames - done);
        appendWhole(samples + std::size_t(done) * mChannelCount, n);
        done += n;
    }
}

void PcmBlockWriter::appendWhole(const int16_t* samples, uint32_t frames) {
    float* to = mCurrent->end();
    for (std::size_t i = 0; i < std::size_t(frames) * mChannelCount; ++i)
        to[i] = pcmSampleToFloat(samples[i]);
    mCurrent->advance(frames);
}

} // namespace cinder::audio
