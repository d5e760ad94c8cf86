/*
 * Turns template JSON into a checked tree of nodes and stops at the first problem. Parsing is
 * recursive: a file yields its root node, a node yields its components and children, and an
 * include parses another file into the same node. A node that includes is filled in layers: first
 * the included tree, then the overrides, then the fields written beside the include. Errors go
 * into one shared record of file, node path and message, and a stack of open files catches include
 * loops.
 */
#include "engine/Template.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/JsonRead.h"
#include "engine/TemplateValues.h"

namespace engine {
namespace {

// The newest version accepted; ParseFile takes 1 up to this number and refuses higher ones.
constexpr int kFormatVersion = 1;
constexpr const char* kFormatName = "pictavo-template";

struct AnchorPreset {
    const char* name;
    Vec2 min;
    Vec2 max;
};

// Anchors are fractions of the parent with y growing upwards, so "top" has y 1. Where min and max
// agree on an axis the node is pinned to that point; where they differ it stretches between them.
constexpr AnchorPreset kAnchorPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},         {"top", {0.5f, 1.0f}, {0.5f, 1.0f}},
    {"bottom", {0.5f, 0.0f}, {0.5f, 0.0f}},         {"left", {0.0f, 0.5f}, {0.0f, 0.5f}},
    {"right", {1.0f, 0.5f}, {1.0f, 0.5f}},          {"top-left", {0.0f, 1.0f}, {0.0f, 1.0f}},
    {"top-right", {1.0f, 1.0f}, {1.0f, 1.0f}},      {"bottom-left", {0.0f, 0.0f}, {0.0f, 0.0f}},
    {"bottom-right", {1.0f, 0.0f}, {1.0f, 0.0f}},   {"stretch", {0.0f, 0.0f}, {1.0f, 1.0f}},
    {"stretch-top", {0.0f, 1.0f}, {1.0f, 1.0f}},    {"stretch-middle", {0.0f, 0.5f}, {1.0f, 0.5f}},
    {"stretch-bottom", {0.0f, 0.0f}, {1.0f, 0.0f}}, {"stretch-left", {0.0f, 0.0f}, {0.0f, 1.0f}},
    {"stretch-center", {0.5f, 0.0f}, {0.5f, 1.0f}}, {"stretch-right", {1.0f, 0.0f}, {1.0f, 1.0f}},
};

bool OneOf(const std::string& key, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
}

// The root has no parent path, so its path is its bare name, without a leading slash.
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

// Builds the node tree of one file and the files it includes. Stops at the first error.
class TemplateParser {
public:
    TemplateParser(const Template::IncludeResolver& resolver, TemplateError& error)
        : m_Resolver(resolver), m_Error(error) {}

    // Checks the header fields before touching the tree, then parses the root into `root`. `logic`
    // may be null, as it is for included files: their "logic" is still checked but then dropped.
    bool ParseFile(std::string_view text, const std::string& file, TemplateNode& root,
                   std::string* logic) {
        nlohmann::json doc;
        std::string parseError;
        if (!JsonRead::Parse(text, doc, parseError)) return Fail(file, "", parseError);
        if (!doc.is_object()) return Fail(file, "", "expected a JSON object at the top");
        for (const auto& [key, value] : doc.items()) {
            if (!OneOf(key, {"format", "version", "logic", "root"})) {
                return Fail(file, "", "unknown top-level field \"" + key + "\"");
            }
        }
        if (!doc.contains("format") || doc["format"] != kFormatName) {
            return Fail(file, "",
                        std::string("not a template (\"format\" must be \"") + kFormatName + "\")");
        }
        int version = 0;
        std::string why;
        if (!doc.contains("version") || !TemplateValues::ReadInt(doc["version"], version, why) ||
            version < 1) {
            return Fail(file, "", "\"version\" must be a whole number from 1");
        }
        if (version > kFormatVersion) {
            return Fail(file, "",
                        "version " + std::to_string(version) + " is newer than this build reads (" +
                            std::to_string(kFormatVersion) + ")");
        }
        if (doc.contains("logic")) {
            std::string name;
            if (!TemplateValues::ReadString(doc["logic"], name, why)) {
                return Fail(file, "", "logic: " + why);
            }
            if (logic) *logic = name;
        }
        if (!doc.contains("root")) return Fail(file, "", "needs a \"root\" node");
        // The file must be on the stack while its nodes are parsed, since ParseInclude searches
        // the stack for loops. The result is held in `ok` so that the pop happens on failure too.
        m_Stack.push_back(file);
        // The parent path starts empty again for an included file, so a message from inside it
        // gives that file and a path within it.
        const bool ok = ParseNode(doc["root"], file, "", "root", root);
        m_Stack.pop_back();
        return ok;
    }

private:
    // Returns false so that a check can record its error and leave in one statement.
    bool Fail(const std::string& file, const std::string& path, std::string message) {
        m_Error = {file, path, std::move(message)};
        return false;
    }

