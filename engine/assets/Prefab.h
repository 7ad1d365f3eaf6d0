#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// A parsed prefab or scene file, ready to be built any number of times. Nested prefab
/// instances ({"prefab": path, "overrides": {...}}) are expanded once, when the file is parsed,
/// into one tree that remembers which file each part came from.
///
/// Overrides are keyed "Type.field" (a component of the instance's root) or
/// "Child/Path:Type.field" (a component of an object under it, by names); "Type.field.sub"
/// reaches into a nested record. Type "Transform" sets position, euler, rotation or scale;
/// type "GameObject" sets name, tag, layer or active. An override replaces the whole value;
/// references in it are paths in the file that holds the override. The instance may also set
/// "name", "tag", "layer", "active" and "transform" for its root directly.
///
/// Building is two-phase: every object and component of the tree is created first, then the
/// plain values are read, then references are resolved (all objects exist by then), and only
/// then does the finished hierarchy wake (Awake/OnEnable on its active part).
class Prefab {
public:
    /// Parses a prefab or scene file's text; null (with log lines) when it cannot be used.
    /// `file` names it in messages and is the file context of its references.
    static std::shared_ptr<Prefab> Parse(std::string_view text, std::string file);

    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    /// File the prefab came from.
    const std::string& path() const { return path_; }
    /// Name of the root object.
    std::string name() const;
    /// The expanded tree (for tools and tests).
    const nlohmann::ordered_json& tree() const { return *tree_; }
    /// Files of the expanded tree, by file context (0 is this prefab's own file).
    const std::vector<std::string>& files() const { return files_; }

    /// How Build places and names what it makes.
    struct BuildOptions {
        Transform* parent = nullptr;
        /// Set the root's world position and rotation (else it keeps the file's local pose).
        bool setPose = false;
        Vector3 position;
        Quaternion rotation;
        /// Appended to the root's name ("(Clone)" for Instantiate).
        std::string_view nameSuffix;
        /// Run Awake/OnEnable on the result (off for tools that only inspect it).
        bool wake = true;
    };
    /// Makes the objects; returns the root, or null when no engine runs.
    GameObject* Build(const BuildOptions& options) const;
    /// Build under `parent` with the file's local pose, woken.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    Prefab();
    friend struct PrefabExpander;

    std::unique_ptr<nlohmann::ordered_json> tree_;
    std::vector<std::string> files_;
    std::string path_;
};

}  // namespace engine
