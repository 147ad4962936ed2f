// The demo's application object, telling a test when the kit deletes it.
#pragma once

#include "VorlaneApp.h"

struct WatchedApp : VorlaneApp {
    bool* destroyed;
    explicit WatchedApp(bool* flag) : destroyed(flag) {}
    ~WatchedApp() override { *destroyed = true; }
};
