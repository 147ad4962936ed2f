// Blocks of played samples: a fixed-capacity array of interleaved frames that fills from the front.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "audio/Buffer.h"

namespace cinder::audio {

template <typename T>
class PcmBufferT {
  public:
    // Room for maxFrames frames of every channel, zeroed; the block starts with no frames.
    PcmBufferT(uint32_t maxFrames, uint16_t channelCount) : mMaxFrames(maxFrames), mChannelCount(channelCount) {
        const std::size_t values = std::size_t(maxFrames) * channelCount;
        T* data = new T[values]();
        // The record owns the array, so a holder of the record alone still reads valid samples.
        mData = std::shared_ptr<BufferT<T>>(new BufferT<T> {channelCount, uint32_t(values * sizeof(T)), 0, data},
                                            [](BufferT<T>* record) {
                                                delete[] record->mData;
                                                delete record;
                                            });
    }

    uint32_t getMaxSampleCount() const { return mMaxFrames; }
    uint32_t getSampleCount() const { return mData->mSampleCount; }
    uint16_t getChannelCount() const { return mChannelCount; }
    bool isInterleaved() const { return true; }

    // The block's own record on every call.
    std::shared_ptr<BufferT<T>> getInterleavedData() const { return mData; }

    // Appends whole frames up to the capacity; returns how many frames were taken.
    uint32_t appendInterleavedData(const T* frames, uint32_t frameCount) {
        const uint32_t taken = std::min(frameCount, mMaxFrames - mData->mSampleCount);
        // No frames may come with no array at all, which memcpy must not be handed.
        if (taken == 0)
            return 0;
        std::memcpy(mData->mData + std::size_t(mData->mSampleCount) * mChannelCount, frames,
                    std::size_t(taken) * mChannelCount * sizeof(T));
        mData->mSampleCount += taken;
        return taken;
    }

    // Writable room for the next frames; commit them with advance().
    T* end() { return mData->mData + std::size_t(mData->mSampleCount) * mChannelCount; }
    void advance(uint32_t frameCount) { mData->mSampleCount = std::min(mMaxFrames, mData->mSampleCount + frameCount); }
    // Gives up the frames past frameCount; only for a block that nobody else reads yet.
    void truncate(uint32_t frameCount) { mData->mSampleCount = std::min(mData->mSampleCount, frameCount); }

  private:
    uint32_t mMaxFrames;
    uint16_t mChannelCount;
    std::shared_ptr<BufferT<T>> mData;
};

using PcmBuffer32f = PcmBufferT<float>;
using PcmBuffer32fRef = std::shared_ptr<PcmBuffer32f>;

} // namespace cinder::audio
