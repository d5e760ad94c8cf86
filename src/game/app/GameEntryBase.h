#pragma once
// The static access point to the framework: every framework component and the engine
// objects the game needs, stored once when the launch scene starts and read everywhere
// afterwards (GameEntry::UI(), GameEntry::Event(), GameEntry::Setting() …).
//
// Slots are filled by the launch scene before any game code runs; reading an empty slot
// is a programming error and aborts with a message naming the slot.

#include "framework/ShutdownType.h"

namespace engine {
class App;
class Node;
class RectTransform;
}  // namespace engine

namespace framework {
class FrameworkCore;
class EventSystem;
class DataTableComponent;
class SettingComponent;
class LocalizationComponent;
class ResourceComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
class ProcedureManager;
}  // namespace framework

namespace game {

class BaseComponent;
class PlatformComponentBase;
class QKConfigComponent;

class GameEntryBase {
public:
    static engine::App& App();
    static framework::FrameworkCore& Core();
    static BaseComponent& Base();
    static framework::DataTableComponent& DataTable();
    static framework::EventSystem& Event();
    static framework::LocalizationComponent& Localization();
    static framework::ProcedureManager& Procedure();
    static framework::ResourceComponent& Resource();
    static framework::SettingComponent& Setting();
    static framework::SoundComponent& Sound();
    static framework::UIComponent& UI();
    static framework::WebRequestComponent& WebRequest();
    static PlatformComponentBase& Platform();
    static QKConfigComponent& QKConfig();
    // The node under which every form is placed ("Builtin/UI/UI Form Instances").
    static engine::Node* UIRoot() { return s_UIRoot; }

    // Whether each optional slot is filled (code that may run before start-up asks).
    static bool HasCore() { return s_Core != nullptr; }
    static bool HasPlatform() { return s_Platform != nullptr; }
    static bool HasQKConfig() { return s_QKConfig != nullptr; }
    static bool HasUI() { return s_UI != nullptr; }
    static bool HasLocalization() { return s_Localization != nullptr; }
    static bool HasResource() { return s_Resource != nullptr; }

    // Clears the image caches for a restart or quit, then shuts the framework down.
    static void Shutdown(framework::ShutdownType shutdownType);

    // Filled by the launch scene.
    static void SetApp(engine::App* app) { s_App = app; }
    static void SetCore(framework::FrameworkCore* core);
    static void SetPlatform(PlatformComponentBase* platform) { s_Platform = platform; }
    static void SetQKConfig(QKConfigComponent* config) { s_QKConfig = config; }
    static void SetBase(BaseComponent* base) { s_Base = base; }
    static void SetUIRoot(engine::Node* root) { s_UIRoot = root; }
    // Empties every slot (the launch scene is torn down).
    static void ClearAll();

private:
    static inline engine::App* s_App = nullptr;
    static inline framework::FrameworkCore* s_Core = nullptr;
    static inline BaseComponent* s_Base = nullptr;
    static inline framework::DataTableComponent* s_DataTable = nullptr;
    static inline framework::EventSystem* s_Event = nullptr;
    static inline framework::LocalizationComponent* s_Localization = nullptr;
    static inline framework::ProcedureManager* s_Procedure = nullptr;
    static inline framework::ResourceComponent* s_Resource = nullptr;
    static inline framework::SettingComponent* s_Setting = nullptr;
    static inline framework::SoundComponent* s_Sound = nullptr;
    static inline framework::UIComponent* s_UI = nullptr;
    static inline framework::WebRequestComponent* s_WebRequest = nullptr;
    static inline PlatformComponentBase* s_Platform = nullptr;
    static inline QKConfigComponent* s_QKConfig = nullptr;
    static inline engine::Node* s_UIRoot = nullptr;
};

}  // namespace game
