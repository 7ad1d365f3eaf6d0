// Prefab files: parsing and nested prefab expansion (the build is in PrefabBuild.cpp).
//
// Expansion turns a file into one self-contained tree. Every object holding a "ref" is tagged
// with "$ctx", the number of the file whose paths it uses; the root of each file's part carries
// "$ctx" too. A nested instance is replaced by a copy of the inner prefab's (already expanded)
// tree with its context numbers shifted past the outer file's, and its overrides written into
// the copy. Overrides were tagged with the outer file's number before they moved, so their
// references still resolve against the outer file. Keys starting with '$' are reserved: they
// are stripped from the input before tagging.

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabNodes.h"
#include "engine/core/Format.h"
#include "engine/platform/DataFiles.h"

namespace engine {

using assets_detail::NodeName;
using assets_detail::Report;

namespace {

// Strips reserved keys and tags references with their file context.
void Sanitize(Json& j, int context) {
    if (j.is_object()) {
        // The keys are gathered first because erasing from the object while iterating over it
        // would invalidate the loop.
        std::vector<std::string> reserved;
        for (const auto& [key, value] : j.items())
            if (!key.empty() && key[0] == '$') reserved.push_back(key);
        for (const std::string& key : reserved)
            j.erase(key);
        for (auto& [key, value] : j.items())
            Sanitize(value, context);
        // Tagged after the loops, so the new key is neither stripped nor visited. With context 0,
        // {"ref": "Arm"} becomes {"ref": "Arm", "$ctx": 0}.
        if (j.contains("ref")) j["$ctx"] = context;
    } else if (j.is_array()) {
        for (Json& v : j)
            Sanitize(v, context);
    }
}

// Shifts the context tags in the whole subtree, on object nodes and on references alike. With
// offset 3, tags 0 and 1 become 3 and 4.
void Renumber(Json& j, int offset) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "$ctx" && value.is_number_integer())
                value = value.get<int>() + offset;
            else
                Renumber(value, offset);
        }
    } else if (j.is_array()) {
        for (Json& v : j)
            Renumber(v, offset);
    }
}

// Finds a direct child by name. Among children of the same name the first wins, and a child
// without a string name answers to "GameObject".
Json* ChildNamed(Json& node, std::string_view name) {
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (Json& child : *it)
        if (child.is_object() && NodeName(child) == name) return &child;
    return nullptr;
}

// Returns the object stored under the key, creating it when missing and replacing a value of
// another type. The reference points into the parent, so use it before adding or erasing keys
// there.
Json& ObjectSlot(Json& parent, const std::string& key) {
    Json& slot = parent[key];
    if (!slot.is_object()) slot = Json::object();
    return slot;
}

// Has the untyped signature Assets::Find takes. The pointer always comes from the Prefab loader,
// which is what lets ExpandInstance cast it back.
std::shared_ptr<void> LoadPrefabErased(const std::string& path, std::string& error) {
    return AssetLoader<Prefab>::Load(path, error);
}

}  // namespace

// Expands the children of one prefab in place and appends to its files_ on the way. Nested files
// are loaded through Assets, whose loader runs Prefab::Parse, so an inner tree arrives already
// expanded.
struct PrefabExpander {
    Prefab& prefab;

    const std::string& File(int context) const { return prefab.files_[static_cast<size_t>(context)]; }

    // Rebuilds the children array in order, putting expanded trees in place of instances. An
    // instance that can't be expanded is dropped after a report, and its siblings stay.
    void ExpandChildren(Json& node, int context, const std::string& path, int depth) {
        auto it = node.find("children");
        if (it == node.end() || !it->is_array()) return;
        Json expanded = Json::array();
        for (size_t i = 0; i < it->size(); ++i) {
            Json& child = (*it)[i];
            if (child.is_object() && child.contains("prefab")) {
                Json instance;
                if (ExpandInstance(child, context, Fmt("{}: child {}", path, i), instance))
                    expanded.push_back(std::move(instance));
            } else {
                // Objects below the depth limit are kept unexpanded; the build refuses to create
                // objects that deep. Children that aren't objects are kept too, so the build can
                // report them.
                if (child.is_object() && depth < assets_detail::kMaxJsonDepth)
                    ExpandChildren(child, context, path + "/" + NodeName(child), depth + 1);
                expanded.push_back(std::move(child));
            }
        }
        *it = std::move(expanded);
    }

