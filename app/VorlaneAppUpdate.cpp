// Placeholder until the update hook lands.
#include "VorlaneApp.h"

void VorlaneApp::update() {}
