// Down- and up-mixing of 16-bit frames between channel counts, shared by the decoders.
#pragma once

#include <cstdint>

namespace cinder::audio {

// Mono output takes the mean of every input channel; mono input goes to every output channel;
// otherwise channel c takes input channel c, and output channels beyond the input stay silent.
inline void mixFrame(const int16_t* in, uint16_t inChannels, int16_t* out, uint16_t outChannels) {
    if (outChannels == 1) {
        int32_t sum = 0;
        for (uint16_t c = 0; c < inChannels; ++c)
            sum += in[c];
        out[0] = int16_t(sum / int32_t(inChannels));
        return;
    }
    for (uint16_t c = 0; c < outChannels; ++c)
        out[c] = inChannels == 1 ? in[0] : (c < inChannels ? in[c] : int16_t(0));
}

} // namespace cinder::audio
