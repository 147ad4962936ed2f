// The executable's resource table: what the build embedded from a resource list, in list order.
#pragma once

#include <cstddef>

#include "windows.h"

namespace win32 {

// One embedded resource. A name or type given by number has a null string; the bytes run from
// begin up to end, followed by one zero byte that is not part of the resource.
struct ResourceEntry {
    const char* name;
    WORD nameId;
    const char* type;
    WORD typeId;
    WORD language;
    const unsigned char* begin;
    const unsigned char* end;
};

struct ResourceTable {
    const ResourceEntry* entries = nullptr;
    std::size_t count = 0;
};

// Defined by the table the build generates for the executable; an executable linked without one
// sees an empty table.
ResourceTable resourceTable();

} // namespace win32
