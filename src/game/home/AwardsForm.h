#pragma once
// The awards (form 10009): every month's cup from the first daily month to the current
// one, a block per year from the current year down, each month with its progress.

#include <functional>
#include <vector>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class AwardsListItem;
class TemplateSlot;

class AwardsForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "AwardsForm";
    static constexpr float BlockSpacing = 24.0f;
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCloseClick();

    // The year blocks shown, newest first.
    const std::vector<AwardsListItem*>& Years() const { return m_Years; }

    engine::ScrollRect* AwardsScrollRect = nullptr;
    TemplateSlot* mAwardsListItem = nullptr;
    std::function<void()> closeCallback;
    engine::Node* logoNode = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void Build();
    void OnHomeEvent(const void* sender, const framework::GameEventArgs& e);
    void OnCommonEvent(const void* sender, const framework::GameEventArgs& e);

    engine::Node* m_Content = nullptr;
    std::vector<AwardsListItem*> m_Years;
    bool m_Subscribed = false;
};

}  // namespace game
