/*
 * Drives the sound component against real resource and audio objects, with generated silent clips
 * in a temporary tree. A play request returns a serial id at once, and the sound starts only after
 * a step has updated resources, audio and sound in turn. The tests then follow that id to check
 * volume, replacement by priority, pausing and the release of clips.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "framework/ResourceComponent.h"
#include "framework/SoundComponent.h"
#include "resource_test_tree.h"

using framework::PlaySoundParams;
using framework::SoundComponent;

namespace {

// A mono 16-bit WAV of `samples` silent samples at 22050 Hz.
std::string SilentWav(std::uint32_t samples) {
    // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    // Two bytes per sample: the fixture's 22050 * 5 = 110250 samples give 220500 bytes, five
    // seconds of sound.
    const std::uint32_t data = samples * 2;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(wav, 36 + data);
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, 22050);
    // Bytes per second must agree with the other fields: 22050 samples * 1 channel * 2 bytes.
    u32(wav, 44100);
    u16(wav, 2);
    u16(wav, 16);
    wav += "data";
    u32(wav, data);
    wav.append(data, '\0');
    return wav;
}

const std::string kClick = "Assets/GameMain/QKResources/Sounds/click.wav";
const std::string kFind = "Assets/GameMain/QKResources/Sounds/find.wav";

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        tree.Ship(kClick, SilentWav(22050 * 5));
        tree.Ship(kFind, SilentWav(22050 * 5));
        resources.Init(tree.shipped, tree.cache, 0);
    }
    // The console switch is static and outlives the fixture, so it has to be turned back on for
    // the tests that follow.
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    void Step(float seconds = 0.0f) {
        engine::FrameTime frame;
        frame.deltaTime = frame.unscaledDeltaTime = seconds;
        resources.Update(frame);
        audio.Update(frame);
        sound.Update(frame);
    }
    float Volume(int serialId) const {
        // -1 can't be a real volume, so a sound the engine doesn't know is told apart from a muted
        // one at 0.
        return audio.EffectiveVolume(sound.EngineSoundId(serialId)).value_or(-1.0f);
    }
    int Play(const std::string& group, int priority, float volume = 1.0f) {
        PlaySoundParams params;
        params.priority = priority;
        params.volumeInSoundGroup = volume;
        // Looping keeps a sound from ending by itself, so when one stops playing, the test caused
        // it.
        params.loop = true;
        return sound.PlaySound(kClick, group, 0, params);
    }

    // Declaration order matters: the sound component is built from the resources and audio above
    // it and destroyed before them, and the tree's files go last.
    resource_test::Tree tree;
    framework::ResourceComponent resources;
    engine::Audio audio;
    SoundComponent sound{resources, audio};
};

}  // namespace

TEST_F(Sounds, GroupVolumeAndMuteScaleWhatPlays) {
    ASSERT_TRUE(sound.AddSoundGroup("Sound", false, false, 0.5f, 4));
    EXPECT_FALSE(sound.AddSoundGroup("Sound"));
    const int id = Play("Sound", 0, 0.8f);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(sound.IsLoadingSound(id));
    Step();
    EXPECT_FALSE(sound.IsLoadingSound(id));
    ASSERT_TRUE(sound.IsPlayingSound(id));
    // Group volume times the sound's own: 0.5 * 0.8 = 0.4. Once the group is raised to 1.0 below,
    // the same sound plays at 0.8.
    EXPECT_NEAR(Volume(id), 0.4f, 1e-4);

    framework::SoundGroup* group = sound.GetSoundGroup("Sound");
    group->SetMute(true);
    EXPECT_NEAR(Volume(id), 0.0f, 1e-4);
    group->SetMute(false);
    group->SetVolume(1.5f);  // clamped
    EXPECT_FLOAT_EQ(group->Volume(), 1.0f);
    EXPECT_NEAR(Volume(id), 0.8f, 1e-4);

    EXPECT_EQ(sound.PlaySound(kClick, "NoSuchGroup"), 0);
    EXPECT_EQ(resources.AssetReferenceCount(kClick), 1) << "the playing sound holds its clip";
    EXPECT_TRUE(sound.StopSound(id));
    Step();
    EXPECT_FALSE(sound.IsPlayingSound(id));
    EXPECT_EQ(resources.AssetReferenceCount(kClick), 0) << "a stopped sound gives its clip back";
}

TEST_F(Sounds, FullGroupsReplaceByPriority) {
    sound.AddSoundGroup("Replace", false, false, 1.0f, 2);
    sound.AddSoundGroup("Keep", true, false, 1.0f, 2);
    // Each group has room for two sounds, so these four fill both and every later request has to
    // compete for a place.
    const int r1 = Play("Replace", 1), r2 = Play("Replace", 1);
    const int k1 = Play("Keep", 1), k2 = Play("Keep", 1);
    Step();
    const int rLow = Play("Replace", 0);   // less important: not played
    const int rSame = Play("Replace", 1);  // same priority replaces the oldest
    const int kSame = Play("Keep", 1);     // this group keeps its sounds of equal priority
    const int kHigh = Play("Keep", 2);     // a more important one takes the oldest agent
    Step();
    EXPECT_FALSE(sound.IsPlayingSound(rLow));
    EXPECT_FALSE(sound.IsPlayingSound(r1));
    EXPECT_TRUE(sound.IsPlayingSound(r2));
    EXPECT_TRUE(sound.IsPlayingSound(rSame));
    EXPECT_FALSE(sound.IsPlayingSound(kSame));
    EXPECT_FALSE(sound.IsPlayingSound(k1));
    EXPECT_TRUE(sound.IsPlayingSound(k2));
    EXPECT_TRUE(sound.IsPlayingSound(kHigh));
    EXPECT_EQ(sound.PlayingCount("Replace"), 2);
    EXPECT_EQ(sound.PlayingCount("Keep"), 2);
}

TEST_F(Sounds, StopWhileLoadingPauseWithFadeAndMissingClips) {
    sound.AddSoundGroup("Sound", false, false, 1.0f, 4);
    const int cancelled = Play("Sound", 0);
    const int missing = sound.PlaySound("Assets/GameMain/QKResources/Sounds/none.ogg", "Sound");
    const int playing = Play("Sound", 0);
    // Stopped before any step, while its clip is still loading; the load finishing later must not
    // start it.
    EXPECT_TRUE(sound.StopSound(cancelled));
    Step();
    EXPECT_FALSE(sound.IsPlayingSound(cancelled));
    EXPECT_FALSE(sound.IsPlayingSound(missing));
    EXPECT_FALSE(sound.IsLoadingSound(missing));
    ASSERT_TRUE(sound.IsPlayingSound(playing));

    ASSERT_TRUE(sound.PauseSound(playing, 1.0f));
    // Halfway through the one-second fade the volume is about half and the engine sound still
    // runs. The next step brings the total to 1.1 s, past the end, and only then is it paused.
    Step(0.5f);
    EXPECT_NEAR(Volume(playing), 0.5f, 0.05f);
    EXPECT_FALSE(audio.IsPaused(sound.EngineSoundId(playing)));
    Step(0.6f);
    EXPECT_TRUE(audio.IsPaused(sound.EngineSoundId(playing)));
    // Resuming without a fade time brings the full volume back at once.
    ASSERT_TRUE(sound.ResumeSound(playing));
    EXPECT_FALSE(audio.IsPaused(sound.EngineSoundId(playing)));
    EXPECT_NEAR(Volume(playing), 1.0f, 1e-4);

    sound.StopAllLoadedSounds();
    Step();
    EXPECT_FALSE(sound.IsPlayingSound(playing));
    // Zero here shows that the cancelled request and the missing clip left nothing loaded either,
    // not just the sound that played.
    EXPECT_EQ(resources.LoadedAssetCount(), 0u);
}
