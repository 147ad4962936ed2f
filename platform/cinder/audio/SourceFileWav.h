// RIFF WAVE data with 8- or 16-bit PCM samples, read from memory.
#pragma once

#include "audio/Io.h"

namespace cinder::audio {

class SourceFileWav : public SourceFile {
  public:
    // Throws IoExceptionFailedLoad unless the data is a RIFF WAVE file of 8- or 16-bit PCM.
    static SourceRef createRef(DataSourceRef dataSource);
    explicit SourceFileWav(DataSourceRef dataSource);

    uint32_t getFrameCount() const { return mFrameCount; }
    std::unique_ptr<Loader> createLoader(uint32_t sampleRate, uint16_t channelCount) const override;

  private:
    const unsigned char* mSamples = nullptr;
    uint32_t mFrameCount = 0;
    uint16_t mBitsPerSample = 0;
};

} // namespace cinder::audio
