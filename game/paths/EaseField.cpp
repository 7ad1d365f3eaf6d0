/*
 * Passes an Ease through the visitor as a named enum, using an int the visitor can overwrite.
 */
#include "game/paths/EaseField.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Visitor.h"

namespace {

// The names in member order, taken from the tweening engine's own table.
const engine::EnumNames& EaseNames() {
    // Built on the first call; position i names Ease value i, so InOutBounce has to stay the last
    // member.
    static const engine::EnumNames names = [] {
        engine::EnumNames n("Ease", {});
        for (int i = 0; i <= static_cast<int>(engine::Ease::InOutBounce); ++i)
            n.names.push_back(engine::EaseName(static_cast<engine::Ease>(i)));
        return n;
    }();
    return names;
}

}  // namespace

void EaseField(engine::Visitor& v, std::string_view name, engine::Ease& ease) {
    int raw = static_cast<int>(ease);
    v.EnumField(name, raw, EaseNames());
    ease = static_cast<engine::Ease>(raw);
}
