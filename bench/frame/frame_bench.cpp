// Frame times of the real demo against a bare loop that makes only the OpenGL calls of one frame.
//
//   frame_bench demo|bare|both|present WIDTHxHEIGHT FRAMES [--glibc-trim | ROUNDS]
//
// Prints "<mode> <W>x<H> median_ms p95_ms frames samples" per mode. "both" runs the two modes in
// turn, ROUNDS times each (FRAMES frames a round), in one process, so that a busy machine slows
// both alike, and pools each mode's frames. Both modes draw the same frames: time moves one
// sixtieth of a second per frame, from 0. "present" runs the demo in turn as the display's mode
// allows (drawn straight into the window) and with its picture drawn off screen and shown scaled,
// as where the display lacks the mode, and prints "demo-direct" and "demo-scaled". The kit keeps freed memory from its
// launch on, and the bare loop does the same; --glibc-trim puts glibc's default heap trimming back in either mode.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_sdl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppBasic.h"
#include "app/Presentation.h"
#include "app/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
// A hair over one sixtieth of a second, so that rounding never leaves the kit's loop a sliver of
// a frame to sleep through.
constexpr double kPeriod = 1.0 / 60.0 + 1e-9;
constexpr int kWarmUp = 20;

void glibcDefaultTrimming() {
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
}

void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
}

struct Stats {
    double median = 0.0, p95 = 0.0;
};

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Stats s;
    if (ms.empty())
        return s;
    s.median = ms[ms.size() / 2];
    s.p95 = ms[std::min(ms.size() - 1, std::size_t(std::ceil(0.95 * double(ms.size()))) - 1)];
    return s;
}

// ---- The demo through the kit.

// The demo with a stopwatch after each frame's drawing. It times from its own draw rather than
// through the kit's frame observer, since a look at each frame would make the kit keep every
// finished picture for reading, which a run without one does not pay for.
struct TimedDemo : VorlaneApp {
    std::function<void(TimedDemo&)> afterDraw;
    void draw() override {
        VorlaneApp::draw();
        afterDraw(*this);
    }
};

std::vector<double> runDemo(int w, int h, int frames, bool glibcTrim, int& samples) {
    gWindowWidth = w;
    gWindowHeight = h;
    double now = 0.0;
    cinder::app::App::setClock([&now] { return now; });
    std::vector<double> times;
    Clock::time_point last;
    int count = 0;
    auto* demo = new TimedDemo;
    demo->afterDraw = [&](TimedDemo& app) {
        if (count == 0) {
            if (glibcTrim)
                glibcDefaultTrimming();
            if (auto gl = std::dynamic_pointer_cast<cinder::app::RendererGl>(app.getRenderer()))
                samples = gl->getSamples();
        }
        // The interval between two draws is one whole pass of the loop.
        const Clock::time_point t = Clock::now();
        if (count > kWarmUp)
            times.push_back(std::chrono::duration<double, std::milli>(t - last).count());
        last = t;
        now += kPeriod;
        if (++count >= frames + kWarmUp + 1)
            app.quit();
    };
    cinder::app::AppBasic::executeLaunch(demo, std::make_shared<cinder::app::RendererGl>(), "bench");
    return times;
}

// ---- The same OpenGL calls with nothing around them.

#define LOAD(type, name) auto name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name))

