// MPEG audio decoded from memory by libmpg123.
#pragma once

#include "audio/Io.h"

namespace cinder::audio {

class SourceFileMp3 : public Source {
  public:
    // Throws IoExceptionFailedLoad unless the data opens as an MPEG audio stream.
    static SourceRef createRef(DataSourceRef dataSource);
    explicit SourceFileMp3(DataSourceRef dataSource);

    uint32_t getSampleRate() const override { return mSampleRate; }
    uint16_t getChannelCount() const override { return mChannelCount; }
    std::unique_ptr<Loader> createLoader(uint32_t sampleRate, uint16_t channelCount) const override;

  private:
    DataSourceRef mDataSource;
    uint32_t mSampleRate = 0;
    uint16_t mChannelCount = 0;
};

} // namespace cinder::audio
