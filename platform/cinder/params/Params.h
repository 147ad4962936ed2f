// The parameter panel: a titled panel whose rows edit values in place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Color.h"
#include "../Quaternion.h"
#include "../Vector.h"

namespace cinder::params {

class InterfaceGl {
  public:
    // An empty panel: no bar, no callbacks; draws and registers nothing.
    InterfaceGl() = default;
    InterfaceGl(const std::string& title, const Vec2i& size, const ColorA& color = ColorA(0.3f, 0.3f, 0.3f, 0.4f));

    void addParam(const std::string& name, float* param, const std::string& optionsStr = "", bool readOnly = false);
    void addParam(const std::string& name, Quatf* param, const std::string& optionsStr = "", bool readOnly = false);
    void addParam(const std::string& name, Vec3f* param, const std::string& optionsStr = "", bool readOnly = false);

    // Draws every panel that exists.
    static void draw();

  private:
    struct Bar;
    std::shared_ptr<Bar> mBar;
    std::vector<std::shared_ptr<void>> mStoredCallbacks;
};

} // namespace cinder::params
