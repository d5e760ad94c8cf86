/*
 * Runs procedures as a state machine with at most one current. They are kept in a list and found
 * by dynamic type, so a type can be added once. Start sets the first current procedure,
 * ChangeStateTo leaves it and enters the next, and Update drives whichever is current; the hooks
 * may call back into the machine. Shutdown empties the list, so a second call, such as the
 * destructor's, finds nothing to do.
 */
#include "framework/ProcedureOwner.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/ProcedureBase.h"

namespace framework {

namespace {

// "game::ProcedureLaunch" rather than the mangled type name in logs.
std::string NameOf(std::type_index type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

ProcedureOwner::ProcedureOwner() = default;

ProcedureOwner::~ProcedureOwner() {
    Shutdown();
}

ProcedureBase* ProcedureOwner::Find(std::type_index type) const {
    for (const auto& state : m_States) {
        if (state.type == type) return state.procedure.get();
    }
    return nullptr;
}

bool ProcedureOwner::Add(std::unique_ptr<ProcedureBase> procedure) {
    if (!procedure) {
        engine::Log::Error("Procedure is invalid.");
        return false;
    }
    // Through a reference: clang warns when typeid evaluates an expression with a side effect.
    const ProcedureBase& instance = *procedure;
    // The dynamic type, so a procedure passed as a base pointer is still found by the typeid(T)
    // lookups.
    const std::type_index type = typeid(instance);
    if (Find(type) != nullptr) {
        engine::Log::Error(std::string("Procedure '") + NameOf(type) + "' is already added.");
        return false;
    }
    ProcedureBase* raw = procedure.get();
    m_States.push_back({type, std::move(procedure)});
    // Runs after the push, so OnInit can already find this procedure and the ones added before it.
    raw->OnInit(*this);
    return true;
}

bool ProcedureOwner::Start(std::type_index type) {
    if (m_Current != nullptr) {
        engine::Log::Error("Procedure machine is already running.");
        return false;
    }
    ProcedureBase* next = Find(type);
    if (next == nullptr) {
        engine::Log::Error(std::string("Can not start procedure '") + NameOf(type) +
                           "' which is not added.");
        return false;
    }
    m_Current = next;
    m_CurrentTime = 0.0f;
    next->OnEnter(*this);
    return true;
}

bool ProcedureOwner::ChangeStateTo(std::type_index type) {
    if (m_Current == nullptr) {
        engine::Log::Error("Procedure machine is not running.");
        return false;
    }
    if (m_Leaving) {
        engine::Log::Error("Can not change procedure while one is being left.");
        return false;
    }
    ProcedureBase* next = Find(type);
    if (next == nullptr) {
        engine::Log::Error(std::string("Can not change to procedure '") + NameOf(type) +
                           "' which is not added.");
        return false;
    }
    // Set around OnLeave so that a change requested from inside it is refused instead of leaving
    // the same procedure twice.
    m_Leaving = true;
    m_Current->OnLeave(*this, false);
    m_Leaving = false;
    // Both fields are set before OnEnter, which may itself change on. The nested call then leaves
    // this procedure properly, and this call still returns true although a later one is current.
    m_Current = next;
    m_CurrentTime = 0.0f;
    next->OnEnter(*this);
    return true;
}

void ProcedureOwner::Update(float elapseSeconds, float realElapseSeconds) {
    if (m_Current == nullptr) return;
    // Added first, so with 0.02 s frames the first OnUpdate reads 0.02, not 0.
    m_CurrentTime += elapseSeconds;
    m_Current->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void ProcedureOwner::Shutdown() {
    if (m_Current != nullptr) {
        m_Leaving = true;
        m_Current->OnLeave(*this, true);
        m_Leaving = false;
        m_Current = nullptr;
    }
    for (auto& state : m_States) state.procedure->OnDestroy(*this);
    m_States.clear();
    m_Data.clear();
    m_CurrentTime = 0.0f;
}

bool ProcedureOwner::RemoveData(std::string_view name) {
    auto it = m_Data.find(name);
    if (it == m_Data.end()) return false;
    m_Data.erase(it);
    return true;
}

}  // namespace framework
