// Synthesised sounds: every asset of the sound table is made, decodes as Ogg Vorbis with a
// sensible length and level, the find chimes rise, the loops run on over their seam, and
// the output is deterministic.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "uiart/MusicComposer.h"
#include "uiart/OggVorbis.h"
#include "uiart/SoundBuilder.h"
#include "uiart/SoundRecipes.h"
#include "uiart/SoundTable.h"

namespace {

using uiart::OggVorbis;

std::vector<uiart::SoundTable::Row> TableRows() {
    std::vector<uiart::SoundTable::Row> rows;
    std::string error;
    EXPECT_TRUE(uiart::SoundTable::Load(
        std::filesystem::path(PICTAVO_SOURCE_DIR) / "assets/DataTables/SoundInfo.tsv", rows, error))
        << error;
    return rows;
}

OggVorbis::Decoded EncodeAndDecode(const std::string& name) {
    std::string error;
    const std::string bytes = uiart::SoundBuilder::Encode(name, error);
    EXPECT_FALSE(bytes.empty()) << error;
    auto decoded = OggVorbis::Decode(bytes, error);
    EXPECT_TRUE(decoded) << name << ": " << error;
    return decoded ? *decoded : OggVorbis::Decoded{};
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// Fundamental of a window by autocorrelation between 200 Hz and 2500 Hz: the shortest lag
// whose peak comes close to the best one, so a period twice as long is not taken instead.
double Pitch(const std::vector<float>& s, int rate, size_t from, size_t length) {
    const int minLag = rate / 2500, maxLag = rate / 200;
    std::vector<double> c(static_cast<size_t>(maxLag + 2), 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        for (size_t i = from; i < from + length; ++i) c[lag] += s[i] * s[i + lag];
        best = std::max(best, c[lag]);
    }
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        if (c[lag] >= 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) {
            return static_cast<double>(rate) / lag;
        }
    }
    return 0;
}

TEST(SoundsSynthesis, EffectsOfTheTableDecodeWithTheirLengthAndLevel) {
    struct Range {
        const char* prefix;
        double minSeconds, maxSeconds;
    };
    const std::vector<Range> ranges{{"sfx_click", 0.04, 0.25}, {"sfx_miss", 0.2, 0.7},
                                    {"sfx_find_", 0.3, 0.9},   {"sfx_win", 1.0, 3.0},
                                    {"sfx_fail", 1.0, 3.0},    {"sfx_reward", 0.6, 2.0},
                                    {"sfx_camera", 0.1, 0.6}};
    int checked = 0;
    for (const auto& row : TableRows()) {
        if (uiart::SoundRecipes::IsMusic(row.assetName)) continue;
        const Range* range = nullptr;
        for (const auto& r : ranges) {
            if (row.assetName.rfind(r.prefix, 0) == 0) range = &r;
        }
        ASSERT_NE(range, nullptr) << row.assetName << " has no expected length";
        const auto d = EncodeAndDecode(row.assetName);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, 1);
        const double seconds = static_cast<double>(d.samples.size()) / std::max(1, d.rate);
        EXPECT_GE(seconds, range->minSeconds) << row.assetName;
        EXPECT_LE(seconds, range->maxSeconds) << row.assetName;
        EXPECT_GT(Rms(d.samples, 0, d.samples.size()), 0.03) << row.assetName << " is silent";
        ++checked;
    }
    EXPECT_EQ(checked, 16);
}

TEST(SoundsSynthesis, FindChimesRiseInPitch) {
    double previous = 0;
    for (int n = 1; n <= 10; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "sfx_find_%02d", n);
        const auto d = EncodeAndDecode(name);
        ASSERT_GT(d.samples.size(), 44100u / 4);
        const double f = Pitch(d.samples, d.rate, 44100 / 10, 2048);
        const double expected =
            440.0 * std::pow(2.0, (uiart::SoundRecipes::FindNote(n) - 69) / 12.0);
        EXPECT_NEAR(f, expected, expected * 0.03) << name;
        EXPECT_GT(f, previous * 1.04) << name << " is not higher than the find before it";
        previous = f;
    }
}

TEST(SoundsSynthesis, MusicLoopsAreLongAndSoundOverTheSeam) {
    for (const auto& loop : {uiart::MusicComposer::Home(), uiart::MusicComposer::Game()}) {
        EXPECT_GE(loop.Seconds(), 20.0);
        EXPECT_LE(loop.Seconds(), 40.0);
        const auto& s = loop.Samples();
        const size_t edge = 44100 / 5;
        const double whole = Rms(s, 0, s.size());
        // A loop that fades in or stops dead leaves a hole or a click at the seam.
        EXPECT_GT(Rms(s, 0, edge), whole * 0.3);
        EXPECT_GT(Rms(s, s.size() - edge, s.size()), whole * 0.3);
        double largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, double(std::fabs(s[i] - s[i - 1])));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
    const auto music = EncodeAndDecode("music_game");
    EXPECT_GT(music.samples.size(), 20u * 44100);
}

TEST(SoundsSynthesis, OutputIsDeterministicAndUnknownNamesAreRefused) {
    std::string error;
    EXPECT_EQ(uiart::SoundBuilder::Encode("sfx_win", error),
              uiart::SoundBuilder::Encode("sfx_win", error));
    EXPECT_TRUE(uiart::SoundBuilder::Encode("sfx_nothing", error).empty());
    EXPECT_NE(error.find("sfx_nothing"), std::string::npos);
    EXPECT_FALSE(OggVorbis::Decode("OggS but not really", error));
}

TEST(SoundsSynthesis, TableRowsAreReadAndBadRowsNamed) {
    const auto rows = TableRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().assetName, "music_home");
    EXPECT_EQ(rows.front().type, 1);
    std::vector<uiart::SoundTable::Row> parsed;
    std::string error;
    EXPECT_FALSE(
        uiart::SoundTable::Parse("#\tSoundInfo\n\t20\tclick\tsfx_click\t0.8\n", parsed, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
