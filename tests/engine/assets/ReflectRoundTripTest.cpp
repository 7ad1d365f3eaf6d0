// Every kind of field read from a file, written back and read again, and copied: the same
// values must come out each way.

#include "AssetsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonWriter.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <functional>
#include <limits>

namespace assets_test {
namespace {

// Puts one hierarchy through every route that reads, writes or copies fields, and holds each
// result to the same expected values. ExpectFixtureValues lists what prefabs/all_kinds.json sets,
// RoundTrip turns a live tree into text and builds a new tree from it, and the first test feeds
// the results of loading, round trips and Instantiate into that one list. The later tests look at
// the written JSON itself: omitted defaults, key order, records on their own, and the forms
// accepted for colours, rotations, floats and curves.
GameObject* ChildAt(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The values prefabs/all_kinds.json sets, checked on a hierarchy rooted at `root`.
void ExpectFixtureValues(GameObject* root) {
    // RoundTrip returns null when its text does not parse, and that shows up here. A failed ASSERT
    // leaves only this function, so the caller goes on to its next route.
    ASSERT_NE(root, nullptr);
    GameObject* child = ChildAt(root, "Child");
    GameObject* grandchild = ChildAt(root, "Child/Grandchild");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(root->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(root->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(grandchild->activeSelf());
    ASSERT_NE(child->GetComponent<Other>(), nullptr);
    EXPECT_EQ(child->GetComponent<Other>()->value, 8);
    EXPECT_NE(child->GetComponent<Door>(), nullptr);

    AllKinds* k = root->GetComponent<AllKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, 42);
    EXPECT_FLOAT_EQ(k->speed, 1.5f);
    EXPECT_DOUBLE_EQ(k->precise, 0.125);
    EXPECT_EQ(k->label, "hello");
    EXPECT_EQ(k->flavour, Flavour::BITTER);
    EXPECT_EQ(k->size, (Vector2{3, 2}));
    EXPECT_EQ(k->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(k->plane, (Vector4{0, 1, 0, 4}));
    EXPECT_EQ(k->turn, Quaternion::Euler(0, 0, 90));
    // Each channel is a byte divided by 255: 0x33 is 51, giving 0.2, and the others give 0.4, 0.6
    // and 0.8. Four different values would expose swapped channels.
    EXPECT_EQ(k->tint, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f}));

    EXPECT_EQ(k->fade.mode(), GradientMode::Fixed);
    ASSERT_EQ(k->fade.colorKeys().size(), 2u);
    EXPECT_EQ(k->fade.colorKeys()[1].color, Color::blue);
    EXPECT_FLOAT_EQ(k->fade.colorKeys()[1].time, 1.0f);
    ASSERT_EQ(k->fade.alphaKeys().size(), 2u);
    EXPECT_FLOAT_EQ(k->fade.alphaKeys()[1].alpha, 0.5f);

    ASSERT_EQ(k->curve.length(), 2);
    EXPECT_FLOAT_EQ(k->curve[1].time, 1.0f);
    EXPECT_FLOAT_EQ(k->curve[1].value, 2.0f);
    EXPECT_FLOAT_EQ(k->curve[1].inTangent, 0.5f);
    EXPECT_FLOAT_EQ(k->curve[1].outTangent, 0.5f);
    // The two wrap modes differ on purpose, so that mixing up the ends of the curve would be
    // noticed.
    EXPECT_EQ(k->curve.preWrapMode(), WrapMode::Clamp);
    EXPECT_EQ(k->curve.postWrapMode(), WrapMode::Loop);

    // The expected pointers come from the tree under root. A copy whose references still led to
    // the tree it was made from would fail here.
    EXPECT_EQ(k->target.get(), child);
    EXPECT_EQ(k->other.get(), child->GetComponent<Other>());
    EXPECT_EQ(k->anchor.get(), grandchild->transform());

    EXPECT_EQ(k->material.path(), "materials/red.json");
    ASSERT_TRUE(k->material);
    EXPECT_EQ(k->material->color(), Color::red);
    EXPECT_EQ(k->mesh.path(), "builtin:cube");
    ASSERT_TRUE(k->mesh);
    // A cube has 6 faces with 4 corners each, and corners are not shared between faces, hence 24.
    EXPECT_EQ(k->mesh->vertexCount(), 24);
    ASSERT_TRUE(k->preset);
    EXPECT_FLOAT_EQ(k->preset->speed, 7.5f);
    EXPECT_EQ(k->preset->count, 12);
    ASSERT_TRUE(k->spawn);
    // The field refers to the prefab asset, not to an object built from it, so the name has no
    // "(Clone)" suffix.
    EXPECT_EQ(k->spawn->name(), "Spark");

    EXPECT_FLOAT_EQ(k->tuning.speed, 4.0f);
    EXPECT_EQ(k->tuning.count, 5);
    EXPECT_EQ(k->tuning.target.get(), root);

    EXPECT_EQ(k->counts, (std::vector<int>{1, 2, 3}));
    // std::vector<bool> packs its entries and cannot hand out a bool&, so it needs a check apart
    // from the other vectors.
    EXPECT_EQ(k->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(k->flavours, (std::vector<Flavour>{Flavour::SOUR, Flavour::SWEET}));
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0].get(), child);
    // An entry that names nothing must keep its place; if it were dropped, grandchild would move
    // from index 2 to index 1.
    EXPECT_EQ(k->targets[1].get(), nullptr);
    EXPECT_EQ(k->targets[2].get(), grandchild);
    ASSERT_EQ(k->others.size(), 1u);
    EXPECT_EQ(k->others[0].get(), child->GetComponent<Other>());
    ASSERT_EQ(k->tunings.size(), 2u);
    EXPECT_FLOAT_EQ(k->tunings[0].speed, 6.0f);
    EXPECT_EQ(k->tunings[0].count, 2);  // default kept
    EXPECT_EQ(k->tunings[0].target.get(), nullptr);
    EXPECT_FLOAT_EQ(k->tunings[1].speed, 1.0f);
    EXPECT_EQ(k->tunings[1].count, 7);
    EXPECT_EQ(k->tunings[1].target.get(), child);
    // The empty row in the middle has to survive as a row of its own, without being skipped or
    // merged with its neighbours.
    EXPECT_EQ(k->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));

