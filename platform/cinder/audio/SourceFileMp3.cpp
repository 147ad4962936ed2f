// libmpg123 reads the bytes through our own reader callbacks, so nothing is copied or written out.
// It only decodes to mono or stereo; other channel counts are mixed from stereo here. Rates it
// cannot resample to (above 96 kHz) are decoded at the stream's own rate and converted by SDL.
#include "audio/SourceFileMp3.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "audio/ChannelMix.h"

namespace cinder::audio {

namespace {

// Cursor over the data source's bytes for libmpg123; position stays within 0..size, so size -
// position never wraps.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position = 0;
};

// Copies up to bytes from the cursor and advances it; at the end of the data it returns 0, which
// libmpg123 reads as the end of the stream. E.g. size 1000, position 990, 4096 asked: 10 bytes are
// copied.
mpg123_ssize_t readMemory(void* handle, void* buffer, size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const std::size_t n = std::min(bytes, reader->size - reader->position);
    std::memcpy(buffer, reader->data + reader->position, n);
    reader->position += n;
    return mpg123_ssize_t(n);
}

// lseek-style seek for libmpg123: the offset counts from the start, the cursor or the end by
// whence, and a target outside 0..size is refused with -1, leaving the cursor where it was. E.g.
// size 1000, SEEK_END with -10 lands at 990.
off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = off_t(reader->position);
    else if (whence == SEEK_END)
        base = off_t(reader->size);
    const off_t target = base + offset;
    if (target < 0 || target > off_t(reader->size))
        return -1;
    reader->position = std::size_t(target);
    return target;
}

// mpg123_init must run before any handle is made; call_once keeps that true for streams opened on
// several threads at once.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// A stream starts with an MPEG frame header, after an ID3v2 tag if there is one. Checking this
// keeps the decoder's resync from "finding" frames inside other formats' data.
bool startsLikeMpegAudio(const unsigned char* data, std::size_t size) {
    std::size_t at = 0;
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        // The tag size is stored as four 7-bit bytes, so the high bit of each is dropped; a
        // footer, flagged in the header's flags byte, adds another 10 bytes.
        const std::size_t tagSize = (std::size_t(data[6] & 0x7f) << 21) | (std::size_t(data[7] & 0x7f) << 14) |
                                    (std::size_t(data[8] & 0x7f) << 7) | std::size_t(data[9] & 0x7f);
        at = 10 + tagSize + ((data[5] & 0x10) ? 10 : 0);
    }
    // Also rejects a tag that claims more bytes than the data holds.
    if (at + 4 > size)
        return false;
    const unsigned char* h = data + at;
    // Eleven set sync bits, then the fields whose reserved or invalid values rule out a real
    // header: version 1, layer 0, bitrate index 15, sample rate index 3.
    const bool sync = h[0] == 0xff && (h[1] & 0xe0) == 0xe0;
    const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
    const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    return sync && version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// Whether the rate is in libmpg123's list of output rates, which it accepts without
// MPG123_FORCE_RATE.
bool isStandardRate(uint32_t rate) {
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    return std::find(rates, rates + count, long(rate)) != rates + count;
}

// Suffix naming the asked output for the open error; rate 0 (the probe) asks for nothing. E.g.
// 44100 and 2 give " as 16-bit stereo at 44100 Hz".
std::string formatAsked(uint32_t rate, uint16_t channels) {
    if (rate == 0)
        return "";
    return " as 16-bit " + std::string(channels == 1 ? "mono" : "stereo") + " at " + std::to_string(rate) + " Hz";
}

