// The real demo on a virtual display: set-up state, discs, feedback, mirroring, the time limit, the
// panel's keys.
#include <cmath>
#include <filesystem>
#include <string>

#include "SceneMath.h"
#include "draw_display_fixture.h"
#include "gl/TextureFont.h"

namespace {

using cinder::Quatf;
using cinder::Vec3f;

TEST_F(DemoRun, SetUpLeavesTheBeatStateSceneValuesAndControls) {
    bool checked = false;
    run(640, 480, [&](VorlaneApp& app, int frame) {
        if (frame != 1)
            return;
        checked = true;
        EXPECT_EQ(app.mBinCount, 0);
        EXPECT_EQ(app.mFirstPeak, -1);
        EXPECT_FALSE(app.mFftInit);
        EXPECT_EQ(app.mFrameCount, 0);
        EXPECT_EQ(app.mPeakWindow, 6);
        EXPECT_TRUE(app.mIntervals.empty());
        EXPECT_EQ(app.mBinCounter, 0);
        EXPECT_EQ(app.mTempo, 0.0f);
        EXPECT_EQ(app.mThreshold, 0.1f);
        EXPECT_FALSE(app.mFft);
        EXPECT_TRUE(app.mHistory.empty());

        EXPECT_EQ(app.mSceneRotation, Quatf(0.0f, 0.0f, 0.0f, 0.0f)) << "the zero quaternion, not the identity";
        EXPECT_EQ(app.mScenePosition, Vec3f(-320.0f, -240.0f, 0.0f));
        EXPECT_EQ(app.mSceneFeedback, Vec3f(0.0f, 0.0f, -0.9f)) << "z is set by the first frame";
        EXPECT_EQ(app.mBallSize, 15.0f);

        ASSERT_TRUE(app.mFont);
        EXPECT_EQ(app.mFont->getFont().getSize(), 146.0f);
        EXPECT_EQ(app.mFont->getFormat().textureWidth, 1024);
        EXPECT_EQ(app.mFont->getPage(0).getWidth(), 1024);
        EXPECT_EQ(gFbo.getWidth(), 640);
        EXPECT_EQ(gFbo.getHeight(), 480);

        EXPECT_EQ(app.mParams.getTitle(), "Democontrols");
        EXPECT_EQ(app.mParams.getSize(), cinder::Vec2i(800, 800));
        EXPECT_EQ(app.mParams.getColorBytes(), (std::array<int, 4> {76, 76, 76, 102}));
        const auto& rows = app.mParams.getRows();
        ASSERT_EQ(rows.size(), 4u);
        const char* labels[] = {"Scene rotation", "Scene position", "Scene feedback", "ball size"};
        const void* members[] = {&app.mSceneRotation, &app.mScenePosition, &app.mSceneFeedback, &app.mBallSize};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(rows[k].label, labels[k]);
            EXPECT_EQ(rows[k].value, members[k]);
            EXPECT_FALSE(rows[k].readOnly);
            EXPECT_EQ(rows[k].options, "");
        }
        EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_SMOOTH));
        GLint hint = 0;
        glGetIntegerv(GL_POLYGON_SMOOTH_HINT, &hint);
        EXPECT_EQ(hint, GL_NICEST);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "draw leaves blending off";
        GLint modelViewDepth = 0, projectionDepth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelViewDepth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        EXPECT_EQ(modelViewDepth, 1) << "draw leaves the matrix stacks as it found them";
        EXPECT_EQ(projectionDepth, 1);
        app.quit();
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(std::filesystem::exists("imgui.ini")) << "the panel wrote a settings file";
}

TEST_F(DemoRun, SameClockGivesTheSamePictureEveryRun) {
    // Each feedback draw reads a copy of the buffer, never the buffer it draws into, so nothing
    // is left to the driver's whim.
    Picture first, second;
    for (Picture* picture : {&first, &second})
        run(640, 480, [&](VorlaneApp& app, int frame) {
            if (frame == 45) {
                *picture = readBuffer();
                app.quit();
            }
        });
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    EXPECT_GT(first.inked(), 1000);
    EXPECT_TRUE(first.rgba == second.rgba);
}

