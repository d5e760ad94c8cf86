/*
 * Plays sounds in named groups on the engine's mixer once their clips have loaded. A request keeps
 * one serial id through two stages: it waits in m_Loading until its clip arrives, then becomes an
 * entry in m_Playing that holds the clip. Cancelling a load leaves the id in m_ReleaseOnLoad, so a
 * clip that arrives late is given back instead of played. Update has to run regularly, since it
 * moves the pause and resume fades and unloads the clips of sounds the mixer has finished with.
 */
#include "framework/SoundComponent.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/AudioClipAsset.h"

namespace framework {

namespace {

// Our priorities grow with importance; the mixer's numbers shrink with it.
int EnginePriority(int priority) {
    // The subtraction flips the scale: priority 0 gives kDefaultPriority itself, and priority 10
    // gives a number ten lower before clamping. Priorities far enough out to hit 0 or 256 become
    // equal for the mixer, though ChooseVictim still tells them apart.
    return std::clamp(engine::Audio::kDefaultPriority - priority, 0, 256);
}

}  // namespace

SoundComponent::SoundComponent(ResourceComponent& resources, engine::Audio& audio)
    : m_Resources(resources), m_Audio(audio) {}

SoundComponent::~SoundComponent() {
    // Shutdown may have run already; a second run finds the lists empty.
    Shutdown();
}

bool SoundComponent::AddSoundGroup(const std::string& groupName,
                                   bool avoidBeingReplacedBySamePriority, bool mute, float volume,
                                   int agentCount, bool streamed) {
    // Names must be unique because GetSoundGroup returns the first match, so a second group of the
    // same name could not be reached.
    if (groupName.empty() || HasSoundGroup(groupName)) {
        engine::Log::Warning("Sound group '" + groupName + "' is invalid or exists already.");
        return false;
    }
    m_Groups.push_back(std::make_unique<SoundGroup>(
        m_Audio, groupName, avoidBeingReplacedBySamePriority, mute, volume, agentCount, streamed));
    return true;
}

// The pointer stays owned by this component. Adding groups does not move existing ones, as each
// has its own allocation, but Shutdown destroys them all.
SoundGroup* SoundComponent::GetSoundGroup(const std::string& groupName) const {
    for (const auto& g : m_Groups) {
        if (g->Name() == groupName) return g.get();
    }
    return nullptr;
}

std::vector<SoundGroup*> SoundComponent::GetAllSoundGroups() const {
    std::vector<SoundGroup*> groups;
    for (const auto& g : m_Groups) groups.push_back(g.get());
    return groups;
}

int SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                              int loadPriority, PlaySoundParams params, std::any userData) {
    if (soundAssetName.empty()) {
        engine::Log::Warning("Sound asset name is invalid.");
        return 0;
    }
    if (!HasSoundGroup(soundGroupName)) {
        engine::Log::Warning("Sound group '" + soundGroupName + "' is invalid.");
        return 0;
    }
    if (params.time != 0.0f) {
        engine::Log::Debug("Sound '" + soundAssetName +
                           "' starts at its beginning; start times "
                           "are not supported.");
    }
    // Incremented before use, so the first id is 1 and 0 stays free to mean "refused".
    const int serialId = ++m_NextSerialId;
    // Recorded before LoadAsset is called, so that a callback finds the entry however early it
    // runs; without an entry OnClipLoaded would give the clip back unplayed.
    m_Loading.emplace(serialId,
                      Loading{soundAssetName, soundGroupName, params, std::move(userData)});
    LoadAssetCallbacks callbacks;
    callbacks.success = [this](const std::string&, std::shared_ptr<Asset> asset, float,
                               const std::any& user) {
        OnClipLoaded(std::any_cast<int>(user), asset);
    };
    callbacks.failure = [this](const std::string&, LoadResourceStatus, const std::string& error,
                               const std::any& user) {
        OnClipFailed(std::any_cast<int>(user), error);
    };
    m_Resources.LoadAsset(soundAssetName, AssetType::AudioClip, loadPriority, std::move(callbacks),
                          serialId);
    return serialId;
}

void SoundComponent::OnClipFailed(int serialId, const std::string& error) {
    // A cancelled load that fails has no clip to give back, so its id is just dropped. Its
    // m_Loading entry is already gone, which also keeps the warning below from being logged.
    m_ReleaseOnLoad.erase(serialId);
    const auto it = m_Loading.find(serialId);
    if (it == m_Loading.end()) return;
    engine::Log::Warning("Play sound failure, asset name '" + it->second.assetName +
                         "', error message '" + error + "'.");
    m_Loading.erase(it);
}

