// The samples stay in the data source; a loader reads them by position, so it resamples by linear
// interpolation between the two nearest source frames without carrying state between pieces.
#include "audio/SourceFileWav.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/ChannelMix.h"

namespace cinder::audio {

namespace {

// Little-endian reads, as RIFF stores numbers: e.g. the bytes 44 AC 00 00 in hex give 44100.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// WAVE format tags: plain PCM, and the extensible form whose real format sits in its subformat.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xfffe;

// Keeps no samples and no state but mPosition: output frame p sits at source position p × inRate /
// outRate, read from mSamples each time.
class WavLoader : public Loader {
  public:
    // E.g. 1000 frames from 44100 to 48000 Hz give 999 × 48000 / 44100 + 1 = 1088 output frames;
    // no frames give 0, so loadPiece returns 0 at once.
    WavLoader(const unsigned char* samples, uint32_t frames, uint32_t inRate, uint16_t inChannels, uint16_t bits,
              uint32_t outRate, uint16_t outChannels)
        : mSamples(samples), mFrames(frames), mInRate(inRate), mInChannels(inChannels), mBytes(bits / 8),
          mOutRate(outRate), mOutChannels(outChannels), mIn(inChannels), mNext(inChannels) {
        // The last output frame is the one that falls on or before the last source frame.
        mOutFrames = frames == 0 ? 0 : uint64_t(frames - 1) * outRate / inRate + 1;
    }

    uint32_t loadPiece(int16_t* out, uint32_t maxFrames) override {
        const uint32_t frames = uint32_t(std::min<uint64_t>(maxFrames, mOutFrames - mPosition));
        for (uint32_t f = 0; f < frames; ++f, ++mPosition) {
            // index is the integer part and remainder / outRate the fraction: from 44100 to 48000
            // Hz, output frame 1 gives index 0 and remainder 44100, so 44100/48000 of the way to
            // source frame 1.
            const uint64_t scaled = mPosition * mInRate;
            const uint64_t index = scaled / mOutRate;
            const uint64_t remainder = scaled % mOutRate;
            readFrame(index, mIn.data());
            // An exact hit, or the last source frame with nothing after it, is used as is.
            if (remainder != 0 && index + 1 < mFrames) {
                readFrame(index + 1, mNext.data());
                // Done in 64 bits, since a difference of up to 65535 times a remainder below
                // outRate can overflow int.
                for (uint16_t c = 0; c < mInChannels; ++c)
                    mIn[c] = int16_t(mIn[c] + (int64_t(mNext[c]) - mIn[c]) * int64_t(remainder) / int64_t(mOutRate));
            }
            mixFrame(mIn.data(), mInChannels, out + std::size_t(f) * mOutChannels, mOutChannels);
        }
        return frames;
    }

  private:
    // 8-bit WAV samples are unsigned around 128 and are scaled to 16 bits (0 gives -32768, 255
    // gives 32512); 16-bit samples are signed little-endian.
    void readFrame(uint64_t index, int16_t* frame) const {
        const unsigned char* p = mSamples + index * mInChannels * mBytes;
        for (uint16_t c = 0; c < mInChannels; ++c, p += mBytes)
            frame[c] = mBytes == 1 ? int16_t((int(p[0]) - 128) * 256) : int16_t(le16(p));
    }

    const unsigned char* mSamples;
    uint64_t mFrames;
    uint64_t mInRate;
    uint16_t mInChannels;
    uint16_t mBytes;
    uint64_t mOutRate;
    uint16_t mOutChannels;
    uint64_t mOutFrames = 0;
    uint64_t mPosition = 0;
    // Scratch frames of inChannels samples, reused for every output frame.
    std::vector<int16_t> mIn, mNext;
};

} // namespace

SourceRef SourceFileWav::createRef(DataSourceRef dataSource) {
    return std::make_shared<SourceFileWav>(std::move(dataSource));
}

SourceFileWav::SourceFileWav(DataSourceRef dataSource) : SourceFile(std::move(dataSource)) {
    if (!mDataSource)
        throw IoExceptionFailedLoad("no WAV data");
    const auto* data = static_cast<const unsigned char*>(mDataSource->getData());
    const std::size_t size = mDataSource->getDataSize();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        throw IoExceptionFailedLoad("not RIFF WAVE data");
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        const std::size_t chunkSize = le32(chunk + 4);
        // A chunk may claim more than the data holds; only the bytes present are read.
        const std::size_t bodySize = std::min(chunkSize, size - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (bodySize < 16)
                throw IoExceptionFailedLoad("WAV format chunk too short");
            uint16_t format = le16(chunk + 8);
            // Extensible format: the subformat starts 24 bytes into the body, and its first two
            // bytes carry the format tag.
            if (format == kFormatExtensible && bodySize >= 26)
                format = le16(chunk + 8 + 24);
            // Offsets count from the chunk start: channels, rate and bits per sample sit at body
            // bytes 2, 4 and 14.
            mChannelCount = le16(chunk + 10);
            mSampleRate = le32(chunk + 12);
            mBitsPerSample = le16(chunk + 22);
            if (format != kFormatPcm || mChannelCount == 0 || mSampleRate == 0 ||
                (mBitsPerSample != 8 && mBitsPerSample != 16))
                throw IoExceptionFailedLoad("WAV data is not 8- or 16-bit PCM");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size comes from the format chunk, so it has to come first.
            if (!haveFormat)
                throw IoExceptionFailedLoad("WAV data chunk before its format");
            // Points into the data source's memory, so the samples are never copied; the first
            // data chunk ends the scan.
            mSamples = chunk + 8;
            // A truncated file keeps the whole frames that are there.
            mFrameCount = uint32_t(bodySize / (std::size_t(mChannelCount) * (mBitsPerSample / 8)));
            return;
        }
        // Chunks are padded to an even size; the declared size is used, so a chunk that overruns
        // the data ends the loop.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    throw IoExceptionFailedLoad("WAV data has no sample chunk");
}

std::unique_ptr<Loader> SourceFileWav::createLoader(uint32_t sampleRate, uint16_t channelCount) const {
    return std::make_unique<WavLoader>(mSamples, mFrameCount, mSampleRate, mChannelCount, mBitsPerSample, sampleRate,
                                       channelCount);
}

} // namespace cinder::audio
