// The panel gives back everything Dear ImGui and its back ends allocated when its last bar goes,
// whether the window's OpenGL context is still current then or (as the kit orders its shut-down)
// already deleted.
#include <imgui.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "gl_context_fixture.h"
#include "params/Params.h"

namespace {

// Every block Dear ImGui and its back ends take goes through these, so what is left after the
// panel is gone is what it leaked.
struct ImGuiHeap {
    long liveBlocks = 0;

    static void* allocate(std::size_t size, void* user) {
        ++static_cast<ImGuiHeap*>(user)->liveBlocks;
        return std::malloc(size);
    }
    static void release(void* block, void* user) {
        if (block)
            --static_cast<ImGuiHeap*>(user)->liveBlocks;
        std::free(block);
    }
};

struct ShutdownCase {
    const char* name;
    bool drawFrame;        // a drawn frame makes the renderer create its font texture
    bool contextAtRelease; // the window's context is still current when the last bar goes
};

class PanelShutdownTest : public GlContextTest, public ::testing::WithParamInterface<ShutdownCase> {
  protected:
    void SetUp() override {
        GlContextTest::SetUp();
        ImGui::SetAllocatorFunctions(&ImGuiHeap::allocate, &ImGuiHeap::release, &mHeap);
    }
    void TearDown() override {
        ImGui::SetAllocatorFunctions(nullptr, nullptr, nullptr);
        GlContextTest::TearDown();
    }

    ImGuiHeap mHeap;
};

TEST_P(PanelShutdownTest, TheLastBarFreesEveryBlockOfThePanelLibrary) {
    const ShutdownCase& c = GetParam();
    {
        cinder::params::InterfaceGl panel("Democontrols", cinder::Vec2i(200, 400));
        float value = 1.0f;
        panel.addParam("value", &value);
        ASSERT_GT(mHeap.liveBlocks, 0) << "the panel library was not set up through the counted allocator";
        if (c.drawFrame)
            cinder::params::InterfaceGl::draw();
        if (!c.contextAtRelease) {
            SDL_GL_MakeCurrent(mWindow, nullptr);
            SDL_GL_DeleteContext(mContext);
            mContext = nullptr;
        }
    }
    EXPECT_EQ(cinder::params::InterfaceGl::getNumBars(), 0);
    EXPECT_EQ(mHeap.liveBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P(Panel, PanelShutdownTest,
                         ::testing::Values(ShutdownCase {"ContextCurrent", false, true},
                                           ShutdownCase {"ContextCurrentAfterAFrame", true, true},
                                           ShutdownCase {"ContextDeleted", false, false},
                                           ShutdownCase {"ContextDeletedAfterAFrame", true, false}),
                         [](const ::testing::TestParamInfo<ShutdownCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

} // namespace
