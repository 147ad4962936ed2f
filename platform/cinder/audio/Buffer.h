// A record over an array of samples: channel count, array size in bytes, frame count and data.
#pragma once

#include <cstdint>
#include <memory>

namespace cinder::audio {

// For interleaved data mSampleCount counts frames: the array holds mSampleCount x mNumberChannels
// values. The record owns nothing itself; whoever hands it out keeps mData alive with it.
template <typename T>
struct BufferT {
    uint32_t mNumberChannels = 0;
    uint32_t mDataByteSize = 0;
    uint32_t mSampleCount = 0;
    T* mData = nullptr;
};

using Buffer32f = BufferT<float>;
using Buffer32fRef = std::shared_ptr<Buffer32f>;
using Buffer16i = BufferT<int16_t>;

} // namespace cinder::audio
