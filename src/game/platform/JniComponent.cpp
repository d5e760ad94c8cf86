/*
 * Carries the game's platform calls to static methods of two Java service classes, and Java's
 * messages back into the game. The constructor creates both service objects and registers the
 * native entry. Calls then go through Java::Invoke, which finds the thread's environment, looks up
 * the method, builds the arguments and clears exceptions; RecordCustomException does these steps
 * itself because it builds several Java objects. When Java, a class or a method is missing, a call
 * returns a default such as false, 0 or empty text. Messages from Java are converted to UTF-8 and
 * posted to the shared NativeMessageChannel.
 */
#include "game/platform/JniComponent.h"

#include <jni.h>

#include <charconv>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "game/app/QKString.h"
#include "game/platform/AdParam.h"
#include "game/platform/NativeMessageChannel.h"
#include "game/platform/StackTraceParser.h"

namespace game {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr const char* kString = "Ljava/lang/String;";

// Java strings are UTF-16; the game's texts are UTF-8. Converting ourselves (rather than
// through the "modified UTF-8" calls) keeps characters outside the BMP intact.
std::u16string Utf8ToUtf16(const std::string& in) {
    std::u16string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        // The replacement character stands unless a full sequence decodes, and a length of 1 makes
        // the loop resume at the very next byte after a bad one.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text must not be read past the buffer.
            if (i + len > in.size()) {
                len = 1;
            } else {
                // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
                // 2, 3 and 4. For E2 82 AC the value runs 2, 130, 8364, which is U+20AC.
                char32_t value = c & (0xFF >> (len + 1));
                bool ok = true;
                for (std::size_t k = 1; k < len; ++k) {
                    const auto cc = static_cast<unsigned char>(in[i + k]);
                    if ((cc >> 6) != 0x2) ok = false;
                    value = (value << 6) | (cc & 0x3F);
                }
                // Surrogates and values above U+10FFFF are no characters, so they are replaced
                // like broken sequences.
                if (ok && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
                    cp = value;
                } else {
                    len = 1;
                }
            }
        }
        // UTF-16 needs two units here: U+1F600 becomes 0xF600 after the subtraction, then D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Picks the shortest form by range, with six bits in each following byte. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A null Java string reads as empty text, so callers need no check of their own.
std::string ToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = chars[i];
        // A high surrogate counts only with a low one behind it, and the pair takes two units:
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A lone surrogate becomes U+FFFD
        // below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    // GetStringChars may pin or copy the characters, so each successful get needs this release.
    env->ReleaseStringChars(text, chars);
    return out;
}

// The result is a local reference that belongs to the caller's local frame. The length is passed
// along, so a zero character inside the text does not end it.
jstring ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string utf16 = Utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

// Builds a JNI method descriptor: the arguments "I" and kString with the result "Z" give
// "(ILjava/lang/String;)Z".
std::string Sig(std::initializer_list<const char*> args, const char* result) {
    std::string sig = "(";
    for (const char* a : args) sig += a;
    return sig + ")" + result;
}

// The native entry Java calls to send a message into the game; any thread.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring receiver, jstring method,
                               jstring text) {
    // The texts are converted before posting, so the message holds no Java references, which would
    // end with this call.
    NativeMessageChannel::Shared().Post(ToUtf8(env, receiver), ToUtf8(env, method),
                                        ToUtf8(env, text));
}

}  // namespace

// The Java side of the component. A class here stays null when its service object could not be
// made, and Invoke then returns the fallback. The method cache relies on the global class
// references, which keep the classes loaded and their method ids valid.
struct JniComponent::Java {
    jclass project = nullptr;  // global references
    jclass framework = nullptr;
    jobject mAndroidObject = nullptr;
    jobject mBaseAndroidObject = nullptr;
    std::unordered_map<std::string, jmethodID> methods;

    // A JNIEnv belongs to one thread, so it is fetched for each call and not stored.
    static JNIEnv* Env() {
        JavaVM* vm = JniComponent::GetJavaVM();
        if (vm == nullptr) return nullptr;
        JNIEnv* env = nullptr;
        const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
        // A thread that Java has not seen yet is attached first; other failures count as having no
        // environment.
        if (got == JNI_EDETACHED) {
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
                return nullptr;
        } else if (got != JNI_OK) {
            return nullptr;
        }
        return env;
    }

