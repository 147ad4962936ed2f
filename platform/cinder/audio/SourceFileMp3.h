// MPEG audio decoded from memory by libmpg123.
#pragma once

#include "audio/Io.h"

namespace cinder::audio {

class SourceFileMp3 : public SourceFile {
  public:
    // Throws IoExceptionFailedLoad unless the data opens as an MPEG audio stream.
    static SourceRef createRef(DataSourceRef dataSource);
    explicit SourceFileMp3(DataSourceRef dataSource);

    std::unique_ptr<Loader> createLoader(uint32_t sampleRate, uint16_t channelCount) const override;
};

} // namespace cinder::audio
