// Every report of a sanitizer build ends the program with the sanitizer's own status (86 for
// AddressSanitizer and UndefinedBehaviorSanitizer), never with 1, the program's own failure.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool builtWith(const char* sanitizer) {
    const std::string list = std::string(",") + SUNMAZE_SANITIZERS + ",";
    return list.find(std::string(",") + sanitizer + ",") != std::string::npos;
}

// Kept out of the optimiser's sight, so that the fault happens at run time.
volatile int gOne = 1;

__attribute__((noinline)) void overflowASignedInt() {
    int value = INT_MAX;
    value += gOne;
    std::exit(value == INT_MIN ? 0 : 2);
}

__attribute__((noinline)) void readFreedMemory() {
    int* block = new int[4] {1, 2, 3, 4};
    delete[] block;
    std::exit(block[gOne] == 2 ? 0 : 2);
}

struct ReportCase {
    const char* name;
    const char* sanitizer;
    void (*fault)();
    const char* report;
};

void PrintTo(const ReportCase& report, std::ostream* out) { *out << report.name; }

class SanitizerReportDeathTest : public testing::TestWithParam<ReportCase> {};

TEST_P(SanitizerReportDeathTest, EndsTheProgramWithTheSanitizersStatus) {
    const ReportCase report = GetParam();
    if (!builtWith(report.sanitizer))
        GTEST_SKIP() << "not built with " << report.sanitizer;
    EXPECT_EXIT(report.fault(), testing::ExitedWithCode(86), report.report);
}

INSTANTIATE_TEST_SUITE_P(Reports, SanitizerReportDeathTest,
                         testing::Values(ReportCase {"UndefinedBehaviour", "undefined", overflowASignedInt,
                                                     "runtime error: signed integer overflow"},
                                         ReportCase {"UseAfterFree", "address", readFreedMemory,
                                                     "AddressSanitizer: heap-use-after-free"}),
                         [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

} // namespace