    // True (after describing and clearing it) when the last call threw.
    static bool Threw(JNIEnv* env, const std::string& what) {
        if (!env->ExceptionCheck()) return false;
        // The throwable is fetched before the clear, which would drop it, and cleared before the
        // calls below, because JNI forbids most calls while an exception is pending.
        jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        std::string message;
        if (thrown != nullptr) {
            jclass throwable = env->FindClass("java/lang/Throwable");
            jmethodID toString =
                throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;")
                          : nullptr;
            if (toString != nullptr) {
                auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
                // The object's own toString can throw too; the report then goes out with an empty
                // message.
                if (env->ExceptionCheck()) {
                    env->ExceptionClear();
                } else {
                    message = ToUtf8(env, text);
                }
            }
        }
        engine::Log::Error("Java call " + what + " failed: " + message);
        return true;
    }

    // Creates one service object with its no-argument constructor.
    bool Make(JNIEnv* env, const std::string& className, jclass& cls, jobject& object) {
        std::string path = className;
        // FindClass wants slashes: "com.qk.jni.JniService" becomes "com/qk/jni/JniService".
        for (char& c : path) c = c == '.' ? '/' : c;
        jclass local = env->FindClass(path.c_str());
        // Threw runs first so that the pending class-not-found exception is cleared even though
        // the null result alone would tell.
        const bool missing = Threw(env, "FindClass " + className) || local == nullptr;
        if (missing) {
            engine::Log::Error("Native service class " + className +
                               " not found; its calls do nothing");
            return false;
        }
        jmethodID ctor = env->GetMethodID(local, "<init>", "()V");
        if (Threw(env, className + ".<init>") || ctor == nullptr) return false;
        jobject made = env->NewObject(local, ctor);
        if (Threw(env, "new " + className) || made == nullptr) return false;
        // Local references end with the native call or frame that made them, so what the component
        // keeps must be made global.
        object = env->NewGlobalRef(made);
        // Every later call is a static call of the object's class.
        jclass objectClass = env->GetObjectClass(made);
        cls = static_cast<jclass>(env->NewGlobalRef(objectClass));
        env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(made);
        env->DeleteLocalRef(local);
        return true;
    }

    jmethodID Static(JNIEnv* env, jclass cls, const char* name, const std::string& sig) {
        // The class address separates equal names in the two services, and the signature separates
        // overloads.
        const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(cls)) + name + sig;
        if (auto it = methods.find(key); it != methods.end()) return it->second;
        jmethodID id = env->GetStaticMethodID(cls, name, sig.c_str());
        // A failed lookup is not cached, so the next call tries again and logs again.
        if (Threw(env, std::string(name) + sig) || id == nullptr) return nullptr;
        methods.emplace(key, id);
        return id;
    }

    // One static call: `call` receives the environment, the method and the argument array
    // (made inside a local frame that is dropped afterwards).
    template <typename R, typename MakeArgs, typename Call>
    R Invoke(jclass cls, const char* name, const std::string& sig, R fallback, MakeArgs makeArgs,
             Call call) {
        JNIEnv* env = Env();
        if (env == nullptr || cls == nullptr) return fallback;
        // The frame collects the local references made below. Without it, a thread that stays in
        // native code would pile them up until the reference table is full.
        if (env->PushLocalFrame(16) != JNI_OK) {
            Threw(env, "PushLocalFrame");
            return fallback;
        }
        R result = fallback;
        if (jmethodID id = Static(env, cls, name, sig)) {
            // Arguments are built only once the method is known, and inside the frame, so their
            // strings are freed with it.
            std::vector<jvalue> args = makeArgs(env);
            R value = call(env, id, args.data());
            // After an exception the returned value means nothing, so the fallback stays.
            if (!Threw(env, name)) result = value;
        }
        // No reference is carried out of the frame, so R must be a plain value and never a local
        // reference.
        env->PopLocalFrame(nullptr);
        return result;
    }

    template <typename MakeArgs>
    void CallVoid(jclass cls, const char* name, const std::string& sig, MakeArgs makeArgs) {
        // Invoke has to store a result, which void cannot provide, so a dummy bool is returned and
        // dropped.
        Invoke<bool>(cls, name, sig, false, makeArgs,
                     [cls](JNIEnv* env, jmethodID id, const jvalue* args) {
                         env->CallStaticVoidMethodA(cls, id, args);
                         return true;
                     });
    }
    template <typename MakeArgs>
    bool CallBool(jclass cls, const char* name, const std::string& sig, MakeArgs makeArgs) {
        return Invoke<bool>(cls, name, sig, false, makeArgs,
                            [cls](JNIEnv* env, jmethodID id, const jvalue* args) {
                                return env->CallStaticBooleanMethodA(cls, id, args) == JNI_TRUE;
                            });
    }
    template <typename MakeArgs>
    int CallInt(jclass cls, const char* name, const std::string& sig, MakeArgs makeArgs) {
        return Invoke<int>(cls, name, sig, 0, makeArgs,
                           [cls](JNIEnv* env, jmethodID id, const jvalue* args) {
                               return static_cast<int>(env->CallStaticIntMethodA(cls, id, args));
                           });
    }
    template <typename MakeArgs>
    std::string CallString(jclass cls, const char* name, const std::string& sig,
                           MakeArgs makeArgs) {
        return Invoke<std::string>(
            cls, name, sig, std::string(), makeArgs,
            [cls](JNIEnv* env, jmethodID id, const jvalue* args) {
                auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
                // JNI string calls are not allowed with an exception pending, so the conversion is
                // skipped and Invoke reports the exception. The text is copied here because its
                // reference ends with the frame.
                return env->ExceptionCheck() ? std::string() : ToUtf8(env, text);
            });
    }
};

