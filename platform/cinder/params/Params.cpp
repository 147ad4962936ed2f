// The parameter panel over Dear ImGui: one ImGui window per panel, drawn with the OpenGL 2 back end,
// fed with the window's SDL events before the application sees them.
#include "Params.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>

#include "../Exception.h"
#include "../app/App.h"
#include "../app/Presentation.h"
#include "../gl/StateScope.h"

namespace cinder::params {

std::array<int, 4> colorBytes(const ColorA& color) {
    return {int(double(color.r) * 255.0), int(double(color.g) * 255.0), int(double(color.b) * 255.0),
            int(double(color.a) * 255.0)};
}

struct InterfaceGl::Bar {
    std::string title;
    Vec2i size;
    ColorA color;
    std::vector<Row> rows;
    int serial = 0;

    ~Bar();
};

namespace {

// The panel library's state for the window it was set up for.
struct Library {
    ImGuiContext* context = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_Window* window = nullptr;
    app::App* app = nullptr;
    app::CallbackId handler = 0;
    bool haveMousePos = false;
    ImVec2 mousePos;
    std::vector<InterfaceGl::Bar*> bars;
    int nextSerial = 0;
};

Library& library() {
    static Library instance;
    return instance;
}

bool isKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

bool isMouseEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL;
}

bool handleEvent(const SDL_Event& event) {
    Library& lib = library();
    if (!lib.context || lib.bars.empty())
        return false;
    ImGui::SetCurrentContext(lib.context);
    // The back end polls the pointer, which lags behind synthetic and held-button motion.
    if (event.type == SDL_MOUSEMOTION) {
        lib.mousePos = ImVec2(float(event.motion.x), float(event.motion.y));
        lib.haveMousePos = true;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        lib.mousePos = ImVec2(float(event.button.x), float(event.button.y));
        lib.haveMousePos = true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    if (isKeyboardEvent(event.type))
        return io.WantCaptureKeyboard || io.WantTextInput;
    if (isMouseEvent(event.type))
        return io.WantCaptureMouse;
    return false;
}

// Frees what the back ends hold outside OpenGL: the platform back end's data and its SDL cursors,
// and the renderer's record of its font texture. The texture itself died with its context (the kit
// deletes the context before the application's members), and no OpenGL call may be made for it.
void abandonBackEnds() {
    ImGuiIO& io = ImGui::GetIO();
    if (io.BackendPlatformUserData)
        ImGui_ImplSDL2_Shutdown();
    // The OpenGL 2 back end's data is a single texture name with a trivial destructor; freeing it
    // as its IM_DELETE would, minus the glDeleteTextures of its shutdown.
    if (io.BackendRendererUserData) {
        ImGui::MemFree(io.BackendRendererUserData);
        io.BackendRendererUserData = nullptr;
        io.BackendRendererName = nullptr;
    }
}

// Takes the library down; OpenGL objects are freed only while their own context is current.
void destroyLibrary(Library& lib) {
    if (!lib.context)
        return;
    ImGui::SetCurrentContext(lib.context);
    const ImGuiIO& io = ImGui::GetIO();
    if (lib.glContext && SDL_GL_GetCurrentContext() == lib.glContext) {
        if (io.BackendRendererUserData)
            ImGui_ImplOpenGL2_Shutdown();
        if (io.BackendPlatformUserData)
            ImGui_ImplSDL2_Shutdown();
    } else {
        abandonBackEnds();
    }
    ImGui::DestroyContext(lib.context);
    lib.context = nullptr;
    lib.glContext = nullptr;
    lib.window = nullptr;
}

void releaseLibrary(Library& lib) {
    if (!lib.context)
        return;
    if (lib.app && lib.app == app::App::get())
        lib.app->unregister(lib.handler);
    lib.app = nullptr;
    lib.handler = 0;
    destroyLibrary(lib);
    lib.haveMousePos = false;
}

void setUpLibrary() {
    Library& lib = library();
    SDL_GLContext glContext = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!glContext || !window)
        throw cinder::Exception("The parameter panel needs a window with a current OpenGL context");
    if (lib.context && lib.glContext == glContext && lib.window == window && lib.app == app::App::get())
        return;
    releaseLibrary(lib);

    IMGUI_CHECKVERSION();
    lib.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(lib.context);
    ImGuiIO& io = ImGui::GetIO();
    // The demo writes no files: no layout or log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL2_Init()) {
        lib.glContext = glContext;
        destroyLibrary(lib);
        throw cinder::Exception("The parameter panel could not be set up for OpenGL");
    }
    lib.glContext = glContext;
    lib.window = window;
    lib.app = app::App::get();
    if (lib.app)
        lib.handler = lib.app->registerNativeEvent(handleEvent);
}

} // namespace

