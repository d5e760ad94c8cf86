#pragma once
// Everything that differs between the three ways to play, in one record per mode: the
// picture's atlas and sprite names, whether it ships with the game, its title and like
// key, its statistics, the form a win opens, how a result is recorded and where "back" and
// "next" lead. The stage service, the board and the result forms read the record of the
// mode in play instead of branching on the mode.

#include <optional>
#include <string>

#include "game/gameplay/DownloadType.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/HomeNode.h"
#include "game/gameplay/PlayedPicture.h"
#include "game/player/StageResult.h"
#include "game/ui/UIFormId.h"

namespace game {

struct GameModeInfo {
    GameMode Mode;
    // The home page a start of this mode belongs to; the home screen returns there.
    HomeNode Home;
    // The kind of download that fetches a missing picture.
    DownloadType Download;
    // The form a won picture opens.
    UIFormId ResultForm;
    // The stage name of the analytics process actions.
    const char* StageName;
    // Finds build a combo, fly a spark and earn crowns by score (numbered stages); the
    // other modes score one per find.
    bool Combo;
    // A lost picture ends through the lose form (cancel on the fail form); the other modes
    // offer a restart on the fail form instead.
    bool EndsOnLoseForm;
    // Starts report analytics process actions with ProcessId.
    bool ReportsProcess;

    // Statistics: the parameter naming the picture ("Level", "Daily"; none: the events go
    // to the current album's event), the event they are sent with, and whether the board's
    // reports add the version parameters.
    const char* StatsParam;
    int StatsEvent;
    bool BoardVersionParam;
    int BackEvent;
    int QuitEvent;
    int QuitCancelEvent;

    // Names of the picture (the atlas is also its download group).
    std::string (*Atlas)(const PlayedPicture&);
    std::string (*Bg)(const PlayedPicture&);
    // The patch name format; patch i is StageAssetNames::Patch(Fg(p), i).
    std::string (*Fg)(const PlayedPicture&);
    // The board's title.
    std::string (*Title)(const PlayedPicture&);
    // The settings key prefix of the like and dislike flags ("Level_3" + "_Like").
    std::string (*LikeKey)(const PlayedPicture&);
    // The value of StatsParam.
    std::string (*StatsValue)(const PlayedPicture&);
    // The picture's id in analytics process actions.
    std::string (*ProcessId)(const PlayedPicture&);
    // How many differences the picture has.
    int (*DifferentNum)(const PlayedPicture&);
    // The picture ships with the game: on the device it needs no download record.
    bool (*Shipped)(const PlayedPicture&);
    // Records a decided session with the player service.
    void (*Record)(const StageResult&);
    // What a start does once the board is open (prefetches, the mode's own bookkeeping).
    void (*Begun)(const PlayedPicture&);
    // Starts the picture again (load-error retry, replays).
    void (*Start)(const PlayedPicture&, bool isNext);
    // Leaves the board: home or the album.
    void (*Back)();
    // The picture "next" plays after `p`; none at the end (the caller then goes back).
    std::optional<PlayedPicture> (*Next)(const PlayedPicture& p);

    static const GameModeInfo& Of(GameMode mode);

    // Sends one statistics report of the picture: StatsParam = StatsValue, `key` = `value`,
    // the version parameters when asked, then StatsEvent; albums send `value` as the
    // current album's event.
    void Report(const PlayedPicture& p, const char* key, const std::string& value,
                bool versionParams) const;
};

}  // namespace game
