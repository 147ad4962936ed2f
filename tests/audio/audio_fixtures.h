// Test material for the audio kit: WAV bytes built in memory, a short MP3 encoded from them by
// lame, data sources that own their bytes, a source of numbered frames in pieces of a set size,
// and a pump that plays an engine forward by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DataSource.h"
#include "audio/Engine.h"
#include "audio/Io.h"
#include "audio/Track.h"

namespace audiotest {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

// A RIFF WAVE file of 16-bit PCM (or another format tag / sample size, to be refused).
inline Bytes makeWav(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples, uint16_t formatTag = 1,
                     uint16_t bits = 16) {
    Bytes b;
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, formatTag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * (bits / 8));
    put16(b, uint16_t(channels * (bits / 8)));
    put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t s : samples)
        put16(b, uint16_t(s));
    return b;
}

// One second of 44.1 kHz stereo: a 441 Hz tone at half scale on the left, silence on the right.
constexpr uint32_t kToneFrames = 44100;
inline std::vector<int16_t> leftTone() {
    std::vector<int16_t> samples(std::size_t(kToneFrames) * 2, 0);
    for (uint32_t f = 0; f < kToneFrames; ++f)
        samples[std::size_t(f) * 2] = int16_t(std::lround(16384.0 * std::sin(2.0 * M_PI * 441.0 * f / 44100.0)));
    return samples;
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tone encoded the way the soundtrack is: plain `lame -V2`. Made once per process.
inline const Bytes& toneMp3() {
    static const Bytes bytes = [] {
        char dir[] = "/tmp/audio-fixture-XXXXXX";
        if (!mkdtemp(dir))
            return Bytes();
        const std::string wav = std::string(dir) + "/tone.wav", mp3 = std::string(dir) + "/tone.mp3";
        const Bytes wavBytes = makeWav(44100, 2, leftTone());
        std::ofstream(wav, std::ios::binary)
            .write(reinterpret_cast<const char*>(wavBytes.data()), std::streamsize(wavBytes.size()));
        const std::string command = "lame --quiet -V2 '" + wav + "' '" + mp3 + "'";
        Bytes out;
        if (std::system(command.c_str()) == 0)
            out = readFile(mp3);
        std::remove(wav.c_str());
        std::remove(mp3.c_str());
        rmdir(dir);
        return out;
    }();
    return bytes;
}

// A data source that owns its bytes, with an optional file name for the extension.
class OwnedData : public cinder::DataSource {
  public:
    explicit OwnedData(Bytes bytes, std::string pathHint = "") : mBytes(std::move(bytes)) {
        mFilePathHint = std::move(pathHint);
    }
    const void* getData() const override { return mBytes.data(); }
    std::size_t getDataSize() const override { return mBytes.size(); }

  private:
    Bytes mBytes;
};
inline cinder::DataSourceRef dataOf(Bytes bytes, std::string pathHint = "") {
    return std::make_shared<OwnedData>(std::move(bytes), std::move(pathHint));
}

// Frame f, channel c holds the value numbered(f, c); pieces have a set size, the last may be short.
inline int16_t numbered(uint64_t frame, uint16_t channel) { return int16_t((frame * 2 + channel) % 30011); }

// Lets a loader decode only as many pieces as the test has allowed, so a test can look at the
// track between pieces; open() lets everything through (before a track is stopped).
class Gate {
  public:
    void allow(uint64_t pieces) {
        std::lock_guard lock(mMutex);
        mAllowed = pieces;
        mCondition.notify_all();
    }
    void open() { allow(UINT64_MAX); }
    void pass(uint64_t piece) {
        std::unique_lock lock(mMutex);
        mCondition.wait(lock, [&] { return piece < mAllowed; });
    }

  private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    uint64_t mAllowed = UINT64_MAX;
};

class NumberedSource : public cinder::audio::Source {
  public:
    NumberedSource(uint32_t pieceFrames, uint64_t totalFrames, std::shared_ptr<Gate> gate = nullptr)
        : mPieceFrames(pieceFrames), mTotalFrames(totalFrames), mGate(std::move(gate)) {}
    uint32_t getSampleRate() const override { return 44100; }
    uint16_t getChannelCount() const override { return 2; }
    std::unique_ptr<cinder::audio::Loader> createLoader(uint32_t, uint16_t channels) const override {
        return std::make_unique<Loader>(mPieceFrames, mTotalFrames, channels, mGate);
    }

  private:
    class Loader : public cinder::audio::Loader {
      public:
        Loader(uint32_t piece, uint64_t total, uint16_t channels, std::shared_ptr<Gate> gate)
            : mPiece(piece), mTotal(total), mChannels(channels), mGate(std::move(gate)) {}
        uint32_t getMaxPieceFrames() const override { return mPiece; }
        uint32_t loadPiece(int16_t* out, uint32_t maxFrames) override {
            if (mGate)
                mGate->pass(mPieces++);
            const uint32_t n = uint32_t(std::min<uint64_t>({mPiece, maxFrames, mTotal - mAt}));
            for (uint32_t f = 0; f < n; ++f)
                for (uint16_t c = 0; c < mChannels; ++c)
                    out[std::size_t(f) * mChannels + c] = numbered(mAt + f, c);
            mAt += n;
            return n;
        }

      private:
        uint32_t mPiece;
        uint64_t mTotal;
        uint16_t mChannels;
        uint64_t mAt = 0;
        std::shared_ptr<Gate> mGate;
        uint64_t mPieces = 0;
    };
    uint32_t mPieceFrames;
    uint64_t mTotalFrames;
    std::shared_ptr<Gate> mGate;
};

// Plays the engine forward one chunk at a time whenever the track waits for the engine (its queue
// is full, or its data has ended) or has stopped filling, until done() holds. Gives up (and fails) only if nothing
// moves for a long while.
inline bool pumpUntil(cinder::audio::Track& track, cinder::audio::Engine& engine, uint32_t chunkFrames,
                      const std::function<bool()>& done) {
    std::vector<int16_t> sink(std::size_t(chunkFrames) * engine.getChannelCount());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        if (track.isWaitingForEngine() || !track.isFilling())
            engine.render(sink.data(), chunkFrames);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Waits for a condition that the fill thread will make true without the engine moving.
inline bool waitFor(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace audiotest
