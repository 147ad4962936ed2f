// The audio kit without a device: decoders picked by the registry, decoding from memory, the
// engine's mix, and tracks played forward by hand so that every block boundary can be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/Engine.h"
#include "audio/Io.h"
#include "audio/Output.h"
#include "audio/PcmBlockWriter.h"
#include "audio/PcmBuffer.h"
#include "audio/SourceFileMp3.h"
#include "audio/SourceFileWav.h"
#include "audio/Track.h"
#include "audio_fixtures.h"

using namespace cinder::audio;
using namespace audiotest;

namespace {

enum class Kind { Mp3, Wav, None };

// Maps a source to its Kind by dynamic_cast. A null source gives None. A non-null source that is
// neither the MP3 nor the WAV decoder records a non-fatal test failure and also returns None, so
// it can never match a case that expects Mp3 or Wav.
Kind kindOf(const SourceRef& source) {
    if (!source)
        return Kind::None;
    if (dynamic_cast<SourceFileMp3*>(source.get()))
        return Kind::Mp3;
    if (dynamic_cast<SourceFileWav*>(source.get()))
        return Kind::Wav;
    ADD_FAILURE() << "a source of an unexpected kind";
    return Kind::None;
}

// Drains a fresh loader for the asked rate and channel count into one interleaved vector. A loader
// that reports a maximum piece size of zero is read Track::kDefaultPieceFrames at a time instead.
// When largestPiece is given, it receives the largest frame count any single call returned, or 0
// if no call returned frames.
std::vector<int16_t> decodeAll(const Source& source, uint32_t rate, uint16_t channels,
                               uint32_t* largestPiece = nullptr) {
    auto loader = source.createLoader(rate, channels);
    const uint32_t maxFrames = loader->getMaxPieceFrames() ? loader->getMaxPieceFrames() : Track::kDefaultPieceFrames;
    std::vector<int16_t> out, piece(std::size_t(maxFrames) * channels);
    uint32_t largest = 0;
    // Loading stops at the first call that returns zero frames. Only the n frames a call returned
    // are copied out of the scratch piece, so a short last piece adds no stale samples: 300 frames
    // at 2 channels copies 600 values.
    while (uint32_t n = loader->loadPiece(piece.data(), maxFrames)) {
        largest = std::max(largest, n);
        out.insert(out.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n) * channels);
    }
    if (largestPiece)
        *largestPiece = largest;
    return out;
}

// Root mean square of one channel of interleaved samples. frames = size / channels, so a trailing
// partial frame is ignored. Each frame's sample at that channel is squared and summed, and the
// root of the mean is returned. An empty vector gives 0 rather than a division by zero. A sine of
// amplitude 16384 gives about 16384 / √2 ≈ 11585.
double rms(const std::vector<int16_t>& samples, uint16_t channels, uint16_t channel) {
    double sum = 0.0;
    const std::size_t frames = samples.size() / channels;
    for (std::size_t f = 0; f < frames; ++f)
        sum += double(samples[f * channels + channel]) * samples[f * channels + channel];
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

} // namespace

// --- Choice of decoder -----------------------------------------------------------------------

struct RegistryCase {
    // Shown by SCOPED_TRACE, so that a failing case can be told apart from the others.
    const char* name;
    Bytes bytes;
    // Passed to load() as the extension; pathHint becomes the data source's file path hint
    // instead.
    std::string extension;
    std::string pathHint;
    Kind expected;
};

// Each case sends bytes, with an optional extension and path hint, through load() and checks which
// decoder claims them, if any. Truncated data and unsupported WAV variants must give no source.
// The test needs lame to be installed, because toneMp3() is empty when encoding fails.
TEST(AudioRegistry, PicksTheDecoderThatAcceptsTheData) {
    ASSERT_FALSE(toneMp3().empty()) << "lame did not make the test MP3";
    const Bytes wav = makeWav(44100, 2, leftTone());
    // A mono WAV with no samples is 44 bytes: the RIFF header (12), the fmt chunk (24), then the
    // 'data' tag and its size (8).
    Bytes wavNoData = makeWav(44100, 1, {});
    // Cutting the file to 36 bytes keeps the RIFF header and fmt chunk but drops the data chunk
    // header entirely.
    wavNoData.resize(36);
    const std::string text = "These bytes are no audio data of any kind, just a sentence.";
    // PCM samples that happen to hold MPEG frames: the MP3 decoder's resync must not claim them.
    std::vector<int16_t> mpegLike(toneMp3().size() / 2);
    // Size / 2 drops an odd trailing byte. On a little-endian host, makeWav writes these samples
    // back byte for byte, so the WAV's data chunk carries the MP3's bytes.
    std::memcpy(mpegLike.data(), toneMp3().data(), mpegLike.size() * 2);
    // Two cases are worth noting. The first expects a decoder picked by the extension that then
    // refuses the data to be followed by the content-based decoders. The second has a path hint
    // with a dot in a directory name as well as an upper-case extension naming the other format.
    const RegistryCase cases[] = {
        {"mp3, no extension", toneMp3(), "", "", Kind::Mp3},
        {"wav, no extension", wav, "", "", Kind::Wav},
        {"wav named mp3 falls through to the content decoders", wav, "mp3", "", Kind::Wav},
        {"wav whose samples look like MPEG frames", makeWav(44100, 2, mpegLike), "", "", Kind::Wav},
        {"mp3 with a .WAV path hint", toneMp3(), "", "dir.x/music.WAV", Kind::Mp3},
        {"text", Bytes(text.begin(), text.end()), "", "", Kind::None},
        {"no bytes", Bytes(), "", "", Kind::None},
        {"float WAV is not read", makeWav(44100, 1, {1, 2, 3, 4}, 3, 16), "", "", Kind::None},
        {"24-bit WAV is not read", makeWav(44100, 1, {1, 2, 3}, 1, 24), "", "", Kind::None},
        {"WAV without a sample chunk", wavNoData, "", "", Kind::None},
        {"first bytes of an MP3 only", Bytes(toneMp3().begin(), toneMp3().begin() + 3), "", "", Kind::None},
        {"an MP3 frame header alone", Bytes(toneMp3().begin(), toneMp3().begin() + 4), "", "", Kind::None},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(load(dataOf(c.bytes, c.pathHint), c.extension)), c.expected);
    }
    // load() with a null data source is expected to return null, not to throw.
    EXPECT_EQ(load(nullptr), nullptr);
}

