// Resources compiled into the executable, looked up by number and type name.
#include <cstdio>
#include <string>

#include "App.h"
#include "windows.h"

namespace cinder::app {

namespace {
std::string formatMessage(int id, const std::string& type) {
    char text[256];
    // Messages longer than the buffer are cut to 255 characters.
    std::snprintf(text, sizeof text, "Failed to load resource: #%d type: %s", id, type.c_str());
    return text;
}
} // namespace

ResourceLoadExc::ResourceLoadExc(int id, const std::string& type) : Exception(formatMessage(id, type)) {}

// Each failing step (find, load, lock, or an empty resource) throws ResourceLoadExc with the same
// message.
DataSourceBufferRef App::loadResource(int id, const std::string& type) {
    // Each byte of the type name becomes one wide character.
    const std::wstring wideType(type.begin(), type.end());
    // A null name gives the executable's own module, where the resources live.
    HMODULE module = GetModuleHandleW(nullptr);
    // The id is cut to 16 bits: 65537 looks up resource 1.
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(WORD(id)), wideType.c_str());
    if (!resource)
        throw ResourceLoadExc(id, type);
    HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded)
        throw ResourceLoadExc(id, type);
    const void* data = LockResource(loaded);
    if (!data)
        throw ResourceLoadExc(id, type);
    const DWORD size = SizeofResource(module, resource);
    if (size == 0)
        throw ResourceLoadExc(id, type);
    return DataSourceBuffer::create(data, size);
}

} // namespace cinder::app
