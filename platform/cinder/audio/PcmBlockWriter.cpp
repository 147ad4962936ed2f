// A piece goes into one block whole: a block is completed when the next piece no longer fits.
// A piece longer than a block is cut into nearly equal parts of at least half a block each, so
// that high output rates (an MPEG frame is 2,508 frames at 96 kHz) do not leave completed blocks
// of a few frames between full ones. A block left under half full takes the start of the piece.
#include "audio/PcmBlockWriter.h"

namespace cinder::audio {

void PcmBlockWriter::append(const int16_t* samples, uint32_t frames) {
    if (frames <= kBlockFrames) {
        appendWhole(samples, frames);
        return;
    }
    const uint32_t held = mCurrent && mCurrent->getSampleCount() < kBlockFrames / 2 ? mCurrent->getSampleCount() : 0;
    // total > kBlockFrames, so each of the parts holds more than half a block and no more than one.
    const uint64_t total = uint64_t(held) + frames;
    const uint64_t parts = (total + kBlockFrames - 1) / kBlockFrames;
    uint32_t done = 0;
    for (uint64_t p = 0; p < parts; ++p) {
        uint32_t size = uint32_t(total * (p + 1) / parts - total * p / parts);
        if (p == 0)
            size -= held;
        appendWhole(samples + std::size_t(done) * mChannelCount, size);
        done += size;
    }
}

void PcmBlockWriter::appendWhole(const int16_t* samples, uint32_t frames) {
    if (!mCurrent || mCurrent->getSampleCount() + frames > kBlockFrames) {
        if (mCurrent)
            mCompleted(std::move(mCurrent));
        mCurrent = std::make_shared<PcmBuffer32f>(kBlockFrames, mChannelCount);
    }
    float* to = mCurrent->end();
    for (std::size_t i = 0; i < std::size_t(frames) * mChannelCount; ++i)
        to[i] = pcmSampleToFloat(samples[i]);
    mCurrent->advance(frames);
}

} // namespace cinder::audio
