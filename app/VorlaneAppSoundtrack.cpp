// Starts the soundtrack from its first frame on a new track, with its blocks kept for the update.
#include "VorlaneApp.h"
#include "audio/Io.h"
#include "audio/Output.h"
#include "audio/Track.h"

void VorlaneApp::restartSoundtrack() {
    // The old track's fill thread has ended before our reference to it goes.
    if (mTrack) {
        mTrack->enablePcmBuffering(false);
        mTrack->stop();
        mTrack.reset();
    }

    mFirstPeak = -1;
    mPeakWindow = 6;
    mIntervals.clear();
    mBinCounter = 0;
    mTempo = 0.0f;

    mTrack = cinder::audio::Output::addTrack(cinder::audio::load(loadResource(130, "MP3"), ""), false);
    // Buffering goes on before play, so the very first piece decoded already enters a block.
    mTrack->enablePcmBuffering(true);
    mTrack->play();
}
