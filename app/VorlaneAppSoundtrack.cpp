// Placeholder until the soundtrack lands.
#include "VorlaneApp.h"

void VorlaneApp::restartSoundtrack() {}
