/*
 * Exercises the audio engine through its public calls, using a tone generated in memory so that no
 * sound file is needed. Most tests start looping sounds from one shared clip, change volume, pause
 * or priority, and read the result back through the returned ids instead of listening to output.
 * Time passes for fades only when a test calls Update with a chosen step, which makes the expected
 * volumes exact. The last test forces the audio driver to fail and checks that the same calls
 * still keep their state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A short mono 16-bit PCM WAV of a quiet tone.
std::vector<std::uint8_t> MakeWav(int samples = 22050) {
    // With the default sample count, equal to the rate, the clip lasts one second. Each sample
    // takes two bytes, giving 44100 bytes of data.
    const std::uint32_t rate = 22050;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::vector<std::uint8_t> out;
    // Appends raw bytes in the machine's own order, which on a little-endian host is the order WAV
    // requires.
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, followed by bytes per frame and bits per sample. The three must agree: one
    // channel of 16 bits is 2 bytes per frame.
    u32(rate * 2);
    u16(2);
    u16(16);
    put("data", 4);
    u32(dataBytes);
    // A sawtooth rising from 0 to 1960 and repeating every 50 samples, which is 441 Hz at this
    // rate. The peak stays far below the 16-bit limit of 32767.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 40));
    return out;
}

// Sets scaled and unscaled time alike, so the results do not depend on which of the two a fade
// follows.
FrameTime RealStep(float seconds) {
    FrameTime t;
    t.deltaTime = seconds;
    t.unscaledDeltaTime = seconds;
    return t;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { clip = audio.LoadClip(MakeWav(), "tone.wav"); }

    // Looping keeps a sound alive until a test stops it, so no check depends on the clip's length.
    // A lower priority number means a more important sound.
    Audio::PlayParams Loop(std::string group, float volume = 1.0f, int priority = 128) {
        Audio::PlayParams p;
        p.group = std::move(group);
        p.volume = volume;
        p.loop = true;
        p.priority = priority;
        return p;
    }

    // The test framework builds a new fixture for each test, so group volumes, added groups and
    // channel limits do not carry over.
    Audio audio;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioTest, ClipsAreCheckedWhenLoaded) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetFormat(), AudioClip::Format::Wav);
    // Opened before the failing loads, since the reasons go to the log while the callers get only
    // null.
    LogCapture capture;
    EXPECT_EQ(audio.LoadClip(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, "junk"), nullptr);
    EXPECT_EQ(audio.LoadClip(std::vector<std::uint8_t>{}, "empty"), nullptr);
    EXPECT_EQ(audio.LoadClip("/nonexistent/sound.ogg"), nullptr);
    EXPECT_TRUE(capture.Contains("'junk' is neither Ogg nor WAV"));
    EXPECT_TRUE(capture.Contains("'/nonexistent/sound.ogg' could not be read"));
    // Zero is the id for a sound that did not start; the other tests check against it.
    EXPECT_EQ(audio.Play(nullptr), 0u);
}

// The effective volume is the sound's own volume times the group's, or 0 while the group is muted.
// The second sound sits in another group to show that nothing leaks across.
TEST_F(AudioTest, GroupVolumeAndMuteScaleEverySoundOfTheGroup) {
    const SoundId a = audio.Play(clip, Loop("Sound", 0.5f));
    const SoundId b = audio.Play(clip, Loop("UISound", 0.8f));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    struct Case {
        float soundVolume;
        bool soundMuted;
        float expectA;
    };
    // For a sound at 0.5, a group at 0.5 gives 0.25. Group values are clamped to 0 to 1, so 2.0
    // acts as 1 and leaves 0.5, while -1 gives silence.
    for (const Case c : {Case{1.0f, false, 0.5f}, Case{0.5f, false, 0.25f}, Case{0.5f, true, 0.0f},
                         Case{2.0f, false, 0.5f}, Case{-1.0f, false, 0.0f}}) {
        SCOPED_TRACE(c.soundVolume);
        ASSERT_TRUE(audio.SetGroupVolume("Sound", c.soundVolume));
        ASSERT_TRUE(audio.SetGroupMuted("Sound", c.soundMuted));
        EXPECT_FLOAT_EQ(*audio.EffectiveVolume(a), c.expectA);
        EXPECT_FLOAT_EQ(*audio.EffectiveVolume(b), 0.8f);  // other groups are untouched
    }
    // The last case set -1, so reading 0 back shows that the clamped value is what gets stored.
    EXPECT_EQ(audio.GroupVolume("Sound"), 0.0f);
    audio.SetGroupMuted("Sound", false);
    audio.SetGroupVolume("Sound", 1.0f);
    EXPECT_TRUE(audio.SetVolume(a, 0.3f));
    EXPECT_FLOAT_EQ(*audio.EffectiveVolume(a), 0.3f);

    LogCapture capture;
    // An unknown group is refused, not created on first use: setters return false, queries come
    // back empty and Play gives 0. AddGroup makes the same Play succeed.
    EXPECT_FALSE(audio.SetGroupVolume("Voices", 1.0f));
    EXPECT_FALSE(audio.IsGroupMuted("Voices").has_value());
    EXPECT_EQ(audio.Play(clip, Loop("Voices")), 0u);
    EXPECT_TRUE(capture.Contains("Sound group 'Voices' is invalid."));
    audio.AddGroup("Voices");
    EXPECT_NE(audio.Play(clip, Loop("Voices")), 0u);
}

TEST_F(AudioTest, MusicFadesInReplacesAndFadesOut) {
    Audio::MusicParams params;
    params.volume = 0.8f;
    params.fadeInSeconds = 1.0f;
    const SoundId first = audio.PlayMusic(clip, params);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(audio.MusicId(), first);
    EXPECT_FLOAT_EQ(*audio.EffectiveVolume(first), 0.0f);
    // Half of the one-second fade gives half of the target: 0.8 times 0.5 is 0.4. The next step
    // runs past the end, to 1.5 seconds, and the volume must stop at 0.8.
    audio.Update(RealStep(0.5f));
    EXPECT_NEAR(*audio.EffectiveVolume(first), 0.4f, 1e-5f);
    audio.Update(RealStep(1.0f));
    EXPECT_NEAR(*audio.EffectiveVolume(first), 0.8f, 1e-5f);

    // There is one music slot: starting another piece ends the first at once, and without fade
    // parameters the new one begins at full volume.
    const SoundId second = audio.PlayMusic(clip);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_EQ(audio.MusicId(), second);
    audio.SetGroupVolume("Music", 0.5f);
    EXPECT_FLOAT_EQ(*audio.EffectiveVolume(second), 0.5f);

    // The fade scales the current level, so half way through, 0.5 has dropped to 0.25. The music
    // still counts as playing until the update that completes the fade, which also clears the
    // music id.
    audio.StopMusic(1.0f);
    audio.Update(RealStep(0.5f));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_NEAR(*audio.EffectiveVolume(second), 0.25f, 1e-5f);
    audio.Update(RealStep(0.5f));
    EXPECT_FALSE(audio.IsPlaying(second));
    EXPECT_EQ(audio.MusicId(), 0u);
}

// A sound has its own pause and is also held by the global one; it is audible only when neither
// applies.
TEST_F(AudioTest, GlobalPauseKeepsIndividualPauses) {
    const SoundId a = audio.Play(clip, Loop("Sound"));
    const SoundId b = audio.Play(clip, Loop("Sound"));
    const SoundId music = audio.PlayMusic(clip);
    audio.Pause(b);
    audio.PauseAll();
    EXPECT_TRUE(audio.IsAllPaused());
    EXPECT_TRUE(audio.IsPaused(a));
    EXPECT_TRUE(audio.IsPaused(music));
    // Fades wait while the application is in the background.
    audio.Stop(a, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(a));  // a paused sound cannot fade: it stops at once
    // A sound started during the global pause is accepted but held, and ResumeAll releases it.
    const SoundId late = audio.Play(clip, Loop("Sound"));
    EXPECT_TRUE(audio.IsPaused(late));
    audio.Resume(b);
    EXPECT_TRUE(audio.IsPaused(b));  // still held by the global pause
    audio.ResumeAll();
    EXPECT_FALSE(audio.IsAllPaused());
    // The earlier Resume had no audible effect, but it did clear the sound's own pause, so lifting
    // the global one lets it play.
    EXPECT_FALSE(audio.IsPaused(b));
    EXPECT_FALSE(audio.IsPaused(late));
    EXPECT_FALSE(audio.IsPaused(music));

    audio.Pause(b);
    audio.PauseAll();
    audio.ResumeAll();
    EXPECT_TRUE(audio.IsPaused(b));  // paused before the global pause: stays paused
}

TEST_F(AudioTest, ChannelLimitStealsTheLeastImportantSound) {
    // Two channels are filled with priorities 200 and 100. Priority 50 then takes the channel of
    // 200, 150 is refused against 100 and 50, and a second 100 replaces the first.
    audio.SetChannelLimit(2);
    const SoundId low = audio.Play(clip, Loop("Sound", 1.0f, 200));
    const SoundId mid = audio.Play(clip, Loop("Sound", 1.0f, 100));
    ASSERT_NE(low, 0u);
    ASSERT_NE(mid, 0u);
    // More important than the least important one playing: takes its channel.
    const SoundId high = audio.Play(clip, Loop("Sound", 1.0f, 50));
    EXPECT_NE(high, 0u);
    EXPECT_FALSE(audio.IsPlaying(low));
    EXPECT_TRUE(audio.IsPlaying(mid));
    // Less important than everything playing: refused.
    EXPECT_EQ(audio.Play(clip, Loop("Sound", 1.0f, 150)), 0u);
    // Equal priority steals the oldest of the equals.
    const SoundId equal = audio.Play(clip, Loop("Sound", 1.0f, 100));
    EXPECT_NE(equal, 0u);
    EXPECT_FALSE(audio.IsPlaying(mid));
    EXPECT_TRUE(audio.IsPlaying(high));
    EXPECT_EQ(audio.PlayingCount(), 2);
    // Music has its own stream and never competes for effect channels.
    EXPECT_NE(audio.PlayMusic(clip), 0u);
    EXPECT_EQ(audio.PlayingCount(), 3);
    // Lowering the limit applies at once to sounds already playing: one effect is stopped, leaving
    // one effect and the music.
    audio.SetChannelLimit(1);
    EXPECT_EQ(audio.PlayingCount(), 2);
}

// Once a sound has stopped, its id stays invalid: calls on it return false or an empty value, so
// callers may keep old ids without tracking when sounds end.
TEST_F(AudioTest, StoppingAndStaleIds) {
    const SoundId a = audio.Play(clip, Loop("Sound"));
    EXPECT_TRUE(audio.Stop(a));
    EXPECT_FALSE(audio.Stop(a));
    EXPECT_FALSE(audio.Pause(a));
    EXPECT_FALSE(audio.SetVolume(a, 1.0f));
    EXPECT_FALSE(audio.EffectiveVolume(a).has_value());
    EXPECT_FALSE(audio.IsPlaying(0));
    audio.Play(clip, Loop("Sound"));
    audio.PlayMusic(clip);
    audio.StopAll();
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST(AudioWithoutDevice, EverythingWorksSilentlyAndTheFailureIsLoggedOnce) {
    // A driver that cannot open stands for a machine without sound output.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    {
        // The inner block destroys this Audio before the driver variable is restored.
        Audio audio;
        auto clip = audio.LoadClip(MakeWav(), "tone.wav");
        const SoundId once = audio.Play(clip);
        const SoundId loop = audio.Play(clip, Audio::PlayParams{"Sound", 1.0f, true, 128, 0.0f});
        const SoundId music = audio.PlayMusic(clip);
        EXPECT_FALSE(audio.IsDeviceOpen());
        EXPECT_NE(once, 0u);
        EXPECT_NE(music, 0u);
        audio.SetGroupMuted("Music", true);
        EXPECT_FLOAT_EQ(*audio.EffectiveVolume(music), 0.0f);
        audio.PauseAll();
        audio.ResumeAll();
        // Only 0.2 seconds pass, less than the clip's one second, so the one-shot's end below does
        // not come from its length running out.
        audio.Update(RealStep(0.1f));
        audio.Update(RealStep(0.1f));
        // A silent one-shot ends after an update; loops and music go on until stopped.
        EXPECT_FALSE(audio.IsPlaying(once));
        EXPECT_TRUE(audio.IsPlaying(loop));
        EXPECT_TRUE(audio.IsPlaying(music));
        // Three sounds were started without a device, yet the failure may appear in the log only
        // once.
        int failures = 0;
        for (const auto& line : capture.Lines()) {
            failures += line.text.find("Audio device unavailable") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(failures, 1);
    }
    // The environment belongs to the whole process, so later tests would inherit the bad driver.
    // An empty saved value is treated as unset.
    if (saved.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

}  // namespace
}  // namespace engine
