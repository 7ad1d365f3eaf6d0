#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

/// Helpers shared by the loaders and writers of asset data.
namespace assets_detail {

/// Logs "ASSETS: <message>" as a warning, once per distinct message (a prefab spawned every
/// second reports its problem once).
void Report(std::string_view message);
/// "Root/Child/Grandchild" from `root` (included) down to `object`; the object's own name when
/// `root` is null or not an ancestor.
std::string ObjectPath(const GameObject* object, const GameObject* root);
/// The object at a "/"-separated path of names under `root` ("" or "." is the root itself);
/// null when a name matches no child.
GameObject* FindByPath(GameObject* root, std::string_view path);
/// The first component of `object` whose data name is `type` ("Transform" included), or null.
Component* FindComponentNamed(const GameObject* object, std::string_view type);

}  // namespace assets_detail
}  // namespace engine
