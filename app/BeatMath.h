// The arithmetic of the beat detection in the update hook, with the precision each value is taken in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace beat {

// The soundtrack's own sampling rate: the tempo figure counts places as if they were its samples.
constexpr double kSoundtrackRate = 44100.0;

// What a short block is padded with: not the blocks' silence (0.5) but what the output's own blocks
// hold past their frames, since their arrays start zeroed.
constexpr float kPadding = 0.0f;

// The weighted mean pairs place l of the analyser's data with sample 8 x l of the block, doubled.
constexpr int kSampleStride = 8;
constexpr float kSampleWeight = 2.0f;

// How many floats the analyser may read from a block. The hook knows only the bin count, and the
// analyser's size N satisfies N <= 2 x bins - 1.
inline std::size_t analyserReach(int binCount) { return std::size_t(2 * binCount - 1); }

// What the analyser reads: the block's own samples when they cover its reach; otherwise a copy of
// them in `padded`, filled out to the reach with kPadding, so that nothing is read past the block's
// end. The analyser then gets the floats an output block's array would hold.
inline const float* analyserInput(const float* samples, std::size_t ownSamples, std::size_t reach,
                                  std::vector<float>& padded) {
    if (ownSamples >= reach)
        return samples;
    padded.assign(reach, kPadding);
    std::memcpy(padded.data(), samples, ownSamples * sizeof(float));
    return padded.data();
}

// Place i of the `count` values is a peak when it reaches the threshold and no other value from
// `window` places before it to `window` - 1 places after it is as large. The window stops short of
// the last place, which so lies in no window, though it can be a peak itself. A NaN never reaches
// the threshold, and as a neighbour it stops nothing.
inline bool isPeak(const float* values, int count, int i, int window, float threshold) {
    const float value = values[i];
    if (!(value >= threshold))
        return false;
    const int lo = std::max(i - window, 0);
    const int hi = std::min(i + window, count - 1);
    for (int j = lo; j < hi; ++j) {
        if (j != i && values[j] >= value)
            return false;
    }
    return true;
}

// The tempo figure of two or more spacings: 2,646 / mean spacing, taken as ((rate / mean) x 60) / 1000
// in double. The spacings are summed in an int, first to last; a sum of 0 or less gives 0.
inline float tempo(const std::vector<int>& spacings) {
    const std::size_t count = spacings.size();
    int32_t sum = 0;
    for (const int spacing : spacings)
        sum += spacing;
    if (sum <= 0)
        return 0.0f;
    const double mean = double(sum) / double(count);
    return float(((kSoundtrackRate / mean) * 60.0) / 1000.0);
}

// The history's entry: the weighted sum over the places whose sample 8 x l lies inside the block's
// frame count, divided by the whole bin count, in float. No bins (no analysis yet) gives 0 / 0, a NaN.
inline float weightedMean(const float* values, int binCount, const float* samples, int frameCount) {
    float acc = 0.0f;
    for (int l = 0; l < binCount; ++l) {
        if (kSampleStride * l < frameCount)
            acc += values[l] * kSampleWeight * samples[kSampleStride * l];
    }
    return acc / float(binCount);
}

// Drops the oldest entries until the history holds fewer than an eighth of the window height; a
// window under 8 pixels high leaves it empty.
inline void trimHistory(std::vector<float>& history, int windowHeight) {
    const int cap = windowHeight / 8;
    while (!history.empty() && history.size() >= std::size_t(unsigned(cap)))
        history.erase(history.begin());
}

} // namespace beat
