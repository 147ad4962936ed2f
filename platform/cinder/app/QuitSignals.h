// Interrupt, termination, hang-up and quit signals become a quit request while the main loop runs,
// so that the display mode is restored and the window closed as on any other way out. Once
// everything is shut down, the process ends by the same signal, so its caller sees the status
// that signal gives (a shell: 128 + its number).
#pragma once

namespace cinder::app {

class QuitSignals {
  public:
    // Installs the handlers; the destructor puts the previous ones back. A signal the process was
    // started ignoring (nohup, a background job of a script) stays ignored.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The first signal that arrived since the handlers were last installed, or 0.
    static int received();

    // Ends the process by `signal` with its default action, as if nothing had caught it.
    [[noreturn]] static void endProcessBy(int signal);
};

} // namespace cinder::app
