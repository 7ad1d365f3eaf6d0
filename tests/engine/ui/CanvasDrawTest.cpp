// Drawing the interface: canvas scaling, image geometry (sliced, filled), masks, layout
// groups, and batching of graphics that share a texture.
#include "UiFixture.h"
#include "support/AllocationCounter.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>

namespace engine {
namespace {

class CanvasDrawTest : public uitest::UiTest {
protected:
    CanvasDrawTest() {
        sheet = std::make_shared<Texture2D>(128, 128);
        sheet->Apply();
        panel = MakeSprite("panel", {0, 0, 64, 64}, {16, 16, 16, 16});
        icon = MakeSprite("icon", {64, 0, 64, 64}, {});
    }
    Asset<Sprite> MakeSprite(const char* name, Rect rect, Vector4 border) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = Asset<Texture2D>("test/sheet.png", sheet);
        s->rect = rect;
        s->border = border;
        return Asset<Sprite>(std::string("test/atlas.json#") + name, s);
    }
    /// The quads an image makes for its rect.
    UiGeometry Quads(Image* image) {
        UiGeometry g;
        image->Populate(image->rectTransform()->rect(), g);
        return g;
    }
    /// The screen rect of an object, game-view pixels.
    Rect ScreenRect(GameObject* go) {
        UiAffine m;
        EXPECT_TRUE(CanvasFrame::ScreenTransform(go, m));
        const Rect r = go->GetComponent<RectTransform>()->rect();
        const Vector2 a = m.Apply({r.xMin(), r.yMin()}), b = m.Apply({r.xMax(), r.yMax()});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    CanvasRenderSystem& draw() { return *CanvasRenderSystem::Of(engine); }

    std::shared_ptr<Texture2D> sheet;
    Asset<Sprite> panel, icon;
};

float Area(const UiQuad& q) {
    // Shoelace over the four corners (a repeated corner adds nothing).
    float a = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = q.position[i], n = q.position[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

TEST_F(CanvasDrawTest, TheLayoutScalesWithTheGameViewAndKeepsItsShape) {
    GameObject* corner = Make("Corner", 0, 0, 200, 100);
    auto* rt = corner->GetComponent<RectTransform>();
    rt->anchorMin({1, 1});
    rt->anchorMax({1, 1});
    rt->pivot({1, 1});
    rt->anchoredPosition({-40, -40});
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{270, 480}}) {
        Screen::SetSize(c.w, c.h);
        const float k = static_cast<float>(c.w) / 1080.0f;
        EXPECT_NEAR(canvas->scaleFactor(), k, 1e-5f);
        const Rect r = ScreenRect(corner);
        EXPECT_NEAR(r.xMax(), static_cast<float>(c.w) - 40.0f * k, 1e-3f) << c.w;
        EXPECT_NEAR(r.yMax(), static_cast<float>(c.h) - 40.0f * k, 1e-3f) << c.w;
        EXPECT_NEAR(r.width, 200.0f * k, 1e-3f) << c.w;
    }
    // Wider than 9:16 with matching halfway: the canvas keeps the reference area's log-average.
    Screen::SetSize(1920, 1920);
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1920.0f / 1080.0f), 1e-4f);
}

TEST_F(CanvasDrawTest, SlicedImagesKeepTheirCornersAndShrinkThemWhenTooSmall) {
    Image* image = MakeImage("Panel", 0, 0, 300, 200);
    image->sprite(panel);
    image->type(ImageType::Sliced);
    UiGeometry g = Quads(image);
    ASSERT_EQ(g.quads.size(), 9u);
    const UiQuad& bottomLeft = g.quads[0];
    EXPECT_FLOAT_EQ(bottomLeft.position[2].x - bottomLeft.position[0].x, 16.0f);
    EXPECT_FLOAT_EQ(bottomLeft.uv[2].x, 16.0f / 128.0f);  // the corner's texels, unstretched
    const UiQuad& middle = g.quads[4];
    EXPECT_FLOAT_EQ(middle.position[2].x - middle.position[0].x, 300.0f - 32.0f);
    image->pixelsPerUnitMultiplier(0.5f);  // corners drawn twice as large
    g = Quads(image);
    EXPECT_FLOAT_EQ(g.quads[0].position[2].x - g.quads[0].position[0].x, 32.0f);
    image->rectTransform()->sizeDelta({20, 200});  // narrower than both borders
    g = Quads(image);
    EXPECT_FLOAT_EQ(g.quads[0].position[2].x - g.quads[0].position[0].x, 10.0f);
}

