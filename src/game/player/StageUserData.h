#pragma once
// The player's result on one numbered stage: best crown tier, play count and the flags the
// stage list reads. Persisted inside PlayerData.

namespace game {

struct StageUserData {
    int StageId = 0;
    // Best crown tier so far (0 none … 4 colourful); never lowered.
    int StarNum = 0;
    // Set when the stage first earns a crown; the stage list plays its presentation once.
    bool IsPassNewStage = false;
    int PlayCount = 0;
    // Started but never ended; entries with false count toward the furthest stage reached.
    bool IsNewStage = false;
    bool IsLike = false;

    bool operator==(const StageUserData&) const = default;
};

}  // namespace game