    // Writes the expanded copy to out and returns true, or reports and returns false when the
    // inner prefab can't be had. Problems in single keys are reported but don't reject the
    // instance.
    bool ExpandInstance(const Json& instance, int context, const std::string& where, Json& out) {
        const std::string file = File(context);  // a copy: files_ grows below
        const Json& source = instance["prefab"];
        if (!source.is_string()) {
            Report(Fmt("[{}] {}: prefab: {}", file, where, json::Expected("a prefab path", source)));
            return false;
        }
        const std::string path = source.get<std::string>();
        std::string error;
        auto inner =
            std::static_pointer_cast<Prefab>(Assets::Find(typeid(Prefab), path, &LoadPrefabErased, error));
        if (!inner) {
            Report(Fmt("[{}] {}: {}", file, where, error));
            return false;
        }
        // This has to be a copy, because the loaded prefab may serve other instances and the
        // changes below belong to this one.
        out = inner->tree();
        // Taken before the inner files are appended, so it is the index the first of them will
        // get. If files_ is [a] and the inner prefab has [b, c], the offset is 1, tags 0 and 1
        // become 1 and 2, and files_ ends as [a, b, c].
        const int offset = static_cast<int>(prefab.files_.size());
        // Must run before the instance's own values are written into the copy: those carry the
        // outer file's number, which a later shift would corrupt.
        Renumber(out, offset);
        prefab.files_.insert(prefab.files_.end(), inner->files().begin(), inner->files().end());

        const std::string at = Fmt("{} ({})", where, path);
        for (const auto& [key, value] : instance.items()) {
            if (key == "prefab" || key[0] == '$') continue;
            if (key == "name" || key == "tag" || key == "layer" || key == "active") {
                // The value's type isn't checked here; the build reports a wrong one.
                out[key] = value;
            } else if (key == "transform") {
                if (!value.is_object()) {
                    Report(Fmt("[{}] {}: transform: {}", file, at, json::Expected("an object", value)));
                    continue;
                }
                // Merges field by field, so a position given by the instance leaves the inner
                // prefab's scale alone.
                Json& transform = ObjectSlot(out, "transform");
                for (const auto& [k, v] : value.items()) {
                    transform[k] = v;
                    // Both keys set the orientation and the build lets the later one decide.
                    // Replacing a value keeps its place in the object, so a leftover "rotation"
                    // standing after "euler" would win over the new value.
                    if (k == "euler") transform.erase("rotation");
                    if (k == "rotation") transform.erase("euler");
                }
            } else if (key == "overrides") {
                if (!value.is_object()) {
                    Report(Fmt("[{}] {}: overrides: {}", file, at, json::Expected("an object", value)));
                    continue;
                }
                // Overrides apply in file order, so a later one for the same field wins. One that
                // renames a child also changes the path that following overrides must use for it.
                for (const auto& [k, v] : value.items())
                    if (k[0] != '$') ApplyOverride(out, k, v, file, at);
            } else {
                Report(Fmt("[{}] {}: unknown key \"{}\" in a prefab instance", file, at, key));
            }
        }
        return true;
    }

    // Writes one override into the expanded copy. The key "Arm/Hand:Light.color.r" splits into the
    // object path "Arm/Hand", the type "Light" and the fields "color" and "r". A key that doesn't
    // parse or finds no target is reported and changes nothing.
    void ApplyOverride(Json& root, const std::string& key, const Json& value, const std::string& file,
                       const std::string& where) {
        auto fail = [&](std::string_view problem) {
            Report(Fmt("[{}] {}: override \"{}\": {}", file, where, key, problem));
        };
        // The path is cut off before looking for a dot, so object names may contain dots. Without
        // a colon the path is empty and the override targets the instance's root.
        const size_t colon = key.find(':');
        const std::string objectPath = colon == std::string::npos ? std::string() : key.substr(0, colon);
        const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
        const size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            fail("expected \"Type.field\" or \"Child/Path:Type.field\"");
            return;
        }
        const std::string type = rest.substr(0, dot);
        std::vector<std::string> fields;
        // Splits at the dots and stops after the last piece. Something like "Light.color..r"
        // yields an empty piece, which the check below rejects.
        for (size_t start = dot + 1;;) {
            const size_t next = rest.find('.', start);
            fields.push_back(
                rest.substr(start, next == std::string::npos ? std::string::npos : next - start));
            if (next == std::string::npos) break;
            start = next + 1;
        }
        for (const std::string& f : fields) {
            if (f.empty()) {
                fail("empty field name");
                return;
            }
        }

