// Placeholder until the frame drawing lands.
#include "VorlaneApp.h"

void VorlaneApp::draw() {}
void VorlaneApp::drawBalls() {}
