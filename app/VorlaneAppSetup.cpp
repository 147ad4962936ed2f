// The set-up hook: smoothing, beat state, text font, feedback frame buffer, panel and scene values.
#include "Font.h"
#include "Resolutions.h"
#include "SceneMath.h"
#include "VorlaneApp.h"
#include "gl/TextureFont.h"
#include "gl/gl.h"

using namespace cinder;

void VorlaneApp::setup() {
    const int W = gWindowWidth;
    const int H = gWindowHeight;

    // The loop keeps the pace it took from the settings; this stores nothing.
    setFrameRate(60.0f);

    // Smoothing stays on for everything drawn from now on.
    gl::enable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl::enable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

    // The current colour starts as opaque white.
    gl::color(ColorA(1.0f, 1.0f, 1.0f, 1.0f));

    // Beat state: no analyser and no peak yet.
    mBinCount = 0;
    mFirstPeak = -1;
    mFftInit = false;
    mFrameCount = 0;
    mPeakWindow = 6;
    mIntervals.clear();
    mBinCounter = 0;
    mTempo = 0.0f;
    mThreshold = 0.1f;

    // Text font from the TrueType resource, its glyph pages rendered now.
    mFont = gl::TextureFont::create(Font(loadResource(128, "TTF"), 146.0f));

    // The feedback frame buffer keeps the launch size for the whole run.
    gFbo = gl::Fbo(W, H, true, true, true);

    // The panel is built as a temporary; it holds its bar through a shared reference, so the bar
    // lives on in mParams.
    mParams = params::InterfaceGl("Democontrols", Vec2i(800, 800), ColorA(0.3f, 0.3f, 0.3f, 0.4f));

    // Scene values, stored before the rows so the panel shows them from its first drawing on.
    // The zero quaternion is not the identity: it turns the disc pattern by a half turn.
    mSceneRotation = Quatf(0.0f, 0.0f, 0.0f, 0.0f);
    mScenePosition = scene::initialScenePosition(W, H);
    mSceneFeedback = Vec3f(0.0f, 0.0f, 0.0f);
    mBallSize = 15.0f;

    // The rows edit the members in place: they must stay where they are while the panel exists.
    mParams.addParam("Scene rotation", &mSceneRotation, "", false);
    mParams.addParam("Scene position", &mScenePosition, "", false);
    mParams.addParam("Scene feedback", &mSceneFeedback, "", false);
    mParams.addParam("ball size", &mBallSize, "", false);
}
