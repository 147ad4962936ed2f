// Interrupt and termination signals become a quit request while the main loop runs.
#include "QuitSignals.h"

#include <csignal>

namespace cinder::app {

namespace {
volatile std::sig_atomic_t sReceived = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction sPrevious[sizeof kSignals / sizeof kSignals[0]];

extern "C" void onQuitSignal(int) { sReceived = 1; }
} // namespace

QuitSignals::QuitSignals() {
    sReceived = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events returns at once so the loop sees the request.
    action.sa_flags = 0;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &action, &sPrevious[i]);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &sPrevious[i], nullptr);
}

bool QuitSignals::received() { return sReceived != 0; }

} // namespace cinder::app