        Json* node = &root;
        std::string_view remaining = objectPath;
        while (!remaining.empty()) {
            const size_t slash = remaining.find('/');
            const std::string_view part = remaining.substr(0, slash);
            remaining = slash == std::string_view::npos ? std::string_view{} : remaining.substr(slash + 1);
            // Empty parts and "." stay on the current object, so "./Arm//Hand" means the same as
            // "Arm/Hand".
            if (part.empty() || part == ".") continue;
            node = ChildNamed(*node, part);
            if (!node) {
                fail(Fmt("no object \"{}\"", objectPath));
                return;
            }
        }

        // GameObject and Transform are handled before the component search because their values
        // live on the node itself, not in its "components" array.
        if (type == "GameObject") {
            const std::string& f = fields[0];
            if (fields.size() != 1 || (f != "name" && f != "tag" && f != "layer" && f != "active")) {
                fail("GameObject overrides set name, tag, layer or active");
                return;
            }
            (*node)[f] = value;
            return;
        }
        if (type == "Transform") {
            const std::string& f = fields[0];
            if (fields.size() != 1 || (f != "position" && f != "euler" && f != "rotation" && f != "scale")) {
                fail("Transform overrides set position, euler, rotation or scale");
                return;
            }
            Json& transform = ObjectSlot(*node, "transform");
            transform[f] = value;
            if (f == "euler") transform.erase("rotation");
            if (f == "rotation") transform.erase("euler");
            return;
        }
        // Another type name would make the build create a different component from the entry's
        // remaining fields.
        if (fields[0] == "type") {
            fail("the type of a component cannot be overridden");
            return;
        }
        // The first component of the type is taken; a second one of the same type on the object
        // can't be addressed.
        Json* entry = nullptr;
        if (auto it = node->find("components"); it != node->end() && it->is_array()) {
            for (Json& c : *it) {
                if (c.is_object() && c.contains("type") && c["type"] == type) {
                    entry = &c;
                    break;
                }
            }
        }
        if (!entry) {
            fail(Fmt("no component {} on \"{}\"", type, objectPath.empty() ? NodeName(root) : objectPath));
            return;
        }
        // Walks to the record that holds the last field, adding records that are missing. Once one
        // is missing all deeper ones are too, so the failure below can only happen before anything
        // was added.
        Json* target = entry;
        for (size_t i = 0; i + 1 < fields.size(); ++i) {
            Json& next = (*target)[fields[i]];
            if (next.is_null()) next = Json::object();
            if (!next.is_object()) {
                fail(Fmt("{} is not a record", fields[i]));
                return;
            }
            target = &next;
        }
        (*target)[fields.back()] = value;
    }
};

// The constructor and destructor are defined here because the header only forward-declares the
// JSON type, and creating or deleting tree_ needs the complete one.
Prefab::Prefab() : tree_(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::Parse(std::string_view text, std::string file) {
    // Uses new because std::make_shared can't reach the private constructor.
    std::shared_ptr<Prefab> prefab(new Prefab());
    prefab->path_ = file;
    Json& tree = *prefab->tree_;
    if (!assets_detail::ParseJsonText(text, file, tree)) return nullptr;
    if (!tree.is_object()) {
        Report(Fmt("[{}] {}", file, json::Expected("an object tree", tree)));
        return nullptr;
    }
    Sanitize(tree, 0);
    // Set after Sanitize, which would strip it. It marks the root of this file's part, and
    // Renumber shifts it when the tree is nested in another prefab.
    tree["$ctx"] = 0;
    // Must precede the expansion: context 0 has to name this file, and the first nested file then
    // gets number 1.
    prefab->files_.push_back(file);
    PrefabExpander expander{*prefab};
    expander.ExpandChildren(tree, 0, NodeName(tree), 0);
    // Checked after the expansion because trees that are shallow on their own add up when nested.
    if (!assets_detail::DepthWithin(tree, 4 * assets_detail::kMaxJsonDepth)) {
        Report(Fmt("[{}] nested prefabs go too deep", file));
        return nullptr;
    }
    return prefab;
}

std::string Prefab::name() const {
    return NodeName(*tree_);
}

// The error text only names the path; Parse has already logged the details.
std::shared_ptr<Prefab> AssetLoader<Prefab>::Load(const std::string& path, std::string& error) {
    const std::string full = Assets::FullPath(path);
    if (!FileExists(full)) {
        error = Fmt("no asset \"{}\"", path);
        return nullptr;
    }
    // The prefab keeps the asset path, not the full one, as its file name in messages.
    auto prefab = Prefab::Parse(ReadTextFile(full), path);
    if (!prefab) error = Fmt("prefab \"{}\" could not be loaded", path);
    return prefab;
}

}  // namespace engine
