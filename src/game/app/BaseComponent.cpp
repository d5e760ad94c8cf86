/*
 * Keeps the game speed at 0 or above and passes it to the engine clock when an app is running.
 */
#include "game/app/BaseComponent.h"

#include "engine/App.h"
#include "engine/Time.h"

namespace game {

void BaseComponent::SetGameSpeed(float speed) {
    m_GameSpeed = speed < 0.0f ? 0.0f : speed;
    if (engine::App* app = engine::App::Current()) app->Time().SetTimeScale(m_GameSpeed);
}

}  // namespace game