// Takes over the loaded clip: every path either unloads it or stores it in m_Playing, where
// Release unloads it later. A new early return here has to unload it too.
void SoundComponent::OnClipLoaded(int serialId, const std::shared_ptr<Asset>& asset) {
    const auto it = m_Loading.find(serialId);
    // The erase comes first in the condition so that a cancelled id is removed from
    // m_ReleaseOnLoad as it is used up.
    if (m_ReleaseOnLoad.erase(serialId) > 0 || it == m_Loading.end()) {
        if (it != m_Loading.end()) m_Loading.erase(it);
        m_Resources.UnloadAsset(asset);
        return;
    }
    // Moved out before the erase destroys the entry, since the names and parameters are needed
    // further down.
    const Loading loading = std::move(it->second);
    m_Loading.erase(it);
    SoundGroup* group = GetSoundGroup(loading.groupName);
    const auto* clip = asset->As<AudioClipAsset>();
    if (!group || !clip) {
        m_Resources.UnloadAsset(asset);
        return;
    }
    const PlaySoundParams& params = loading.params;
    // The limit is checked when the clip arrives, not when PlaySound is called, so sounds compete
    // in the order their loads finish.
    if (PlayingCount(group->Name()) >= group->SoundAgentCount()) {
        Playing* victim = ChooseVictim(*group, params.priority);
        if (!victim) {
            engine::Log::Debug("Sound '" + loading.assetName +
                               "' is not played: every agent of "
                               "group '" +
                               group->Name() + "' plays a more important sound.");
            m_Resources.UnloadAsset(asset);
            return;
        }
        m_Audio.Stop(victim->soundId, 0.0f);
        // Marked at once because PlayingCount and ChooseVictim skip stopping entries, which frees
        // the agent now. The entry and its clip stay until Update finds the sound no longer
        // playing.
        victim->stopping = true;
    }
    engine::SoundId id = 0;
    // The music stream gets no mixer priority; for a streamed group params.priority counts only in
    // ChooseVictim.
    if (group->Streamed()) {
        engine::Audio::MusicParams music;
        music.group = group->Name();
        music.volume = params.volumeInSoundGroup;
        music.loop = params.loop;
        music.fadeInSeconds = params.fadeInSeconds;
        id = m_Audio.PlayMusic(clip->Clip(), music);
    } else {
        engine::Audio::PlayParams play;
        play.group = group->Name();
        play.volume = params.volumeInSoundGroup;
        play.loop = params.loop;
        play.priority = EnginePriority(params.priority);
        play.fadeInSeconds = params.fadeInSeconds;
        id = m_Audio.Play(clip->Clip(), play);
    }
    if (id == 0) {
        engine::Log::Warning("Sound '" + loading.assetName + "' could not be started.");
        m_Resources.UnloadAsset(asset);
        return;
    }
    Playing p;
    p.serialId = serialId;
    p.groupName = group->Name();
    p.priority = params.priority;
    // A rising start number, which lets ChooseVictim find the oldest of several equal sounds.
    p.order = m_NextOrder++;
    p.soundId = id;
    p.clip = asset;
    p.volume = params.volumeInSoundGroup;
    m_Playing.push_back(std::move(p));
}

// Picks the lowest priority that the new sound may replace and, among equals, the one started
// first. With priorities 5, 3, 3 playing and a new sound of 4, the older 3 goes. A new 3 also
// takes the older 3, unless the group avoids same-priority replacement; then the result is null.
// The pointer points into m_Playing, so it must not be used after an entry is added or erased.
SoundComponent::Playing* SoundComponent::ChooseVictim(const SoundGroup& group, int priority) {
    Playing* victim = nullptr;
    for (Playing& p : m_Playing) {
        if (p.stopping || p.groupName != group.Name()) continue;
        const bool beatable = p.priority < priority ||
                              (p.priority == priority && !group.AvoidBeingReplacedBySamePriority());
        if (!beatable) continue;
        if (!victim || p.priority < victim->priority ||
            (p.priority == victim->priority && p.order < victim->order)) {
            victim = &p;
        }
    }
    return victim;
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
    if (m_Loading.erase(serialId) > 0) {
        // The load itself keeps running; the id waits here until OnClipLoaded or OnClipFailed
        // removes it.
        m_ReleaseOnLoad.insert(serialId);
        return true;
    }
    Playing* p = Find(serialId);
    if (!p || p->stopping) return false;
    p->stopping = true;
    // A ramp left running would keep setting the volume during the fade-out, and one with
    // pauseAtEnd would pause the sound before it ended.
    p->ramping = false;
    m_Audio.Stop(p->soundId, std::max(0.0f, fadeOutSeconds));
    return true;
}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
    for (Playing& p : m_Playing) {
        if (p.stopping) continue;
        p.stopping = true;
        p.ramping = false;
        m_Audio.Stop(p.soundId, std::max(0.0f, fadeOutSeconds));
    }
}

void SoundComponent::StopAllLoadingSounds() {
    for (const auto& [serialId, loading] : m_Loading) m_ReleaseOnLoad.insert(serialId);
    m_Loading.clear();
}

