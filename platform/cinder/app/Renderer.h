// Renderers the kit can attach to the application's window.
#pragma once

#include <memory>
#include <vector>

namespace cinder::app {

class Renderer {
  public:
    virtual ~Renderer() = default;
};
using RendererRef = std::shared_ptr<Renderer>;

// OpenGL compatibility context. Asks for 16, 8, 6, 4 and 2 samples in turn, then for none.
class RendererGl : public Renderer {
  public:
    enum { AA_NONE = 0, AA_MSAA_2, AA_MSAA_4, AA_MSAA_6, AA_MSAA_8, AA_MSAA_16 };
    explicit RendererGl(int antiAliasing = AA_MSAA_16) : mAntiAliasing(antiAliasing) {}
    int getAntiAliasing() const { return mAntiAliasing; }
    // Sample counts to ask for, best first, ending with 0 (no multisampling).
    std::vector<int> getSampleCountsToTry() const;
    // The sample count the window was finally made with (0 until a window exists).
    int getSamples() const { return mSamples; }
    void setSamples(int samples) { mSamples = samples; }

  private:
    int mAntiAliasing;
    int mSamples = 0;
};

} // namespace cinder::app
