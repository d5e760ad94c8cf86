#pragma once
// Base of every long-lived service. A service is created on first access to Instance(),
// runs InitData() exactly once, and lives for the whole process: a framework restart
// calls DoDestroy() to drop the state of the run but keeps the object, so references
// handed out earlier stay valid. Services that must re-initialise after a restart offer an
// InitDataNow() by convention.
//
// Services may keep their constructors private and befriend QKInstance<T>.

namespace game {

template <typename T>
class QKInstance {
public:
    QKInstance(const QKInstance&) = delete;
    QKInstance& operator=(const QKInstance&) = delete;

    static T& Instance() {
        // Initialised once, on the main thread, on first touch; never destroyed.
        static T* const instance = Create();
        return *instance;
    }

    // One-time initialisation of the service.
    virtual void InitData() {}
    // Drops the state of the current run before a framework restart.
    virtual void DoDestroy() {}

protected:
    QKInstance() = default;
    virtual ~QKInstance() = default;

private:
    static T* Create() {
        T* created = new T();
        created->InitData();
        return created;
    }
};

}  // namespace game