// Centre of the inked pixels of a picture, in the picture's own rows.
struct Centroid {
    double x = 0.0, y = 0.0;
    int count = 0;
};
Centroid centroid(const Picture& p) {
    Centroid c;
    for (int row = 0; row < p.height; ++row)
        for (int x = 0; x < p.width; ++x) {
            const auto px = p.at(x, row);
            if (px[0] | px[1] | px[2] | px[3]) {
                c.x += x;
                c.y += row;
                ++c.count;
            }
        }
    if (c.count) {
        c.x /= c.count;
        c.y /= c.count;
    }
    return c;
}

TEST_F(DemoRun, DiscsGatherAroundTheCentreOfThePicture) {
    Picture buffer;
    run(640, 480, [&](VorlaneApp& app, int frame) {
        if (frame == 40) {
            buffer = readBuffer();
            app.quit();
        }
    });
    const Centroid c = centroid(buffer);
    EXPECT_GT(c.count, 640 * 480 / 20) << "too little of the picture is drawn";
    EXPECT_NEAR(c.x, 320.0, 640.0 / 8.0);
    EXPECT_NEAR(c.y, 240.0, 480.0 / 8.0);
}

TEST_F(DemoRun, WithoutTheHalfTurnTheDiscsLeaveThePicture) {
    // The identity rotation puts the pattern around (-W/2, -H/2): almost nothing lands inside.
    struct Unturned : VorlaneApp {
        void setup() override {
            VorlaneApp::setup();
            mSceneRotation = Quatf(1.0f, 0.0f, 0.0f, 0.0f);
        }
    };
    Picture buffer;
    run<Unturned>(640, 480, [&](VorlaneApp& app, int frame) {
        if (frame == 40) {
            buffer = readBuffer();
            app.quit();
        }
    });
    const Centroid c = centroid(buffer);
    if (c.count > 0) {
        EXPECT_LT(c.x, 320.0);
        EXPECT_GT(c.y, 240.0) << "rows are bottom-up: the top-left corner is the last rows";
    }
    EXPECT_LT(c.count, 640 * 480 / 8);
}

TEST_F(DemoRun, BallSizeZeroDrawsNoDisc) {
    struct NoBalls : VorlaneApp {
        void setup() override {
            VorlaneApp::setup();
            mBallSize = 0.0f;
        }
    };
    int inked = -1;
    run<NoBalls>(640, 480, [&](VorlaneApp& app, int frame) {
        if (frame == 20) {
            inked = readBuffer().inked();
            app.quit();
        }
    });
    EXPECT_EQ(inked, 0);
}

TEST_F(DemoRun, PictureCarriesOverFromFrameToFrame) {
    int inkedAtStop = 0, inkedAfter = 0, inkedLater = 0;
    run(640, 480, [&](VorlaneApp& app, int frame) {
        if (frame == 30) {
            inkedAtStop = readBuffer().inked();
            app.mBallSize = 0.0f; // from now on nothing new is drawn
        } else if (frame == 31) {
            inkedAfter = readBuffer().inked();
        } else if (frame == 60) {
            inkedLater = readBuffer().inked();
            app.quit();
        }
    });
    ASSERT_GT(inkedAtStop, 1000);
    // The next frame is the last one fed back into itself: still there, nothing cleared.
    EXPECT_GT(inkedAfter, inkedAtStop / 2);
    EXPECT_GT(inkedLater, 0);
}

