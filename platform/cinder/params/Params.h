// The parameter panel: a titled panel whose rows edit values in place.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Color.h"
#include "../Quaternion.h"
#include "../Vector.h"

namespace cinder::params {

// A panel colour as the panel library takes it: each float times 255 in double, truncated.
std::array<int, 4> colorBytes(const ColorA& color);

class InterfaceGl {
  public:
    enum class RowKind { Float, Direction3f, Quaternion };
    struct Row {
        std::string label;
        RowKind kind;
        void* value;
        std::string options;
        bool readOnly;
    };

    // An empty panel: no bar, no callbacks; draws and registers nothing.
    InterfaceGl() = default;
    // The first panel made with a window's OpenGL context current sets the panel library up for
    // that window and registers its event handler with the running application.
    InterfaceGl(const std::string& title, const Vec2i& size, const ColorA& color = ColorA(0.3f, 0.3f, 0.3f, 0.4f));

    void addParam(const std::string& name, float* param, const std::string& optionsStr = "", bool readOnly = false);
    void addParam(const std::string& name, Quatf* param, const std::string& optionsStr = "", bool readOnly = false);
    void addParam(const std::string& name, Vec3f* param, const std::string& optionsStr = "", bool readOnly = false);

    // Draws every panel that exists.
    static void draw();

    explicit operator bool() const { return bool(mBar); }
    const std::string& getTitle() const;
    Vec2i getSize() const;
    std::array<int, 4> getColorBytes() const;
    const std::vector<Row>& getRows() const;
    // Panels alive in the process, in order of creation.
    static int getNumBars();

    // The panel library's bar behind a panel.
    struct Bar;

  private:
    std::shared_ptr<Bar> mBar;
    std::vector<std::shared_ptr<void>> mStoredCallbacks;
};

} // namespace cinder::params