InterfaceGl::Bar::~Bar() {
    Library& lib = library();
    lib.bars.erase(std::remove(lib.bars.begin(), lib.bars.end(), this), lib.bars.end());
    if (lib.bars.empty())
        releaseLibrary(lib);
}

InterfaceGl::InterfaceGl(const std::string& title, const Vec2i& size, const ColorA& color) {
    setUpLibrary();
    auto bar = std::make_shared<Bar>();
    bar->title = title;
    bar->size = size;
    bar->color = color;
    bar->serial = library().nextSerial++;
    library().bars.push_back(bar.get());
    mBar = std::move(bar);
}

void InterfaceGl::addParam(const std::string& name, float* param, const std::string& optionsStr, bool readOnly) {
    if (mBar)
        mBar->rows.push_back({name, RowKind::Float, param, optionsStr, readOnly});
}

void InterfaceGl::addParam(const std::string& name, Quatf* param, const std::string& optionsStr, bool readOnly) {
    if (mBar)
        mBar->rows.push_back({name, RowKind::Quaternion, param, optionsStr, readOnly});
}

void InterfaceGl::addParam(const std::string& name, Vec3f* param, const std::string& optionsStr, bool readOnly) {
    if (mBar)
        mBar->rows.push_back({name, RowKind::Direction3f, param, optionsStr, readOnly});
}

const std::string& InterfaceGl::getTitle() const {
    static const std::string none;
    return mBar ? mBar->title : none;
}
Vec2i InterfaceGl::getSize() const { return mBar ? mBar->size : Vec2i(); }
std::array<int, 4> InterfaceGl::getColorBytes() const { return mBar ? colorBytes(mBar->color) : std::array<int, 4> {}; }
const std::vector<InterfaceGl::Row>& InterfaceGl::getRows() const {
    static const std::vector<Row> none;
    return mBar ? mBar->rows : none;
}
int InterfaceGl::getNumBars() { return int(library().bars.size()); }

namespace {

void drawRow(const InterfaceGl::Row& row) {
    ImGui::BeginDisabled(row.readOnly);
    switch (row.kind) {
    case InterfaceGl::RowKind::Float: ImGui::DragFloat(row.label.c_str(), static_cast<float*>(row.value), 0.1f); break;
    case InterfaceGl::RowKind::Direction3f:
        ImGui::DragFloat3(row.label.c_str(), &static_cast<Vec3f*>(row.value)->x, 1.0f);
        break;
    case InterfaceGl::RowKind::Quaternion: {
        // Shown as x, y, z, w: the vector part first, as the quaternion stores it.
        Quatf& q = *static_cast<Quatf*>(row.value);
        float xyzw[4] = {q.v.x, q.v.y, q.v.z, q.w};
        if (ImGui::DragFloat4(row.label.c_str(), xyzw, 0.01f)) {
            q.v = Vec3f(xyzw[0], xyzw[1], xyzw[2]);
            q.w = xyzw[3];
        }
        break;
    }
    }
    ImGui::EndDisabled();
}

} // namespace

void InterfaceGl::draw() {
    Library& lib = library();
    if (!lib.context || lib.bars.empty() || SDL_GL_GetCurrentContext() != lib.glContext)
        return;
    ImGui::SetCurrentContext(lib.context);
    // Later drawing expects the colour it set.
    gl::CurrentColorScope keepColor;

    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The panel lives in the application's drawing area, which a full-screen picture shown scaled
    // keeps at its own size whatever the window's; the back end measured the window.
    if (const app::App* running = app::App::get(); running && running->getWindowWidth() > 0) {
        io.DisplaySize = ImVec2(float(running->getWindowWidth()), float(running->getWindowHeight()));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    }
    if (lib.haveMousePos) {
        io.MousePos = lib.mousePos;
    } else if (io.MousePos.x > -FLT_MAX) {
        const app::PicturePoint at = app::Presentation::pointerToPicture(int(io.MousePos.x), int(io.MousePos.y));
        io.MousePos = ImVec2(float(at.x), float(at.y));
    }
    ImGui::NewFrame();
    float offset = 16.0f;
    for (const Bar* bar : lib.bars) {
        const std::array<int, 4> bytes = colorBytes(bar->color);
        ImGui::SetNextWindowPos(ImVec2(offset, offset), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(float(bar->size.x), float(bar->size.y)), ImGuiCond_FirstUseEver);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(float(bytes[0]) / 255.0f, float(bytes[1]) / 255.0f,
                                                        float(bytes[2]) / 255.0f, float(bytes[3]) / 255.0f));
        // Panels may share a title; the hidden suffix keeps their windows apart.
        const std::string id = bar->title + "##panel" + std::to_string(bar->serial);
        ImGui::Begin(id.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings);
        for (const Row& row : bar->rows)
            drawRow(row);
        ImGui::End();
        ImGui::PopStyleColor();
        offset += 24.0f;
    }
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
}

} // namespace cinder::params