    // Settles the node's name and source first, from the include or from its own fields, then lets
    // ParseBody lay the remaining fields on top.
    bool ParseNode(const nlohmann::json& j, const std::string& file, const std::string& parentPath,
                   const std::string& label, TemplateNode& node) {
        // Stands in for the path until a name is known, for example "Panel/<child 2>".
        const std::string unnamed = JoinPath(parentPath, "<" + label + ">");
        if (!j.is_object()) return Fail(file, unnamed, "a node must be a JSON object");
        for (const auto& [key, value] : j.items()) {
            if (!OneOf(key, {"name", "active", "rect", "components", "children", "include",
                             "overrides"})) {
                return Fail(file, NameOr(j, parentPath, unnamed), "unknown field \"" + key + "\"");
            }
        }
        std::string name;
        if (j.contains("name") && !ReadName(j["name"], file, unnamed, name)) return false;
        // ReadName refuses an empty string, so an empty name here means the field is absent. Only
        // an include can supply one instead.
        if (name.empty() && !j.contains("include")) {
            return Fail(file, unnamed, "a node needs a \"name\"");
        }
        if (j.contains("include")) {
            if (!ParseInclude(j, file, parentPath, unnamed, node)) return false;
            // Comes after the include has filled the node, or the included root's name would
            // replace this one. Without a name here the included one stays.
            if (!name.empty()) node.name = name;
        } else {
            node.name = name;
            node.file = file;
            if (j.contains("overrides")) {
                return Fail(file, JoinPath(parentPath, name), "\"overrides\" needs \"include\"");
            }
        }
        // Uses node.name rather than `name`, which is empty when the name came from the include.
        return ParseBody(j, file, JoinPath(parentPath, node.name), node);
    }

    std::string NameOr(const nlohmann::json& j, const std::string& parentPath,
                       const std::string& fallback) {
        if (j.contains("name") && j["name"].is_string()) {
            return JoinPath(parentPath, j["name"].get<std::string>());
        }
        return fallback;
    }

    bool ReadName(const nlohmann::json& j, const std::string& file, const std::string& path,
                  std::string& name) {
        std::string why;
        if (!TemplateValues::ReadString(j, name, why)) return Fail(file, path, "name: " + why);
        if (name.empty()) return Fail(file, path, "name must not be empty");
        // FindByPath splits paths at '/', so a node with one in its name could not be reached.
        if (name.find('/') != std::string::npos) {
            return Fail(file, path, "name \"" + name + "\" must not contain '/'");
        }
        return true;
    }

    // The fields a node written in `file` sets on itself (also on top of an include).
    bool ParseBody(const nlohmann::json& j, const std::string& file, const std::string& path,
                   TemplateNode& node) {
        std::string why;
        // An absent field leaves the node as it is, which keeps the included value when the node
        // came from an include.
        if (j.contains("active") && !TemplateValues::ReadBool(j["active"], node.active, why)) {
            return Fail(file, path, "active: " + why);
        }
        if (j.contains("rect") && !ParseRect(j["rect"], file, path, node.rect)) return false;
        // Components are appended, not merged by type. To change one that came with an include,
        // "overrides" is the way; naming its type again here adds a second.
        if (j.contains("components") && !ParseComponents(j["components"], file, path, node)) {
            return false;
        }
        if (!j.contains("children")) return true;
        const auto& children = j["children"];
        if (!children.is_array()) return Fail(file, path, "children: expected an array");
        for (std::size_t i = 0; i < children.size(); ++i) {
            TemplateNode child;
            if (!ParseNode(children[i], file, path, "child " + std::to_string(i), child)) {
                return false;
            }
            // Added after the children the include brought, which keep their places.
            node.children.push_back(std::move(child));
        }
        return true;
    }

