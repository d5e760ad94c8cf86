/*
 * Builds a parsed template into a node tree in two stages: BuildNode walks the description depth
 * first, then the context runs its deferred work over the complete tree. The text and file entry
 * points parse first and share Instantiate, which hands the finished tree to the parent. A failure
 * at either stage is logged once, by Build or by the entry point whose parsing failed.
 */
#include "engine/TemplateLoader.h"

#include "engine/ComponentFactory.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TemplateContext.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateInstance.h"

namespace engine {
namespace {

void ApplyRect(const TemplateRect& r, RectTransform& rt) {
    rt.SetAnchors(r.anchorMin, r.anchorMax);
    rt.SetPivot(r.pivot);
    rt.SetSizeDelta(r.sizeDelta);
    rt.SetAnchoredPosition(r.anchoredPosition);
    rt.SetLocalScale(r.scale);
    rt.SetLocalRotation(r.rotation);
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Builds the components and children of `desc` on `node`; fills `error` on failure.
bool BuildNode(const TemplateNode& desc, Node& node, const std::string& path, TemplateContext& ctx,
               TemplateError& error) {
    ApplyRect(desc.rect, node.Transform());
    for (const auto& component : desc.components) {
        // Set per component, not per node, because each component carries the file its own
        // properties were written in.
        ctx.SetLocation(component.file, path);
        std::string why;
        if (!ctx.AddComponent(node, component.type, component.properties, why)) {
            error = {component.file, path, why};
            return false;
        }
    }
    // A node's components are added before its children exist, so a component cannot find a child
    // while it is being added.
    for (const auto& childDesc : desc.children) {
        Node* child = node.CreateChild(childDesc.name);
        child->SetActive(childDesc.active);
        // A failure stops the whole walk and leaves a partial tree, which Build destroys along
        // with the root it owns.
        if (!BuildNode(childDesc, *child, JoinPath(path, childDesc.name), ctx, error)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Node> TemplateLoader::Build(const Template& templ, std::string& error) {
    const TemplateNode& desc = templ.Root();
    auto root = std::make_unique<Node>(desc.name);
    // Built inactive, so that no component wakes up before its properties are set.
    root->SetActive(false);
    root->AddComponent<TemplateInstance>(templ.Source(), templ.Logic());
    TemplateContext ctx(*root);
    TemplateError failure;
    // The deferred stage runs only if every node was built; whichever stage fails has filled in
    // the same failure record.
    if (!BuildNode(desc, *root, desc.name, ctx, failure) ||
        !ctx.RunDeferred(failure.file, failure.nodePath, failure.message)) {
        error = failure.ToString();
        Log::Error(error);
        return nullptr;
    }
    return root;
}

TemplateLoader::Result TemplateLoader::Instantiate(const Template& templ, Node& parent) {
    Result result;
    auto root = Build(templ, result.error);
    if (!root) return result;
    // The parent takes ownership here, so the result holds only a plain pointer to the node.
    result.node = parent.AddChild(std::move(root));
    // Build returns the root inactive, so the template's own flag is applied last, once the tree
    // is complete and attached. A caller that uses Build directly has to activate the root itself.
    result.node->SetActive(templ.Root().active);
    return result;
}

TemplateLoader::Result TemplateLoader::InstantiateText(std::string_view text,
                                                       const std::string& sourceName, Node& parent,
                                                       const Template::IncludeResolver& resolver) {
    TemplateError error;
    const auto templ = Template::Parse(text, sourceName, error, resolver);
    if (!templ) {
        Result result;
        result.error = error.ToString();
        Log::Error(result.error);
        return result;
    }
    return Instantiate(*templ, parent);
}

TemplateLoader::Result TemplateLoader::InstantiateFile(const std::string& path, Node& parent,
                                                       const Template::IncludeResolver& resolver) {
    TemplateError error;
    const auto templ = Template::Load(path, error, resolver);
    if (!templ) {
        Result result;
        result.error = error.ToString();
        Log::Error(result.error);
        return result;
    }
    return Instantiate(*templ, parent);
}

}  // namespace engine