// Owns one libmpg123 handle that reads through mReader; copying is deleted because the handle
// keeps mReader's address.
class Mpg123Stream {
  public:
    Mpg123Stream(const DataSource& data, uint32_t rate, uint16_t channels)
        : mReader {static_cast<const unsigned char*>(data.getData()), data.getDataSize()} {
        initLibrary();
        int error = MPG123_OK;
        mHandle = mpg123_new(nullptr, &error);
        if (!mHandle)
            throw IoExc(std::string("MP3 decoder could not be made: ") + mpg123_plain_strerror(error));
        // Keeps libmpg123 from printing messages of its own; failures reach the caller through the
        // exceptions below.
        mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        if (rate != 0) {
            // libmpg123 resamples only up to 96 kHz; past that it decodes at the stream's own
            // rate and the loader converts.
            const int layout = channels == 1 ? MPG123_MONO : MPG123_STEREO;
            // Clears every accepted output format, so only the ones added next can be chosen.
            mpg123_format_none(mHandle);
            // A listed rate is accepted as is; otherwise MPG123_FORCE_RATE is tried, and only if
            // it is refused does the else branch accept every listed rate at the asked layout,
            // leaving Mp3Loader to convert whatever rate the decoder reports.
            if (isStandardRate(rate) || mpg123_param(mHandle, MPG123_FORCE_RATE, long(rate), 0) == MPG123_OK) {
                mpg123_format(mHandle, long(rate), layout, MPG123_ENC_SIGNED_16);
            } else {
                const long* rates = nullptr;
                size_t count = 0;
                mpg123_rates(&rates, &count);
                for (size_t i = 0; i < count; ++i)
                    mpg123_format(mHandle, rates[i], layout, MPG123_ENC_SIGNED_16);
            }
        }
        // The handle is deleted by hand on failure, since a constructor that throws never runs the
        // destructor.
        if (mpg123_replace_reader_handle(mHandle, readMemory, seekMemory, nullptr) != MPG123_OK ||
            mpg123_open_handle(mHandle, &mReader) != MPG123_OK) {
            const std::string why = mpg123_strerror(mHandle);
            mpg123_delete(mHandle);
            throw IoExceptionFailedLoad("MP3 data could not be opened: " + why);
        }
        long sourceRate = 0;
        int sourceChannels = 0, encoding = 0;
        if (mpg123_getformat(mHandle, &sourceRate, &sourceChannels, &encoding) != MPG123_OK) {
            const std::string why = mpg123_strerror(mHandle);
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
            throw IoExceptionFailedLoad("MP3 data gives no audio frame" + formatAsked(rate, channels) + ": " + why);
        }
        // With rate 0 these are the stream's own rate and channels; otherwise the format libmpg123
        // settled on, whose rate can still differ from the one asked.
        mRate = uint32_t(sourceRate);
        mChannels = uint16_t(sourceChannels);
    }
    ~Mpg123Stream() {
        mpg123_close(mHandle);
        mpg123_delete(mHandle);
    }
    Mpg123Stream(const Mpg123Stream&) = delete;
    Mpg123Stream& operator=(const Mpg123Stream&) = delete;

    mpg123_handle* handle() const { return mHandle; }
    uint32_t rate() const { return mRate; }
    uint16_t channels() const { return mChannels; }

  private:
    MemoryReader mReader;
    mpg123_handle* mHandle = nullptr;
    uint32_t mRate = 0;
    uint16_t mChannels = 0;
};

// Turns a stream into pieces at the asked rate and channel count: decoded frames go straight to
// mixFrame when the decoder already outputs the asked rate, and through an SDL audio stream when
// it does not.
class Mp3Loader : public Loader {
  public:
    Mp3Loader(const DataSource& data, uint32_t rate, uint16_t channels)
        : mStream(data, rate, channels), mOutRate(rate), mOutChannels(channels) {
        // Decoder output already at the asked rate: mConverter stays null and loadPiece takes the
        // direct path.
        if (mStream.rate() == rate)
            return;
        // SDL's converter keeps the decoded channel layout; mixFrame maps it to the output's.
        mConverter = SDL_NewAudioStream(AUDIO_S16SYS, uint8_t(mStream.channels()), int(mStream.rate()), AUDIO_S16SYS,
                                        uint8_t(mStream.channels()), int(rate));
        if (!mConverter)
            throw IoExc("MP3 audio cannot be converted from " + std::to_string(mStream.rate()) + " Hz to " +
                        std::to_string(rate) + " Hz: " + SDL_GetError());
    }
    ~Mp3Loader() override {
        if (mConverter)
            SDL_FreeAudioStream(mConverter);
    }
    Mp3Loader(const Mp3Loader&) = delete;
    Mp3Loader& operator=(const Mp3Loader&) = delete;

    uint32_t getMaxPieceFrames() const override {
        // mpg123_outblock is the largest output of one decode in bytes, divided here by the bytes
        // of a decoded frame; with a converter it is scaled to the output rate and rounded up,
        // e.g. 1152 frames from 44100 Hz to 192000 Hz give 5016.
        const uint64_t decoded = mpg123_outblock(mStream.handle()) / (sizeof(int16_t) * mStream.channels());
        if (!mConverter)
            return uint32_t(decoded);
        // One MPEG frame's output at the output's rate, as libmpg123 names it where it resamples.
        return uint32_t((decoded * mOutRate + mStream.rate() - 1) / mStream.rate());
    }

