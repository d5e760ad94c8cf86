#pragma once
// What a component builder can ask of the template being instantiated: where it is (for
// messages), other nodes by path once the whole tree exists (a slider's fill, a scroll
// view's content), and other components by type name.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

class TemplateContext {
public:
    using Deferred = std::function<bool(std::string& error)>;

    explicit TemplateContext(Node& root) : m_Root(&root) {}

    Node& Root() const { return *m_Root; }
    const std::string& File() const { return m_File; }
    const std::string& NodePath() const { return m_NodePath; }
    void SetLocation(std::string file, std::string nodePath) {
        m_File = std::move(file);
        m_NodePath = std::move(nodePath);
    }

    // Runs `fn` after every node and component of the template exists; a false answer fails
    // the template with the error, reported at the current location.
    void Defer(Deferred fn);
    // The node at `path` below `from` ("" is `from`); null and an error when missing.
    static Node* Resolve(Node& from, const std::string& path, std::string& error);
    // Builds another component on `node` by type name (a Text's "key" adds the
    // localisation component this way).
    bool AddComponent(Node& node, const std::string& type, const nlohmann::json& properties,
                      std::string& error);

    // Runs the deferred work in order; stops at the first failure.
    bool RunDeferred(std::string& file, std::string& nodePath, std::string& error);

private:
    struct Pending {
        Deferred fn;
        std::string file;
        std::string nodePath;
    };
    Node* m_Root;
    std::string m_File;
    std::string m_NodePath;
    std::vector<Pending> m_Deferred;
};

}  // namespace engine