    ASSERT_EQ(k->onHit.calls.size(), 1u);
    EXPECT_EQ(k->onHit.calls[0].target.get(), child);
    EXPECT_EQ(k->onHit.calls[0].method, "Open");
}

// Goes through text instead of handing the Json value straight to the reader, so number formatting
// and escaping are exercised too. The result is a separate hierarchy; root is only read.
GameObject* RoundTrip(GameObject* root, bool omitDefaults) {
    WriteOptions options;
    options.omitDefaults = omitDefaults;
    const std::string text = WriteObjectTree(root, options).dump(2);
    auto prefab = Prefab::Parse(text, "roundtrip.json");
    return prefab ? prefab->Instantiate() : nullptr;
}

class FixtureValues : public AssetsFixture {};

TEST_F(FixtureValues, EveryKindSurvivesReadWriteAndCopy) {
    LogCapture cap;
    GameObject* loaded = Build("prefabs/all_kinds.json");
    struct Way {
        const char* name;
        // A function, not a finished object, so that each hierarchy is made inside the loop, under
        // the trace that names its route.
        std::function<GameObject*()> make;
    };
    const Way ways[] = {
        {"read from the file", [&] { return loaded; }},
        {"written without defaults, read back", [&] { return RoundTrip(loaded, true); }},
        {"written in full, read back", [&] { return RoundTrip(loaded, false); }},
        {"copied with Instantiate", [&] { return Instantiate(loaded); }},
        {"written after a copy, read back", [&] { return RoundTrip(Instantiate(loaded), true); }},
    };
    // Every route starts from the same loaded tree. The last one writes a copy, which works only
    // if the copy kept what the writer needs, such as asset paths and references inside its own
    // tree.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ExpectFixtureValues(way.make());
    }
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();
}

TEST_F(FixtureValues, WriterLeavesOutDefaultsAndKeepsDeclarationOrder) {
    GameObject* loaded = Build("prefabs/all_kinds.json");
    ASSERT_NE(loaded, nullptr);
    // No options are passed, and the checks below show that this leaves defaults out.
    const Json tree = WriteObjectTree(loaded);
    const Json& child = tree["children"][0];
    EXPECT_FALSE(child.contains("tag"));
    EXPECT_FALSE(child.contains("transform"));
    // Even with no field to write, a component keeps its "type", as the reader could not create it
    // otherwise.
    EXPECT_EQ(child["components"][1], (Json{{"type", "Door"}}));
    EXPECT_EQ(child["children"][0]["active"], false);

    const Json& fields = tree["components"][0];
    // Collected by iteration, because comparing whole objects would not pin down the order in
    // which the keys were written.
    std::vector<std::string> keys;
    for (const auto& [key, value] : fields.items())
        keys.push_back(key);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "type");
    EXPECT_EQ(keys[1], "flag");
    EXPECT_EQ(keys[2], "count");
    EXPECT_EQ(fields["flavour"], "BITTER");
    EXPECT_EQ(fields["material"], (Json{{"asset", "materials/red.json"}}));
    // A component reference needs two parts: the path of the object and the type to look for on
    // it.
    EXPECT_EQ(fields["other"], (Json{{"ref", "Child"}, {"component", "Other"}}));
    // Paths are relative to the root of the written tree, so the empty path is the root itself.
    EXPECT_EQ(fields["tuning"]["target"], (Json{{"ref", ""}}));
    EXPECT_EQ(fields["speed"].dump(), "1.5");
}

