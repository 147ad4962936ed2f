// The per-frame update: while the soundtrack plays, the latest block of played samples goes
// through the analyser and its peaks feed the spacing list, the tempo figure and the history.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Kiss.h"
#include "VorlaneApp.h"
#include "audio/PcmBuffer.h"
#include "audio/Track.h"

namespace {

// The soundtrack's own sampling rate: the tempo figure counts places as if they were its samples.
constexpr double kSoundtrackRate = 44100.0;

} // namespace

void VorlaneApp::update() {
    // 1. Nothing before half a second has passed.
    if (getElapsedSeconds() < 0.5)
        return;

    // 2. Only a playing track that cuts its samples into blocks has anything to give.
    if (!mTrack)
        return;
    if (!mTrack->isPlaying())
        return;
    if (!mTrack->isPcmBuffering())
        return;

    // 3. The block reference is taken on every frame, even when it is the one analysed last time.
    mPcmBuffer = mTrack->getPcmBuffer();

    // 4.
    if (!mPcmBuffer)
        return;
    const std::shared_ptr<cinder::audio::Buffer32f> data = mPcmBuffer->getInterleavedData();
    if (!data)
        return;

    // 5. Analysis.
    const uint32_t frames = data->mSampleCount;
    if (frames != 0) {
        // a. The first block with frames fixes the analyser's size for the whole run. The flag
        // waits for the analyser: when creating it throws, the next block tries again instead
        // of finding the flag set and no analyser behind it.
        if (!mFftInit) {
            mFft = Kiss::create(int(frames));
            mFftInit = true;
            mFft->setFilter(0.2f, Kiss::FILTER_LOW_PASS);
        }
        // b.
        if (data->mData) {
            mSamples = data->mData;
            mFrameCount = int(frames);
            // mSamples points into this block; holding it keeps the history step's reads valid
            // even after mPcmBuffer has moved on to a block that gets no analysis.
            mAnalysedBlock = mPcmBuffer;

            // The analyser reads a whole block of its own size. A block with fewer samples of its
            // own than that is copied out rather than read past its end, padded with 0.0: not the
            // blocks' silence (0.5) but what the output's own blocks hold past their frames, since
            // their arrays start zeroed, so the analyser gets the N floats such a block's array
            // holds. The analyser's size N satisfies N <= 2 x bins - 1.
            const std::size_t ownSamples = std::size_t(frames) * data->mNumberChannels;
            const std::size_t mostRead = std::size_t(2 * mFft->getBinSize() - 1);
            std::vector<float> padded;
            const float* input = mSamples;
            if (ownSamples < mostRead) {
                padded.assign(mostRead, 0.0f);
                std::memcpy(padded.data(), mSamples, ownSamples * sizeof(float));
                input = padded.data();
            }
            mFft->setData(input);
            mValues = mFft->getData();
            mBinCount = mFft->getBinSize();

            // Peaks: at least the threshold and above every other value from w places before to
            // w - 1 places after; the counter runs on across frames, so spacings span analyses.
            const int w = mPeakWindow;
            for (int i = 0; i < mBinCount; ++i, ++mBinCounter) {
                const float value = mValues[i];
                if (!(value >= mThreshold))
                    continue;
                const int lo = std::max(i - w, 0);
                const int hi = std::min(i + w, mBinCount - 1);
                bool peak = true;
                for (int j = lo; j < hi; ++j) {
                    if (j != i && mValues[j] >= value) {
                        peak = false;
                        break;
                    }
                }
                if (!peak)
                    continue;
                if (mFirstPeak < 0)
                    mFirstPeak = mBinCounter;
                else
                    mIntervals.push_back(mBinCounter);
                mBinCounter = 0;
            }
        }
    }

    // 6. Tempo from the mean spacing, once there are two spacings.
    if (mIntervals.size() > 1) {
        const std::size_t count = mIntervals.size();
        int32_t sum = 0;
        for (const int interval : mIntervals)
            sum += interval;
        if (sum > 0) {
            const double mean = double(sum) / double(count);
            mTempo = float(((kSoundtrackRate / mean) * 60.0) / 1000.0);
        } else {
            mTempo = 0.0f;
        }
    }

    // 7. History of weighted means, kept below an eighth of the window height.
    const int cap = getWindowHeight() / 8;
    float acc = 0.0f;
    for (int l = 0; l < mBinCount; ++l) {
        if (8 * l < mFrameCount)
            acc += mValues[l] * 2.0f * mSamples[8 * l];
    }
    mHistory.push_back(acc / float(mBinCount));
    while (!mHistory.empty() && mHistory.size() >= std::size_t(unsigned(cap)))
        mHistory.erase(mHistory.begin());
}