TEST_F(DemoRun, WindowShowsTheBufferMirroredTopToBottom) {
    // 1280 x 720: the panel (800 x 800 from (16, 16)) leaves the columns right of 830 to the picture.
    Picture buffer, window;
    run(1280, 720, [&](VorlaneApp& app, int frame) {
        if (frame == 30) {
            buffer = readBuffer();
            window = readWindow(app);
            app.quit();
        }
    });
    ASSERT_EQ(window.width, 1280);
    int compared = 0, mirroredMatches = 0, straightMatches = 0;
    for (int row = 0; row < 720; row += 3)
        for (int x = 830; x < 1280; x += 3) {
            const auto w = window.at(x, row);
            const auto mirrored = buffer.at(x, 719 - row);
            const auto straight = buffer.at(x, row);
            auto same = [&](const std::array<int, 4>& b) {
                return std::abs(w[0] - b[0]) <= 1 && std::abs(w[1] - b[1]) <= 1 && std::abs(w[2] - b[2]) <= 1;
            };
            ++compared;
            mirroredMatches += same(mirrored);
            straightMatches += same(straight);
        }
    EXPECT_EQ(mirroredMatches, compared);
    EXPECT_LT(straightMatches, compared * 9 / 10) << "the picture is too symmetric for this check";
}

TEST_F(DemoRun, ClockAt350SecondsEndsTheLoopAfterThatFrame) {
    std::vector<int> indices;
    std::vector<bool> quitRequested;
    run(
        640, 480,
        [&](VorlaneApp& app, int frame) {
            indices.push_back(gTextIndex);
            quitRequested.push_back(app.isQuitRequested());
            if (frame == 1)
                setElapsed(349.9);
            else if (frame == 2)
                setElapsed(350.0);
        },
        10);
    EXPECT_EQ(indices, (std::vector<int> {0, 34, 35}));
    EXPECT_EQ(quitRequested, (std::vector<bool> {false, false, true}));
}

// The panel library reads Ctrl from SDL's modifier state when it handles a key event.
void ctrlClick(int x, int y) {
    SDL_SetModState(KMOD_LCTRL);
    pushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    pushMouseMove(x, y);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}

void release(int x, int y) {
    pushMouseButton(SDL_MOUSEBUTTONUP, x, y);
    SDL_SetModState(KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
}

// Types text and Enter into the panel's field at (x, y), a step a frame from frame first on: a
// Ctrl+click turns the field into a text field (a double click would depend on real time between
// frames).
void typeIntoField(int frame, int first, int x, int y, const char* text) {
    switch (frame - first) {
    case 0: ctrlClick(x, y); break;
    case 1: release(x, y); break;
    case 3: pushText(text); break;
    case 4: pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN); break;
    case 5: pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN); break;
    default: break;
    }
}

TEST_F(DemoRun, FrameFarPastTheTableDrawsNoLineAndEnds) {
    // More than 250 s between two frames: index 260 lies past the 60 lines.
    std::vector<int> indices;
    run(
        640, 480,
        [&](VorlaneApp&, int frame) {
            indices.push_back(gTextIndex);
            if (frame == 1)
                setElapsed(2600.0);
        },
        10);
    EXPECT_EQ(indices, (std::vector<int> {0, 260}));
}

TEST_F(DemoRun, PanelTakesTheKeysItUsesAndEditsInPlace) {
    // The "ball size" row: fourth row of the panel at (16, 16), rows 23 pixels apart from y = 43.
    const int x = 150, y = 43 + 3 * 23 + 9;
    std::vector<int> quitAt;
    float sizeAfterTyping = -1.0f, sizeAfterEscape = -1.0f;
    run(
        1280, 720,
        [&](VorlaneApp& app, int frame) {
            if (app.isQuitRequested())
                quitAt.push_back(frame);
            typeIntoField(frame, 3, x, y, "7");
            switch (frame) {
            case 10: sizeAfterTyping = app.mBallSize; break;
            // Into the field again: Escape there belongs to the panel and must not end the demo.
            case 11: ctrlClick(x, y); break;
            case 12: release(x, y); break;
            case 14: pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); break;
            case 15: pushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); break;
            case 17: sizeAfterEscape = app.mBallSize; break;
            // With no field active, Escape reaches the demo.
            case 18: pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); break;
            default: break;
            }
        },
        40);
    EXPECT_EQ(sizeAfterTyping, 7.0f);
    EXPECT_EQ(sizeAfterEscape, 7.0f);
    ASSERT_FALSE(quitAt.empty()) << "Escape outside the panel did not end the demo";
    EXPECT_EQ(quitAt.front(), 19) << "Escape typed into the panel ended the demo";
    EXPECT_EQ(frames, 19);
}

