/* Linked into every executable of a sanitizer build, so that any run of it (by CTest, by a test
   script or by hand) reads the repository's suppression files and fails on a report. Options
   given in the environment are read after these and win. */

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

/* A report ends the program with a status no test expects from the program itself. */
const char* __asan_default_options(void) { return "exitcode=86"; }

const char* __lsan_default_options(void) {
    /* The list of suppressions used would reach standard error, which tests compare line by line. */
    return "suppressions=" SUNMAZE_SANITIZER_DIR "/lsan.supp:print_suppressions=0";
}

/* Undefined behaviour stops the program like any other report, instead of only being printed, and
   with the same status as AddressSanitizer's (its own default is 1, the program's own failure). */
const char* __ubsan_default_options(void) { return "halt_on_error=1:print_stacktrace=1:exitcode=86"; }

const char* __tsan_default_options(void) {
    return "suppressions=" SUNMAZE_SANITIZER_DIR "/tsan.supp:exitcode=66:second_deadlock_stack=1";
}

#if defined(__SANITIZE_ADDRESS__)
/* Mesa's software driver (with the LLVM it compiles shaders with) keeps caches for the process's
   lifetime, reachable only from its own globals. SDL_Quit unloads libGL and with it the driver,
   whose globals then vanish: at exit LeakSanitizer finds those caches unreferenced and reports
   them as leaks allocated from "<unknown module>" (two blocks of 56 bytes once anything was drawn),
   whatever the program did. Keeping the driver loaded, as it stays in a program that never calls
   SDL_Quit, leaves them reachable; the check still sees every block our code loses. Only for
   programs linked with OpenGL; without the driver file nothing is done. */
__attribute__((constructor)) static void keepSoftwareGlDriverLoaded(void) {
    if (dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_NOLOAD))
        dlopen(SUNMAZE_GL_DRIVER, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}
#endif