TEST_F(CanvasDrawTest, FilledImagesCoverTheirFillAmount) {
    Image* image = MakeImage("Ring", 0, 0, 200, 100);
    image->sprite(icon);
    image->type(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Horizontal, 1, 0.6f},
        {FillMethod::Vertical, 1, 0.3f},    {FillMethod::Radial360, 0, 0.125f},
        {FillMethod::Radial360, 2, 0.5f},   {FillMethod::Radial360, 3, 0.8f},
        {FillMethod::Radial360, 1, 1.0f},   {FillMethod::Radial360, 0, 0.0f},
    };
    for (const Case& c : cases) {
        image->fillMethod(c.method);
        image->fillOrigin(c.origin);
        image->fillAmount(c.amount);
        float area = 0.0f;
        for (const UiQuad& q : Quads(image).quads)
            area += Area(q);
        // A radial fill of a 2:1 rectangle sweeps angles, not area: only halves and whole turns
        // cover their share of the area exactly.
        const bool exact =
            c.method != FillMethod::Radial360 || c.amount == 0.5f || c.amount == 1.0f || c.amount == 0.0f;
        if (exact) {
            EXPECT_NEAR(area, 200.0f * 100.0f * c.amount, 1.0f)
                << static_cast<int>(c.method) << " " << c.amount;
        }
    }
    // From the bottom, clockwise, an eighth of the turn of a 2:1 rect reaches the bottom-left
    // corner exactly: the triangle from the centre to the bottom middle and that corner.
    image->fillMethod(FillMethod::Radial360);
    image->fillOrigin(0);
    image->fillAmount(0.125f);
    image->rectTransform()->sizeDelta({100, 100});
    float area = 0.0f;
    for (const UiQuad& q : Quads(image).quads)
        area += Area(q);
    EXPECT_NEAR(area, 0.5f * 50.0f * 50.0f, 1.0f);
}

// A bar fed more than its whole (a loading progress of 1.05) draws full, never past its end.
TEST_F(CanvasDrawTest, AFilledImageClampsItsFillAmount) {
    Image* image = MakeImage("Bar", 0, 0, 200, 20);
    image->type(ImageType::Filled);
    image->fillMethod(FillMethod::Horizontal);
    struct Case {
        float amount;
        float shown;
    };
    const Case cases[] = {{1.05f, 1.0f}, {7.0f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        image->fillAmount(c.amount);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.shown) << c.amount;
        float width = 0.0f;
        for (const UiQuad& q : Quads(image).quads)
            width += q.position[2].x - q.position[0].x;
        EXPECT_NEAR(width, 200.0f * c.shown, 1e-3f) << c.amount;
    }
    // Scene data is held to the same range.
    LogCapture cap;
    auto prefab = Prefab::Parse(R"({"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Image", "imageType": "Filled", "fillAmount": 1.05}]})",
                                "bar.json");
    ASSERT_NE(prefab, nullptr) << cap.Text();
    GameObject* bar = prefab->Instantiate();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(CanvasDrawTest, FortyElementsOnOneAtlasDrawInOneBatch) {
    GameObject* grid = Make("Grid", 0, 0, 1000, 1000);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize({150, 150});
    layout->spacing({10, 10});
    for (int i = 0; i < 40; ++i) {
        Image* image = MakeImage("Tile", 0, 0, 10, 10, grid);
        image->sprite(i % 2 ? panel : icon);
        image->type(i % 2 ? ImageType::Sliced : ImageType::Simple);
    }
    Tick();
    EXPECT_EQ(draw().lastFrame().graphics, 40);
    EXPECT_EQ(draw().lastFrame().batches, 1);
    EXPECT_EQ(RenderSystem::Of(engine)->lastFrame().drawCalls, 1);
    // Nothing moved: the batch is not sent again.
    Tick();
    EXPECT_EQ(draw().lastFrame().rebuiltBatches, 0);
    // Plain-colour images between them use another texture: each run is a batch.
    MakeImage("Plain", 0, 0, 10, 10, grid);
    Tick();
    EXPECT_EQ(draw().lastFrame().batches, 2);
    // A fully transparent group draws nothing at all.
    grid->AddComponent<CanvasGroup>()->alpha(0.0f);
    Tick();
    EXPECT_EQ(draw().lastFrame().batches, 0);
}

TEST_F(CanvasDrawTest, GridPlacesCellsRowByRowFromTheTopLeft) {
    GameObject* grid = Make("Grid", 0, 0, 500, 400);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize({100, 80});
    layout->spacing({20, 10});
    layout->padding({10, 0, 10, 30});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Make("Cell", 0, 0, 1, 1, grid));
    Tick();
    // Flexible: (500 - 20 + 20) / 120 = 4 columns; the fifth cell starts the second row.
    auto cellRect = [&](int i) {
        auto* rt = cells[static_cast<size_t>(i)]->GetComponent<RectTransform>();
        const Vector2 p = rt->localPivotPosition();
        const Rect r = rt->rect();
        return Rect{p.x + r.x, p.y + r.y, r.width, r.height};
    };
    EXPECT_FLOAT_EQ(cellRect(0).xMin(), -250.0f + 10.0f);
    EXPECT_FLOAT_EQ(cellRect(0).yMax(), 200.0f - 30.0f);
    EXPECT_FLOAT_EQ(cellRect(3).xMin(), -240.0f + 3 * 120.0f);
    EXPECT_FLOAT_EQ(cellRect(4).xMin(), -240.0f);
    EXPECT_FLOAT_EQ(cellRect(4).yMax(), 170.0f - 90.0f);
    EXPECT_FLOAT_EQ(cellRect(4).width, 100.0f);
    layout->constraint(GridConstraint::FixedColumnCount);
    layout->constraintCount(2);
    layout->childAlignment(TextAnchor::UpperCenter);
    cells[1]->AddComponent<LayoutElement>()->ignoreLayout(true);
    Tick();
    // Two columns, 220 wide, centred in the 480 between the paddings; cell 2 is now second.
    EXPECT_FLOAT_EQ(cellRect(0).xMin(), -240.0f + 130.0f);
    EXPECT_FLOAT_EQ(cellRect(2).xMin(), -240.0f + 130.0f + 120.0f);
    EXPECT_FLOAT_EQ(cellRect(3).yMax(), 170.0f - 90.0f);
}

