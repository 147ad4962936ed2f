/* Linked into every executable of a sanitizer build, so that any run of it (by CTest, by a test
   script or by hand) reads the repository's suppression files and fails on a report. Options
   given in the environment are read after these and win. */

/* A report ends the program with a status no test expects from the program itself. */
const char* __asan_default_options(void) { return "exitcode=86"; }

const char* __lsan_default_options(void) { return "suppressions=" SUNMAZE_SANITIZER_DIR "/lsan.supp"; }

/* Undefined behaviour stops the program like any other report, instead of only being printed. */
const char* __ubsan_default_options(void) { return "halt_on_error=1:print_stacktrace=1"; }

const char* __tsan_default_options(void)
{
    return "suppressions=" SUNMAZE_SANITIZER_DIR "/tsan.supp:exitcode=66:second_deadlock_stack=1";
}
