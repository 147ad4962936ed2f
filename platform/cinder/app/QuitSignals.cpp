// Interrupt, termination, hang-up and quit signals become a quit request while the main loop runs.
#include "QuitSignals.h"

#include <csignal>
#include <cstdlib>

namespace cinder::app {

namespace {
volatile std::sig_atomic_t sReceived = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction sPrevious[kCount];
bool sInstalled[kCount];

// The other signals are blocked while this runs, so the first one stays the one recorded.
extern "C" void onQuitSignal(int signal) {
    if (sReceived == 0)
        sReceived = signal;
}
} // namespace

QuitSignals::QuitSignals() {
    sReceived = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: a wait for events returns at once so the loop sees the request.
    action.sa_flags = 0;
    for (size_t i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], nullptr, &sPrevious[i]);
        sInstalled[i] = sPrevious[i].sa_handler != SIG_IGN;
        if (sInstalled[i])
            sigaction(kSignals[i], &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < kCount; ++i)
        if (sInstalled[i])
            sigaction(kSignals[i], &sPrevious[i], nullptr);
}

int QuitSignals::received() { return sReceived; }

void QuitSignals::endProcessBy(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Not reached for the signals above, whose default action ends the process.
    std::_Exit(128 + signal);
}

} // namespace cinder::app
