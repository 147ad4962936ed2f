// The frame: feedback of the buffer into itself, the discs, the buffer shown, the text line, panels.
#include "Resolutions.h"
#include "SceneMath.h"
#include "VorlaneApp.h"
#include "gl/TextureFont.h"
#include "gl/gl.h"

using namespace cinder;

void VorlaneApp::draw() {
    const int W = gWindowWidth;
    const int H = gWindowHeight;
    Vec3f& F = mSceneFeedback;

    // 1.
    const float t = scene::timeParameter(getElapsedSeconds());

    // 2. Everything up to step 16 goes into the buffer.
    gFbo.bindFramebuffer();

    // 3-8. Turn by cos t x 180 degrees about the pivot and shrink by -0.9 toward it.
    gl::pushMatrices();
    F.z = scene::kFeedbackScale;
    gl::translate(scene::feedbackPivot(W, H, F));
    gl::rotate(scene::feedbackAngle(t));
    gl::scale(Vec2f(F.z, F.z));
    gl::translate(scene::feedbackPivotUndo(W, H, F));

    // 9-12. The buffer's picture over itself twice at 30%. Each pass reads a copy of what the
    //       buffer holds at that moment: sampling the bound buffer itself is undefined.
    gl::enableAlphaBlending();
    gl::color(1.0f, 1.0f, 1.0f, scene::kFeedbackAlpha);
    gl::draw(gFbo.copyTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));
    gl::draw(gFbo.copyTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));

    // 13-14.
    gl::popMatrices();
    gl::disableAlphaBlending();

    // 15. The discs, into the buffer.
    gl::pushMatrices();
    drawBalls();
    gl::popMatrices();

    // 16. From here on drawing goes into the window.
    gl::Fbo::unbindFramebuffer();

    // 17. The buffer replaces the window's picture (blending is off).
    gl::pushMatrices();
    gl::color(1.0f, 1.0f, 1.0f, 1.0f);
    gl::draw(gFbo.getTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));
    gl::popMatrices();

    // 18-19.
    gl::pushMatrices();
    const Vec2f baseline = scene::textBaseline(getWindowHeight());

    // 20-21. The time limit: the frame is still drawn in full.
    gTextIndex = scene::textIndex(t);
    if (gTextIndex > scene::kLastTextIndex)
        quit();

    // 22-25. An index past the table draws no line.
    gl::enableAlphaBlending();
    gl::scale(Vec2f(scene::kTextScale, scene::kTextScale));
    gl::color(1.0f, 1.0f, 1.0f, 1.0f);
    if (const std::string* line = scene::textLine(gTextLines, kTextLineCount, gTextIndex))
        mFont->drawString(*line, baseline);

    // 26-28.
    gl::popMatrices();
    gl::disableAlphaBlending();
    params::InterfaceGl::draw();
}

void VorlaneApp::drawBalls() {
    const int W = gWindowWidth;
    const int H = gWindowHeight;
    const Vec3f& P = mScenePosition;

    // 1. Its own reading of the clock.
    const float t = scene::timeParameter(getElapsedSeconds());

    // 2-4. The pattern turned by the scene rotation and shifted by the scene position (z unused).
    gl::enableAlphaBlending();
    gl::rotate(mSceneRotation);
    gl::translate(Vec3f(P.x, P.y, 0.0f));

    // 5. Grey discs at alpha 0.1; greys outside [0, 1] clamp to black or white.
    for (int i = 0; i < scene::kDiscCount; ++i) {
        const Vec2f centre = scene::discCentre(i, t, W, H);
        const float g = scene::discGrey(i, t);
        gl::color(g, g, g, scene::kDiscAlpha);
        const float r = scene::discRadius(W, H, mBallSize);
        gl::drawSolidCircle(centre, r, scene::kDiscSegments);
    }

    // 6.
    gl::disableAlphaBlending();
}
