/*
 * Turns item configs and saved progress into text and ties their fields to serialised keys. Both
 * ToString methods share the two helpers below, so numbers and flags read alike, and the Reflect
 * methods name the key under which a Visitor meets each field.
 */
#include "game/shop/ItemConfig.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "game/shop/ItemProgress.h"

#include <sstream>

namespace Orvane::Shop {

namespace {

// Numbers as the shop's text forms show them: whole values without a fraction.
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::shared_ptr<ItemConfig> ItemConfig::Copy() const {
    // Goes through the copy constructor, so the result is a plain ItemConfig; a derived type has
    // to override this to keep its own fields.
    return std::make_shared<ItemConfig>(*this);
}

std::string ItemConfig::ToString() const {
    std::string tagText = "[";
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) tagText += ", ";
        // The null Label pointer carries no data; its type alone picks the enum's name table.
        tagText +=
            std::string(PcEnumNames(static_cast<const Label*>(nullptr)).NameOf(static_cast<int>(tags[i])));
    }
    tagText += "]";
    return engine::Fmt("id {}, name {}, tags {} baseValue {}, maxValue {}, enable {}", id, name, tagText,
                       NumberText(baseValue), NumberText(maxValue), BoolText(enable));
}

void ItemConfig::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("id", id);
    v.Field("tags", tags);
    v.Field("icon", icon);
    v.Field("preview3D", preview3D);
    v.Field("baseValue", baseValue);
    v.Field("maxValue", maxValue);
    v.Field("enable", enable);
}

std::string ItemProgress::ToString() const {
    return engine::Fmt("currentValue {}, isUsed {}", NumberText(currentValue), BoolText(isUsed));
}

void ItemProgress::Reflect(engine::Visitor& v) {
    v.Field("configId", configId);
    v.Field("currentValue", currentValue);
    v.Field("isUsed", isUsed);
}

}  // namespace Orvane::Shop
