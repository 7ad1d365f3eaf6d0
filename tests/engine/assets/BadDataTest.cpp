// Bad data never stops a load: each problem is logged once with the file, the object path and
// the field, and the rest of the file still loads.

#include "AssetsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"

#include <string>

namespace assets_test {
namespace {

// One row of the table: a test name, the bad input and the log text it must produce. Each row sets
// exactly one of `fields` and `whole` and leaves the other null. FileFor appends `fields` whenever
// `whole` is null, so a row with both null would build a std::string from a null pointer, which is
// undefined.
struct BadCase {
    const char* name;
    /// Goes into the AllKinds entry of the root (after "type"), unless `whole` is set.
    const char* fields;
    /// A whole file instead.
    const char* whole;
    // Matched as a part of the log, so a row may leave out the leading "ASSETS: [file]" tag, as
    // many do.
    const char* expected;
};

// Each file has a good Other on the root (value 5) and a good field on the AllKinds (count 7)
// next to the bad part, to check that the rest still loads.
std::string FileFor(const BadCase& c) {
    // A whole file is used as it stands, so a row of this kind that still loads has to bring its
    // own Other with value 5, which the test looks for.
    if (c.whole) return c.whole;
    // The text of `fields` lands right after "count": 7 and a comma, so it must be one or more
    // "key": value pairs with no trailing comma: "sped": 3 gives {"type": "AllKinds", "count": 7,
    // "sped": 3}. The child "Center" and its Other are there for the reference rows, which either
    // miss it by name ("Centre") or find it and fail on the component or the method.
    return std::string(R"({"name": "Gate", "components": [ {"type": "Other", "value": 5}, )"
                       R"({"type": "AllKinds", "count": 7, )") +
           c.fields + R"(} ], "children": [ {"name": "Center", "components": [ {"type": "Other"} ] } ] })";
}

// Rows use `whole` when the problem lies outside the fields of AllKinds: in the component list,
// the object's own keys, its transform, its children or the JSON itself. A row may mix good and
// bad parts, such as the targets list whose element 0 resolves and whose element 1 does not; the
// index in the expected text then shows which one was reported.
const BadCase kCases[] = {
    {"unknown component type", nullptr,
     R"({"name": "Gate", "components": [ {"type": "Gaet"}, {"type": "Other", "value": 5} ]})",
     R"(ASSETS: [prefabs/gate.json] Gate: unknown component type "Gaet")"},
    {"unknown field", R"("sped": 3)", nullptr,
     R"(ASSETS: [prefabs/gate.json] Gate: AllKinds.sped: unknown field)"},
    {"unknown field in a nested record", R"("tuning": {"speeed": 1})", nullptr,
     "Gate: AllKinds.tuning.speeed: unknown field"},
    {"wrong kind of scalar", R"("speed": "fast")", nullptr,
     "ASSETS: [prefabs/gate.json] Gate: AllKinds.speed: expected a number, got string"},
    {"wrong kind of vector", R"("offset": [1, 2])", nullptr,
     "Gate: AllKinds.offset: expected an array of 3 numbers, got an array of 2"},
    {"wrong kind in a vector element", R"("counts": [1, "two", 3])", nullptr,
     "Gate: AllKinds.counts[1]: expected an integer, got string"},
    {"wrong kind of record", R"("tuning": 4)", nullptr,
     "Gate: AllKinds.tuning: expected an object, got number"},
    {"wrong kind of list", R"("tunings": {"speed": 1})", nullptr,
     "Gate: AllKinds.tunings: expected an array, got object"},
    {"int too large", R"("precise": 1, "counts": [9999999999])", nullptr,
     "AllKinds.counts[0]: 9999999999 does not fit an int"},
    {"not a number", R"("speed": "nan")", nullptr, R"(Gate: AllKinds.speed: "nan" is not a finite number)"},
    {"an infinity", R"("precise": "-inf")", nullptr,
     R"(Gate: AllKinds.precise: "-inf" is not a finite number)"},
    {"a number beyond a float", R"("speed": 1e300)", nullptr,
     "Gate: AllKinds.speed: 1e+300 does not fit a float"},
    {"not a number in a vector", R"("offset": [0, "nan", 1])", nullptr,
     R"(Gate: AllKinds.offset: element 1: "nan" is not a finite number)"},
    {"not a number in a list of lists", R"("grid": [[1, 2], [3, "inf"]])", nullptr,
     R"(Gate: AllKinds.grid[1][1]: "inf" is not a finite number)"},
    {"not a number in a transform", nullptr,
     R"({"name": "Gate", "transform": {"position": ["nan", 0, 0]}, "components": [{"type": "Other", "value": 5}]})",
     R"(Gate: transform.position: element 0: "nan" is not a finite number)"},
    {"unknown enum member", R"("flavour": "SALTY")", nullptr,
     R"(Gate: AllKinds.flavour: no Flavour named "SALTY")"},
    {"bad colour", R"("tint": "#12345")", nullptr, R"(Gate: AllKinds.tint: "#12345" is not a colour)"},
    {"bad gradient", R"("fade": {"colorKeys": 3})", nullptr,
     "Gate: AllKinds.fade: colorKeys: expected an array of keys"},
    {"bad curve", R"("curve": {"keys": [[0]]})", nullptr,
     "Gate: AllKinds.curve: keys[0]: expected [time, value(, in, out)]"},
    {"reference naming no object", R"("target": {"ref": "Centre"})", nullptr,
     R"(ASSETS: [prefabs/gate.json] Gate: AllKinds.target: no object "Centre")"},
    {"reference of the wrong kind", R"("target": "Center")", nullptr,
     R"(Gate: AllKinds.target: expected a reference {"ref": "path"} or null, got string)"},
    {"reference in a vector naming no object", R"("targets": [{"ref": "Center"}, {"ref": "Nowhere/Else"}])",
     nullptr, R"(Gate: AllKinds.targets[1]: no object "Nowhere/Else")"},
    {"component reference to a missing component", R"("other": {"ref": "Center", "component": "Door"})",
     nullptr, R"(Gate: AllKinds.other: no component Door on "Center")"},
    {"component reference of the wrong type", R"("other": {"ref": "Center", "component": "Transform"})",
     nullptr, R"(Gate: AllKinds.other: Transform on "Center" is not a Other)"},
    {"missing asset file", R"("material": {"asset": "materials/missing.json"})", nullptr,
     R"(ASSETS: [prefabs/gate.json] Gate: AllKinds.material: no asset "materials/missing.json")"},
    {"asset path outside the assets folder", R"("material": "../materials/red.json")", nullptr,
     R"(Gate: AllKinds.material: asset path "../materials/red.json" leaves the assets folder)"},
    {"unknown built-in mesh", R"("mesh": {"asset": "builtin:donut"})", nullptr,
     R"(Gate: AllKinds.mesh: no built-in mesh "builtin:donut")"},
    {"asset of the wrong kind", R"("material": 12)", nullptr,
     R"(Gate: AllKinds.material: expected an asset {"asset": "path"} or null, got number)"},
    {"record asset with a reference", R"("preset": "records/tuning_with_ref.json")", nullptr,
     "ASSETS: [records/tuning_with_ref.json] Tuning.target: references can only name objects of a prefab or "
     "scene"},
    {"hook with an unknown method", R"("onHit": [{"ref": "Center", "method": "Explode"}])", nullptr,
     R"(Gate: AllKinds.onHit[0]: no method "Explode" on "Gate/Center")"},
    {"hook call without a method", R"("onHit": [{"ref": "Center"}])", nullptr,
     R"(Gate: AllKinds.onHit[0]: a hook call needs a "method")"},
    {"malformed JSON", nullptr, R"({"name": "Gate", "components": [ )",
     "ASSETS: [prefabs/gate.json] malformed JSON"},
    {"file that is not an object", nullptr, "[1, 2]",
     "ASSETS: [prefabs/gate.json] expected an object tree, got an array of 2"},
    {"unknown object key", nullptr,
     R"({"name": "Gate", "colour": 1, "components": [{"type": "Other", "value": 5}]})",
     R"(ASSETS: [prefabs/gate.json] Gate: unknown key "colour")"},
    {"bad transform value", nullptr,
     R"({"name": "Gate", "transform": {"position": "up"}, "components": [{"type": "Other", "value": 5}]})",
     "Gate: transform.position: expected an array of 3 numbers, got string"},
    {"child that is not an object", nullptr,
     R"({"name": "Gate", "children": [3], "components": [{"type": "Other", "value": 5}]})",
     "Gate: child 0: expected an object, got number"},
    {"missing nested prefab", nullptr,
     R"({"name": "Gate", "components": [{"type": "Other", "value": 5}], "children": [{"prefab": "prefabs/none.json"}]})",
     R"(ASSETS: [prefabs/gate.json] Gate: child 0: no asset "prefabs/none.json")"},
    {"override of a missing component", nullptr,
     R"({"name": "Gate", "components": [{"type": "Other", "value": 5}],
         "children": [{"prefab": "prefabs/spark.json", "overrides": {"Door.speed": 1}}]})",
     R"(Gate: child 0 (prefabs/spark.json): override "Door.speed": no component Door on "Spark")"},
    {"override of a missing child", nullptr,
     R"({"name": "Gate", "components": [{"type": "Other", "value": 5}],
         "children": [{"prefab": "prefabs/spark.json", "overrides": {"Wing:Recorder.peer": null}}]})",
     R"(override "Wing:Recorder.peer": no object "Wing")"},
    {"malformed override key", nullptr,
     R"({"name": "Gate", "components": [{"type": "Other", "value": 5}],
         "children": [{"prefab": "prefabs/spark.json", "overrides": {"Recorder": 1}}]})",
     R"(override "Recorder": expected "Type.field" or "Child/Path:Type.field")"},
    {"Transform listed as a component", nullptr,
     R"({"name": "Gate", "components": [{"type": "Transform"}, {"type": "Other", "value": 5}]})",
     R"(Gate: Transform is set with the "transform" key, not as a component)"},
};