// Sizes the 1920 x 1080 display lacks: the picture is shown scaled over the whole output, and
// the demo sees only its own size.
struct ScaledSize {
    const char* name;
    int w, h;
    int rectX, rectY, rectW, rectH; // where the picture sits on the 1920 x 1080 output
};

const ScaledSize kScaledSizes[] = {
    {"640x480", 640, 480, 240, 0, 1440, 1080},
    {"2560x1600", 2560, 1600, 96, 0, 1728, 1080},
};

// The output pixel that shows the centre of picture pixel p, along one axis.
int outputPixel(int p, int rectStart, int rectLength, int pictureLength) {
    return rectStart + int((double(p) + 0.5) * double(rectLength) / double(pictureLength));
}

TEST_F(DemoRun, ScaledPictureKeepsTheDemosSizeAndReadsBackWhole) {
    for (const ScaledSize& c : kScaledSizes) {
        Picture buffer, window;
        int windowW = 0, windowH = 0;
        GLint viewport[4] = {};
        run(c.w, c.h, [&](VorlaneApp& app, int frame) {
            if (frame == 20) {
                glGetIntegerv(GL_VIEWPORT, viewport);
                SDL_GetWindowSize(app.getNativeWindow(), &windowW, &windowH);
                buffer = readBuffer();
                window = readWindow(app);
                app.quit();
            }
        });
        EXPECT_EQ(windowW, 1920) << c.name << ": the window covers the output";
        EXPECT_EQ(windowH, 1080) << c.name;
        EXPECT_EQ(viewport[2], c.w) << c.name;
        EXPECT_EQ(viewport[3], c.h) << c.name;
        ASSERT_EQ(window.width, c.w) << c.name;
        ASSERT_EQ(window.height, c.h) << c.name;
        // Right of the panel the window's picture is the buffer's, mirrored as at the display's own size.
        int compared = 0, matches = 0;
        for (int row = 0; row < c.h; row += 5)
            for (int x = 830; x < c.w; x += 5) {
                const auto w = window.at(x, row);
                const auto b = buffer.at(x, c.h - 1 - row);
                ++compared;
                matches += std::abs(w[0] - b[0]) <= 1 && std::abs(w[1] - b[1]) <= 1 && std::abs(w[2] - b[2]) <= 1;
            }
        EXPECT_EQ(matches, compared) << c.name;
        EXPECT_GT(window.inked(), c.w * c.h / 4) << c.name << ": the frame drew something";
    }
}

TEST_F(DemoRun, ScaledPictureTakesClicksOnItsRowsAndIgnoresTheBars) {
    for (const ScaledSize& c : kScaledSizes) {
        // The "ball size" row in the picture, as at the display's own size, and where it shows.
        const int px = 150, py = 43 + 3 * 23 + 9;
        const int x = outputPixel(px, c.rectX, c.rectW, c.w), y = outputPixel(py, c.rectY, c.rectH, c.h);
        // A click on the left bar at the output pixel that, taken as a picture pixel, lies on the row.
        const int barX = c.rectX / 2, barY = py;
        float sizeAfterBarClick = -1.0f, sizeAfterTyping = -1.0f;
        run(
            c.w, c.h,
            [&](VorlaneApp& app, int frame) {
                typeIntoField(frame, 3, barX, barY, "3");
                typeIntoField(frame, 11, x, y, "7");
                switch (frame) {
                case 10: sizeAfterBarClick = app.mBallSize; break;
                case 18:
                    sizeAfterTyping = app.mBallSize;
                    app.quit();
                    break;
                default: break;
                }
            },
            40);
        EXPECT_EQ(sizeAfterBarClick, 15.0f) << c.name << ": a click on the bar reached the panel";
        EXPECT_EQ(sizeAfterTyping, 7.0f) << c.name << ": the click at (" << x << ", " << y << ") missed the row";
    }
}

} // namespace
