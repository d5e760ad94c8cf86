/*
 * Loads three start-up texts from the resource folder and later turns them into records and
 * dictionary entries. LoadFrom only stores the raw texts, so it has to run before InitBuildInfo
 * and InitDefaultDictionary, which work from them. Problems end in a warning or an empty optional,
 * not in an exception from the record parsers.
 */
#include "game/app/BuiltinDataComponent.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "framework/LocalizationComponent.h"
#include "game/app/GameEntryBase.h"

namespace game {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable file and an empty one look the same to the caller: both give an empty text.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void BuiltinDataComponent::LoadFrom(const std::filesystem::path& resourceRoot) {
    m_BuildInfoTextAsset = ReadText(resourceRoot / BuildInfoAsset);
    mAndroidBuildInfoTextAsset = ReadText(resourceRoot / VersionInfoAsset);
    m_DefaultDictionaryTextAsset = ReadText(resourceRoot / DefaultDictionaryAsset);
}

void BuiltinDataComponent::InitBuildInfo() {
    // The two records are read independently: a bad build record must not take away the
    // version record that the offline start falls back on.
    if (m_BuildInfoTextAsset.empty()) {
        engine::Log::Warning("Build info can not be found or empty.");
    } else {
        m_BuildInfo = BuildInfo::Parse(m_BuildInfoTextAsset);
        if (!m_BuildInfo) engine::Log::Warning("Parse build info failure.");
    }
    // A missing version text is passed over silently and leaves mVersionInfo without a value, so
    // users of GetVersionInfo must test it first.
    if (mAndroidBuildInfoTextAsset.empty()) return;
    mVersionInfo = VersionInfo::Parse(mAndroidBuildInfoTextAsset);
    if (!mVersionInfo) engine::Log::Warning("Parse build info failure.");
}

void BuiltinDataComponent::InitDefaultDictionary() {
    if (m_DefaultDictionaryTextAsset.empty()) {
        engine::Log::Warning("Default dictionary can not be found or empty.");
        return;
    }
    if (!GameEntryBase::Localization().ParseData(m_DefaultDictionaryTextAsset)) {
        engine::Log::Warning("Parse default dictionary failure.");
    }
}

}  // namespace game