// Registers three content decoders that record their tag and always throw IoExceptionFailedLoad.
// It then checks that they run in priority order and that a throw counts as a refusal rather than
// ending the search.
TEST(AudioRegistry, TriesContentDecodersInAscendingPriorityAndPassesOverRejections) {
    // Static, so the returned lambdas, which capture only their tag, can reach it. It is cleared
    // before each check because it lives on across test runs.
    static std::vector<int> tried;
    auto rejecting = [](int tag) {
        return [tag](cinder::DataSourceRef) -> SourceRef {
            tried.push_back(tag);
            throw IoExceptionFailedLoad("not mine");
        };
    };
    // Registered out of order: the registry orders them, around the built-in 2 (MP3) and 3 (WAV).
    // The registry is process-wide: register once, however often the test runs.
    static const bool registered = [&] {
        // Priorities 5, 1 and 4 are registered out of order; the text case below expects them to
        // be tried as 1, 4, 5.
        IoRegistrar::registerSourceGeneric(rejecting(5), 5);
        IoRegistrar::registerSourceGeneric(rejecting(1), 1);
        IoRegistrar::registerSourceGeneric(rejecting(4), 4);
        return true;
    }();
    ASSERT_TRUE(registered);

    const std::string text = "no audio here";
    tried.clear();
    // Text is refused by every decoder, so all three rejecting ones run. The built-in decoders at
    // 2 and 3 run between them but record nothing.
    EXPECT_EQ(load(dataOf(Bytes(text.begin(), text.end()))), nullptr);
    EXPECT_EQ(tried, (std::vector<int> {1, 4, 5}));

    tried.clear();
    // Only priority 1 runs before the WAV data is accepted at 3, which implies the MP3 decoder at
    // 2 refused it as well.
    EXPECT_EQ(kindOf(load(dataOf(makeWav(8000, 1, {1, 2})))), Kind::Wav);
    EXPECT_EQ(tried, (std::vector<int> {1})) << "decoders after the accepting one must not be tried";
}

// --- Decoding -----------------------------------------------------------------------------------

