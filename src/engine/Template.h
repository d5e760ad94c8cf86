#pragma once
// A parsed and checked .prefab template (format in docs/templates.md): the node tree with
// includes expanded and overrides applied. Parsing reads no SDL and creates no node, so
// the resource manager may parse on a worker thread and instantiate on the main one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TemplateError.h"
#include "engine/TemplateNode.h"

namespace engine {

class Template {
public:
    // Reads an included template: given the include path as written and the file that
    // wrote it, returns the text and sets `resolvedName` (the name used in messages and to
    // resolve that file's own includes), or nullopt when there is no such file.
    using IncludeResolver = std::function<std::optional<std::string>(
        const std::string& includePath, const std::string& fromFile, std::string& resolvedName)>;

    // The default resolver: the path relative to the including file's folder on disk.
    static IncludeResolver FileResolver();

    // Parses template text. `sourceName` names the file in messages. Returns null and
    // fills `error` on the first problem.
    static std::shared_ptr<const Template> Parse(std::string_view text, std::string sourceName,
                                                 TemplateError& error,
                                                 const IncludeResolver& resolver = FileResolver());
    // Reads and parses a file on disk.
    static std::shared_ptr<const Template> Load(const std::string& path, TemplateError& error,
                                                const IncludeResolver& resolver = FileResolver());

    const TemplateNode& Root() const { return m_Root; }
    const std::string& Source() const { return m_Source; }
    // The form logic class named by the file; empty when none.
    const std::string& Logic() const { return m_Logic; }

    // Includes may nest this deep; deeper is taken as a loop the name check missed.
    static constexpr int kMaxIncludeDepth = 16;

private:
    friend class TemplateParser;
    TemplateNode m_Root;
    std::string m_Source;
    std::string m_Logic;
};

}  // namespace engine
