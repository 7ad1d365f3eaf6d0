/*
 * Supplies the warning log for asset problems and the lookups that name or find objects and
 * components in a hierarchy. ObjectPath climbs from an object to a root to build a path, and
 * FindByPath walks such a path down again, one name at a time.
 */
#include "engine/assets/AssetsLog.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine::assets_detail {

void Report(std::string_view message) {
    std::string line = "ASSETS: ";
    line += message;
    // The full line is passed twice, as the key and as the text, so two messages that differ in
    // one character are both logged.
    Debug::LogOnce(LogLevel::Warning, line, line);
}

std::string ObjectPath(const GameObject* object, const GameObject* root) {
    if (!object) return "(none)";
    std::vector<const GameObject*> chain;
    for (const GameObject* go = object; go; go = go->parentObject()) {
        chain.push_back(go);
        if (go == root) break;
    }
    // The climb stops at `root`, so the last link equals it only if it was reached.
    if (!root || chain.back() != root) return object->name();
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The second test keeps the slash after a root whose name is empty.
        if (!path.empty() || it != chain.rbegin()) path += '/';
        path += (*it)->name();
    }
    return path;
}

GameObject* FindByPath(GameObject* root, std::string_view path) {
    GameObject* current = root;
    while (current && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the current object, so "a//b/" leads to the same place as
        // "a/b".
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        for (Transform* child : current->transform()->children()) {
            // Among children of the same name the first one wins.
            if (child->gameObject()->name() == part) {
                next = child->gameObject();
                break;
            }
        }
        current = next;
    }
    return current;
}

Component* FindComponentNamed(const GameObject* object, std::string_view type) {
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        const ComponentType* registered = TypeRegistry::Of(c.get());
        // The registered name decides when there is one; TypeName is compared only for
        // unregistered components.
        if (registered ? registered->name == type : c->TypeName() == type) return c.get();
    }
    return nullptr;
}

}  // namespace engine::assets_detail