bool SoundComponent::PauseSound(int serialId, float fadeOutSeconds) {
    Playing* p = Find(serialId);
    if (!p || p->stopping) return false;
    if (fadeOutSeconds > 0.0f) {
        // Returns before the sound is paused: Update does that when the ramp reaches 0.
        StartRamp(*p, 1.0f, 0.0f, fadeOutSeconds, true);
        return true;
    }
    p->ramping = false;
    return m_Audio.Pause(p->soundId);
}

bool SoundComponent::ResumeSound(int serialId, float fadeInSeconds) {
    Playing* p = Find(serialId);
    if (!p || p->stopping) return false;
    // Resumed before the ramp starts, so the fade-in is heard. Either branch below also replaces a
    // pause fade still under way, so its pauseAtEnd no longer takes effect.
    const bool resumed = m_Audio.Resume(p->soundId);
    if (fadeInSeconds > 0.0f) {
        StartRamp(*p, 0.0f, 1.0f, fadeInSeconds, false);
    } else {
        p->ramping = false;
        m_Audio.SetVolume(p->soundId, p->volume);
    }
    return resumed;
}

void SoundComponent::StartRamp(Playing& p, float from, float to, float seconds, bool pauseAtEnd) {
    p.ramping = true;
    p.from = from;
    p.to = to;
    p.length = seconds;
    p.elapsed = 0.0f;
    p.pauseAtEnd = pauseAtEnd;
    // Sets the starting volume now rather than at the next Update, so a fade-in does not begin
    // with a moment at full volume.
    m_Audio.SetVolume(p.soundId, p.volume * from);
}

std::vector<int> SoundComponent::GetAllLoadingSoundSerialIds() const {
    std::vector<int> ids;
    for (const auto& [serialId, loading] : m_Loading) ids.push_back(serialId);
    return ids;
}

bool SoundComponent::IsPlayingSound(int serialId) const {
    const Playing* p = Find(serialId);
    // Asks the mixer as well, because an entry outlives its finished sound until the next Update.
    return p && m_Audio.IsPlaying(p->soundId);
}

int SoundComponent::PlayingCount(const std::string& groupName) const {
    int count = 0;
    for (const Playing& p : m_Playing) {
        if (!p.stopping && p.groupName == groupName && m_Audio.IsPlaying(p.soundId)) ++count;
    }
    return count;
}

engine::SoundId SoundComponent::EngineSoundId(int serialId) const {
    const Playing* p = Find(serialId);
    return p ? p->soundId : 0;
}

SoundComponent::Playing* SoundComponent::Find(int serialId) {
    for (Playing& p : m_Playing) {
        if (p.serialId == serialId) return &p;
    }
    return nullptr;
}

const SoundComponent::Playing* SoundComponent::Find(int serialId) const {
    for (const Playing& p : m_Playing) {
        if (p.serialId == serialId) return &p;
    }
    return nullptr;
}

void SoundComponent::Release(Playing& p) {
    if (p.clip) m_Resources.UnloadAsset(p.clip);
    // The empty pointer prevents a second unload and marks the entry for removal in Update.
    p.clip.reset();
}

void SoundComponent::Update(const engine::FrameTime& frame) {
    if (m_Playing.empty()) return;
    for (Playing& p : m_Playing) {
        if (!p.ramping) continue;
        // Unscaled time keeps fades at their real length when game time is slowed or stopped.
        p.elapsed += frame.unscaledDeltaTime;
        const float t = p.length > 0.0f ? std::min(1.0f, p.elapsed / p.length) : 1.0f;
        // For volume 0.8 fading from 1 to 0 over 2 seconds, 0.5 seconds gives t = 0.25, a factor
        // of 0.75 and a volume of 0.6.
        m_Audio.SetVolume(p.soundId, p.volume * (p.from + (p.to - p.from) * t));
        if (t < 1.0f) continue;
        p.ramping = false;
        if (p.pauseAtEnd) {
            // Paused before the volume goes back up, so the full volume is not heard.
            m_Audio.Pause(p.soundId);
            m_Audio.SetVolume(p.soundId, p.volume);  // a later resume starts at full volume
        }
    }
    // Sounds the mixer finished (or that were stopped) give their clip back.
    for (Playing& p : m_Playing) {
        if (!m_Audio.IsPlaying(p.soundId)) Release(p);
    }
    std::erase_if(m_Playing, [](const Playing& p) { return !p.clip; });
}

void SoundComponent::Shutdown() {
    for (Playing& p : m_Playing) {
        m_Audio.Stop(p.soundId, 0.0f);
        Release(p);
    }
    m_Playing.clear();
    // Moves the pending ids to m_ReleaseOnLoad, so clips that arrive after this are unloaded
    // rather than played.
    StopAllLoadingSounds();
    m_Groups.clear();
}

}  // namespace framework