    bool ParseComponents(const nlohmann::json& j, const std::string& file, const std::string& path,
                         TemplateNode& node) {
        if (!j.is_array()) return Fail(file, path, "components: expected an array");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto& c = j[i];
            const std::string label = "component " + std::to_string(i);
            if (!c.is_object()) return Fail(file, path, label + ": expected an object");
            if (!c.contains("type") || !c["type"].is_string() ||
                c["type"].get<std::string>().empty()) {
                return Fail(file, path, label + ": needs a \"type\" name");
            }
            TemplateComponent component;
            component.type = c["type"].get<std::string>();
            component.file = file;
            for (const auto& [key, value] : c.items()) {
                // The values are kept as raw JSON and not checked here; only "type" is taken out,
                // as it has its own field.
                if (key != "type") component.properties[key] = value;
            }
            node.components.push_back(std::move(component));
        }
        return true;
    }

    // Changes only the fields present in the JSON. That lets the same code serve a new node,
    // fields laid over an include, and an override.
    bool ParseRect(const nlohmann::json& j, const std::string& file, const std::string& path,
                   TemplateRect& rect) {
        if (!j.is_object()) return Fail(file, path, "rect: expected an object");
        for (const auto& [key, value] : j.items()) {
            if (!OneOf(key, {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size",
                             "offsetMin", "offsetMax", "scale", "rotation"})) {
                return Fail(file, path, "rect: unknown field \"" + key + "\"");
            }
        }
        std::string why;
        // Counts an absent key as success and leaves `out` alone, so the calls below can be
        // chained; on a bad value the error is already recorded.
        auto vec = [&](const char* key, Vec2& out, bool scalar = false) {
            if (!j.contains(key)) return true;
            if (TemplateValues::ReadVec2(j[key], out, why, scalar)) return true;
            return Fail(file, path, std::string("rect.") + key + ": " + why);
        };
        // Before the explicit anchors, so that "anchorMin" or "anchorMax" can adjust one corner of
        // a preset.
        if (j.contains("anchor") && !ApplyPreset(j, file, path, rect)) return false;
        if (!vec("anchorMin", rect.anchorMin) || !vec("anchorMax", rect.anchorMax) ||
            !vec("pivot", rect.pivot) || !vec("pos", rect.anchoredPosition) ||
            !vec("size", rect.sizeDelta) || !vec("scale", rect.scale, true)) {
            return false;
        }
        if (j.contains("rotation") &&
            !TemplateValues::ReadFloat(j["rotation"], rect.rotation, why)) {
            return Fail(file, path, "rect.rotation: " + why);
        }
        // Last, because offsets are converted using the final pivot, position and size.
        return ApplyOffsets(j, file, path, rect);
    }

    bool ApplyPreset(const nlohmann::json& j, const std::string& file, const std::string& path,
                     TemplateRect& rect) {
        std::string name;
        std::string why;
        if (!TemplateValues::ReadString(j["anchor"], name, why)) {
            return Fail(file, path, "rect.anchor: " + why);
        }
        const auto* preset = std::find_if(std::begin(kAnchorPresets), std::end(kAnchorPresets),
                                          [&](const AnchorPreset& p) { return name == p.name; });
        if (preset == std::end(kAnchorPresets)) {
            return Fail(file, path, "rect.anchor: unknown preset \"" + name + "\"");
        }
        rect.anchorMin = preset->min;
        rect.anchorMax = preset->max;
        // "stretch-top" runs from (0, 1) to (1, 1): only x differs, so the width delta becomes 0
        // and the height stays. A given "size" is left for ParseRect to read afterwards.
        if (!j.contains("size")) {
            // A stretched axis takes its size from the parent.
            if (preset->min.x != preset->max.x) rect.sizeDelta.x = 0.0f;
            if (preset->min.y != preset->max.y) rect.sizeDelta.y = 0.0f;
        }
        return true;
    }

    // Offsets are another way to write position and size: the distances of the rectangle's two
    // corners from their anchors. When present they replace both values.
    bool ApplyOffsets(const nlohmann::json& j, const std::string& file, const std::string& path,
                      TemplateRect& rect) {
        if (!j.contains("offsetMin") && !j.contains("offsetMax")) return true;
        const Vec2 one{1.0f, 1.0f};
        // Start from the corners the rect has now, so that giving one offset keeps the other
        // corner in place. With position (10, 20), size (100, 40) and pivot (0.5, 0.5) the corners
        // are (-40, 0) and (60, 40). An "offsetMin" of (-20, 0) then gives size (80, 40) and
        // position (20, 20).
        Vec2 offsetMin = rect.anchoredPosition - rect.sizeDelta.Scale(rect.pivot);
        Vec2 offsetMax = rect.anchoredPosition + rect.sizeDelta.Scale(one - rect.pivot);
        std::string why;
        if (j.contains("offsetMin") && !TemplateValues::ReadVec2(j["offsetMin"], offsetMin, why)) {
            return Fail(file, path, "rect.offsetMin: " + why);
        }
        if (j.contains("offsetMax") && !TemplateValues::ReadVec2(j["offsetMax"], offsetMax, why)) {
            return Fail(file, path, "rect.offsetMax: " + why);
        }
        // The size must be set first; the position on the next line is worked out from it.
        rect.sizeDelta = offsetMax - offsetMin;
        rect.anchoredPosition = offsetMin + rect.sizeDelta.Scale(rect.pivot);
        return true;
    }

    // Fills `node` with the root of another file and applies the overrides. ParseNode adds the
    // including node's own fields only afterwards, so those win over an override of the same
    // field, and children added there cannot be override targets.
    bool ParseInclude(const nlohmann::json& j, const std::string& file,
                      const std::string& parentPath, const std::string& path, TemplateNode& node) {
        const std::string here = NameOr(j, parentPath, path);
        std::string includePath;
        std::string why;
        if (!TemplateValues::ReadString(j["include"], includePath, why) || includePath.empty()) {
            return Fail(file, here, "include: expected a template path");
        }
        // The stack already holds the including file, so at most 16 files are open at once, the
        // outermost included. Checked before the resolver is called, so the file too many is not
        // read.
        if (static_cast<int>(m_Stack.size()) >= Template::kMaxIncludeDepth) {
            return Fail(file, here, "include \"" + includePath + "\": includes nest too deep");
        }
        std::string resolved;
        // An empty resolver is treated like one that finds nothing.
        const auto text = m_Resolver ? m_Resolver(includePath, file, resolved) : std::nullopt;
        if (!text) return Fail(file, here, "include \"" + includePath + "\": no such template");
        // Compares resolved names, as one file can be written in several relative ways. Only files
        // still open count, so two siblings may include the same template. The message shows the
        // whole chain, such as "a -> b -> a".
        if (std::find(m_Stack.begin(), m_Stack.end(), resolved) != m_Stack.end()) {
            std::string chain;
            for (const auto& f : m_Stack) chain += f + " -> ";
            return Fail(file, here, "include \"" + includePath + "\" loops: " + chain + resolved);
        }
        if (!ParseFile(*text, resolved, node, nullptr)) return false;
        if (!j.contains("overrides")) return true;
        return ApplyOverrides(j["overrides"], file, here, node);
    }

    bool ApplyOverrides(const nlohmann::json& j, const std::string& file, const std::string& path,
                        TemplateNode& root) {
        if (!j.is_object()) return Fail(file, path, "overrides: expected an object");
        for (const auto& [target, changes] : j.items()) {
            const std::string label = "overrides '" + target + "'";
            // The path is relative to the included root and leaves out that root's own name; "" is
            // the root itself.
            TemplateNode* node = FindByPath(root, target);
            if (!node) return Fail(file, path, label + ": no node at that path in the include");
            if (!changes.is_object()) return Fail(file, path, label + ": expected an object");
            for (const auto& [key, value] : changes.items()) {
                if (!ApplyOverride(key, value, file, path, label, *node)) return false;
            }
        }
        return true;
    }

    // "active" and "rect" are taken as the node's own fields; any other key must be the type of a
    // component the node already has. An override cannot add a component.
    bool ApplyOverride(const std::string& key, const nlohmann::json& value, const std::string& file,
                       const std::string& path, const std::string& label, TemplateNode& node) {
        std::string why;
        if (key == "active") {
            if (TemplateValues::ReadBool(value, node.active, why)) return true;
            return Fail(file, path, label + ": active: " + why);
        }
        if (key == "rect") return ParseRect(value, file, path, node.rect);
        // When the node has several components of this type, only the first is changed.
        auto it = std::find_if(node.components.begin(), node.components.end(),
                               [&](const TemplateComponent& c) { return c.type == key; });
        if (it == node.components.end()) {
            return Fail(file, path, label + ": no component '" + key + "' there");
        }
        if (!value.is_object())
            return Fail(file, path, label + ": " + key + ": expected an object");
        for (const auto& [field, v] : value.items()) {
            if (field == "type") return Fail(file, path, label + ": the type cannot be overridden");
            // Replaces the field's whole value, nested objects included; fields not named keep
            // what the include gave them.
            it->properties[field] = v;
        }
        // From here on the component names the overriding file as its source, also for the fields
        // it kept.
        it->file = file;
        return true;
    }

    // Walks down one name at a time and returns null as soon as a part has no matching child.
    // Among children with the same name the first is taken.
    static TemplateNode* FindByPath(TemplateNode& root, const std::string& path) {
        TemplateNode* node = &root;
        std::size_t start = 0;
        while (node && start < path.size()) {
            // With no further '/' find gives npos, and min cuts that to the path's end. For
            // "Bar/Fill" the parts end at 3 and 8; start then becomes 9, which ends the loop.
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, end - start);
            start = end + 1;
            // Skips empty parts, so "Bar//Fill" and "/Bar/Fill" lead to the same node as
            // "Bar/Fill".
            if (part.empty()) continue;
            auto it = std::find_if(node->children.begin(), node->children.end(),
                                   [&](const TemplateNode& c) { return c.name == part; });
            node = it == node->children.end() ? nullptr : &*it;
        }
        return node;
    }

    // Held by reference, so the resolver and the error must outlive the parser.
    const Template::IncludeResolver& m_Resolver;
    TemplateError& m_Error;
    std::vector<std::string> m_Stack;  // files being parsed, outermost first
};

