/*
 * Finds component builders by type name and runs them on nodes, and queues work that must wait
 * until the whole tree exists. Each queued item carries the file and node path current when it was
 * deferred, so a late failure is reported at the place that asked for it.
 */
#include "engine/TemplateContext.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"

namespace engine {

void TemplateContext::Defer(Deferred fn) {
    if (fn) m_Deferred.push_back({std::move(fn), m_File, m_NodePath});
}

Node* TemplateContext::Resolve(Node& from, const std::string& path, std::string& error) {
    Node* node = from.Find(path);
    if (!node) error = "no node at path '" + path + "'";
    return node;
}

bool TemplateContext::AddComponent(Node& node, const std::string& type,
                                   const nlohmann::json& properties, std::string& error) {
    const auto* builder = ComponentFactory::Find(type);
    if (!builder) {
        error = "unknown component '" + type + "'";
        return false;
    }
    TemplateFields fields(properties, type);
    // Finish runs only after the builder succeeds; a builder that fails without a field error gets
    // the general message.
    if (!(*builder)(node, fields, *this) || !fields.Finish()) {
        error = fields.Ok() ? type + ": could not be built" : fields.Error();
        return false;
    }
    return true;
}

bool TemplateContext::RunDeferred(std::string& file, std::string& nodePath, std::string& error) {
    // Deferred work may defer more; index loop on purpose.
    for (std::size_t i = 0; i < m_Deferred.size(); ++i) {
        // A copy, because fn may call Defer, and growing the vector would move the stored one
        // while it runs.
        auto fn = m_Deferred[i].fn;
        if (fn(error)) continue;
        file = m_Deferred[i].file;
        nodePath = m_Deferred[i].nodePath;
        return false;
    }
    m_Deferred.clear();
    return true;
}

}  // namespace engine
