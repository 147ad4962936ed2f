// The demo's application: launcher size, feedback frame buffer, discs, text line, panel and beats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Quaternion.h"
#include "Vector.h"
#include "app/AppBasic.h"
#include "gl/Fbo.h"
#include "params/Params.h"

class Kiss;
namespace cinder::audio {
class Track;
template <typename T>
class PcmBufferT;
} // namespace cinder::audio
namespace cinder::gl {
class TextureFont;
} // namespace cinder::gl

class VorlaneApp : public cinder::app::AppBasic {
  public:
    VorlaneApp();
    ~VorlaneApp() override;

    void setup() override;
    void update() override;
    void draw() override;
    void keyDown(cinder::app::KeyEvent event) override;
    void prepareSettings(Settings* settings) override;

    void drawBalls();
    void restartSoundtrack();

    // Members are public so that tests can read the state the hooks leave behind.
    std::shared_ptr<cinder::audio::PcmBufferT<float>> mPcmBuffer;
    std::shared_ptr<cinder::audio::Track> mTrack;
    std::shared_ptr<Kiss> mFft;
    bool mFftInit;
    int mBinCount;
    float* mSamples;
    int mFrameCount;
    float* mValues;
    int mFirstPeak;
    int mPeakWindow;
    std::vector<int> mIntervals;
    int mBinCounter;
    float mTempo;
    float mThreshold;
    std::vector<float> mHistory;
    std::shared_ptr<cinder::gl::TextureFont> mFont;
    cinder::params::InterfaceGl mParams;
    cinder::Quatf mSceneRotation;
    cinder::Vec3f mScenePosition;
    cinder::Vec3f mSceneFeedback;
    float mBallSize;
    // The block mSamples points into, held while it does (the update hook's history step reads it).
    std::shared_ptr<cinder::audio::PcmBufferT<float>> mAnalysedBlock;
};

// The feedback frame buffer and the on-screen text table live from static initialisation to exit.
extern cinder::gl::Fbo gFbo;
constexpr int kTextLineCount = 60;
extern std::string gTextLines[kTextLineCount];
extern int gTextIndex;
