/*
 * Keeps one static pointer per framework component, so that game code reaches them without asking
 * the core each time. SetCore fills most of the slots from a core, the accessors return them as
 * references, and ClearAll empties them. An accessor called while its slot is null ends the
 * process, so SetCore has to come before the first use.
 */
#include "game/app/GameEntryBase.h"

#include <cstdio>
#include <cstdlib>

#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "framework/UIComponent.h"
#include "framework/WebRequestComponent.h"
#include "game/app/BaseComponent.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {
namespace {

// Turns a slot into a reference. The name serves only the error message, which goes to stderr. The
// anonymous namespace keeps this template local, so the same helper in another source file does
// not clash with it.
template <typename T>
T& Require(T* slot, const char* name) {
    if (slot == nullptr) {
        std::fprintf(stderr, "GameEntry.%s is used before the launch scene filled it\n", name);
        // abort() also stops release builds, where an assert may be compiled out.
        std::abort();
    }
    return *slot;
}

}  // namespace

// SetCore does not fill this slot, so a core alone does not make App() usable.
engine::App& GameEntryBase::App() { return Require(s_App, "App"); }
framework::FrameworkCore& GameEntryBase::Core() { return Require(s_Core, "Core"); }
BaseComponent& GameEntryBase::Base() { return Require(s_Base, "Base"); }
framework::DataTableComponent& GameEntryBase::DataTable() { return Require(s_DataTable, "DataTable"); }
framework::EventSystem& GameEntryBase::Event() { return Require(s_Event, "Event"); }
framework::LocalizationComponent& GameEntryBase::Localization() { return Require(s_Localization, "Localization"); }
framework::ProcedureManager& GameEntryBase::Procedure() { return Require(s_Procedure, "Procedure"); }
framework::ResourceComponent& GameEntryBase::Resource() { return Require(s_Resource, "Resource"); }
framework::SettingComponent& GameEntryBase::Setting() { return Require(s_Setting, "Setting"); }
framework::SoundComponent& GameEntryBase::Sound() { return Require(s_Sound, "Sound"); }
framework::UIComponent& GameEntryBase::UI() { return Require(s_UI, "UI"); }
framework::WebRequestComponent& GameEntryBase::WebRequest() { return Require(s_WebRequest, "WebRequest"); }
PlatformComponentBase& GameEntryBase::Platform() { return Require(s_Platform, "Platform"); }
QKConfigComponent& GameEntryBase::QKConfig() { return Require(s_QKConfig, "QKConfig"); }

void GameEntryBase::SetCore(framework::FrameworkCore* core) {
    s_Core = core;
    // A null core resets s_Core alone; the component slots keep their pointers until ClearAll.
    if (core == nullptr) return;
    // Looked up once, in this order, and read everywhere afterwards.
    s_Base = core->GetComponent<BaseComponent>();
    // A lookup that gives null is not reported here; it shows when the matching accessor is first
    // called. Components added to the core later stay unseen until SetCore runs again.
    s_DataTable = core->GetComponent<framework::DataTableComponent>();
    s_Event = core->GetComponent<framework::EventSystem>();
    s_Localization = core->GetComponent<framework::LocalizationComponent>();
    s_Procedure = core->GetComponent<framework::ProcedureManager>();
    s_Resource = core->GetComponent<framework::ResourceComponent>();
    s_Setting = core->GetComponent<framework::SettingComponent>();
    s_Sound = core->GetComponent<framework::SoundComponent>();
    s_UI = core->GetComponent<framework::UIComponent>();
    s_WebRequest = core->GetComponent<framework::WebRequestComponent>();
    s_QKConfig = core->GetComponent<QKConfigComponent>();
    // A platform already in the slot wins over the core's own, also when SetCore is called for a
    // new core. After ClearAll the slot is null and the lookup decides again.
    if (s_Platform == nullptr) s_Platform = core->GetComponent<PlatformComponentBase>();
}

// Drops the pointers without deleting what they point to.
void GameEntryBase::ClearAll() {
    s_App = nullptr;
    s_Core = nullptr;
    s_Base = nullptr;
    s_DataTable = nullptr;
    s_Event = nullptr;
    s_Localization = nullptr;
    s_Procedure = nullptr;
    s_Resource = nullptr;
    s_Setting = nullptr;
    s_Sound = nullptr;
    s_UI = nullptr;
    s_WebRequest = nullptr;
    s_Platform = nullptr;
    s_QKConfig = nullptr;
    s_UIRoot = nullptr;
}

void GameEntryBase::Shutdown(framework::ShutdownType shutdownType) {
    // Without a core there is nothing to shut down, so an early call does nothing.
    if (s_Core == nullptr) return;
    s_Core->Shutdown(shutdownType);
}

}  // namespace game