TEST_F(CanvasDrawTest, MasksCropWhatLiesBelowThemAndTheirHits) {
    GameObject* view = Make("View", 0, 0, 400, 400);
    view->AddComponent<RectMask2D>();
    Image* wide = MakeImage("Wide", 300, 0, 400, 100, view);  // x from 100 to 500: half outside
    wide->sprite(icon);
    MakeImage("Gone", 800, 0, 100, 100, view);  // wholly outside
    Tick();
    const auto& stats = draw().lastFrame();
    EXPECT_EQ(stats.quads, 1);
    const std::vector<UiElement>& elements = draw().lastElements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0].clipped);
    EXPECT_TRUE(elements[0].Hits(Pixel(150, 0)));
    EXPECT_FALSE(elements[0].Hits(Pixel(250, 0)));  // on the image, outside the mask
}

TEST_F(CanvasDrawTest, TextSitsInItsRectangleAndAutoSizesToFit) {
    Text* text = Make("Title", 0, 0, 400, 100)->AddComponent<Text>();
    text->text("COINS");
    text->fontSize(60);
    text->alignment(HorizontalAlignment::Left);
    text->verticalAlignment(VerticalAlignment::Top);
    text->margins({20, 0, 0, 10});
    UiGeometry g;
    g.pixelsPerUnit = 0.5f;
    text->Populate(text->rectTransform()->rect(), g);
    if (text->lastLayout().lineCount == 0) GTEST_SKIP() << "no DejaVu font installed";
    ASSERT_EQ(g.quads.size(), 5u);
    float left = 1e9f, top = -1e9f;
    for (const UiQuad& q : g.quads) {
        left = std::min(left, q.position[0].x);
        top = std::max(top, q.position[2].y);
    }
    EXPECT_GE(left, -200.0f + 20.0f - 1.0f);
    EXPECT_LT(left, -200.0f + 30.0f);
    EXPECT_LE(top, 50.0f - 10.0f);
    // Too long for 400 units at 60: auto-size finds a smaller size that fits the width.
    text->text("A MUCH LONGER TITLE THAN FITS");
    text->autoSize(true);
    text->fontSizeMin(10);
    g.Clear();
    text->Populate(text->rectTransform()->rect(), g);
    EXPECT_LT(text->resolvedFontSize(), 60.0f);
    EXPECT_GT(text->resolvedFontSize(), 10.0f);
    EXPECT_LE(text->lastLayout().width, 380.0f + 1e-3f);
    EXPECT_GT(text->lastLayout().width, 330.0f);  // and is not needlessly small
}

TEST_F(CanvasDrawTest, FramesOfAnUnchangedInterfaceAllocateNothing) {
    // Strings past the short-string size: a copy of either would allocate.
    Text* label = Make("Label", 0, 200, 400, 100)->AddComponent<Text>();
    label->text("A LABEL LONGER THAN A SHORT STRING");
    label->font("DejaVu Sans:bold");
    MakeImage("Panel", 0, -200, 300, 120)->sprite(panel);
    GameObject* second = GameObject::Create("Second canvas");
    second->AddComponent<RectTransform>();
    second->AddComponent<Canvas>()->sortingOrder(1);
    Tick(3);
    testsupport::AllocationCounter counter;
    Tick(10);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GE(draw().lastFrame().graphics, 1) << "the interface was drawn";
}

}  // namespace
}  // namespace engine