    // Writes at most maxFrames frames to out, each mixed from the decoder's channel count to the
    // output's; returning 0 means the data has ended.
    uint32_t loadPiece(int16_t* out, uint32_t maxFrames) override {
        const uint16_t inChannels = mStream.channels();
        const int16_t* from = nullptr;
        uint32_t frames = 0;
        if (mConverter) {
            frames = convertPiece(maxFrames);
            from = mConverted.data();
        } else {
            // Decodes until the current frame has frames not yet handed out; a decode that yields
            // no whole frame just repeats, and only the end stops the loop.
            while (mPendingAt == mPending.size() / inChannels && !mEnded)
                decodeFrame();
            // Takes what is left of the current frame, up to maxFrames, so one MPEG frame may span
            // several calls.
            frames = uint32_t(std::min<std::size_t>(mPending.size() / inChannels - mPendingAt, maxFrames));
            from = mPending.data() + mPendingAt * inChannels;
            mPendingAt += frames;
        }
        for (uint32_t f = 0; f < frames; ++f)
            mixFrame(from + std::size_t(f) * inChannels, inChannels, out + std::size_t(f) * mOutChannels, mOutChannels);
        return frames;
    }

  private:
    // One MPEG frame's output, kept until it has been handed out in pieces.
    void decodeFrame() {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        // audio points into memory the handle owns, so it is copied out before the next decode.
        const int result = mpg123_decode_frame(mStream.handle(), &frameNumber, &audio, &bytes);
        // The previous frame is dropped here, so it must already be handed out (loadPiece) or put
        // into the converter (convertPiece).
        mPending.clear();
        mPendingAt = 0;
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            // Rounds down to whole frames: e.g. 4610 bytes of stereo give 2305 samples, kept as
            // 2304.
            mPending.resize(bytes / sizeof(int16_t) / mStream.channels() * mStream.channels());
            std::memcpy(mPending.data(), audio, mPending.size() * sizeof(int16_t));
            return;
        }
        // The end of the data and a broken stream alike end the track.
        mEnded = true;
    }

    // Decodes until the converter holds a whole piece, or everything; returns the frames taken.
    uint32_t convertPiece(uint32_t maxFrames) {
        // wanted is maxFrames in bytes; the converter keeps the decoded channel layout, so its
        // frames are frameBytes wide too.
        const int frameBytes = int(sizeof(int16_t) * mStream.channels());
        const int wanted = int(maxFrames) * frameBytes;
        // The flush sets no new data, and mEnded stays set, so the loop ends after it and the
        // converter is flushed once.
        while (!mEnded && SDL_AudioStreamAvailable(mConverter) < wanted) {
            decodeFrame();
            if (mEnded) {
                // The converter holds back the last few frames until told that no more come.
                if (SDL_AudioStreamFlush(mConverter) != 0)
                    throw IoExc(std::string("MP3 audio conversion could not be finished: ") + SDL_GetError());
            } else if (SDL_AudioStreamPut(mConverter, mPending.data(), int(mPending.size() * sizeof(int16_t))) != 0) {
                throw IoExc(std::string("MP3 audio could not be converted: ") + SDL_GetError());
            }
        }
        // Room for maxFrames frames, matching wanted; got may be less near the end, and 0 once the
        // converter is drained, which ends the track.
        mConverted.resize(std::size_t(maxFrames) * mStream.channels());
        const int got = SDL_AudioStreamGet(mConverter, mConverted.data(), wanted);
        if (got < 0)
            throw IoExc(std::string("MP3 audio could not be converted: ") + SDL_GetError());
        return uint32_t(got / frameBytes);
    }

    Mpg123Stream mStream;
    uint32_t mOutRate;
    uint16_t mOutChannels;
    // Samples of the last decoded frame; mPendingAt counts its frames already handed out.
    std::vector<int16_t> mPending;
    std::size_t mPendingAt = 0;
    bool mEnded = false;
    // Null unless the decoded rate differs from the output rate.
    SDL_AudioStream* mConverter = nullptr;
    std::vector<int16_t> mConverted;
};

} // namespace

SourceRef SourceFileMp3::createRef(DataSourceRef dataSource) {
    return std::make_shared<SourceFileMp3>(std::move(dataSource));
}

// Data that is absent or does not start like MPEG audio is rejected before libmpg123 can resync
// through it.
SourceFileMp3::SourceFileMp3(DataSourceRef dataSource) : SourceFile(std::move(dataSource)) {
    if (!mDataSource ||
        !startsLikeMpegAudio(static_cast<const unsigned char*>(mDataSource->getData()), mDataSource->getDataSize()))
        throw IoExceptionFailedLoad("not MPEG audio data");
    // A probe with rate 0 reads the stream's own rate and channel count; it is closed when the
    // constructor returns.
    Mpg123Stream probe(*mDataSource, 0, 0);
    mSampleRate = probe.rate();
    mChannelCount = probe.channels();
}

// Each loader opens its own stream over the same bytes, so loaders keep separate positions.
std::unique_ptr<Loader> SourceFileMp3::createLoader(uint32_t sampleRate, uint16_t channelCount) const {
    return std::make_unique<Mp3Loader>(*mDataSource, sampleRate, channelCount);
}

} // namespace cinder::audio