std::vector<double> runBare(int w, int h, int frames, int& samples) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The same window the kit's renderer gets: the most samples the display offers of 16 down to 0.
    SDL_Window* window = nullptr;
    for (int asked : {16, 8, 6, 4, 2, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, asked ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, asked);
        window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
        if (window) {
            samples = asked;
            break;
        }
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    LOAD(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT);
    LOAD(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT);
    LOAD(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT);

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

    auto makeTexture = [&](GLint internal, GLenum format, GLenum type) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        return id;
    };
    const GLuint color = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    const GLuint depth = makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT);
    const GLuint copy = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    GLuint fbo = 0;
    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depth, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL2_Init();
    float rotation[4] = {0, 0, 0, 0}, position[3] = {float(-w / 2), float(-h / 2), 0}, feedback[3] = {0, 0, -0.9f};
    float ballSize = 15.0f;

    auto quad = [&](GLuint texture) {
        const GLfloat v[8] = {float(w), 0, 0, 0, float(w), float(h), 0, float(h)};
        const GLfloat tc[8] = {1, 0, 0, 0, 1, 1, 0, 1};
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, v);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, tc);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    };
    auto pushBoth = [] {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    };
    auto popBoth = [] {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    };

    std::vector<double> times;
    Clock::time_point last;
    std::vector<float> fan(66 * 2);
    for (int frame = 0; frame < frames + kWarmUp + 1; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            ImGui_ImplSDL2_ProcessEvent(&e);
        const float t = float(frame * kPeriod * 0.1);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
        pushBoth();
        glTranslatef(float(w / 2), float(h / 2), 0);
        glRotatef(0, 1, 0, 0);
        glRotatef(0, 0, 1, 0);
        glRotatef(float(std::cos(double(t)) * 180.0), 0, 0, 1);
        glScalef(-0.9f, -0.9f, 0);
        glTranslatef(float(-w / 2), float(-h / 2), 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.3f);
        for (int pass = 0; pass < 2; ++pass) {
            glBindTexture(GL_TEXTURE_2D, copy);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
            quad(copy);
        }
        popBoth();
        glDisable(GL_BLEND);
        pushBoth();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const GLfloat reflect[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
        glMultMatrixf(reflect);
        glTranslatef(float(-w / 2), float(-h / 2), 0);
        for (int i = 0; i < 200; ++i) {
            const double a = double(float(i * double(t)));
            const float x = float(std::cos(double(t)) * (-std::cos(a) * w / 2.0));
            const float y = float(std::cos(double(t)) * (std::sin(a) * h / 2.0));
            const float g = float(std::tan(a));
            glColor4f(g, g, g, 0.1f);
            fan[0] = x;
            fan[1] = y;
            for (int k = 0; k <= 64; ++k) {
                const double angle = double(float(k / 64.0 * 2.0 * double(3.14159f)));
                fan[std::size_t(k + 1) * 2] = float(15.0 * std::cos(angle) + x);
                fan[std::size_t(k + 1) * 2 + 1] = float(15.0 * std::sin(angle) + y);
            }
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(2, GL_FLOAT, 0, fan.data());
            glDrawArrays(GL_TRIANGLE_FAN, 0, 66);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        glDisable(GL_BLEND);
        popBoth();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        pushBoth();
        glColor4f(1, 1, 1, 1);
        quad(color);
        popBoth();

        ImGui_ImplOpenGL2_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(800, 800), ImGuiCond_FirstUseEver);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(76 / 255.0f, 76 / 255.0f, 76 / 255.0f, 102 / 255.0f));
        ImGui::Begin("Democontrols", nullptr, ImGuiWindowFlags_NoSavedSettings);
        ImGui::DragFloat4("Scene rotation", rotation, 0.01f);
        ImGui::DragFloat3("Scene position", position);
        ImGui::DragFloat3("Scene feedback", feedback);
        ImGui::DragFloat("ball size", &ballSize, 0.1f);
        ImGui::End();
        ImGui::PopStyleColor();
        ImGui::Render();
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());

        SDL_GL_SwapWindow(window);
        const Clock::time_point now = Clock::now();
        if (frame > kWarmUp)
            times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return times;
}

// Runs the first and the second way rounds times each, in one process, and prints a line for each.
// run(second, samples) runs the second way where second is true, and sets the samples it got.
void runInTurn(const char* first, const char* second, int w, int h, int rounds,
               const std::function<std::vector<double>(bool, int&)>& run) {
    keepFreedMemory();
    std::vector<double> times[2];
    int samples[2] = {-1, -1};
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always follows the other's leftovers.
        for (int k = 0; k < 2; ++k) {
            const int way = (round + k) % 2;
            const std::vector<double> t = run(way == 1, samples[way]);
            times[way].insert(times[way].end(), t.begin(), t.end());
        }
    }
    for (int way : {0, 1}) {
        const Stats s = stats(times[way]);
        std::printf("%s %dx%d %.2f %.2f %zu %d\n", way == 1 ? second : first, w, h, s.median, s.p95, times[way].size(),
                    samples[way]);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s demo|bare WIDTHxHEIGHT FRAMES [--glibc-trim]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "bad size %s\n", argv[2]);
        return 2;
    }
    const int frames = std::atoi(argv[3]);
    const bool glibcTrim = argc > 4 && std::strcmp(argv[4], "--glibc-trim") == 0;
    std::vector<double> times;
    int samples = -1;
    if (mode == "both" || mode == "present") {
        const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 4;
        if (mode == "both") {
            runInTurn("bare", "demo", w, h, rounds, [&](bool demo, int& samplesGot) {
                return demo ? runDemo(w, h, frames, false, samplesGot) : runBare(w, h, frames, samplesGot);
            });
        } else {
            runInTurn("demo-direct", "demo-scaled", w, h, rounds, [&](bool scaled, int& samplesGot) {
                cinder::app::Presentation::forceScaled(scaled);
                return runDemo(w, h, frames, false, samplesGot);
            });
            cinder::app::Presentation::forceScaled(false);
        }
        return 0;
    }
    if (mode == "demo") {
        times = runDemo(w, h, frames, glibcTrim, samples);
    } else if (mode == "bare") {
        // The bare loop keeps freed memory as the kit does, unless asked for glibc's default.
        if (glibcTrim)
            glibcDefaultTrimming();
        else
            keepFreedMemory();
        times = runBare(w, h, frames, samples);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    const Stats s = stats(times);
    std::printf("%s%s %dx%d %.2f %.2f %zu %d\n", mode.c_str(), glibcTrim ? "+trim" : "", w, h, s.median, s.p95,
                times.size(), samples);
    return 0;
}
