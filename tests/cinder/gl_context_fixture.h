// A hidden SDL window with an OpenGL 2.1 compatibility context and an off-screen target drawn with
// the kit's default frame (origin top-left, one unit per pixel, y down).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "gl/gl.h"

class GlContextTest : public ::testing::Test {
  protected:
    static constexpr int kWindowW = 256, kWindowH = 256;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mWindow = SDL_CreateWindow("gl test", 0, 0, kWindowW, kWindowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        mContext = SDL_GL_CreateContext(mWindow);
        ASSERT_NE(mContext, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(mWindow, mContext);
        setPixelFrame(kWindowW, kWindowH);
    }

    void TearDown() override {
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_Quit();
    }

    // Orthographic frame of w x h units, origin at the top-left, y down, z = 0 plane.
    static void setPixelFrame(int w, int h) {
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static std::array<float, 16> modelView() {
        std::array<float, 16> m {};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }

    // RGBA bytes of the bound read buffer, bottom row first as OpenGL stores them.
    static std::vector<unsigned char> readPixels(int w, int h) {
        std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};
