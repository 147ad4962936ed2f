// Renderers the kit can attach to the application's window.
#include "Renderer.h"

namespace cinder::app {

std::vector<int> RendererGl::getSampleCountsToTry() const {
    // Indexed by the anti-aliasing level: AA_NONE, AA_MSAA_2 ... AA_MSAA_16.
    static constexpr int kSamples[] = {0, 2, 4, 6, 8, 16};
    std::vector<int> counts;
    for (int level = mAntiAliasing; level > AA_NONE; --level)
        if (level < int(std::size(kSamples)))
            counts.push_back(kSamples[level]);
    counts.push_back(0);
    return counts;
}

} // namespace cinder::app
