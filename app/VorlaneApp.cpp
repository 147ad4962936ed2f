// The application object's life: construction, settings, Escape, and the process-wide values.
#include "VorlaneApp.h"

#include "Resolutions.h"

// Static initialisation builds these in this order and exit destroys them in reverse: the frame
// buffer outlives the text table.
cinder::gl::Fbo gFbo;
std::string gTextLines[kTextLineCount] = {""};
int gTextIndex = 0;

// The scalars and vectors that setup gives their working values start at zero rather than
// indeterminate, so that no run depends on stack or heap garbage.
VorlaneApp::VorlaneApp()
    : mPcmBuffer(), mTrack(), mFft(), mFftInit(), mBinCount(), mSamples(), mFrameCount(), mValues(), mFirstPeak(),
      mPeakWindow(), mIntervals(), mBinCounter(), mTempo(), mThreshold(), mHistory(), mFont(), mParams(),
      mSceneRotation(1.0f, 0.0f, 0.0f, 0.0f), // w first: the identity
      mScenePosition(), mSceneFeedback(), mBallSize() {}

// Members go in reverse order of declaration, the panel first; the track is neither stopped nor
// taken off the audio output.
VorlaneApp::~VorlaneApp() {}

void VorlaneApp::prepareSettings(Settings* settings) {
    settings->setFullScreenSize(gWindowWidth, gWindowHeight);
    settings->setFrameRate(60.0f);
    settings->setTitle("peace and quite");
    settings->setFullScreen(true);
}

void VorlaneApp::keyDown(cinder::app::KeyEvent event) {
    if (event.getCode() == cinder::app::KeyEvent::KEY_ESCAPE)
        quit();
}