TEST_F(FixtureValues, DerivedComponentReadsBaseFieldsFirst) {
    auto prefab = Prefab::Parse(R"({"name": "D", "components": [
        {"type": "MoreKinds", "count": 3, "extra": 2.5, "target": {"ref": ""}}]})",
                                "derived.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* go = prefab->Instantiate();
    auto* more = go->GetComponent<MoreKinds>();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->count, 3);
    EXPECT_FLOAT_EQ(more->extra, 2.5f);
    EXPECT_EQ(more->target.get(), go);
    EXPECT_EQ(more->TypeName(), "MoreKinds");
    EXPECT_EQ(TypeRegistry::NameOf(more), "MoreKinds");

    const Json written = WriteObjectTree(go)["components"][0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // The input had "extra" before "target", but the output follows the declarations: the
    // inherited count and target come first, then the field MoreKinds adds.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "count", "target", "extra"}));
}

TEST_F(FixtureValues, RecordsRoundTripOnTheirOwn) {
    Tuning t;
    t.speed = 0.1f;
    t.count = -4;
    const Json written = WriteRecord(t);
    // Shows two things: a record on its own is written in full, even its null target, and the
    // float 0.1f is printed in short form. Widened to double it would read 0.10000000149011612.
    EXPECT_EQ(written.dump(), R"({"speed":0.1,"count":-4,"target":null})");
    Tuning back;
    ReadRecord(written, back, "tuning.json", "Tuning");
    // An exact comparison is intended: the short text must still lead back to the same float.
    EXPECT_EQ(back.speed, t.speed);
    EXPECT_EQ(back.count, t.count);
}

// The alternative JSON forms of the compound values.
TEST(JsonValueForms, ColoursAndRotationsAcceptEveryDocumentedForm) {
    struct ColorCase {
        const char* json;
        bool ok;
        Color expected;
    };
    // Without an alpha part the colour is opaque. In "#FF800040" the last two bytes are 128 and
    // 64, so green is about 0.502 and alpha about 0.251.
    const ColorCase colors[] = {
        {R"([1, 0.5, 0])", true, {1, 0.5f, 0, 1}},
        {R"([1, 0.5, 0, 0.25])", true, {1, 0.5f, 0, 0.25f}},
        {R"("#FF8000")", true, {1, 128 / 255.0f, 0, 1}},
        {R"("#FF800040")", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {R"("teal")", true, {0, 0.5f, 0.5f, 1}},
        {R"("#GG0000")", false, {}},
        {R"([1, 2])", false, {}},
        {R"(3)", false, {}},
    };
    for (const ColorCase& c : colors) {
        SCOPED_TRACE(c.json);
        // A start value that none of the cases expect, so the failing ones can show that out was
        // left untouched.
        Color out = Color::magenta;
        std::string error;
        EXPECT_EQ(json::ToColor(Json::parse(c.json), out, error), c.ok);
        if (c.ok) {
            EXPECT_NEAR(out.r, c.expected.r, 0.01f);
            EXPECT_NEAR(out.g, c.expected.g, 0.01f);
            EXPECT_NEAR(out.b, c.expected.b, 0.01f);
            EXPECT_NEAR(out.a, c.expected.a, 0.01f);
        } else {
            EXPECT_EQ(out, Color::magenta);
            EXPECT_FALSE(error.empty());
        }
    }

    Quaternion q;
    std::string error;
    ASSERT_TRUE(json::ToQuaternion(Json::parse("[30, 45, 60]"), q, error));
    EXPECT_EQ(q, Quaternion::Euler(30, 45, 60));
    // Three numbers are Euler angles, four are the quaternion's own x, y, z and w. This one has
    // length 2, so z is scaled from 2 down to 1.
    ASSERT_TRUE(json::ToQuaternion(Json::parse("[0, 0, 2, 0]"), q, error));
    EXPECT_FLOAT_EQ(q.z, 1.0f);  // normalised
    EXPECT_FALSE(json::ToQuaternion(Json::parse("[1, 2]"), q, error));

    // Picked for awkward output: two fractions with no exact binary form, a tiny negative number
    // and one that uses nearly all of a float's digits. Each must come back identical, not just
    // close.
    for (float f : {0.1f, 1.0f / 3.0f, -2.5e-7f, 123456.78f}) {
        float back = 0;
        ASSERT_TRUE(json::ToFloat(Json::parse(json::FromFloat(f).dump()), back, error));
        EXPECT_EQ(back, f);
    }
    AnimationCurve step;
    // The last number of a key is its outgoing tangent, infinite here to make a step. JSON has no
    // number for infinity, so the writer must use another form that the reader turns back; dumping
    // and parsing the text puts that to the test.
    step.keys({{0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}});
    AnimationCurve stepBack;
    ASSERT_TRUE(json::ToCurve(Json::parse(json::FromCurve(step).dump()), stepBack, error));
    EXPECT_TRUE(std::isinf(stepBack[0].outTangent));
}

}  // namespace
}  // namespace assets_test
