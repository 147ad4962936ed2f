// A piece goes into one block whole: a block is completed when the next piece no longer fits.
// A piece longer than a block is cut into nearly equal parts of at least half a block each, so
// that high output rates (an MPEG frame is 2,508 frames at 96 kHz) do not leave completed blocks
// of a few frames between full ones. A block left under half full takes the start of the piece.
// Blocks are completed with an even frame count, since the analyser is sized from a block and a
// real transform takes only even sizes: an odd last frame opens the next block instead. MPEG
// frames are even (1,152 at 44.1 kHz), but the gapless trim leaves the first one odd (47 frames).
#include "audio/PcmBlockWriter.h"

#include <algorithm>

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
    // A block holding no more than a carried frame is filled rather than completed, so that no
    // completed block is left empty.
    if (!mCurrent || (mCurrent->getSampleCount() + frames > kBlockFrames && mCurrent->getSampleCount() > 1))
        beginBlock();
    // Only a carried frame can leave a piece short of room: the piece's last frames go on.
    const uint32_t taken = std::min(frames, kBlockFrames - mCurrent->getSampleCount());
    float* to = mCurrent->end();
    for (std::size_t i = 0; i < std::size_t(taken) * mChannelCount; ++i)
        to[i] = pcmSampleToFloat(samples[i]);
    mCurrent->advance(taken);
    if (taken < frames)
        appendWhole(samples + std::size_t(taken) * mChannelCount, frames - taken);
}

void PcmBlockWriter::beginBlock() {
    auto next = std::make_shared<PcmBuffer32f>(kBlockFrames, mChannelCount);
    if (mCurrent) {
        const uint32_t count = mCurrent->getSampleCount();
        if (count % 2 != 0) {
            next->appendInterleavedData(mCurrent->end() - mChannelCount, 1);
            mCurrent->truncate(count - 1);
        }
        mCompleted(std::move(mCurrent));
    }
    mCurrent = std::move(next);
}

} // namespace cinder::audio
