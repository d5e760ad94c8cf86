#pragma once
// The sound manager: plays sound assets by path in named groups. PlaySound answers a serial
// id at once; the clip loads through the resource manager and plays when it arrives, if
// the group has an agent for it (see SoundGroup). Sounds stop, pause and resume by serial
// id, with fades. Clips stay loaded while they play and are given back afterwards.

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "framework/FrameworkComponent.h"
#include "framework/PlaySoundParams.h"
#include "framework/ResourceComponent.h"
#include "framework/SoundGroup.h"

namespace framework {

class SoundComponent final : public FrameworkComponent {
public:
    // `audio` is the engine's device; the engine updates it every frame.
    SoundComponent(ResourceComponent& resources, engine::Audio& audio);
    ~SoundComponent() override;
    SoundComponent(const SoundComponent&) = delete;
    SoundComponent& operator=(const SoundComponent&) = delete;

    int Priority() const override { return 10; }
    const char* Name() const override { return "Sound"; }
    void Update(const engine::FrameTime& frame) override;
    // Stops every sound and forgets loads and groups.
    void Shutdown() override;

    // False when the name is empty or taken.
    bool AddSoundGroup(const std::string& groupName, bool avoidBeingReplacedBySamePriority = false,
                       bool mute = false, float volume = 1.0f, int agentCount = 1,
                       bool streamed = false);
    bool HasSoundGroup(const std::string& groupName) const {
        return GetSoundGroup(groupName) != nullptr;
    }
    SoundGroup* GetSoundGroup(const std::string& groupName) const;
    std::vector<SoundGroup*> GetAllSoundGroups() const;

    // Serial id (> 0), or 0 when refused at once (empty asset name, unknown group).
    int PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                  int loadPriority = 0, PlaySoundParams params = {}, std::any userData = {});
    // Stops a playing sound (fading out) or cancels one still loading. False when unknown.
    bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
    void StopAllLoadedSounds(float fadeOutSeconds = 0.0f);
    void StopAllLoadingSounds();
    bool PauseSound(int serialId, float fadeOutSeconds = 0.0f);
    bool ResumeSound(int serialId, float fadeInSeconds = 0.0f);

    bool IsLoadingSound(int serialId) const { return m_Loading.contains(serialId); }
    std::vector<int> GetAllLoadingSoundSerialIds() const;
    // Playing, paused or fading out.
    bool IsPlayingSound(int serialId) const;
    // Sounds of a group that hold an agent.
    int PlayingCount(const std::string& groupName) const;
    // The engine sound a serial id plays as (0 when none); for volume checks.
    engine::SoundId EngineSoundId(int serialId) const;

private:
    struct Loading {
        std::string assetName;
        std::string groupName;
        PlaySoundParams params;
        std::any userData;
    };
    struct Playing {
        int serialId = 0;
        std::string groupName;
        int priority = 0;
        std::uint64_t order = 0;
        engine::SoundId soundId = 0;
        std::shared_ptr<Asset> clip;
        float volume = 1.0f;  // volume in group
        bool stopping = false;
        // A pause or resume fade: volume factor from `from` to `to` over `length` seconds.
        bool ramping = false;
        float from = 1.0f, to = 1.0f, length = 0.0f, elapsed = 0.0f;
        bool pauseAtEnd = false;
    };

    void OnClipLoaded(int serialId, const std::shared_ptr<Asset>& asset);
    void OnClipFailed(int serialId, const std::string& error);
    Playing* ChooseVictim(const SoundGroup& group, int priority);
    Playing* Find(int serialId);
    const Playing* Find(int serialId) const;
    void StartRamp(Playing& p, float from, float to, float seconds, bool pauseAtEnd);
    void Release(Playing& p);

    ResourceComponent& m_Resources;
    engine::Audio& m_Audio;
    std::vector<std::unique_ptr<SoundGroup>> m_Groups;
    std::map<int, Loading> m_Loading;
    std::set<int> m_ReleaseOnLoad;
    std::vector<Playing> m_Playing;
    int m_NextSerialId = 0;
    std::uint64_t m_NextOrder = 0;
};

}  // namespace framework
