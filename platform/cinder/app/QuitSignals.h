// Interrupt and termination signals become a quit request while the main loop runs, so that the
// display mode is restored and the window closed as on any other way out.
#pragma once

namespace cinder::app {

class QuitSignals {
  public:
    // Installs the handlers; the destructor puts the previous ones back.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once a signal arrived since the handlers were installed.
    static bool received();
};

} // namespace cinder::app
