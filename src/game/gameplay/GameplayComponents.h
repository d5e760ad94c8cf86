#pragma once
// The play screen's template component types: the tap areas of the pictures
// ("DifferentBtn", "MissBtn", "WrongBtn"), the hint marker ("TipsNode") and the
// tutorial veil ("GuideMask").

namespace game {

class GameplayComponents {
public:
    // Safe to call more than once.
    static void Register();
};

}  // namespace game