TEST(AudioMp3, DecodesFromMemoryToTheAskedRateAndChannels) {
    ASSERT_FALSE(toneMp3().empty());
    const SourceRef source = load(dataOf(toneMp3()));
    ASSERT_EQ(kindOf(source), Kind::Mp3);
    EXPECT_EQ(source->getSampleRate(), 44100u);
    EXPECT_EQ(source->getChannelCount(), 2u);

    struct Case {
        uint32_t rate;
        uint16_t channels;
    };
    // The cases cover same-rate decoding, down- and up-sampling, downmixing to mono, and more
    // output channels than the file holds.
    for (const Case c : {Case {44100, 2}, Case {48000, 2}, Case {22050, 1}, Case {44100, 6}, Case {96000, 2},
                         Case {8000, 2}, Case {176400, 2}, Case {192000, 1}, Case {384000, 6}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        uint32_t largest = 0;
        const std::vector<int16_t> out = decodeAll(*source, c.rate, c.channels, &largest);
        // Expected frames scale with the rate. At 48000 Hz this is 48000 frames, with a tolerance
        // of 1152 × 48000 / 44100 ≈ 1254 frames.
        const double expectedFrames = double(kToneFrames) * c.rate / 44100.0;
        const double frames = double(out.size() / c.channels);
        // The encoder's padding may survive at the ends: allow one MPEG frame's worth.
        EXPECT_NEAR(frames, expectedFrames, 1152.0 * c.rate / 44100.0);
        // No single piece may exceed the maximum that a loader of the same format reports.
        EXPECT_LE(largest, source->createLoader(c.rate, c.channels)->getMaxPieceFrames());
        // The RMS of a sine of amplitude 16384 is about 11585, and the 6% tolerance allows about
        // 695 of coding error.
        const double toneRms = 16384.0 / std::sqrt(2.0);
        if (c.channels == 1) {
            // Mono is the mean of left and right.
            EXPECT_NEAR(rms(out, 1, 0), toneRms / 2, toneRms * 0.06);
        } else {
            EXPECT_NEAR(rms(out, c.channels, 0), toneRms, toneRms * 0.06);
            // The right channel is silent in the WAV, so anything under 300 is treated as encoder
            // leakage.
            EXPECT_LT(rms(out, c.channels, 1), 300.0);
            // Channels beyond the file's two must be exactly zero, not just quiet.
            for (uint16_t ch = 2; ch < c.channels; ++ch)
                EXPECT_EQ(rms(out, c.channels, ch), 0.0) << "channel " << ch;
        }
    }
}

// The period of channel 0 in frames, from the first to the last rising crossing of the middle.
double risingPeriod(const Buffer32f& block) {
    // Stored samples sit around 0.5 (see pcmSampleToFloat below), so 0.5 is subtracted to centre
    // them on zero before looking for rising crossings.
    const uint16_t channels = uint16_t(block.mNumberChannels);
    double first = -1.0, last = -1.0;
    int cycles = -1;
    for (uint32_t f = 1; f < block.mSampleCount; ++f) {
        const float a = block.mData[std::size_t(f - 1) * channels] - 0.5f,
                    b = block.mData[std::size_t(f) * channels] - 0.5f;
        if (a < 0.0f && b >= 0.0f) {
            // The crossing is found by linear interpolation between the two frames. For example, a
            // = -0.1 and b = 0.3 place it at f - 1 + 0.25.
            last = double(f - 1) + double(a / (a - b));
            if (first < 0.0)
                first = last;
            // The count starts at -1, so the first crossing only sets the start point, and n
            // crossings count n - 1 whole periods.
            ++cycles;
        }
    }
    // Fewer than two crossings give 0, which then fails the period check.
    return cycles > 0 ? (last - first) / cycles : 0.0;
}

struct OutputFormatCase {
    uint32_t rate;
    uint16_t channels;
};

TEST(AudioMp3, PlaysAtEveryOutputRateInTheOutputsFormat) {
    ASSERT_FALSE(toneMp3().empty());
    const SourceRef source = load(dataOf(toneMp3()));
    ASSERT_TRUE(source);
    const OutputFormatCase cases[] = {{8000, 2},   {22050, 1},  {44100, 2},  {48000, 2},  {96000, 2},  {100000, 2},
                                      {176400, 2}, {192000, 2}, {192000, 1}, {192000, 6}, {352800, 2}, {384000, 2}};
    for (const OutputFormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        // Each format gets a fresh engine. Constructing the track must not throw, even at an
        // uncommon rate such as 100000 Hz.
        auto engine = std::make_shared<Engine>(c.rate, c.channels);
        std::unique_ptr<Track> track;
        ASSERT_NO_THROW(track = std::make_unique<Track>(source, engine));
        track->enablePcmBuffering(true);
        track->play();
        // A block from a quarter of a second in, past the encoder's start.
        ASSERT_TRUE(pumpUntil(*track, *engine, 1024, [&] {
            return track->getDecodedFrameCount() >= c.rate / 4 && track->getPcmBuffer() != nullptr;
        }));
        const auto block = track->getPcmBuffer()->getInterleavedData();
        EXPECT_EQ(block->mNumberChannels, c.channels);
        // The byte size is the block's full capacity of kPcmBlockFrames frames, whatever
        // mSampleCount is. The sample count itself must be between half a block and a whole one.
        EXPECT_EQ(block->mDataByteSize, Track::kPcmBlockFrames * c.channels * sizeof(float));
        EXPECT_GE(block->mSampleCount, Track::kPcmBlockFrames / 2);
        EXPECT_LE(block->mSampleCount, Track::kPcmBlockFrames);
        // The 441 Hz tone repeats every rate / 441 frames only if the block is at the output's rate.
        EXPECT_NEAR(risingPeriod(*block), c.rate / 441.0, c.rate / 441.0 * 0.01);
        // The right channel is silent but for the encoder's leakage; channels beyond it exactly.
        for (uint16_t ch = 1; ch < c.channels; ++ch) {
            float most = 0.0f;
            for (uint32_t f = 0; f < block->mSampleCount; ++f)
                most = std::max(most, std::abs(block->mData[std::size_t(f) * c.channels + ch] - 0.5f));
            // A deviation of 0.01 from the 0.5 midpoint is about 2% of full scale, roughly 655 as
            // a 16-bit sample.
            EXPECT_LE(most, ch == 1 ? 0.01f : 0.0f) << "channel " << ch;
        }

        // Larger chunks play the rest of the tone out faster; the track must stop by itself.
        ASSERT_TRUE(pumpUntil(*track, *engine, 4096, [&] { return !track->isPlaying(); }));
        EXPECT_NEAR(double(track->getDecodedFrameCount()), double(kToneFrames) * c.rate / 44100.0,
                    1152.0 * c.rate / 44100.0);
        track->stop();
    }
}

// The first loader is drained to its end before any others are made. Later loaders must still
// start at frame 0 and give identical output.
TEST(AudioMp3, EveryLoaderStartsAtTheFirstFrame) {
    const SourceRef source = load(dataOf(toneMp3()));
    ASSERT_TRUE(source);
    auto first = source->createLoader(44100, 2);
    std::vector<int16_t> piece(std::size_t(first->getMaxPieceFrames()) * 2);
    while (first->loadPiece(piece.data(), first->getMaxPieceFrames()) != 0) {
    }
    EXPECT_EQ(decodeAll(*source, 44100, 2), decodeAll(*source, 44100, 2));
    // Guards against two equally empty decodes passing the equality check.
    EXPECT_GT(decodeAll(*source, 44100, 2).size(), 0u);
}

struct WavCase {
    const char* name;
    uint32_t inRate;
    uint16_t inChannels;
    std::vector<int16_t> in;
    uint32_t outRate;
    uint16_t outChannels;
    std::vector<int16_t> expected;
};

// The expected values trace as follows. Stereo to mono: (100 + 300) / 2 = 200 and (-50 - 150) / 2
// = -100. Upsampling 3 frames from 8 to 16 kHz gives 5 frames with midpoints 50 and 150, and
// nothing after the last input frame. Halving the rate keeps frames 0, 2 and 4.
TEST(AudioWav, ResamplesAndMixesAsAsked) {
    const WavCase cases[] = {
        {"same format", 44100, 2, {1, -2, 3, -4}, 44100, 2, {1, -2, 3, -4}},
        {"stereo to mono takes the mean", 44100, 2, {100, 300, -50, -150}, 44100, 1, {200, -100}},
        {"mono to stereo duplicates", 44100, 1, {7, -9}, 44100, 2, {7, 7, -9, -9}},
        {"stereo to four channels leaves the rest silent", 8000, 2, {5, 6}, 8000, 4, {5, 6, 0, 0}},
        {"up twice interpolates", 8000, 1, {0, 100, 200}, 16000, 1, {0, 50, 100, 150, 200}},
        {"down twice drops", 16000, 1, {0, 10, 20, 30, 40}, 8000, 1, {0, 20, 40}},
        {"extremes survive", 44100, 1, {-32768, 32767}, 44100, 1, {-32768, 32767}},
        {"no frames", 44100, 1, {}, 44100, 1, {}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceRef source = load(dataOf(makeWav(c.inRate, c.inChannels, c.in)));
        ASSERT_EQ(kindOf(source), Kind::Wav);
        EXPECT_EQ(decodeAll(*source, c.outRate, c.outChannels), c.expected);
    }
}

TEST(AudioWav, TruncatedDataKeepsItsWholeFrames) {
    // Three stereo frames make 12 data bytes, and the data chunk size still claims 12.
    Bytes bytes = makeWav(44100, 2, {1, 2, 3, 4, 5, 6});
    // This leaves 9 bytes, which is two whole 4-byte frames and a stray byte. Only the two whole
    // frames may be decoded.
    bytes.resize(bytes.size() - 3); // half of the last frame is gone
    const SourceRef source = load(dataOf(bytes));
    ASSERT_EQ(kindOf(source), Kind::Wav);
    EXPECT_EQ(decodeAll(*source, 44100, 2), (std::vector<int16_t> {1, 2, 3, 4}));
}

// --- Engine ---------------------------------------------------------------------------------------

TEST(AudioEngine, MixesStartedVoicesAndClipsTheSum) {
    struct Case {
        int16_t a, b, expected;
    };
    for (const Case c :
         {Case {1000, 2000, 3000}, Case {30000, 30000, 32767}, Case {-30000, -30000, -32768}, Case {-5, 5, 0}}) {
        // Each case uses a mono engine at 8000 Hz, so one frame is one sample.
        auto engine = std::make_shared<Engine>(8000, 1);
        int endsA = 0, endsB = 0;
        auto a = engine->createVoice([&] { ++endsA; });
        auto b = engine->createVoice([&] { ++endsB; });
        // Voice a holds 4 frames and voice b holds 2, so the render mixes both for two frames and
        // then plays a alone.
        const std::vector<int16_t> bufA(4, c.a), bufB(2, c.b);
        a->submit(bufA.data(), 4);
        b->submit(bufB.data(), 2);
        a->start();
        b->start();
        std::vector<int16_t> out(4);
        // Sums are clipped to the int16 range: 30000 + 30000 = 60000 gives 32767, and -60000 gives
        // -32768.
        engine->render(out.data(), 4);
        EXPECT_EQ(out, (std::vector<int16_t> {c.expected, c.expected, c.a, c.a}));
        // Each voice submitted one buffer and played it out within the render, so each end
        // callback must fire exactly once.
        EXPECT_EQ(endsA, 1);
        EXPECT_EQ(endsB, 1);
        EXPECT_EQ(a->getQueuedCount(), 0u);
    }
}

TEST(AudioEngine, StoppedVoicesKeepTheirQueueAndFlushDropsIt) {
    auto engine = std::make_shared<Engine>(8000, 1);
    int played = 0;
    auto voice = engine->createVoice([&] { ++played; });
    const std::vector<int16_t> buf(3, 111);
    voice->submit(buf.data(), 3);
    // The output is filled with -1 beforehand, so all-zero output shows the render writes the
    // whole span even when no voice is playing.
    std::vector<int16_t> out(3, -1);
    engine->render(out.data(), 3);
    EXPECT_EQ(out, (std::vector<int16_t> {0, 0, 0}));
    EXPECT_EQ(voice->getQueuedCount(), 1u);
    EXPECT_EQ(played, 0) << "a stopped voice plays nothing";
    voice->start();
    // Renders only 2 of the buffer's 3 frames.
    engine->render(out.data(), 2);
    EXPECT_EQ(out[0], 111);
    // The callback count is expected to reach 1 here, even though one of the buffer's three frames
    // is still queued.
    EXPECT_EQ(played, 1) << "told after a render that played part of a buffer";
    EXPECT_EQ(voice->getQueuedFrames(), 1u);
    // Flushing drops that remaining frame; the next render outputs silence and fires no further
    // callback.
    voice->flush();
    EXPECT_EQ(voice->getQueuedFrames(), 0u);
    engine->render(out.data(), 3);
    EXPECT_EQ(out, (std::vector<int16_t> {0, 0, 0}));
    EXPECT_EQ(played, 1) << "a flushed buffer is never reported";
}

// --- Tracks -----------------------------------------------------------------------------------

TEST(AudioTrack, StoresSamplesAsHalfPlusHalfTheScaledValue) {
    struct Case {
        int16_t sample;
        float expected;
    };
    // The expected values follow (s / 32767 + 1) / 2. For example, 0 gives 0.5, 32767 gives 1.0,
    // and -32768 gives -1 / 65534, just below zero.
    const Case cases[] = {
        {0, 0.5f}, {32767, 1.0f}, {-32768, float(-1.0 / 65534.0)}, {16384, float((16384.0 / 32767.0 + 1.0) * 0.5)}};
    for (const Case& c : cases)
        EXPECT_EQ(pcmSampleToFloat(c.sample), c.expected) << c.sample;

    // The same values through a played track: a mono WAV at the engine's own format, so the
    // decoded samples are the file's. Two 2,048-frame pieces: the first completes the first block.
    std::vector<int16_t> samples(4096, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        samples[i] = cases[i].sample;
    // The engine's format matches the file's, so no resampling or mixing alters the stored values.
    auto engine = std::make_shared<Engine>(44100, 1);
    Track track(load(dataOf(makeWav(44100, 1, samples))), engine);
    track.enablePcmBuffering(true);
    track.play();
    // No rendering is needed: decoding alone completes the first block.
    ASSERT_TRUE(waitFor([&] { return track.getPcmBuffer() != nullptr; }));
    const auto block = track.getPcmBuffer()->getInterleavedData();
    ASSERT_TRUE(block && block->mData);
    // The block holds 2048 frames, while the capacity checked below is 2500 frames of floats.
    EXPECT_EQ(block->mSampleCount, 2048u);
    EXPECT_EQ(block->mNumberChannels, 1u);
    EXPECT_EQ(block->mDataByteSize, 2500u * sizeof(float));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(block->mData[i], cases[i].expected) << "sample " << i;
    // Frame 2047 is a zero sample, so it is stored as 0.5.
    EXPECT_EQ(block->mData[2047], 0.5f);
    track.stop();
}

struct CutCase {
    const char* name;
    std::vector<uint32_t> pieces;
    std::vector<uint32_t> completed; // frame counts of the blocks completed, in order
};

// Some of the cases trace as follows. Pieces of 1251 give a block of 1250 and carry one frame, so
// the next block is 1 + 1251 = 1252. In {1200, 5016}, the 1200 is under half and is topped up by
// 872 to 2072. Since 6216 = 3 × 2072, the third equal part stays open. In {2000, 2600}, the 2000
// block is completed as it stands, then 2600 splits into halves of 1300, the second still open.
TEST(AudioBlocks, PiecesGoIntoBlocksWholeAndLongOnesAreCutIntoAtLeastHalfBlocksOfEvenSize) {
    // The analyser is sized from a block and takes only even sizes: an odd block gives its last
    // frame to the next one.
    const CutCase cases[] = {
        {"pieces of 1000: two to a block", {1000, 1000, 1000, 1000, 1000, 1000, 1000}, {2000, 2000, 2000}},
        {"pieces of 1251: one to a block, the odd frame carried",
         {1251, 1251, 1251, 1251, 1251},
         {1250, 1252, 1250, 1252}},
        {"pieces of a whole block", {2500, 2500, 2500}, {2500, 2500}},
        {"two halves fill a block", {1250, 1250, 1250}, {2500}},
        {"MPEG frames at 44.1 kHz after the gapless trim", {47, 1152, 1152, 1152, 1152, 1152}, {2350, 2304}},
        {"MPEG frames at 48 kHz after the gapless trim",
         {51, 1254, 1254, 1253, 1254, 1253, 1254},
         {1304, 1254, 1254, 1254, 1252}},
        {"MPEG frames at 96 kHz", {2508, 2508, 2508}, {1254, 1254, 1254, 1254, 1254}},
        {"a short first frame, then 96 kHz frames", {102, 2508, 2508}, {1304, 1306, 1254}},
        {"pieces of 3000", {3000, 3000}, {1500, 1500, 1500}},
        {"a piece of three blocks", {7501}, {1874, 1876, 1874}},
        {"a block under half is topped up from a long piece", {1200, 5016}, {2072, 2072}},
        {"a block over half is completed before a long piece", {2000, 2600}, {2000, 1300}},
        {"a full block is completed before a long piece", {1250, 1250, 2501}, {2500, 1250}},
        {"a carried frame before whole blocks", {1, 2500, 2500}, {2500, 2500}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t channels = 2;
        std::vector<PcmBuffer32fRef> completed;
        // The callback receives each completed block, in order of completion.
        PcmBlockWriter writer(channels, [&](PcmBuffer32fRef block) { completed.push_back(std::move(block)); });
        uint64_t frame = 0;
        for (const uint32_t pieceFrames : c.pieces) {
            std::vector<int16_t> piece(std::size_t(pieceFrames) * channels);
            for (uint32_t f = 0; f < pieceFrames; ++f)
                for (uint16_t ch = 0; ch < channels; ++ch)
                    piece[std::size_t(f) * channels + ch] = numbered(frame + f, ch);
            writer.append(piece.data(), pieceFrames);
            frame += pieceFrames;
        }
        std::vector<uint32_t> sizes;
        for (const PcmBuffer32fRef& block : completed) {
            sizes.push_back(block->getSampleCount());
            EXPECT_EQ(block->getSampleCount() % 2, 0u) << "block " << sizes.size();
        }
        EXPECT_EQ(sizes, c.completed);
        // The blocks run on without a gap: each starts at the frame after the last one's end.
        uint64_t at = 0;
        bool inOrder = true;
        for (const PcmBuffer32fRef& block : completed) {
            const auto data = block->getInterleavedData();
            // Every block keeps the full capacity of kBlockFrames frames, whatever its sample
            // count.
            EXPECT_EQ(data->mDataByteSize, PcmBlockWriter::kBlockFrames * channels * sizeof(float));
            // The frame counter carries on across blocks, so any gap or overlap breaks every
            // comparison after it.
            for (uint32_t f = 0; f < data->mSampleCount; ++f, ++at)
                for (uint16_t ch = 0; ch < channels; ++ch)
                    inOrder =
                        inOrder && data->mData[std::size_t(f) * channels + ch] == pcmSampleToFloat(numbered(at, ch));
        }
        EXPECT_TRUE(inOrder);
    }
}

struct BlockCase {
    uint32_t pieceFrames;
    uint32_t piecesToComplete; // decoded pieces when the first block becomes the last completed one
    uint32_t firstBlockFrames;
};

TEST(AudioTrack, ABlockIsCompletedOnlyWhenTheNextPieceNoLongerFits) {
    const BlockCase cases[] = {{1000, 3, 2000}, {1250, 3, 2500}, {1251, 2, 1250}, {2048, 2, 2048}, {2500, 2, 2500}};
    for (const BlockCase& c : cases) {
        SCOPED_TRACE("pieces of " + std::to_string(c.pieceFrames));
        auto gate = std::make_shared<Gate>();
        // A limit of zero holds the fill thread at the gate before its first piece.
        gate->allow(0);
        auto engine = std::make_shared<Engine>(44100, 2);
        Track track(std::make_shared<NumberedSource>(c.pieceFrames, 100000, gate), engine);
        // A fill thread held at the gate could never be joined: open it before the track goes.
        const std::shared_ptr<void> openAtExit(nullptr, [gate](void*) { gate->open(); });
        track.enablePcmBuffering(true);
        track.play();
        EXPECT_EQ(track.getPcmBuffer(), nullptr);
        for (uint32_t k = 1; k <= c.piecesToComplete; ++k) {
            // One more piece is let through per step, and pumpUntil renders until exactly k pieces
            // are decoded. With pieces of 1000, two pieces give 2000 frames in an open block; the
            // third does not fit in 2500, so it completes the first block.
            gate->allow(k);
            ASSERT_TRUE(pumpUntil(track, *engine, c.pieceFrames,
                                  [&] { return track.getDecodedFrameCount() == uint64_t(k) * c.pieceFrames; }));
            if (k < c.piecesToComplete) {
                EXPECT_EQ(track.getPcmBuffer(), nullptr) << "after piece " << k;
            }
        }
        const PcmBuffer32fRef first = track.getPcmBuffer();
        ASSERT_NE(first, nullptr);
        const auto data = first->getInterleavedData();
        ASSERT_EQ(data->mSampleCount, c.firstBlockFrames);
        bool same = true;
        for (uint32_t f = 0; f < c.firstBlockFrames && same; ++f)
            for (uint16_t ch = 0; ch < 2; ++ch)
                same = same && data->mData[f * 2 + ch] == pcmSampleToFloat(numbered(f, ch));
        EXPECT_TRUE(same) << "the first block holds the first frames, in order";

        // The next completed block carries on at the next frame, and the first is never written
        // again. One piece at a time, so that the block looked at is the second, not a later one.
        const std::vector<float> before(data->mData, data->mData + std::size_t(c.firstBlockFrames) * 2);
        uint32_t pieces = c.piecesToComplete;
        // Bounded to three more pieces, so a block that is never completed cannot loop forever.
        while (track.getPcmBuffer() == first && pieces < c.piecesToComplete + 3) {
            gate->allow(++pieces);
            ASSERT_TRUE(pumpUntil(track, *engine, c.pieceFrames,
                                  [&] { return track.getDecodedFrameCount() == uint64_t(pieces) * c.pieceFrames; }));
        }
        ASSERT_NE(track.getPcmBuffer(), first);
        const auto next = track.getPcmBuffer()->getInterleavedData();
        // The next block starts at frame firstBlockFrames. For pieces of 1251, that is frame 1250,
        // the frame carried over from the first piece.
        EXPECT_EQ(next->mData[0], pcmSampleToFloat(numbered(c.firstBlockFrames, 0)));
        EXPECT_EQ(next->mData[1], pcmSampleToFloat(numbered(c.firstBlockFrames, 1)));
        // The first block's samples and count must be unchanged after a newer block has been
        // completed.
        EXPECT_EQ(std::vector<float>(data->mData, data->mData + before.size()), before);
        EXPECT_EQ(data->mSampleCount, c.firstBlockFrames);
        // The gate is opened before stop, so the fill thread is not held waiting for a piece that
        // will never be allowed.
        gate->open();
        track.stop();
    }
}

TEST(AudioTrack, APieceLongerThanABlockFillsHalfBlocksInTurn) {
    auto gate = std::make_shared<Gate>();
    // Only one piece of 3000 frames may be decoded, so the blocks can be looked at before the
    // second piece arrives.
    gate->allow(1);
    auto engine = std::make_shared<Engine>(44100, 2);
    Track track(std::make_shared<NumberedSource>(3000, 100000, gate), engine);
    const std::shared_ptr<void> openAtExit(nullptr, [gate](void*) { gate->open(); });
    track.enablePcmBuffering(true);
    track.play();
    ASSERT_TRUE(waitFor([&] { return track.getDecodedFrameCount() == 3000; }));
    auto block = track.getPcmBuffer()->getInterleavedData();
    // The 3000-frame piece is longer than a 2500-frame block, so it is cut into halves of 1500.
    // Frames 0 to 1499 form the completed one.
    EXPECT_EQ(block->mSampleCount, 1500u);
    EXPECT_EQ(block->mData[0], pcmSampleToFloat(numbered(0, 0)));
    // Index 2 × 1499 + 1 is channel 1 of frame 1499, the half's last sample.
    EXPECT_EQ(block->mData[2 * 1499 + 1], pcmSampleToFloat(numbered(1499, 1)));
    // The second piece completes the first one's second half, then fills two halves of its own.
    gate->allow(2);
    ASSERT_TRUE(waitFor([&] { return track.getDecodedFrameCount() == 6000; }));
    block = track.getPcmBuffer()->getInterleavedData();
    EXPECT_EQ(block->mSampleCount, 1500u);
    // At 6000 frames, the latest completed block starts at frame 3000, after the first piece's
    // second half (1500 to 2999) has been completed.
    EXPECT_EQ(block->mData[0], pcmSampleToFloat(numbered(3000, 0)));
    gate->open();
    track.stop();
}

TEST(AudioTrack, WithoutBufferingNoBlockIsMade) {
    auto engine = std::make_shared<Engine>(44100, 2);
    Track track(std::make_shared<NumberedSource>(1000, 20000), engine);
    track.play();
    // Renders 1000-frame chunks until 8000 frames are decoded; with buffering off, no block may
    // appear.
    ASSERT_TRUE(pumpUntil(track, *engine, 1000, [&] { return track.getDecodedFrameCount() >= 8000; }));
    EXPECT_EQ(track.getPcmBuffer(), nullptr);
    EXPECT_FALSE(track.isPcmBuffering());
    track.stop();
}

TEST(AudioTrack, StopReturnsAfterTheFillThreadHasEndedAndDropsTheQueue) {
    auto engine = std::make_shared<Engine>(44100, 2);
    Track track(std::make_shared<NumberedSource>(1000, 1000000), engine);
    EXPECT_FALSE(track.isPlaying());
    // Stop on a track that is not playing must do nothing and return.
    track.stop(); // not playing: nothing happens
    track.enablePcmBuffering(true);
    track.play();
    EXPECT_TRUE(track.isPlaying());
    // Nobody pulls the engine: the fill thread queues its device periods and waits for the engine.
    ASSERT_TRUE(waitFor([&] { return track.isWaitingForEngine(); }));
    EXPECT_TRUE(track.isFilling());
    // The queue holds whole 1000-frame pieces, so the target is rounded up to the next 1000. A
    // target of 2048 would give 3000.
    const uint64_t queued = (track.getQueueTargetFrames() + 999) / 1000 * 1000;
    EXPECT_EQ(track.getQueuedFrameCount(), queued);
    track.stop();
    EXPECT_FALSE(track.isFilling());
    EXPECT_FALSE(track.isPlaying());
    EXPECT_EQ(track.getQueuedBufferCount(), 0u);
    EXPECT_EQ(track.getQueuedFrameCount(), 0u);
    // The decoded count survives stop and equals the queued count, so no piece was decoded beyond
    // those queued.
    EXPECT_EQ(track.getDecodedFrameCount(), queued);
}

// An MPEG frame is 209 frames at 8 kHz, 1,152 at 44.1 kHz and 4,180 at 192 kHz, while a device
// pulls 1,024 or more at once: whatever the piece size, every pull finds its frames queued, and at
// the end of the data the queue plays out before the track stops.
TEST(AudioTrack, EveryPullFindsItsFramesQueuedWhateverThePieceSize) {
    struct Case {
        uint32_t pieceFrames;
        uint32_t periodFrames;
    };
    for (const Case c : {Case {209, 1024}, Case {229, 1024}, Case {1152, 1024}, Case {4180, 1024}, Case {209, 4096},
                         Case {1152, 441}}) {
        SCOPED_TRACE("pieces of " + std::to_string(c.pieceFrames) + ", pulls of " + std::to_string(c.periodFrames));
        // Twenty periods plus 77 frames, so the data ends partway through a pull. With pulls of
        // 1024, that is 20557 frames.
        const uint64_t total = 20 * uint64_t(c.periodFrames) + 77;
        auto engine = std::make_shared<Engine>(44100, 2, c.periodFrames);
        Track track(std::make_shared<NumberedSource>(c.pieceFrames, total), engine);
        track.play();
        std::vector<int16_t> played, pull(std::size_t(c.periodFrames) * 2);
        uint32_t shortPulls = 0;
        // Each pull waits until the fill thread has nothing to do but wait for the engine.
        while (played.size() < total * 2) {
            // Waits until the fill thread is idle before each pull, so the queue is measured when
            // it is fullest.
            ASSERT_TRUE(waitFor([&] { return track.isWaitingForEngine() || !track.isFilling(); }));
            // Only the data's last periods may hold less.
            const uint64_t at = played.size() / 2;
            // While at least two more periods of data remain, the queue must hold at least two
            // periods.
            if (at + 2 * uint64_t(c.periodFrames) <= total)
                EXPECT_GE(track.getQueuedFrameCount(), 2 * uint64_t(c.periodFrames)) << "at frame " << at;
            if (at + c.periodFrames <= total)
                shortPulls += track.getQueuedFrameCount() < c.periodFrames;
            engine->render(pull.data(), c.periodFrames);
            played.insert(played.end(), pull.begin(), pull.end());
            // Once the fill thread has ended, the pull just rendered has taken the queue's last
            // frames.
            if (!track.isFilling())
                break;
        }
        ASSERT_TRUE(waitFor([&] { return !track.isFilling(); }));
        EXPECT_EQ(shortPulls, 0u);
        EXPECT_FALSE(track.isPlaying()) << "the track stops by itself once its queue has played out";
        // Every frame of the data, in order, with nothing between them and nothing left out.
        ASSERT_GE(played.size(), total * 2);
        uint64_t wrong = 0;
        for (uint64_t f = 0; f < total; ++f)
            for (uint16_t ch = 0; ch < 2; ++ch)
                wrong += played[f * 2 + ch] != numbered(f, ch);
        EXPECT_EQ(wrong, 0u);
        track.stop();
    }
}

TEST(AudioTrack, StopsByItselfAtTheEndOfTheData) {
    ASSERT_FALSE(toneMp3().empty());
    const SourceRef source = load(dataOf(toneMp3()));
    // The total is the frame count a separate loader of the same format produces.
    const std::size_t total = decodeAll(*source, 44100, 2).size() / 2;
    auto engine = std::make_shared<Engine>(44100, 2);
    Track track(source, engine);
    track.enablePcmBuffering(true);
    track.play();
    // Pulls are 1152 frames, the size of an MPEG frame at 44.1 kHz.
    ASSERT_TRUE(pumpUntil(track, *engine, 1152, [&] { return !track.isPlaying(); }));
    ASSERT_TRUE(waitFor([&] { return !track.isFilling(); }));
    EXPECT_EQ(track.getDecodedFrameCount(), total);
    EXPECT_EQ(track.getQueuedBufferCount(), 0u);
    // The last completed block stays readable after the track has stopped by itself.
    EXPECT_NE(track.getPcmBuffer(), nullptr);
    track.stop(); // already stopped: returns at once
    EXPECT_FALSE(track.isPlaying());
}

TEST(AudioOutput, AnEmptySourceGivesAClearError) {
    const std::string text = "not audio";
    const SourceRef none = load(dataOf(Bytes(text.begin(), text.end())));
    ASSERT_EQ(none, nullptr);
    try {
        // A null source must make addTrack throw an IoExc whose message contains "no decoder
        // accepted", rather than fail in some other way.
        Output::addTrack(none, false);
        FAIL() << "no exception";
    } catch (const IoExc& e) {
        EXPECT_NE(std::string(e.what()).find("no decoder accepted"), std::string::npos) << e.what();
    }
}