Template::IncludeResolver Template::FileResolver() {
    return [](const std::string& includePath, const std::string& fromFile,
              std::string& resolvedName) -> std::optional<std::string> {
        namespace fs = std::filesystem;
        // An absolute include path replaces the folder instead of being joined to it.
        const fs::path target = fs::path(fromFile).parent_path() / includePath;
        // Folding out ".." gives a file one spelling, which the loop check relies on:
        // "ui/forms/main.prefab" including "../parts/bar.prefab" gives "ui/parts/bar.prefab".
        resolvedName = target.lexically_normal().generic_string();
        std::ifstream in(resolvedName, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string sourceName,
                                                TemplateError& error,
                                                const IncludeResolver& resolver) {
    auto result = std::make_shared<Template>();
    result->m_Source = sourceName;
    TemplateParser parser(resolver, error);
    // On failure the half-built tree goes away with `result`, so callers get a complete template
    // or null.
    if (!parser.ParseFile(text, sourceName, result->m_Root, &result->m_Logic)) return nullptr;
    return result;
}

std::shared_ptr<const Template> Template::Load(const std::string& path, TemplateError& error,
                                               const IncludeResolver& resolver) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, "", "cannot read the file"};
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Normalised in the same way as FileResolver does it, so an include leading back to this file
    // matches its name on the stack.
    return Parse(text.str(), std::filesystem::path(path).lexically_normal().generic_string(), error,
                 resolver);
}

}  // namespace engine
