// The soundtrack as a device really plays it: SDL's disk driver writes every sample the device
// pulled to a file, one process per output format (the output is one per process). The file must
// hold the soundtrack's own frames with no silence put between them, at every rate, and the update
// hook's analyser must transform the blocks it is given.
//
// The test starts this same program once per format; the child plays, feeds the update hook and
// reports what the analyser did, and the parent compares the file with the decoded soundtrack.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Kiss.h"
#include "VorlaneApp.h"
#include "audio/Io.h"
#include "audio/Output.h"
#include "audio/Track.h"

using namespace cinder::audio;

namespace {

constexpr const char* kRateVariable = "SOUNDTRACK_DISK_RATE";
constexpr const char* kChannelsVariable = "SOUNDTRACK_DISK_CHANNELS";
// Device time played per format, in seconds of the device's frames.
constexpr uint32_t kPlayedSeconds = 2;
// Blocks the update hook must have analysed before the analyser is looked at.
constexpr int kBlocksAnalysed = 4;

std::string self() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), std::size_t(n)) : std::string();
}

// --- The child: plays the soundtrack through the app's restart and update hook -------------------

// Prints "rate R channels C first-block F transforms T blocks B odd D" once it has played long
// enough; B counts the distinct blocks the track handed out when asked, D those of odd size.
int playOnDisk(uint32_t rate, uint16_t channels) {
    double now = 100.0;
    cinder::app::App::setClock([&now] { return now; });
    Output::setPreferredFormat(rate, channels);
    auto app = std::make_unique<VorlaneApp>();
    // What set-up gives the beat members.
    app->mBinCount = 0;
    app->mFirstPeak = -1;
    app->mFftInit = false;
    app->mFrameCount = 0;
    app->mPeakWindow = 6;
    app->mBinCounter = 0;
    app->mTempo = 0.0f;
    app->mThreshold = 0.1f;
    now = 101.0; // past the update hook's first half second
    app->restartSoundtrack();
    const EngineRef engine = Output::getEngine();

    int firstBlockFrames = 0;
    int analysed = 0, blocks = 0, oddBlocks = 0;
    std::shared_ptr<PcmBuffer32f> last, seen;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (engine->getRenderedFrames() < uint64_t(engine->getSampleRate()) * kPlayedSeconds ||
           analysed < kBlocksAnalysed) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::printf("timed out: %llu frames rendered, %d blocks analysed\n",
                        (unsigned long long)engine->getRenderedFrames(), analysed);
            return 1;
        }
        // The analyser is sized from whichever block the hook sees first, so every block counts.
        if (const auto block = app->mTrack->getPcmBuffer(); block && block != seen) {
            seen = block;
            ++blocks;
            oddBlocks += block->getSampleCount() % 2;
        }
        app->update();
        if (app->mFftInit && firstBlockFrames == 0)
            firstBlockFrames = app->mFrameCount;
        if (app->mAnalysedBlock && app->mAnalysedBlock != last) {
            last = app->mAnalysedBlock;
            ++analysed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A transform leaves some amplitude (the blocks sit around 0.5, so bin 0 at least); an
    // analyser that cannot transform keeps its spectra at zero.
    bool transforms = false;
    if (app->mFft && app->mFft->getBinSize() > 0) {
        const float* amplitude = app->mFft->getAmplitude();
        for (int i = 0; amplitude && i < app->mFft->getBinSize(); ++i)
            transforms = transforms || amplitude[i] > 0.0f;
    }
    app->mTrack->stop();
    std::printf("rate %u channels %u first-block %d transforms %d blocks %d odd %d\n", engine->getSampleRate(),
                unsigned(engine->getChannelCount()), firstBlockFrames, int(transforms), blocks, oddBlocks);
    std::fflush(stdout);
    app.reset();
    cinder::app::App::setClock(nullptr);
    return 0;
}

// --- The parent: what the file holds against the decoded soundtrack ------------------------------