namespace {

jvalue Int(jint v) {
    jvalue value;
    value.i = v;
    return value;
}

jvalue Float(jfloat v) {
    jvalue value;
    value.f = v;
    return value;
}

// The string is a local reference, so this is meant for argument builders that run inside Invoke's
// frame.
jvalue Str(JNIEnv* env, const std::string& text) {
    jvalue value;
    value.l = ToJava(env, text);
    return value;
}

}  // namespace

// Without a Java VM the component still exists, but its classes stay null and its calls return
// their defaults.
JniComponent::JniComponent(const std::string& className, std::string receiver)
    : PlatformInterface(std::move(receiver)), m_Java(std::make_unique<Java>()) {
    JNIEnv* env = Java::Env();
    if (env == nullptr) {
        engine::Log::Error("JniComponent has no Java VM; native calls do nothing");
        return;
    }
    // The result is not checked: the framework service is still set up when the project class is
    // missing, and only the project calls then do nothing.
    m_Java->Make(env, className, m_Java->project, m_Java->mAndroidObject);
    if (!m_Java->Make(env, kFrameworkClass, m_Java->framework, m_Java->mBaseAndroidObject)) return;
    // The descriptor must match the three strings that NativeSendMessage takes after the
    // environment and class. It is a named variable because the table below points into its
    // buffer.
    const std::string sig = Sig({kString, kString, kString}, "V");
    JNINativeMethod native{const_cast<char*>(kNativeSendMessage), const_cast<char*>(sig.c_str()),
                           reinterpret_cast<void*>(&NativeSendMessage)};
    const jint registered = env->RegisterNatives(m_Java->framework, &native, 1);
    // Threw comes first, since a missing Java method leaves an exception pending that must be
    // cleared.
    if (Java::Threw(env, "RegisterNatives") || registered != JNI_OK) {
        engine::Log::Error(
            "The native service cannot send messages: no nativeSendMessage in "
            "com.qk.jni.JniService");
    }
}

JniComponent::~JniComponent() {
    JNIEnv* env = Java::Env();
    if (env == nullptr) return;
    // Global references are not released by destroying the struct, so each one is deleted here;
    // those that were never made are null.
    for (jobject ref :
         {static_cast<jobject>(m_Java->project), static_cast<jobject>(m_Java->framework),
          m_Java->mAndroidObject, m_Java->mBaseAndroidObject}) {
        if (ref != nullptr) env->DeleteGlobalRef(ref);
    }
}

// Both objects are needed because the calls are divided between the two services. Make fills
// object and class together, so checking the objects covers the classes.
bool JniComponent::Ready() const {
    return m_Java->mAndroidObject != nullptr && m_Java->mBaseAndroidObject != nullptr;
}

namespace {

auto NoArgs() {
    return [](JNIEnv*) { return std::vector<jvalue>{}; };
}

}  // namespace

