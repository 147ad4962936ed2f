// Audio sources and the registry of decoders that turns data into them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "DataSource.h"
#include "Exception.h"

namespace cinder::audio {

class IoExc : public cinder::Exception {
  public:
    using cinder::Exception::Exception;
};
// A decoder throws this when the data is not its format; the registry then tries the next one.
class IoExceptionFailedLoad : public IoExc {
  public:
    using IoExc::IoExc;
};

// Decodes one pass over a source into 16-bit interleaved frames of a fixed rate and channel count.
class Loader {
  public:
    virtual ~Loader() = default;
    // Largest piece the decoder produces at once, in frames; 0 when it names no size.
    virtual uint32_t getMaxPieceFrames() const { return 0; }
    // Writes the next piece, at most maxFrames frames; returns the frames written, 0 at the end.
    virtual uint32_t loadPiece(int16_t* out, uint32_t maxFrames) = 0;
};

// Decoded audio data. Every loader made from it starts at the first frame.
class Source {
  public:
    virtual ~Source() = default;
    virtual uint32_t getSampleRate() const = 0;
    virtual uint16_t getChannelCount() const = 0;
    // Decoding resamples and mixes down or up to the given rate and channel count.
    virtual std::unique_ptr<Loader> createLoader(uint32_t sampleRate, uint16_t channelCount) const = 0;
};
using SourceRef = std::shared_ptr<Source>;

// A source decoded from data it keeps, at the rate and with the channels the data holds.
class SourceFile : public Source {
  public:
    uint32_t getSampleRate() const override { return mSampleRate; }
    uint16_t getChannelCount() const override { return mChannelCount; }

  protected:
    explicit SourceFile(DataSourceRef dataSource) : mDataSource(std::move(dataSource)) {}

    DataSourceRef mDataSource;
    uint32_t mSampleRate = 0;
    uint16_t mChannelCount = 0;
};

class IoRegistrar {
  public:
    using SourceCreateFunc = std::function<SourceRef(DataSourceRef)>;

    // Decoders by extension (lower case, no dot) are tried before the content decoders.
    static void registerSourceType(const std::string& extension, SourceCreateFunc func, int32_t priority);
    // Content decoders look at the data itself; lower priorities are tried first.
    static void registerSourceGeneric(SourceCreateFunc func, int32_t priority);
    // The first decoder that accepts the data gives the source; none accepting gives an empty one.
    static SourceRef createSource(DataSourceRef dataSource, std::string extension);
};

// An empty extension takes the one of the data's path hint, which a resource does not have.
SourceRef load(DataSourceRef dataSource, std::string extension = "");

} // namespace cinder::audio
