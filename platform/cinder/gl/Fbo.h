// Off-screen frame buffer with a colour and a depth texture.
#pragma once

#include <memory>

namespace cinder::gl {

class Fbo {
  public:
    // An empty frame buffer: holds nothing and makes no graphics call.
    Fbo() = default;
    Fbo(int width, int height, bool alpha = false, bool color = true, bool depth = true);

    explicit operator bool() const { return bool(mObj); }
    int getWidth() const;
    int getHeight() const;

  private:
    struct Obj;
    std::shared_ptr<Obj> mObj;
};

} // namespace cinder::gl
