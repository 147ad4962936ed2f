// The process-wide audio output: the default device, opened on first use, and every track added.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/Engine.h"
#include "audio/Io.h"
#include "audio/Track.h"

namespace cinder::audio {

class Output {
  public:
    // A new track on the output's engine, at the start of the source, with buffering off. The
    // output keeps a reference to it until the process exits. An empty source throws IoExc.
    static TrackRef addTrack(SourceRef source, bool autoplay = true);

    // The engine, opening the device on first use: the default device in its own rate and channel
    // count, SDL's dummy driver where no device opens, and a paced thread of our own if even that fails.
    static EngineRef getEngine();
    static uint32_t getSampleRate() { return getEngine()->getSampleRate(); }
    static uint16_t getChannelCount() { return getEngine()->getChannelCount(); }

    // Every track added so far.
    static std::vector<TrackRef> getTracks();

    // Test hook: before first use, an engine that nobody pulls but the test; no device is opened.
    static void setEngine(EngineRef engine);
    // Test hook: before first use, the rate and channel count asked of the device in place of the
    // default device's own; the device may still answer with others.
    static void setPreferredFormat(uint32_t sampleRate, uint16_t channelCount);
};

} // namespace cinder::audio
