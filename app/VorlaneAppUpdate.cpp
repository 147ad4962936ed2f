// The per-frame update: while the soundtrack plays, the latest block of played samples goes
// through the analyser and its peaks feed the spacing list, the tempo figure and the history.
#include <cstdint>
#include <vector>

#include "BeatMath.h"
#include "Kiss.h"
#include "VorlaneApp.h"
#include "audio/PcmBuffer.h"
#include "audio/Track.h"

void VorlaneApp::update() {
    // Nothing happens in the first half second.
    if (getElapsedSeconds() < 0.5)
        return;

    // Only a playing track that cuts its samples into blocks has anything to give.
    if (!mTrack)
        return;
    if (!mTrack->isPlaying())
        return;
    if (!mTrack->isPcmBuffering())
        return;

    // The block reference is taken on every frame, even when it is the one analysed last time.
    mPcmBuffer = mTrack->getPcmBuffer();

    // No block completed yet: the frame ends with the reference empty and nothing else touched.
    if (!mPcmBuffer)
        return;
    const std::shared_ptr<cinder::audio::Buffer32f> data = mPcmBuffer->getInterleavedData();
    if (!data)
        return;

    // The first block with frames fixes the analyser's size for the whole run. The flag waits for
    // the analyser: when creating it throws, the next block tries again instead of finding the flag
    // set and no analyser behind it.
    const uint32_t frames = data->mSampleCount;
    if (frames != 0 && !mFftInit) {
        mFft = Kiss::create(int(frames));
        mFftInit = true;
        mFft->setFilter(0.2f, Kiss::FILTER_LOW_PASS);
    }

    // A block without frames or without an array gets no analysis; the tempo and the history below
    // then work on what the last analysis left.
    if (frames != 0 && data->mData) {
        mSamples = data->mData;
        mFrameCount = int(frames);
        // mSamples points into this block; holding it keeps the history's reads valid even after
        // mPcmBuffer has moved on to a block that gets no analysis.
        mAnalysedBlock = mPcmBuffer;

        // The analyser hands back exactly what it was given, so the peaks are the block's own samples.
        const std::size_t ownSamples = std::size_t(frames) * data->mNumberChannels;
        std::vector<float> padded;
        mFft->setData(beat::analyserInput(mSamples, ownSamples, beat::analyserReach(mFft->getBinSize()), padded));
        mValues = mFft->getData();
        mBinCount = mFft->getBinSize();

        // The counter runs on across frames, so spacings span analyses.
        for (int i = 0; i < mBinCount; ++i, ++mBinCounter) {
            if (!beat::isPeak(mValues, mBinCount, i, mPeakWindow, mThreshold))
                continue;
            if (mFirstPeak < 0)
                mFirstPeak = mBinCounter;
            else
                mIntervals.push_back(mBinCounter);
            mBinCounter = 0;
        }
    }

    // A tempo needs two spacings; until then it keeps its value.
    if (mIntervals.size() > 1)
        mTempo = beat::tempo(mIntervals);

    // The history of weighted means, kept below an eighth of the window height as it is now.
    const int windowHeight = getWindowHeight();
    mHistory.push_back(beat::weightedMean(mValues, mBinCount, mSamples, mFrameCount));
    beat::trimHistory(mHistory, windowHeight);
}