class BadData : public AssetsFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadData, IsLoggedOnceAndTheRestLoads) {
    const BadCase& c = GetParam();
    // Declared outside the loop so that it gathers the log of all three attempts.
    LogCapture cap;
    // The same text is parsed under the same path three times, because the rule under test is that
    // a repeated load does not repeat the message.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto prefab = Prefab::Parse(FileFor(c), "prefabs/gate.json");
        // Malformed JSON and a top-level array give no prefab at all. For such an attempt only the
        // log count after the loop is checked.
        if (!prefab) continue;
        GameObject* root = prefab->Instantiate();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Gate");
        Other* other = root->GetComponent<Other>();
        ASSERT_NE(other, nullptr) << cap.Text();
        // In the first row the unknown "Gaet" stands before this component in the list, so the
        // value 5 also shows that reading goes on past a bad entry.
        EXPECT_EQ(other->value, 5);
        EXPECT_TRUE(other->awoken());
        // Files given whole have no AllKinds, so there is nothing more to look at.
        if (!c.whole) {
            AllKinds* k = root->GetComponent<AllKinds>();
            ASSERT_NE(k, nullptr);
            // The count sits in the same component as the bad field: 7 shows that one bad field
            // costs neither the component nor its other fields.
            EXPECT_EQ(k->count, 7);
        }
    }
    // Exactly one over three attempts: 0 would mean the problem went unreported or was worded
    // differently, 3 that each load reported it again.
    EXPECT_EQ(cap.Count(c.expected), 1) << "expected: " << c.expected << "\nlog:\n" << cap.Text();
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so other
// characters are replaced: "unknown built-in mesh" becomes "unknown_built_in_mesh". The results
// must also be unique, so two rows may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, BadData, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Puts a bad number into several kinds of field at once and checks that each is refused as a
// whole, while good values beside them still load.
TEST_F(AssetsFixture, NumbersThatAreNotFiniteLeaveTheFieldsAtTheirDefaults) {
    LogCapture cap;
    auto prefab = Prefab::Parse(
        R"({"name": "Gate", "transform": {"position": [1, 2, 3], "scale": ["inf", 1, 1]},
            "components": [{"type": "AllKinds", "speed": "nan", "offset": [1, 1e39, 1], "turn": [0, "nan", 0],
                            "tint": [1, "nan", 0], "curve": {"keys": [[0, "nan"]]}}]})",
        "prefabs/gate.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr);
    const AllKinds* k = root->GetComponent<AllKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->speed, 0.0f);
    // One bad element rejects the whole vector: [1, 1e39, 1] leaves (0, 0, 0), not (1, 0, 1).
    EXPECT_EQ(k->offset, Vector3::zero);
    EXPECT_EQ(k->turn, Quaternion::identity);
    EXPECT_EQ(k->tint, Color::white);
    EXPECT_TRUE(k->curve.keys().empty());
    // The position is kept although the scale in the same transform is refused, so the keys of a
    // transform stand or fall one by one.
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), Vector3::one);
    // The five are the scale's "inf" and the "nan" in speed, turn, tint and the curve key. The
    // offset is not among them: 1e39 is finite as a double but above the largest float, about
    // 3.4e38, and so gets the other message checked below.
    EXPECT_EQ(cap.Count("is not a finite number"), 5) << cap.Text();
    EXPECT_TRUE(cap.Contains("AllKinds.offset: element 1: 1e+39 does not fit a float")) << cap.Text();
}

