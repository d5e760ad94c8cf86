/*
 * Keeps one list of voices as the record of what is playing and mirrors it to SDL_mixer when a
 * device is open. Play and PlayMusic append a voice; EndVoice is the one place that removes it,
 * whether the sound was stopped, ran out, finished its fade-out or lost its channel. Volumes sent
 * to the mixer come from ComputeVolume, so groups, mutes and fades combine in one place. Update
 * has to run regularly, because it advances fades and drops voices the mixer has finished.
 * Pointers and indexes into the voice list hold only until the next EndVoice or push.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace engine {

// Voices refer to a group by its index in m_Groups. Groups are appended and never removed or
// reordered, so an index stays valid, while a Group pointer can dangle once AddGroup grows the
// vector.
struct Audio::Group {
    std::string name;
    float volume = 1.0f;
    bool muted = false;
};

// One sound in play. Without a device the channel numbers are still handed out, so the
// channel limit and stealing behave the same with and without sound output.
struct Audio::Voice {
    SoundId id = 0;
    std::shared_ptr<AudioClip> clip;
    std::size_t group = 0;
    int channel = -1;  // effect channel; -1 for music
    bool music = false;
    // Freed by EndVoice; null for effects and for music without a device.
    Mix_Music* stream = nullptr;
    float volume = 1.0f;
    int priority = kDefaultPriority;
    bool loop = false;
    // Kept apart from pausedByAll, so a sound paused both ways needs both released before it is
    // heard again.
    bool paused = false;       // by Pause(id)
    bool pausedByAll = false;  // by PauseAll()
    // Set for one-shot effects only; without a device, loops and music stay in the list until
    // something ends them.
    bool silentDone = false;   // a silent one-shot ends on the next update
    // Start order from m_PlayCounter. The lower value is the older sound, which breaks ties when a
    // channel is taken over.
    std::uint64_t order = 0;
    // Fade: the factor moves from fadeFrom to fadeTo over fadeDuration seconds.
    float fade = 1.0f;
    float fadeFrom = 1.0f;
    float fadeTo = 1.0f;
    // Zero means that no fade is running, and Update then leaves the factor alone.
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    bool stopAfterFade = false;
};

Audio::Audio() {
    AddGroup(kMusicGroup);
    AddGroup(kSoundGroup);
    AddGroup(kUISoundGroup);
}

Audio::~Audio() {
    Close();
}

// The attempt is remembered in m_OpenTried, so a failing driver is not tried again on each play
// until Close clears the flag.
bool Audio::Open() {
    if (m_OpenTried) return m_DeviceOpen;
    m_OpenTried = true;
    auto fail = [this](const char* what) {
        // One line per device: a game without sound card keeps running silently.
        if (!m_FailureLogged) {
            m_FailureLogged = true;
            Log::Warning(std::string("Audio device unavailable, sound is off (") + what +
                         "): " + SDL_GetError());
        }
        return false;
    };
    // The audio subsystem is started, and later shut down, only when nothing else has it running;
    // m_OwnsSubsystem records which case applies.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio init");
        m_OwnsSubsystem = true;
    }
    Mix_Init(MIX_INIT_OGG);
    // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms of sound (1024 / 44100).
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        if (m_OwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSubsystem = false;
        return fail("open");
    }
    Mix_AllocateChannels(m_ChannelLimit);
    m_DeviceOpen = true;
    return true;
}

void Audio::Close() {
    // The voices go first, so EndVoice halts and frees the music stream while the mixer is still
    // open.
    StopAll();
    if (m_DeviceOpen) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        m_DeviceOpen = false;
    }
    if (m_OwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_OwnsSubsystem = false;
    m_OpenTried = false;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& path) {
    return AudioClip::FromFile(path);
}

std::shared_ptr<AudioClip> Audio::LoadClip(std::vector<std::uint8_t> bytes, std::string name) {
    return AudioClip::FromBytes(std::move(bytes), std::move(name));
}

Audio::Group* Audio::FindGroup(std::string_view name) {
    for (auto& g : m_Groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

const Audio::Group* Audio::FindGroup(std::string_view name) const {
    return const_cast<Audio*>(this)->FindGroup(name);
}

Audio::Voice* Audio::FindVoice(SoundId id) {
    if (id == 0) return nullptr;
    for (auto& v : m_Voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const Audio::Voice* Audio::FindVoice(SoundId id) const {
    return const_cast<Audio*>(this)->FindVoice(id);
}

// Each factor is clamped to 0..1 before multiplying, so the result stays in that range. A sound at
// 0.8 in a group at 0.5, halfway through a fade-in, gives 0.8 × 0.5 × 0.5 = 0.2.
float Audio::ComputeVolume(const Voice& voice) const {
    const Group& g = m_Groups[voice.group];
    const float group = g.muted ? 0.0f : std::clamp(g.volume, 0.0f, 1.0f);
    return std::clamp(voice.volume, 0.0f, 1.0f) * group * std::clamp(voice.fade, 0.0f, 1.0f);
}

void Audio::PushVolume(const Voice& voice) {
    if (!m_DeviceOpen) return;
    // The mixer takes whole steps up to 128, so 0.2 becomes 25.6 and is rounded to 26.
    const int level = static_cast<int>(std::lround(ComputeVolume(voice) * MIX_MAX_VOLUME));
    if (voice.music) {
        Mix_VolumeMusic(level);
    } else if (voice.channel >= 0) {
        Mix_Volume(voice.channel, level);
    }
}

void Audio::PushGroupVolumes(const Group& group) {
    // The index comes from pointer arithmetic, so `group` must be the element inside m_Groups, not
    // a copy.
    const auto index = static_cast<std::size_t>(&group - m_Groups.data());
    for (const auto& v : m_Voices) {
        if (v.group == index) PushVolume(v);
    }
}

// Halts playback before the stream is freed and the voice's reference to its clip is dropped,
// since the mixer reads that data while it plays. The erase shifts later voices down by one, so
// loops that call this run from the back, and pointers to voices must be looked up again
// afterwards.
void Audio::EndVoice(std::size_t index) {
    Voice& v = m_Voices[index];
    if (m_DeviceOpen) {
        if (v.music) {
            Mix_HaltMusic();
        } else if (v.channel >= 0) {
            Mix_HaltChannel(v.channel);
        }
    }
    if (v.stream != nullptr) Mix_FreeMusic(v.stream);
    m_Voices.erase(m_Voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void Audio::CollectFinished() {
    for (std::size_t i = m_Voices.size(); i-- > 0;) {
        const Voice& v = m_Voices[i];
        bool finished;
        if (!m_DeviceOpen) {
            finished = v.silentDone;
        } else if (v.music) {
            finished = Mix_PlayingMusic() == 0;
        } else {
            // A paused channel still counts as playing.
            finished = Mix_Playing(v.channel) == 0;
        }
        if (finished) EndVoice(i);
    }
}

// Returns the lowest unused channel, or else ends the voice with the highest priority number and
// hands over its channel; -1 means the new sound must give way. With two channels busy at
// priorities 128 and 200, a new sound at 150 takes the channel of the 200 one, while a new sound
// at 255 gets -1 because 200 < 255.
int Audio::ChooseChannel(int priority) {
    // Sounds that have just run out give up their channels first, so no playing sound is cut off
    // needlessly.
    CollectFinished();
    std::vector<bool> used(static_cast<std::size_t>(m_ChannelLimit), false);
    const Voice* victim = nullptr;
    for (const auto& v : m_Voices) {
        if (v.music || v.channel < 0 || v.channel >= m_ChannelLimit) continue;
        used[static_cast<std::size_t>(v.channel)] = true;
        const bool lessImportant = victim == nullptr || v.priority > victim->priority ||
                                   (v.priority == victim->priority && v.order < victim->order);
        if (lessImportant) victim = &v;
    }
    for (int ch = 0; ch < m_ChannelLimit; ++ch) {
        if (!used[static_cast<std::size_t>(ch)]) return ch;
    }
    if (victim == nullptr || victim->priority < priority) return -1;
    // Copied before EndVoice, which destroys the voice that victim points to.
    const int channel = victim->channel;
    EndVoice(static_cast<std::size_t>(victim - m_Voices.data()));
    return channel;
}

SoundId Audio::Play(std::shared_ptr<AudioClip> clip, const PlayParams& params) {
    if (clip == nullptr) return 0;
    const Group* group = FindGroup(params.group);
    if (group == nullptr) {
        Log::Warning("Sound group '" + params.group + "' is invalid.");
        return 0;
    }
    Open();
    Mix_Chunk* chunk = nullptr;
    if (m_DeviceOpen) {
        // Decoding comes before the channel choice, so a clip that cannot be decoded does not cost
        // another sound its channel.
        chunk = static_cast<Mix_Chunk*>(clip->DecodedChunk());
        if (chunk == nullptr) return 0;
    }
    const int channel = ChooseChannel(params.priority);
    if (channel < 0) {
        Log::Debug("No free sound channel for '" + clip->Name() + "'; not played.");
        return 0;
    }
    Voice v;
    // Counting starts at 1, which leaves 0 free to mean "none".
    v.id = ++m_NextId;
    v.clip = std::move(clip);
    v.group = static_cast<std::size_t>(group - m_Groups.data());
    v.channel = channel;
    v.volume = params.volume;
    v.priority = params.priority;
    v.loop = params.loop;
    v.order = ++m_PlayCounter;
    if (params.fadeInSeconds > 0.0f) {
        v.fade = v.fadeFrom = 0.0f;
        v.fadeTo = 1.0f;
        v.fadeDuration = params.fadeInSeconds;
    }
    if (m_DeviceOpen) {
        // A mixer channel keeps the volume of its previous sound, so the new level is set before
        // playback starts. With a fade-in that level is 0.
        Mix_Volume(channel, static_cast<int>(std::lround(ComputeVolume(v) * MIX_MAX_VOLUME)));
        // The last argument counts extra repeats: 0 plays the clip once, -1 repeats it without
        // end.
        if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0) {
            Log::Warning("Sound '" + v.clip->Name() + "' could not be played: " + Mix_GetError());
            return 0;
        }
    }
    m_Voices.push_back(std::move(v));
    // A sound started during the global pause is held at once and released by ResumeAll.
    if (m_AllPaused) PauseVoice(m_Voices.back(), true);
    return m_Voices.back().id;
}

SoundId Audio::PlayMusic(std::shared_ptr<AudioClip> clip, const MusicParams& params) {
    if (clip == nullptr) return 0;
    const Group* group = FindGroup(params.group);
    if (group == nullptr) {
        Log::Warning("Sound group '" + params.group + "' is invalid.");
        return 0;
    }
    // With no fade the old music ends at once, even if it was already fading out, which keeps at
    // most one music voice in the list. A null clip or unknown group has returned by now and
    // leaves the old music playing, but a clip that fails to decode below leaves none.
    StopMusic(0.0f);
    Open();
    Voice v;
    v.id = ++m_NextId;
    v.group = static_cast<std::size_t>(group - m_Groups.data());
    v.music = true;
    v.volume = params.volume;
    v.loop = params.loop;
    v.priority = 0;
    v.order = ++m_PlayCounter;
    if (params.fadeInSeconds > 0.0f) {
        v.fade = v.fadeFrom = 0.0f;
        v.fadeTo = 1.0f;
        v.fadeDuration = params.fadeInSeconds;
    }
    if (m_DeviceOpen) {
        // The stream reads the clip's bytes as it plays; the voice keeps the clip alive.
        const auto& bytes = clip->Bytes();
        // The bytes are read in place, not copied. The 1 passed to Mix_LoadMUS_RW makes the mixer
        // close rw itself.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        v.stream = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (v.stream == nullptr) {
            Log::Error("Music '" + clip->Name() + "' could not be decoded: " + Mix_GetError());
            return 0;
        }
        Mix_VolumeMusic(static_cast<int>(std::lround(ComputeVolume(v) * MIX_MAX_VOLUME)));
        // Unlike the effect call, this one counts plays, so 1 means once.
        if (Mix_PlayMusic(v.stream, v.loop ? -1 : 1) != 0) {
            Log::Warning("Music '" + clip->Name() + "' could not be played: " + Mix_GetError());
            // The voice is not in the list yet, so EndVoice will not free this stream.
            Mix_FreeMusic(v.stream);
            return 0;
        }
    }
    v.clip = std::move(clip);
    m_Voices.push_back(std::move(v));
    if (m_AllPaused) PauseVoice(m_Voices.back(), true);
    return m_Voices.back().id;
}

void Audio::StopMusic(float fadeOutSeconds) {
    for (const auto& v : m_Voices) {
        if (v.music) {
            Stop(v.id, fadeOutSeconds);
            // Stop may have erased from m_Voices, which invalidates the loop's iterator, so the
            // loop must end here.
            return;
        }
    }
}

SoundId Audio::MusicId() const {
    for (const auto& v : m_Voices) {
        if (v.music) return v.id;
    }
    return 0;
}

bool Audio::Stop(SoundId id, float fadeOutSeconds) {
    Voice* v = FindVoice(id);
    if (v == nullptr) return false;
    // A held sound ends at once, because Update does not advance its fade and it would linger
    // until resumed.
    if (fadeOutSeconds > 0.0f && !v->paused && !m_AllPaused) {
        // Starting from the current factor avoids a jump in loudness: a fade-in stopped at 0.5
        // with a 2 second fade-out is at 0.25 after 1 second.
        v->fadeFrom = v->fade;
        v->fadeTo = 0.0f;
        v->fadeDuration = fadeOutSeconds;
        v->fadeElapsed = 0.0f;
        v->stopAfterFade = true;
        return true;
    }
    EndVoice(static_cast<std::size_t>(v - m_Voices.data()));
    return true;
}

void Audio::StopAll() {
    while (!m_Voices.empty()) EndVoice(m_Voices.size() - 1);
}

// Puts a newly added voice under the global pause. The held state is compared before and after, so
// the mixer is called only when it changes.
bool Audio::PauseVoice(Voice& voice, bool paused) {
    const bool wasHeld = voice.paused || voice.pausedByAll;
    if (paused) {
        if (m_AllPaused) voice.pausedByAll = true;
    }
    const bool held = voice.paused || voice.pausedByAll;
    if (!m_DeviceOpen || wasHeld == held) return true;
    if (voice.music) {
        held ? Mix_PauseMusic() : Mix_ResumeMusic();
    } else {
        held ? Mix_Pause(voice.channel) : Mix_Resume(voice.channel);
    }
    return true;
}

bool Audio::Pause(SoundId id) {
    Voice* v = FindVoice(id);
    if (v == nullptr) return false;
    const bool wasHeld = v->paused || v->pausedByAll;
    // Set even during the global pause, so the sound stays paused after ResumeAll.
    v->paused = true;
    if (!wasHeld && m_DeviceOpen) v->music ? Mix_PauseMusic() : Mix_Pause(v->channel);
    return true;
}

bool Audio::Resume(SoundId id) {
    Voice* v = FindVoice(id);
    if (v == nullptr) return false;
    v->paused = false;
    // Still held by the global pause: it resumes with ResumeAll.
    if (!v->pausedByAll && m_DeviceOpen) v->music ? Mix_ResumeMusic() : Mix_Resume(v->channel);
    return true;
}

// A sound that has run out still counts until CollectFinished drops it, in Update or when a later
// effect looks for a channel.
bool Audio::IsPlaying(SoundId id) const {
    return FindVoice(id) != nullptr;
}

bool Audio::IsPaused(SoundId id) const {
    const Voice* v = FindVoice(id);
    return v != nullptr && (v->paused || v->pausedByAll);
}

bool Audio::SetVolume(SoundId id, float volume) {
    Voice* v = FindVoice(id);
    if (v == nullptr) return false;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    PushVolume(*v);
    return true;
}

// Computed from the tracked state, not read back from the mixer, so it also works without a
// device.
std::optional<float> Audio::EffectiveVolume(SoundId id) const {
    const Voice* v = FindVoice(id);
    if (v == nullptr) return std::nullopt;
    return ComputeVolume(*v);
}

int Audio::PlayingCount() const {
    return static_cast<int>(m_Voices.size());
}

void Audio::AddGroup(std::string_view name) {
    // An empty name is ignored as well.
    if (name.empty() || FindGroup(name) != nullptr) return;
    m_Groups.push_back(Group{std::string(name), 1.0f, false});
}

bool Audio::HasGroup(std::string_view name) const {
    return FindGroup(name) != nullptr;
}

std::vector<std::string> Audio::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& g : m_Groups) names.push_back(g.name);
    return names;
}

bool Audio::SetGroupVolume(std::string_view name, float volume) {
    Group* g = FindGroup(name);
    if (g == nullptr) return false;
    g->volume = std::clamp(volume, 0.0f, 1.0f);
    PushGroupVolumes(*g);
    return true;
}

bool Audio::SetGroupMuted(std::string_view name, bool muted) {
    Group* g = FindGroup(name);
    if (g == nullptr) return false;
    // The stored volume is left alone, so unmuting restores it and GroupVolume still reports it
    // while muted.
    g->muted = muted;
    PushGroupVolumes(*g);
    return true;
}

std::optional<float> Audio::GroupVolume(std::string_view name) const {
    const Group* g = FindGroup(name);
    if (g == nullptr) return std::nullopt;
    return g->volume;
}

std::optional<bool> Audio::IsGroupMuted(std::string_view name) const {
    const Group* g = FindGroup(name);
    if (g == nullptr) return std::nullopt;
    return g->muted;
}

void Audio::PauseAll() {
    if (m_AllPaused) return;
    m_AllPaused = true;
    for (auto& v : m_Voices) {
        // Individually paused sounds are held too, so resuming one keeps it quiet until
        // the application comes back.
        const bool wasHeld = v.paused;
        v.pausedByAll = true;
        if (!wasHeld && m_DeviceOpen) v.music ? Mix_PauseMusic() : Mix_Pause(v.channel);
    }
}

void Audio::ResumeAll() {
    if (!m_AllPaused) return;
    m_AllPaused = false;
    for (auto& v : m_Voices) {
        if (!v.pausedByAll) continue;
        v.pausedByAll = false;
        if (!v.paused && m_DeviceOpen) v.music ? Mix_ResumeMusic() : Mix_Resume(v.channel);
    }
}

void Audio::SetChannelLimit(int channels) {
    m_ChannelLimit = std::max(1, channels);
    // Effects on channels that are about to go away are ended first, so no voice is left with a
    // channel outside the limit. Going from 16 to 4 ends those on channels 4 to 15; music has no
    // channel and carries on.
    for (std::size_t i = m_Voices.size(); i-- > 0;) {
        if (!m_Voices[i].music && m_Voices[i].channel >= m_ChannelLimit) EndVoice(i);
    }
    if (m_DeviceOpen) Mix_AllocateChannels(m_ChannelLimit);
}

void Audio::Update(const FrameTime& frame) {
    // Collecting comes before the marking below, so without a device a one-shot survives the
    // Update that marks it and is dropped at the next collection.
    CollectFinished();
    for (auto& v : m_Voices) {
        if (!m_DeviceOpen && !v.loop && !v.music) v.silentDone = true;
    }
    if (m_AllPaused) return;
    for (std::size_t i = m_Voices.size(); i-- > 0;) {
        Voice& v = m_Voices[i];
        if (v.paused || v.fadeDuration <= 0.0f) continue;
        // Capped at the duration, so a long frame cannot overshoot: t ends at exactly 1 and the
        // factor lands on fadeTo.
        v.fadeElapsed = std::min(v.fadeDuration, v.fadeElapsed + frame.unscaledDeltaTime);
        const float t = v.fadeElapsed / v.fadeDuration;
        v.fade = v.fadeFrom + (v.fadeTo - v.fadeFrom) * t;
        if (t >= 1.0f) {
            // Marks the fade as done; a voice that faded in keeps its final factor from here on.
            v.fadeDuration = 0.0f;
            if (v.stopAfterFade) {
                EndVoice(i);
                // EndVoice has erased this voice, so v must not reach PushVolume below.
                continue;
            }
        }
        PushVolume(v);
    }
}

}  // namespace engine
