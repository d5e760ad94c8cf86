#pragma once
// The resource update of the launch: asks the resource manager which files of the
// resource group "Base" are missing or outdated, downloads the group when anything is,
// shows the progress on the update screen and then goes on to the preload. A group
// that ends with errors is offered again ("Retry") rather than letting the preload wait
// on files that are not there.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/NodeRef.h"
#include "game/app/ProcedureBase.h"

namespace framework {
class GameEventArgs;
}

namespace game {

class UpdateResourceForm;

class ProcedureUpdateResource : public ProcedureBase {
public:
    static constexpr int MaxRetryTime = 3;
    static constexpr const char* BaseGroup = "Base";

    // One file of the download: bytes done of its compressed length.
    class UpdateLengthData {
    public:
        UpdateLengthData(std::string name, std::int64_t totalLength)
            : m_Name(std::move(name)), TotalLength(totalLength) {}
        const std::string& Name() const { return m_Name; }

        std::string m_Name;
        std::int64_t Length = 0;
        std::int64_t TotalLength = 0;
    };

    ProcedureUpdateResource();
    ~ProcedureUpdateResource() override;

    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // "Downloading..." + done + "/" + total over the files that have started.
    std::string ProgressText() const;
    // Done ÷ total; with nothing started, 1 once the group is complete, else 0.
    float ProgressValue() const;

    int UpdateCount() const { return m_UpdateCount; }
    std::int64_t UpdateTotalZipLength() const { return m_UpdateTotalZipLength; }
    int UpdateSuccessCount() const { return m_UpdateSuccessCount; }
    const std::vector<UpdateLengthData>& Entries() const { return m_UpdateLengthData; }
    UpdateResourceForm* Form() const { return m_FormNode ? m_UpdateResourceForm : nullptr; }
    bool UpdateAllComplete() const { return m_UpdateAllComplete; }

private:
    void Subscribe();
    void Unsubscribe();
    void CheckResources();
    void OnCheckComplete(int movedCount, int removedCount, int updateCount,
                         std::int64_t updateTotalLength, std::int64_t updateTotalZipLength);
    void StartUpdate();
    void RetryUpdate();
    void OnUpdateComplete(const std::string& groupName, bool result);
    void OnResourceUpdateStart(const framework::GameEventArgs& e);
    void OnResourceUpdateChanged(const framework::GameEventArgs& e);
    void OnResourceUpdateSuccess(const framework::GameEventArgs& e);
    void OnResourceUpdateFailure(const framework::GameEventArgs& e);
    UpdateLengthData* Find(const std::string& name);
    void RefreshProgress();
    // Bytes done and total over the files that have started.
    std::pair<std::int64_t, std::int64_t> Sums() const;
    void DestroyForm();

    bool m_UpdateAllComplete = false;
    bool m_GroupSucceeded = false;
    int m_UpdateCount = 0;
    std::int64_t m_UpdateTotalZipLength = 0;
    int m_UpdateSuccessCount = 0;
    std::vector<UpdateLengthData> m_UpdateLengthData;
    UpdateResourceForm* m_UpdateResourceForm = nullptr;
    engine::NodeRef m_FormNode;  // the screen's node; null once the scene has gone
    int RetryTime = 0;
    bool m_Subscribed = false;
    // Bumped on every entry and leave, so that a completion or prompt of an earlier run
    // changes nothing.
    unsigned m_Run = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace game