// loop_a.json holds loop_b.json as a child, which names loop_a.json again. The load must end, keep
// both objects and drop only the child that closes the loop.
TEST_F(AssetsFixture, PrefabThatIncludesItselfIsCutAtTheLoop) {
    LogCapture cap;
    GameObject* a = Build("prefabs/loop_a.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "LoopA");
    ASSERT_EQ(a->transform()->childCount(), 1);
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->name(), "LoopB");
    // LoopB itself is built, but its child would be LoopA again and is left out.
    EXPECT_EQ(a->transform()->GetChild(0)->childCount(), 0);
    // The message names loop_b.json, the file whose child entry closes the loop, not the file the
    // load started from.
    EXPECT_TRUE(
        cap.Contains(R"([prefabs/loop_b.json] LoopB: child 0: asset "prefabs/loop_a.json" includes itself)"))
        << cap.Text();
}

// Tries two kinds of depth: raw JSON brackets, then nested child objects. Both must come back as
// null instead of using up the stack through recursion.
TEST_F(AssetsFixture, DeepNestingIsRefusedNotOverflowed) {
    // The 100000 brackets are never closed, so this text is not valid JSON in any case. What
    // counts is that Parse returns at all, and no message is checked for it.
    std::string deep = R"({"name": "Top", "components": [{"type": "AllKinds", "grid": )";
    for (int i = 0; i < 100000; ++i)
        deep += '[';
    LogCapture cap;
    EXPECT_EQ(Prefab::Parse(deep, "deep.json"), nullptr);
    // This one is well-formed, so only its depth can get it refused. The first loop opens 200
    // children and the second closes them; with one level it would read {"name": "Top",
    // "children": [{"name": "N"}]}. Each level adds an array and an object, which makes 401 nested
    // JSON values with the root.
    std::string nested = R"({"name": "Top")";
    for (int i = 0; i < 200; ++i)
        nested += R"(, "children": [{"name": "N")";
    for (int i = 0; i < 200; ++i)
        nested += "}]";
    nested += "}";
    EXPECT_EQ(Prefab::Parse(nested, "nested.json"), nullptr);
    // The text stops before the limit itself, so the limit may change without touching this line
    // as long as the file above still exceeds it.
    EXPECT_TRUE(cap.Contains("[nested.json] nested deeper than")) << cap.Text();
}

}  // namespace
}  // namespace assets_test