bool JniComponent::IsDebug() {
    return m_Java->CallBool(m_Java->framework, "IsDebug", "()Z", NoArgs());
}

void JniComponent::InitSdk(int type) {
    m_Java->CallVoid(m_Java->project, "initSdk", "(I)V",
                     [type](JNIEnv*) { return std::vector<jvalue>{Int(type)}; });
}

void JniComponent::HideLogo() {
    m_Java->CallVoid(m_Java->project, "hideLogo", "()V", NoArgs());
}

void JniComponent::Vibrate(int time) {
    // The duration is tripled on its way to Java: 20 arrives as 60.
    m_Java->CallVoid(m_Java->project, "vibrate", "(I)V",
                     [time](JNIEnv*) { return std::vector<jvalue>{Int(time * 3)}; });
}

bool JniComponent::IsIphoneX() {
    return m_Java->CallBool(m_Java->framework, "isIphoneX", "()Z", NoArgs());
}

std::string JniComponent::GetChannel() {
    return m_Java->CallString(m_Java->framework, "getChannel", Sig({}, kString), NoArgs());
}

void JniComponent::Login(int type) {
    m_Java->CallVoid(m_Java->project, "onLogin", "(I)V",
                     [type](JNIEnv*) { return std::vector<jvalue>{Int(type)}; });
}

bool JniComponent::IsVisitor() {
    return m_Java->CallBool(m_Java->project, "isVisitor", "()Z", NoArgs());
}

// The kind travels as its number, so AT_RewardVideo is sent as 4. Capturing by reference works
// because Invoke runs the builder before it returns.
bool JniComponent::CheckAd(AdsType type, const std::string& placeId) {
    return m_Java->CallBool(
        m_Java->framework, "checkAd", Sig({"I", kString}, "Z"), [&](JNIEnv* env) {
            return std::vector<jvalue>{Int(static_cast<jint>(type)), Str(env, placeId)};
        });
}

void JniComponent::ShowAd(AdsType type, const std::string& placeId, int px, int py) {
    m_Java->CallVoid(m_Java->framework, "showAd", Sig({"I", kString, "I", "I"}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Int(static_cast<jint>(type)), Str(env, placeId),
                                                    Int(px), Int(py)};
                     });
}

void JniComponent::CloseAd(AdsType type) {
    m_Java->CallVoid(m_Java->framework, "closeAd", "(I)V",
                     [type](JNIEnv*) { return std::vector<jvalue>{Int(static_cast<jint>(type))}; });
}

bool JniComponent::CheckConfigAd(const AdParam& adParam) {
    // The parameters cross as one JSON string, so a new field needs no change to the Java
    // signature. The text is a named local that outlives the builder.
    const std::string json = adParam.ToJson();
    return m_Java->CallBool(m_Java->framework, "CheckConfigAd", Sig({kString}, "Z"),
                            [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, json)}; });
}

void JniComponent::ShowConfigAd(const AdParam& adParam) {
    const std::string json = adParam.ToJson();
    m_Java->CallVoid(m_Java->framework, "ShowConfigAd", Sig({kString}, "V"),
                     [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, json)}; });
}

void JniComponent::CloseConfigAd(const AdParam& adParam) {
    const std::string json = adParam.ToJson();
    m_Java->CallVoid(m_Java->framework, "CloseConfigAd", Sig({kString}, "V"),
                     [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, json)}; });
}

void JniComponent::ToPay(int payId, int payType) {
    m_Java->CallVoid(m_Java->framework, "toPay", "(II)V", [=](JNIEnv*) {
        return std::vector<jvalue>{Int(payId), Int(payType)};
    });
}

void JniComponent::ToShare(const std::string& title, const std::string& content,
                           const std::string& url) {
    m_Java->CallVoid(
        m_Java->project, "toShare", Sig({kString, kString, kString}, "V"), [&](JNIEnv* env) {
            return std::vector<jvalue>{Str(env, title), Str(env, content), Str(env, url)};
        });
}

void JniComponent::OnEventCount(const std::string& eventName, const std::string& paramJson) {
    m_Java->CallVoid(m_Java->framework, "onEventCount", Sig({kString, kString}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, eventName), Str(env, paramJson)};
                     });
}

void JniComponent::OnEventUserProperty(const std::string& eventName, const std::string& param) {
    m_Java->CallVoid(m_Java->framework, "onEventUserProperty", Sig({kString, kString}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, eventName), Str(env, param)};
                     });
}

