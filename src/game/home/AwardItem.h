#pragma once
// One month's cup in the awards list: the cup (grey until the month is complete), the
// month name, and either the finished days over the days of the month with a progress bar
// or, for a complete month, the done mark.

#include "engine/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class AwardItem : public engine::Component {
public:
    // Shows the cup of month `month` of `year`.
    void Show(int year, int month);
    // Re-reads the month name in the current language.
    void Relocalize();

    bool Complete() const { return m_Complete; }
    int FinishedDays() const { return m_Finished; }
    int Days() const { return m_Days; }

    engine::Image* CupIcon = nullptr;
    engine::Image* ProgressValue = nullptr;
    engine::Node* Finish = nullptr;
    engine::Text* Month = nullptr;
    engine::Text* Target = nullptr;
    int mYear = 0;
    int mMonth = 0;

private:
    bool Bind();

    engine::Node* m_Progress = nullptr;
    engine::Text* m_TargetDone = nullptr;
    engine::Text* m_TargetTotal = nullptr;
    bool m_Bound = false;
    bool m_BindOk = false;
    bool m_Complete = false;
    int m_Finished = 0;
    int m_Days = 0;
};

}  // namespace game
