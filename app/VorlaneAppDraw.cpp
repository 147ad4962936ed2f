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

    // One time parameter turns the feedback and picks the text line.
    const float t = scene::timeParameter(getElapsedSeconds());

    // The feedback pass and the discs draw into the buffer, whose picture carries over to the next frame.
    gFbo.bindFramebuffer();

    // Turn by cos t x 180 degrees about the pivot and scale by -0.9 toward it: a shrink with a half
    // turn. The scale's z is set back every frame, whatever the panel wrote into it.
    gl::pushMatrices();
    F.z = scene::kFeedbackScale;
    gl::translate(scene::feedbackPivot(W, H, F));
    gl::rotate(scene::feedbackAngle(t));
    gl::scale(Vec2f(F.z, F.z));
    gl::translate(scene::feedbackPivotUndo(W, H, F));

    // The buffer's picture over itself twice at 30%. Each pass reads a copy of what the buffer
    // holds at that moment: sampling the bound buffer itself is undefined.
    gl::enableAlphaBlending();
    gl::color(1.0f, 1.0f, 1.0f, scene::kFeedbackAlpha);
    gl::draw(gFbo.copyTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));
    gl::draw(gFbo.copyTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));

    // The turn and the blending end with the feedback pass.
    gl::popMatrices();
    gl::disableAlphaBlending();

    // The discs, into the buffer over the fed-back picture.
    gl::pushMatrices();
    drawBalls();
    gl::popMatrices();

    // From here on drawing goes into the window.
    gl::Fbo::unbindFramebuffer();

    // The buffer replaces the window's picture (blending is off).
    gl::pushMatrices();
    gl::color(1.0f, 1.0f, 1.0f, 1.0f);
    gl::draw(gFbo.getTexture(), Rectf(0.0f, 0.0f, float(getWindowWidth()), float(getWindowHeight())));
    gl::popMatrices();

    // The text line. Its baseline is given in the frame scaled by 0.35 below.
    gl::pushMatrices();
    const Vec2f baseline = scene::textBaseline(getWindowHeight());

    // The time limit. Quitting only ends the loop after this pass, so the frame is still drawn in full.
    gTextIndex = scene::textIndex(t);
    if (gTextIndex > scene::kLastTextIndex)
        quit();

    // An index past the table draws no line.
    gl::enableAlphaBlending();
    gl::scale(Vec2f(scene::kTextScale, scene::kTextScale));
    gl::color(1.0f, 1.0f, 1.0f, 1.0f);
    if (const std::string* line = scene::textLine(gTextLines, kTextLineCount, gTextIndex))
        mFont->drawString(*line, baseline);

    // The panels last, unscaled, over the whole picture.
    gl::popMatrices();
    gl::disableAlphaBlending();
    params::InterfaceGl::draw();
}

void VorlaneApp::drawBalls() {
    const int W = gWindowWidth;
    const int H = gWindowHeight;
    const Vec3f& P = mScenePosition;

    // Its own reading of the clock, a moment after draw's.
    const float t = scene::timeParameter(getElapsedSeconds());

    // The pattern turned by the scene rotation and shifted by the scene position (z unused).
    gl::enableAlphaBlending();
    gl::rotate(mSceneRotation);
    gl::translate(Vec3f(P.x, P.y, 0.0f));

    // Grey discs at alpha 0.1; greys outside [0, 1] clamp to black or white.
    for (int i = 0; i < scene::kDiscCount; ++i) {
        const Vec2f centre = scene::discCentre(i, t, W, H);
        const float g = scene::discGrey(i, t);
        gl::color(g, g, g, scene::kDiscAlpha);
        const float r = scene::discRadius(W, H, mBallSize);
        gl::drawSolidCircle(centre, r, scene::kDiscSegments);
    }

    // Blending ends with the discs, as draw expects.
    gl::disableAlphaBlending();
}