void JniComponent::OnUserProperty(const std::string& eventName, const std::string& param) {
    m_Java->CallVoid(m_Java->framework, "onUserProperty", Sig({kString, kString}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, eventName), Str(env, param)};
                     });
}

void JniComponent::Rate(int star) {
    m_Java->CallVoid(m_Java->project, "rate", "(I)V",
                     [star](JNIEnv*) { return std::vector<jvalue>{Int(star)}; });
}

void JniComponent::CopyToClipboard(const std::string& input) {
    // Goes through the general customMethod entry, where the first string names the action, so it
    // needs no Java method of its own.
    CustomMethod("copyTextToClipboard", input);
}

void JniComponent::SaveImageToGallery(const std::string& pngPath, const std::string& album,
                                      const std::string& fileName) {
    // The native side copies the file into the gallery's album and has the media scanner
    // index it as "image/png".
    m_Java->CallVoid(m_Java->project, "saveImageToGallery", Sig({kString, kString, kString}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, pngPath), Str(env, album), Str(env, fileName)};
                     });
}

void JniComponent::DownloadApp(const std::string& url) {
    m_Java->CallVoid(m_Java->project, "downloadApp", Sig({kString}, "V"),
                     [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, url)}; });
}

int JniComponent::GetVersionCode() {
    // Asked again while the native side answers 0 (not known yet).
    if (mVersionCode != 0) return mVersionCode;
    // A failed call gives 0 as well, so it is not remembered as a version and the next call asks
    // again.
    mVersionCode = m_Java->CallInt(m_Java->project, "getVersionCode", "()I", NoArgs());
    return mVersionCode;
}

void JniComponent::ExitGame() {
    CustomMethod("ExitGame", "");
}

void JniComponent::OnLoginOut() {
    m_Java->CallVoid(m_Java->project, "OnLoginOut", "()V", NoArgs());
}

void JniComponent::CustomMethod(const std::string& eventName, const std::string& param) {
    m_Java->CallVoid(m_Java->framework, "customMethod", Sig({kString, kString}, "V"),
                     [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, eventName), Str(env, param)};
                     });
}

std::string JniComponent::CustomMethodByString(const std::string& eventName,
                                               const std::string& param) {
    // The event name is passed to a fixed Java method as an argument; a failed call and a null
    // answer both read as empty text.
    return m_Java->CallString(m_Java->framework, "customMethodByString",
                              Sig({kString, kString}, kString), [&](JNIEnv* env) {
                                  return std::vector<jvalue>{Str(env, eventName), Str(env, param)};
                              });
}

std::string JniComponent::CustomProjectMethodByString(const std::string& eventName,
                                                      const std::string& param) {
    // Here the event name is itself the name of the Java method, which must be static and take and
    // return one string. An unknown name is logged and gives empty text.
    return m_Java->CallString(m_Java->project, eventName.c_str(), Sig({kString}, kString),
                              [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, param)}; });
}

void JniComponent::CheckSubscribse(const std::string& skv) {
    // The Java method is called subscribeState, so the two names must be kept apart when either
    // side changes.
    m_Java->CallVoid(m_Java->project, "subscribeState", Sig({kString}, "V"),
                     [&](JNIEnv* env) { return std::vector<jvalue>{Str(env, skv)}; });
}

void JniComponent::OnProcessAction(const std::string& status, const std::string& p1,
                                   const std::string& p2, const std::string& p3, float score) {
    // Four strings and a float, in the order of the descriptor. The score goes in the float member
    // of jvalue, which is not widened to double as a variadic argument would be.
    m_Java->CallVoid(m_Java->framework, "OnProcessAction",
                     Sig({kString, kString, kString, kString, "F"}, "V"), [&](JNIEnv* env) {
                         return std::vector<jvalue>{Str(env, status), Str(env, p1), Str(env, p2),
                                                    Str(env, p3), Float(score)};
                     });
}

void JniComponent::OnResourceAction(int resourceType, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
    // The value array carries no types, so its order has to follow the descriptor exactly: int,
    // string, float, string, string.
    m_Java->CallVoid(m_Java->framework, "OnResourceAction",
                     Sig({"I", kString, "F", kString, kString}, "V"), [&](JNIEnv* env) {
                         return std::vector<jvalue>{Int(resourceType), Str(env, currency),
                                                    Float(amount), Str(env, itemType),
                                                    Str(env, itemId)};
                     });
}

