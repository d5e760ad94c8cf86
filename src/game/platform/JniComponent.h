#pragma once
// The native bridge on Android: every operation is a static call of one of the two Java
// classes of the native service, made through JNI — the framework service class
// "com.qk.jni.JniService" (ads, events, actions, exception reports) and the project service
// class (by default "com.qk.service.JniService": SDK start, vibration, login, sharing,
// rating, version, project queries). Messages from Java come back through the native
// method nativeSendMessage(receiver, method, text) of the framework class, registered here,
// which queues them on the named-receiver channel for the main thread.
//
// A Java exception thrown by a call is described in the log and cleared, and the call
// answers its default, so a missing method on the native side never takes the game down.

#include <memory>
#include <string>

#include "game/platform/PlatformInterface.h"

struct JavaVM_;

namespace game {

class JniComponent : public PlatformInterface {
public:
    static constexpr const char* kFrameworkClass = "com.qk.jni.JniService";
    static constexpr const char* kNativeSendMessage = "nativeSendMessage";

    // The process's Java VM (Android: the one the activity runs in; tests: their own).
    static void SetJavaVM(JavaVM_* vm) { s_VM = vm; }
    static JavaVM_* GetJavaVM() { return s_VM; }

    JniComponent(const std::string& className, std::string receiver);
    ~JniComponent() override;

    // Both Java service objects exist (the bridge can make calls).
    bool Ready() const;
    bool IsNative() const override { return true; }

    bool IsDebug() override;
    void InitSdk(int type) override;
    void HideLogo() override;
    void Vibrate(int time) override;
    void CheckVersion() override {}
    bool IsIphoneX() override;
    std::string GetChannel() override;
    void Login(int type) override;
    bool IsVisitor() override;
    bool CheckAd(AdsType type, const std::string& placeId) override;
    void ShowAd(AdsType type, const std::string& placeId, int px, int py) override;
    void CloseAd(AdsType type) override;
    bool CheckConfigAd(const AdParam& adParam) override;
    void ShowConfigAd(const AdParam& adParam) override;
    void CloseConfigAd(const AdParam& adParam) override;
    void ToPay(int payId, int payType) override;
    void ToShare(const std::string& title, const std::string& content,
                 const std::string& url) override;
    void OnEventCount(const std::string& eventName, const std::string& paramJson) override;
    void OnEventUserProperty(const std::string& eventName, const std::string& param) override;
    void OnUserProperty(const std::string& eventName, const std::string& param) override;
    void Rate(int star) override;
    void CopyToClipboard(const std::string& input) override;
    void SaveImageToGallery(const std::string& pngPath, const std::string& album,
                            const std::string& fileName) override;
    void OpenPrivateService(const std::string&) override {}
    void DownloadApp(const std::string& url) override;
    int GetVersionCode() override;
    void ExitGame() override;
    void OnLoginOut() override;
    std::string GetIDFVAndUA() override { return {}; }
    void CustomMethod(const std::string& eventName, const std::string& param) override;
    std::string CustomMethodByString(const std::string& eventName,
                                     const std::string& param) override;
    std::string CustomProjectMethodByString(const std::string& eventName,
                                            const std::string& param) override;
    void CheckSubscribse(const std::string& skv) override;
    void RecordCustomException(const std::string& name, const std::string& reason,
                               const std::string& stackTraceString) override;
    void OnProcessAction(const std::string& status, const std::string& p1, const std::string& p2,
                         const std::string& p3, float score) override;
    void OnResourceAction(int resourceType, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;

private:
    struct Java;
    std::unique_ptr<Java> m_Java;
    static inline JavaVM_* s_VM = nullptr;
};

}  // namespace game
