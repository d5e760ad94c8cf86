#pragma once
// The procedure state machine: owns the procedures, knows the current one and how long it
// has run, changes between them, and keeps named values of any type that procedures pass
// to each other. Driven by the ProcedureManager.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Log.h"

namespace framework {

class ProcedureBase;

class ProcedureOwner {
public:
    ProcedureOwner();
    ~ProcedureOwner();
    ProcedureOwner(const ProcedureOwner&) = delete;
    ProcedureOwner& operator=(const ProcedureOwner&) = delete;

    // Leaves the current procedure and enters T. Refused with an error log (false) when T
    // was never added, when the machine is not running, or from inside an OnLeave.
    template <typename T>
    bool ChangeState() {
        return ChangeStateTo(typeid(T));
    }
    bool ChangeStateTo(std::type_index type);

    ProcedureBase* CurrentState() const { return m_Current; }
    // Seconds (game clock) since the current procedure was entered.
    float CurrentStateTime() const { return m_CurrentTime; }
    bool IsRunning() const { return m_Current != nullptr; }

    template <typename T>
    T* GetState() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <typename T>
    bool HasState() const {
        return Find(typeid(T)) != nullptr;
    }
    std::size_t StateCount() const { return m_States.size(); }

    template <typename T>
    void SetData(std::string_view name, T value) {
        m_Data[std::string(name)] = std::any(std::move(value));
    }
    // The value, or nullptr when absent or of another type (the latter logs a warning).
    template <typename T>
    T* GetData(std::string_view name) {
        auto it = m_Data.find(name);
        if (it == m_Data.end()) return nullptr;
        T* value = std::any_cast<T>(&it->second);
        if (value == nullptr) {
            engine::Log::Warning("Procedure data '" + std::string(name) + "' is of another type.");
        }
        return value;
    }
    template <typename T>
    T GetDataOr(std::string_view name, T defaultValue) {
        T* value = GetData<T>(name);
        return value != nullptr ? *value : defaultValue;
    }
    bool HasData(std::string_view name) const { return m_Data.find(name) != m_Data.end(); }
    bool RemoveData(std::string_view name);
    void RemoveAllData() { m_Data.clear(); }

private:
    friend class ProcedureManager;

    bool Add(std::unique_ptr<ProcedureBase> procedure);
    bool Start(std::type_index type);
    void Update(float elapseSeconds, float realElapseSeconds);
    void Shutdown();
    ProcedureBase* Find(std::type_index type) const;

    struct State {
        std::type_index type;
        std::unique_ptr<ProcedureBase> procedure;
    };
    std::vector<State> m_States;
    ProcedureBase* m_Current = nullptr;
    float m_CurrentTime = 0.0f;
    bool m_Leaving = false;
    std::map<std::string, std::any, std::less<>> m_Data;
};

}  // namespace framework
