// Resource look-up in the table linked into the executable, with the Windows calls' rules: names
// and types by number or by case-insensitive name ("#123" stands for number 123), the
// language-neutral entry preferred when one name exists in several languages.
#include <cstdlib>
#include <cwctype>

#include "ResourceTable.h"
#include "windows.h"

// Provided by the linker: the first byte of the executable's image, which Windows calls its
// module handle.
extern "C" const char __executable_start[];

namespace win32 {

__attribute__((weak)) ResourceTable resourceTable() { return {}; }

} // namespace win32

namespace {

// A resource name or type as the caller gave it: a number, or a name in narrow or wide characters.
template <typename Char>
struct Key {
    const Char* text = nullptr;
    WORD id = 0;

    explicit Key(const Char* p) {
        if (IS_INTRESOURCE(p)) {
            id = WORD(UINT_PTR(p));
        } else if (p[0] == Char('#')) {
            unsigned long value = 0;
            const Char* c = p + 1;
            for (; *c >= Char('0') && *c <= Char('9') && value <= 0xFFFF; ++c)
                value = value * 10 + unsigned(*c - Char('0'));
            // "#" with anything but a number up to 65535 after it is an ordinary name.
            if (*c == 0 && c != p + 1 && value >= 1 && value <= 0xFFFF)
                id = WORD(value);
            else
                text = p;
        } else {
            text = p;
        }
    }

    bool valid() const { return text != nullptr || id != 0; }

    bool matches(const char* entryName, WORD entryId) const {
        if (!text)
            return entryName == nullptr && entryId == id;
        if (!entryName)
            return false;
        const Char* a = text;
        const char* b = entryName;
        for (; *a && *b; ++a, ++b) {
            if (unsigned(*a) > 0x7F)
                return false;
            if (std::towupper(wint_t(*a)) != std::towupper(wint_t((unsigned char)*b)))
                return false;
        }
        return *a == 0 && *b == 0;
    }
};

bool isOurModule(HMODULE module) { return module == nullptr || module == GetModuleHandleW(nullptr); }

template <typename Char>
HRSRC find(HMODULE module, const Char* name, const Char* type, const WORD* language) {
    if (!isOurModule(module) || !name || !type)
        return nullptr;
    const Key<Char> nameKey(name), typeKey(type);
    if (!nameKey.valid() || !typeKey.valid())
        return nullptr;
    const win32::ResourceTable table = win32::resourceTable();
    const win32::ResourceEntry* first = nullptr;
    for (std::size_t i = 0; i < table.count; ++i) {
        const win32::ResourceEntry& e = table.entries[i];
        if (!typeKey.matches(e.type, e.typeId) || !nameKey.matches(e.name, e.nameId))
            continue;
        if (language) {
            if (e.language == *language)
                return reinterpret_cast<HRSRC>(const_cast<win32::ResourceEntry*>(&e));
            continue;
        }
        if (e.language == LANG_NEUTRAL)
            return reinterpret_cast<HRSRC>(const_cast<win32::ResourceEntry*>(&e));
        if (!first)
            first = &e;
    }
    return reinterpret_cast<HRSRC>(const_cast<win32::ResourceEntry*>(first));
}

const win32::ResourceEntry* entryOf(HRSRC resource) {
    // Only handles this file gave out are entries of the table; anything else is refused rather
    // than read.
    const win32::ResourceTable table = win32::resourceTable();
    const auto* entry = reinterpret_cast<const win32::ResourceEntry*>(resource);
    for (std::size_t i = 0; i < table.count; ++i)
        if (&table.entries[i] == entry)
            return entry;
    return nullptr;
}

} // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    // Only the executable itself is a module here.
    if (moduleName)
        return nullptr;
    return reinterpret_cast<HMODULE>(const_cast<char*>(__executable_start));
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) { return find(module, name, type, nullptr); }

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return find(module, name, type, nullptr); }

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    return find(module, name, type, &language);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const win32::ResourceEntry* entry = isOurModule(module) ? entryOf(resource) : nullptr;
    return entry ? const_cast<unsigned char*>(entry->begin) : nullptr;
}

// Resources live in the image, so the loaded handle already is the address of the bytes.
LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const win32::ResourceEntry* entry = isOurModule(module) ? entryOf(resource) : nullptr;
    return entry ? DWORD(entry->end - entry->begin) : 0;
}
