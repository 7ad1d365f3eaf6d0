/*
 * Supplies the out-of-line parts of the test components and registers them, so that asset data can
 * name the types and hooks can reach the methods of Door by string. Recorder appends to one static
 * log shared by all its instances, which means a test that compares the log exactly depends on
 * what ran before it.
 */
#include "TestComponents.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/MethodRegistry.h"
#include "engine/core/Transform.h"

#include <filesystem>

namespace assets_test {

std::vector<std::string> Recorder::log;

void AllKinds::Reflect(Visitor& v) {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("precise", precise);
    v.Field("label", label);
    v.Field("flavour", flavour);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("plane", plane);
    v.Field("turn", turn);
    v.Field("tint", tint);
    v.Field("fade", fade);
    v.Field("curve", curve);
    v.Field("target", target);
    v.Field("other", other);
    v.Field("anchor", anchor);
    v.Field("material", material);
    v.Field("mesh", mesh);
    v.Field("preset", preset);
    v.Field("spawn", spawn);
    v.Field("tuning", tuning);
    v.Field("counts", counts);
    v.Field("switches", switches);
    v.Field("flavours", flavours);
    v.Field("targets", targets);
    v.Field("others", others);
    v.Field("tunings", tunings);
    v.Field("grid", grid);
    v.Field("onHit", onHit);
}

void Recorder::Awake() {
    log.push_back(name() + ":Awake");
    GameObject* p = peer.get();
    // Two objects count as siblings here when their topmost transforms are the same, at whatever
    // depth they sit. An unset peer gives false.
    peerWasSibling = p && p->transform()->root() == transform()->root();
    // The spawn comes after this object's own log entry, so a Recorder inside the spawned prefab
    // is logged later than its parent.
    if (spawnOnAwake) Instantiate(spawnOnAwake, transform());
}

// The path starts from a macro set by the build, so it does not depend on the directory the tests
// are run from.
std::string DataDir() {
    return (std::filesystem::path(PAPERCUT_TEST_SOURCE_DIR) / "engine" / "assets" / "data").string();
}

}  // namespace assets_test

using assets_test::AllKinds;
using assets_test::Door;
using assets_test::MoreKinds;
using assets_test::Other;
using assets_test::Recorder;
using assets_test::Switch;
using assets_test::Tuning;

namespace assets_test {
PC_REGISTER_COMPONENT(AllKinds)
PC_REGISTER_COMPONENT(MoreKinds)
PC_REGISTER_COMPONENT(Other)
PC_REGISTER_COMPONENT(Recorder)
PC_REGISTER_COMPONENT(Door)
PC_REGISTER_COMPONENT(Switch)
PC_REGISTER_RECORD(Tuning)

PC_REGISTER_METHOD(Door, "Open", &Door::Open)
PC_REGISTER_METHOD(Door, "SetCount", &Door::SetCount)
PC_REGISTER_METHOD(Door, "SetSpeed", &Door::SetSpeed)
PC_REGISTER_METHOD(Door, "Say", &Door::Say)
PC_REGISTER_METHOD(Door, "SetFlag", &Door::SetFlag)
PC_REGISTER_METHOD(Door, "Attach", &Door::Attach)
}  // namespace assets_test
