#pragma once
// Base of every loaded asset handed out by ResourceComponent. Callers keep the shared
// pointer as long as they use the asset and give it back with UnloadAsset; the component's
// cache keeps one reference per outstanding load.

#include <string>
#include <utility>

#include "framework/AssetType.h"

namespace framework {

class Asset {
public:
    Asset(std::string assetName, std::string filePath)
        : m_AssetName(std::move(assetName)), m_FilePath(std::move(filePath)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    virtual AssetType Type() const = 0;
    // The asset path it was loaded under ("Assets/GameMain/...").
    const std::string& AssetName() const { return m_AssetName; }
    // The file it was read from (shipped tree or cache folder).
    const std::string& FilePath() const { return m_FilePath; }

    // The asset as a concrete type, or nullptr when it is of another type.
    template <typename T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
    template <typename T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }

private:
    std::string m_AssetName;
    std::string m_FilePath;
};

}  // namespace framework
