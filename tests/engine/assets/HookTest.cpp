// Scene-configured hooks: wired in data, resolved through the method registry.

#include "AssetsFixture.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/core/Transform.h"

namespace assets_test {
namespace {

// Checks that a Hook, a list of calls that each name a target, a method and perhaps an argument,
// reaches the methods of Door whether the list came from prefab data or from Add in code. With
// data, building the prefab logs the entries that cannot work, and Invoke then runs the others in
// list order while Door records them as text. The LogCapture has to exist before the prefab is
// built, or those messages would be missed.
TEST_F(AssetsFixture, HooksFromDataCallTheirMethodsWithArgumentsAndSkipUnknownOnes) {
    LogCapture cap;
    GameObject* panel = Build("prefabs/hooks.json");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(
        cap.Count(R"(ASSETS: [prefabs/hooks.json] Panel: Switch.onPress[3]: no method "Explode" on Door)"), 1)
        << cap.Text();
    EXPECT_EQ(cap.Count("ASSETS:"), 1) << cap.Text();

    auto* door = panel->transform()->Find("Door")->GetComponent<Door>();
    auto* sw = panel->GetComponent<Switch>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(sw, nullptr);
    // The entry with the unknown method keeps its slot: seven calls are stored, but Invoke reaches
    // only six methods.
    ASSERT_EQ(sw->onPress.calls.size(), 7u);
    sw->onPress.Invoke();
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Open", "SetCount 3", "SetSpeed 2.000000", "Say hi",
                                                     "SetFlag true", "Attach Panel"}));
    EXPECT_EQ(cap.Count("ASSETS:"), 1) << "invoking logs nothing more:\n" << cap.Text();

    // A destroyed target is skipped.
    Object::DestroyImmediate(door->gameObject());
    // Nothing is read back through door, whose object is gone; the check is that Invoke gets
    // through a list holding a dead target.
    sw->onPress.Invoke();
}

TEST_F(AssetsFixture, HookArgumentOfTheWrongKindIsLoggedAndSkipped) {
    LogCapture cap;
    auto prefab = Prefab::Parse(R"({"name": "P", "components": [
        {"type": "Door"},
        {"type": "Switch", "onPress": [
            {"ref": "", "method": "Say", "argument": 3},
            {"method": "SetFlag", "argument": false},
            {"ref": "", "method": "Open", "argument": {"ref": "Missing"}}]}]})",
                                "hooks2.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* go = prefab->Instantiate();
    EXPECT_TRUE(cap.Contains(R"(P: Switch.onPress[0]: method "Say" takes a string, the call gives an int)"))
        << cap.Text();
    // An unresolved argument reference does not cancel the call: Open still runs below, while the
    // mistyped Say call is dropped.
    EXPECT_TRUE(cap.Contains(R"(P: Switch.onPress[2].argument: no object "Missing")")) << cap.Text();
    go->GetComponent<Switch>()->onPress.Invoke();
    // The call without "ref" targets its own object.
    EXPECT_EQ(go->GetComponent<Door>()->calls, (std::vector<std::string>{"SetFlag false", "Open"}));
}

TEST_F(AssetsFixture, HooksBuiltInCodeFindMethodsThroughTheRegistry) {
    GameObject* go = GameObject::Create("Target");
    Door* door = go->AddComponent<Door>();
    Hook hook;
    hook.Add(go, "Door", "SetCount", HookArgument::Int(4));
    hook.Add(go, "", "SetSpeed", HookArgument::Int(1));  // an int reaches a float method
    hook.Add(go, "Door", "NoSuchMethod");
    hook.Add(go, "Other", "Open");  // no Other on the target
    hook.Add(go, "", "Attach", HookArgument::Object(go));
    hook.Invoke();
    // Five calls were added and three ran: the unknown method and the absent component are passed
    // over without stopping the later Attach.
    EXPECT_EQ(door->calls, (std::vector<std::string>{"SetCount 4", "SetSpeed 1.000000", "Attach Target"}));
    // Find depends on the object it is given: "Open" exists for a Door but not for a Transform.
    EXPECT_NE(MethodRegistry::Find(door, "Open"), nullptr);
    EXPECT_EQ(MethodRegistry::Find(door, "Close"), nullptr);
    EXPECT_EQ(MethodRegistry::Find(go->transform(), "Open"), nullptr);
}

}  // namespace
}  // namespace assets_test
