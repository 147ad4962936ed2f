// Placeholder until the setup hook lands.
#include "VorlaneApp.h"

void VorlaneApp::setup() {}
