#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/QKInstance.h"

namespace game {
namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class RecordService : public QKInstance<RecordService> {
public:
    void InitData() override { Trace().push_back("RecordService.InitData"); }
    void DoDestroy() override {
        ++destroyed;
        runState = 0;
    }
    int runState = 7;
    int destroyed = 0;

private:
    friend class QKInstance<RecordService>;
    RecordService() { Trace().push_back("RecordService()"); }
};

// Its initialisation touches the record service, so the record always exists first.
class StageLikeService : public QKInstance<StageLikeService> {
public:
    void InitData() override {
        Trace().push_back("StageLikeService.InitData");
        seenState = RecordService::Instance().runState;
    }
    int seenState = -1;
};

TEST(Services, FirstTouchCreatesAndInitialisesOnceInDependencyOrder) {
    Trace().clear();
    StageLikeService& stage = StageLikeService::Instance();
    EXPECT_EQ(stage.seenState, 7);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"StageLikeService.InitData", "RecordService()",
                                                 "RecordService.InitData"}));
    // A framework restart drops the run's state but keeps the objects and does not
    // initialise them again.
    RecordService& before = RecordService::Instance();
    before.DoDestroy();
    EXPECT_EQ(&RecordService::Instance(), &before);
    EXPECT_EQ(RecordService::Instance().runState, 0);
    EXPECT_EQ(Trace().size(), 3u);
}

}  // namespace
}  // namespace game