struct Played {
    bool ran = false;
    std::string output;
    uint32_t rate = 0;
    uint16_t channels = 0;
    int firstBlockFrames = 0;
    bool transforms = false;
    int blocks = 0, oddBlocks = 0;
    std::vector<int16_t> samples;
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Played runChild(uint32_t rate, uint16_t channels, const std::string& dir) {
    Played played;
    const std::string stem = dir + "/" + std::to_string(rate) + "-" + std::to_string(channels);
    // The device's pace does not enter the measures (they count frames, not seconds): a steady
    // 50 ms between pulls leaves the fill thread time to run on a loaded machine at every rate.
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=50 SDL_DISKAUDIOFILE='" + stem + ".raw' " +
                                kRateVariable + "=" + std::to_string(rate) + " " + kChannelsVariable + "=" +
                                std::to_string(channels) + " '" + self() + "' > '" + stem + ".txt' 2>&1";
    played.ran = std::system(command.c_str()) == 0;
    played.output = readText(stem + ".txt");
    const std::size_t at = played.output.find("rate ");
    if (at != std::string::npos) {
        std::istringstream report(played.output.substr(at));
        std::string word;
        unsigned channelsRead = 0;
        int transforms = 0;
        report >> word >> played.rate >> word >> channelsRead >> word >> played.firstBlockFrames >> word >>
            transforms >> word >> played.blocks >> word >> played.oddBlocks;
        played.channels = uint16_t(channelsRead);
        played.transforms = transforms != 0;
    }
    std::ifstream raw(stem + ".raw", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    played.samples.resize(bytes.size() / sizeof(int16_t));
    std::memcpy(played.samples.data(), bytes.data(), played.samples.size() * sizeof(int16_t));
    std::remove((stem + ".raw").c_str());
    std::remove((stem + ".txt").c_str());
    return played;
}

std::vector<int16_t> decodeSoundtrack(uint32_t rate, uint16_t channels) {
    const SourceRef source = load(cinder::app::App::loadResource(130, "MP3"));
    std::vector<int16_t> out;
    if (!source)
        return out;
    auto loader = source->createLoader(rate, channels);
    std::vector<int16_t> piece(std::size_t(loader->getMaxPieceFrames()) * channels);
    while (const uint32_t n = loader->loadPiece(piece.data(), loader->getMaxPieceFrames()))
        out.insert(out.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n) * channels);
    return out;
}

struct Measure {
    bool matched = false;      // every sound frame played is the soundtrack's next frame
    uint64_t deviceFrames = 0; // from the first sound frame played to the last soundtrack frame played
    uint64_t trackFrames = 0;  // soundtrack frames played over that stretch
    uint64_t inserted = 0;     // silent frames over that stretch that the soundtrack does not have
    std::string where;
    double silenceShare() const { return deviceFrames ? double(inserted) / double(deviceFrames) : 1.0; }
    double pace() const { return deviceFrames ? double(trackFrames) / double(deviceFrames) : 0.0; }
};

// Walks the file and the soundtrack side by side from their first sound: equal frames are the
// soundtrack played, a silent frame where the soundtrack has sound is silence put in between.
Measure measure(const std::vector<int16_t>& played, const std::vector<int16_t>& track, uint16_t channels) {
    Measure m;
    const std::size_t playedFrames = played.size() / channels, trackFrames = track.size() / channels;
    auto silent = [channels](const std::vector<int16_t>& v, std::size_t f) {
        for (uint16_t c = 0; c < channels; ++c)
            if (v[f * channels + c] != 0)
                return false;
        return true;
    };
    auto same = [&](std::size_t i, std::size_t j) {
        return std::memcmp(&played[i * channels], &track[j * channels], channels * sizeof(int16_t)) == 0;
    };
    std::size_t i = 0, j = 0;
    while (i < playedFrames && silent(played, i))
        ++i;
    while (j < trackFrames && silent(track, j))
        ++j;
    if (i == playedFrames || j == trackFrames) {
        m.where = "no sound played or decoded";
        return m;
    }
    const std::size_t i0 = i, j0 = j;
    uint64_t inserted = 0;
    m.matched = true;
    while (i < playedFrames && j < trackFrames) {
        if (same(i, j)) {
            ++i;
            ++j;
            m.deviceFrames = i - i0;
            m.trackFrames = j - j0;
            m.inserted = inserted;
        } else if (silent(played, i)) {
            ++inserted;
            ++i;
        } else {
            m.matched = false;
            m.where = "played frame " + std::to_string(i) + " is not soundtrack frame " + std::to_string(j);
            break;
        }
    }
    return m;
}

struct FormatCase {
    uint32_t rate;
    uint16_t channels;
};

TEST(SoundtrackOnDisk, PlaysWithoutSilenceInBetweenAndTheAnalyserTransformsAtEveryRate) {
    const FormatCase cases[] = {{8000, 2}, {8000, 1}, {11025, 2}, {16000, 2}, {22050, 2}, {44100, 2}, {48000, 2}};
    char dir[] = "/tmp/soundtrack-disk-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::vector<Played> runs;
    std::vector<Measure> measures;
    for (const FormatCase& c : cases) {
        runs.push_back(runChild(c.rate, c.channels, dir));
        measures.push_back(measure(runs.back().samples, decodeSoundtrack(c.rate, c.channels), c.channels));
    }
    rmdir(dir);

    double referencePace = 0.0;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        if (cases[k].rate == 44100)
            referencePace = measures[k].pace();
    std::printf("%8s %8s %12s %14s %10s %12s %10s %12s\n", "rate", "channels", "device", "silence share", "pace",
                "first block", "transforms", "odd blocks");
    for (std::size_t k = 0; k < std::size(cases); ++k)
        std::printf("%8u %8u %12llu %13.2f%% %10.4f %12d %10s %6d of %3d\n", cases[k].rate, unsigned(cases[k].channels),
                    (unsigned long long)measures[k].deviceFrames, 100.0 * measures[k].silenceShare(),
                    measures[k].pace(), runs[k].firstBlockFrames, runs[k].transforms ? "yes" : "no", runs[k].oddBlocks,
                    runs[k].blocks);
    ASSERT_GT(referencePace, 0.0);

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const FormatCase& c = cases[k];
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const Played& run = runs[k];
        const Measure& m = measures[k];
        ASSERT_TRUE(run.ran) << run.output;
        ASSERT_EQ(run.rate, c.rate) << "the device did not open at the asked rate: " << run.output;
        ASSERT_EQ(run.channels, c.channels) << run.output;
        EXPECT_TRUE(m.matched) << m.where;
        EXPECT_GE(m.deviceFrames, uint64_t(c.rate)) << "less than a second of the soundtrack was played";
        EXPECT_LT(m.silenceShare(), 0.005) << m.inserted << " silent frames put in among " << m.deviceFrames;
        EXPECT_NEAR(m.pace() / referencePace, 1.0, 0.005) << "played soundtrack frames per device frame";
        EXPECT_EQ(run.firstBlockFrames % 2, 0)
            << "the analyser is sized from the first block: " << run.firstBlockFrames << " frames";
        EXPECT_TRUE(run.transforms) << "the analyser gave no spectrum after " << kBlocksAnalysed << " blocks";
        EXPECT_GE(run.blocks, kBlocksAnalysed);
        EXPECT_EQ(run.oddBlocks, 0) << "of " << run.blocks << " blocks, " << run.oddBlocks << " had an odd frame count";
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* rate = std::getenv(kRateVariable);
    const char* channels = std::getenv(kChannelsVariable);
    if (rate && channels)
        return playOnDisk(uint32_t(std::strtoul(rate, nullptr, 10)), uint16_t(std::strtoul(channels, nullptr, 10)));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
