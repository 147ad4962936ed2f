// Reading an extended dialog template (the binary form of a dialog resource) into plain values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace win32 {

// A class, menu or text field: a number (ordinal != 0) or a string (possibly empty).
struct NameOrOrdinal {
    WORD ordinal = 0;
    std::string text;
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::string title;
    // Present when the style has DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string typeface;
    std::vector<DialogItemTemplate> items;
};

// Predefined control classes, as templates give them by ordinal.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

// Reads an extended template (version 1, signature 0xFFFF). Strings come back as UTF-8. Returns
// nothing for any other form and for data that ends early or runs past its size.
std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size);

} // namespace win32