// Rebuilds the game's error as a Java exception: the trace text is parsed into frames, each
// becomes a StackTraceElement, and the finished exception goes to the framework's logException. If
// a step before that fails, it is logged and nothing is reported.
void JniComponent::RecordCustomException(const std::string& name, const std::string& reason,
                                         const std::string& stackTraceString) {
    JNIEnv* env = Java::Env();
    if (env == nullptr || m_Java->framework == nullptr) return;
    const auto frames = StackTraceParser::ParseStackTraceString(stackTraceString);
    // Room is asked for by trace length: 30 frames reserve 46 local references.
    if (env->PushLocalFrame(static_cast<jint>(16 + frames.size())) != JNI_OK) {
        Java::Threw(env, "PushLocalFrame");
        return;
    }
    // Each exit after the push has to run this, or the frame stays on the thread.
    const auto done = [env] { env->PopLocalFrame(nullptr); };
    jclass exceptionClass = env->FindClass("java/lang/Exception");
    jmethodID exceptionCtor =
        exceptionClass ? env->GetMethodID(exceptionClass, "<init>", "(Ljava/lang/String;)V")
                       : nullptr;
    jclass elementClass = env->FindClass("java/lang/StackTraceElement");
    jmethodID elementCtor =
        elementClass
            ? env->GetMethodID(elementClass, "<init>",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V")
            : nullptr;
    // The lookup exception is cleared before anything else, and null ids are caught as well
    // because using one would crash.
    if (Java::Threw(env, "exception report classes") || exceptionCtor == nullptr ||
        elementCtor == nullptr) {
        done();
        return;
    }
    // The message joins both parts with a colon: "Error" and "bad index" give "Error:bad index".
    jobject exception = env->NewObject(exceptionClass, exceptionCtor,
                                       ToJava(env, QKString::Format("{0}:{1}", name, reason)));
    jobjectArray elements =
        env->NewObjectArray(static_cast<jsize>(frames.size()), elementClass, nullptr);
    if (Java::Threw(env, "exception report") || exception == nullptr || elements == nullptr) {
        done();
        return;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        int line = 0;
        const std::string& lineText = frame.at("line");
        // from_chars leaves the 0 in place when the text does not start with a number, so an
        // unknown line is reported as 0 and "42" as 42.
        std::from_chars(lineText.data(), lineText.data() + lineText.size(), line);
        jstring cls = ToJava(env, frame.at("class"));
        jstring method = ToJava(env, frame.at("method"));
        jstring file = ToJava(env, frame.at("file"));
        jobject element =
            env->NewObject(elementClass, elementCtor, cls, method, file, static_cast<jint>(line));
        if (element != nullptr)
            env->SetObjectArrayElement(elements, static_cast<jsize>(i), element);
        // Freeing these in each round keeps the number of live references constant however long
        // the trace is. The array holds its own reference to the element, and DeleteLocalRef is
        // allowed while an exception is pending, so the check can follow.
        for (jobject local : {static_cast<jobject>(cls), static_cast<jobject>(method),
                              static_cast<jobject>(file), element}) {
            if (local != nullptr) env->DeleteLocalRef(local);
        }
        if (Java::Threw(env, "StackTraceElement")) {
            done();
            return;
        }
    }
    jmethodID setStackTrace =
        env->GetMethodID(exceptionClass, "setStackTrace", "([Ljava/lang/StackTraceElement;)V");
    // Replaces the trace that Java recorded when the exception was constructed, which would show
    // this native call instead of the game's frames.
    if (setStackTrace != nullptr) env->CallVoidMethod(exception, setStackTrace, elements);
    if (Java::Threw(env, "setStackTrace")) {
        done();
        return;
    }
    // Uses the shared method cache; on failure Static has already logged and cleared the
    // exception, so a null id only needs skipping.
    jmethodID logException =
        m_Java->Static(env, m_Java->framework, "logException", "(Ljava/lang/Throwable;)V");
    if (logException != nullptr) {
        env->CallStaticVoidMethod(m_Java->framework, logException, exception);
        // An exception thrown by the reporting itself is cleared here, or it would surface in the
        // thread's next Java call.
        Java::Threw(env, "logException");
    }
    done();
}

}  // namespace game
