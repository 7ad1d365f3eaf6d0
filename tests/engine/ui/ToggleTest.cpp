// Toggles and their groups: clicks flip them, a group keeps at most one on (and, unless it
// allows switching off, exactly one), reports come once per change, the graphic follows.
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace engine {
namespace {

class ToggleTest : public uitest::UiTest {
protected:
    Toggle* MakeToggle(const char* name, float x, ToggleGroup* group) {
        Image* back = MakeImage(name, x, 0, 100, 100);
        auto* toggle = back->gameObject()->AddComponent<Toggle>();
        Image* check = MakeImage("Check", 0, 0, 60, 60, back->gameObject());
        check->raycastTarget(false);
        toggle->graphic(check);
        toggle->group(group);
        toggle->onValueChangedEvent.Add(static_cast<Object*>(nullptr), [this, name](bool on) {
            reports.push_back(std::string(name) + (on ? "+" : "-"));
        });
        return toggle;
    }
    void Tap(float x) { Gesture(0, {{x, 0}, {x, 0}}); }

    std::vector<std::string> reports;
};

TEST_F(ToggleTest, AGroupKeepsOneOnAndReportsEachChangeOnce) {
    auto* group = Make("Group", 0, 0, 10, 10)->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", -200, group);
    Toggle* b = MakeToggle("B", 0, group);
    Toggle* c = MakeToggle("C", 200, group);
    a->isOn(true);
    Tick();
    reports.clear();

    struct Step {
        float tap;
        bool allowSwitchOff;
        const char* on;  // which are on afterwards
        std::vector<std::string> reports;
    };
    const Step steps[] = {
        {0,
         false,
         "B",
         {"A-", "B+"}},  // the others go off first   {0, false, "B", {}},      // the one on stays on
        {200, false, "C", {"B-", "C+"}},
        {200, true, "", {"C-"}},  // allowed: it switches off
        {-200, true, "A", {"A+"}},
    };
    for (const Step& s : steps) {
        reports.clear();
        group->allowSwitchOff(s.allowSwitchOff);
        Tap(s.tap);
        std::string on;
        for (Toggle* t : {a, b, c})
            if (t->isOn()) on += t->name();
        EXPECT_EQ(on, s.on) << "tap at " << s.tap;
        EXPECT_EQ(reports, s.reports) << "tap at " << s.tap;
        for (Toggle* t : {a, b, c})
            EXPECT_EQ(t->graphic()->enabled(), t->isOn()) << t->name();
    }
    // Not interactable, a toggle ignores taps; without notification, nothing is reported.
    reports.clear();
    b->interactable(false);
    Tap(0);
    EXPECT_FALSE(b->isOn());
    c->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(a->isOn());  // the group still turned the other one off
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});
}

}  // namespace
}  // namespace engine
