// A label bent around a cylinder: the margins of its text box, the bend that turns width into arc
// length with the middle in front, the refresh on change, and turning to the camera.
#include "FeedbackTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/feedback/TextProOnCylinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::GameObject;
using engine::TextLabel;
using engine::Vector3;

// Puts a text label and the component that bends it on one object, writes the component's public
// fields, runs frames with Tick and reads back the margins, the bent mesh and the orientation.
// Fields are written before a Tick and results are read after it. The label's own flat mesh serves
// as the reference for the bent one, vertex by vertex. Without a font there are no glyphs to
// compare, so SetUp skips the test.
class TextProOnCylinderTest : public testsupport::FeedbackTest {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("Banner");
        label = object->AddComponent<TextLabel>();
        label->text("LEVEL 12");
        cylinder = object->AddComponent<TextProOnCylinder>();
        if (!label->fontAsset()) GTEST_SKIP() << "no font on this machine";
    }
    TextLabel* label = nullptr;
    TextProOnCylinder* cylinder = nullptr;
};

TEST_F(TextProOnCylinderTest, DefaultPositionAndSizeGiveNoMargins) {
    Tick();
    ASSERT_TRUE(cylinder->previousvaluesSet);
    EXPECT_FLOAT_EQ(cylinder->rectWidth, cylinder->perimeter());
    // The default radius of 5 gives a perimeter of about 31.416.
    EXPECT_FLOAT_EQ(cylinder->perimeter(), 5.0f * 6.2831855f);
    EXPECT_EQ(cylinder->margins.x, 0.0f);
    EXPECT_EQ(cylinder->margins.y, 0.0f);
    EXPECT_EQ(cylinder->margins.z, 0.0f);
    EXPECT_EQ(cylinder->margins.w, 0.0f);
}

// The expected shares fit a box centred at 0.5 + pos / 2 along an axis, with negative margins
// clamped to 0. For posX 1 and sizeX 0.5 the box runs from 0.75 to 1.25, so the left margin is
// 0.75 and the right one, -0.25, becomes 0. A posY of -1 centres the box on the top edge.
TEST_F(TextProOnCylinderTest, TheMarginsPlaceTheTextBoxInsideTheRectangle) {
    struct {
        float posX, posY, sizeX, sizeY;
        float left, top, right, bottom;  // shares of width and height
    } const cases[] = {
        {0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f},     // right half
        {-0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.25f, 0.5f, 0.25f},  // left half, middle of the height
        {0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f},     // wider than the rectangle: clamped
        {1.0f, -1.0f, 0.5f, 0.5f, 0.75f, 0.0f, 0.0f, 0.75f},  // corner
    };
    for (const auto& c : cases) {
        cylinder->posX = c.posX;
        cylinder->posY = c.posY;
        cylinder->sizeX = c.sizeX;
        cylinder->sizeY = c.sizeY;
        Tick();
        const float w = cylinder->rectWidth, h = cylinder->rectHeight;
        // With a height of 0 the top and bottom checks would compare 0 with 0 and prove nothing.
        ASSERT_GT(h, 0.0f);
        EXPECT_NEAR(cylinder->margins.x, c.left * w, 1e-3f) << c.posX << " " << c.sizeX;
        EXPECT_NEAR(cylinder->margins.y, c.top * h, 1e-4f) << c.posY << " " << c.sizeY;
        EXPECT_NEAR(cylinder->margins.z, c.right * w, 1e-3f) << c.posX << " " << c.sizeX;
        EXPECT_NEAR(cylinder->margins.w, c.bottom * h, 1e-4f) << c.posY << " " << c.sizeY;
    }
}

TEST_F(TextProOnCylinderTest, TheBendTurnsWidthIntoArcLengthWithTheMiddleInFront) {
    cylinder->radius = 2.0f;
    Tick();
    const auto& flat = label->mesh().vertices();
    const auto& bent = cylinder->bentMesh().vertices();
    ASSERT_EQ(bent.size(), flat.size());
    // An empty mesh would pass the loop below without a single check.
    ASSERT_FALSE(bent.empty());
    const float r = cylinder->radius + cylinder->offset;
    EXPECT_GT(cylinder->offset, 0.0f);
    float widest = 0.0f;
    for (const auto& q : label->layout().quads)
        widest = std::max(widest, q.max.x - q.min.x);
    // A chord as wide as the widest glyph, on a circle of radius + offset, has its middle exactly
    // 2 from the axis. A glyph 1 wide gives sqrt(4.25) - 2, about 0.062.
    EXPECT_NEAR(cylinder->offset, std::sqrt(4.0f + widest * widest / 4.0f) - 2.0f, 1e-5f);
    for (size_t i = 0; i < bent.size(); ++i) {
        EXPECT_NEAR(std::hypot(bent[i].x, bent[i].z), r, 1e-4f) << "on the cylinder";
        EXPECT_FLOAT_EQ(bent[i].y, flat[i].y) << "heights unchanged";
        // The arc from local +z to the vertex is as long as the vertex was from the middle.
        EXPECT_NEAR(std::atan2(-bent[i].x, bent[i].z) * r, flat[i].x, 1e-3f);
    }
    EXPECT_FALSE(label->enabled()) << "only the bent copy draws";
    cylinder->enabled(false);
    EXPECT_TRUE(label->enabled());
}

TEST_F(TextProOnCylinderTest, ItRefreshesWhenTheTextOrAValueChangesAndOnlyThen) {
    Tick();
    const int vertices = cylinder->bentMesh().vertexCount();
    const uint64_t version = cylinder->bentMesh().version();
    Tick(3);
    EXPECT_EQ(cylinder->bentMesh().version(), version) << "nothing changed";
    label->text("LEVEL 12 BONUS");
    Tick();
    EXPECT_GT(cylinder->bentMesh().vertexCount(), vertices);
    // Taken again after the text change, so that the next comparison answers for the radius alone.
    const uint64_t afterText = cylinder->bentMesh().version();
    cylinder->radius = 8.0f;
    Tick();
    EXPECT_NE(cylinder->bentMesh().version(), afterText);
    EXPECT_FLOAT_EQ(cylinder->previousRadius, 8.0f);
}

TEST_F(TextProOnCylinderTest, AligningOnTheCameraTurnsItAboutItsVerticalAxis) {
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>();
    eye->transform()->position(Vector3(10, 3, 0));
    cylinder->SetAlignWithCamera(true);
    Tick();
    // The camera is 10 away along x and 3 up. Dropping the height leaves (1, 0, 0); a tilted
    // banner would give about (0.958, 0.287, 0).
    const Vector3 forward = cylinder->transform()->forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "only turned about the vertical axis";
}

}  // namespace
