// Process start-up: static initialisation has run; hand over to WinMain and return its result.
// A failure that leaves WinMain is reported with its message and ends the process with status 1,
// where an uncaught exception would abort it without a word.
#include <cstdio>
#include <exception>
#include <string>

#include "windows.h"

namespace {
constexpr int SW_SHOWDEFAULT = 10;
}

int main(int argc, char** argv) {
    // WinMain sees the arguments after the program's name as one line.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    std::string program = argc > 0 && argv[0] ? argv[0] : "sunmaze";
    program.erase(0, program.find_last_of('/') + 1);
    try {
        return WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unknown failure\n", program.c_str());
    }
    return 1;
}
