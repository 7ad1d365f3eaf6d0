/*
 * Checks how a section reacts when the strip's head enters or leaves it: it hands its camera
 * profile to the rig and calls its enter and exit hooks. Each test lays a chain of straight
 * sections 10 long, moves the head with HeadAt, runs a frame with Tick, and then reads the rig's
 * profile or the calls a HookRecorder has gathered. A head at z 15 is thus in the second section.
 * Reactions follow a change of section, so the order of the head positions matters.
 */
#include "StreamingTestSupport.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/core/Format.h"

#include <algorithm>
#include <string>
#include <vector>

namespace streamingtest {

/// Receives the calls of the sections' enter and exit hooks.
class HookRecorder : public engine::GameBehaviour {
public:
    // Calls in the order they arrived; it grows until a test clears it.
    std::vector<std::string> calls;
    void Entered(std::string section) { calls.push_back("enter " + section); }
    void Left(std::string section) { calls.push_back("exit " + section); }
};

// Hooks name their target method by a string, so the names here must match those the tests pass to
// OnEnterEvent.Add and OnExitEvent.Add.
PC_REGISTER_METHOD(HookRecorder, "Entered", &HookRecorder::Entered)
PC_REGISTER_METHOD(HookRecorder, "Left", &HookRecorder::Left)

namespace {

// Each profile gets its own path and its own object, so comparing two assets tells them apart.
engine::Asset<CameraProfile> NewProfile(const std::string& name) {
    return engine::Asset<CameraProfile>("camera/" + name + ".json", std::make_shared<CameraProfile>());
}

class SectionEventsTest : public StreamingTest {
protected:
    /// A path holding these templates in order, its streaming off so the chain stays as laid.
    AdvancedPath* Chain(const std::vector<engine::GameObject*>& templates) {
        AdvancedPath* p = MakePath<AdvancedPath>();
        for (engine::GameObject* t : templates)
            EXPECT_NE(p->Add(t), nullptr);
        // Switched off before a frame runs. With streaming on, a head at 35 would drop the first
        // section, which ends at 10 and so lies more than 20 behind, and a later step back to z 5
        // would not find it.
        p->auto_(false);
        return p;
    }

    /// A straight template of 10 whose section is configured by `setup`.
    template <typename F>
    engine::GameObject* Template(const std::string& name, F&& setup) {
        engine::GameObject* t = MakeTemplate(name, 10);
        // The template is set up before Chain adds it, so the section placed from it carries the
        // same profile and hooks.
        setup(*t->GetComponent<AdvancedSection>());
        return t;
    }
    engine::GameObject* Template(const std::string& name) {
        return Template(name, [](AdvancedSection&) {});
    }

    /// A camera rig whose first profile is `first`.
    static CameraController* MakeRig(const engine::Asset<CameraProfile>& first) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        // Kept inactive while the profile is assigned, so the rig already has it on waking. This
        // is the profile that sections without their own return to.
        go->SetActive(false);
        CameraController* rig = go->AddComponent<CameraController>();
        rig->profile = first;
        go->SetActive(true);
        return rig;
    }
};

TEST_F(SectionEventsTest, EnteringASectionGivesTheCameraItsProfile) {
    const auto first = NewProfile("first");
    const auto gates = NewProfile("gates");
    const auto ignored = NewProfile("ignored");
    CameraController* rig = MakeRig(first);
    AdvancedPath* p = Chain({
        Template("Plain"),
        Template("Gates", [&](AdvancedSection& s) { s.cameraProfile = gates; }),
        Template("Fixed",
                 [&](AdvancedSection& s) {
                     s.cameraProfile = ignored;
                     s.doNotChangeCamera = true;
                 }),
        Template("GatesAgain", [&](AdvancedSection& s) { s.cameraProfile = gates; }),
    });
    ASSERT_EQ(p->path.size(), 4u);

    struct Step {
        float z;
        const engine::Asset<CameraProfile>* profile;
    };
    const Step steps[] = {
        {15, &gates},  // enters Gates
        {25, &gates},  // Fixed leaves the camera alone
        {35, &gates},  // the same profile again
        {5, &first},   // a section without a profile returns to the first one
        {15, &gates},
    };
    // Each step starts from the profile the step before left. Going to 25 shows something because
    // gates is in use and must stay, although Fixed has a profile of its own.
    for (const Step& step : steps) {
        SCOPED_TRACE(engine::Fmt("z {}", step.z));
        HeadAt(step.z);
        Tick();
        EXPECT_EQ(rig->profile, *step.profile) << "got " << rig->profile.path();
    }

    // A profile changed by someone else is put back by the next section that has one.
    rig->profile = ignored;
    // The head comes from Gates at 15, so 35 is a change of section. GatesAgain has to hand over
    // its profile even though it equals the one given last.
    HeadAt(35);
    Tick();
    EXPECT_EQ(rig->profile, gates);
}

// The section has a profile but there is no rig to take it; the enter hook must still run.
TEST_F(SectionEventsTest, WithoutACameraRigOnlyTheHooksRun) {
    engine::GameObject* recorderObject = engine::GameObject::Create("Recorder");
    HookRecorder* recorder = recorderObject->AddComponent<HookRecorder>();
    Chain({Template("A", [&](AdvancedSection& s) {
        s.cameraProfile = NewProfile("a");
        s.OnEnterEvent.Add(recorderObject, "", "Entered", engine::HookArgument::String("A"));
    })});
    HeadAt(5);
    Tick();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"enter A"});
}

TEST_F(SectionEventsTest, EnterAndExitHooksFireOncePerChange) {
    engine::GameObject* recorderObject = engine::GameObject::Create("Recorder");
    HookRecorder* recorder = recorderObject->AddComponent<HookRecorder>();
    const auto withHooks = [&](const std::string& name) {
        return Template(name, [&](AdvancedSection& s) {
            s.OnEnterEvent.Add(recorderObject, "", "Entered", engine::HookArgument::String(name));
            s.OnExitEvent.Add(recorderObject, "", "Left", engine::HookArgument::String(name));
        });
    };
    Chain({withHooks("A"), withHooks("B"), withHooks("C")});

    struct Step {
        float z;
        std::vector<std::string> calls;  // in any order
    };
    // The first step has no section to leave, so it gives no exit. Staying inside a section, at 6
    // or at 15 again, gives no calls, and going back from 25 to 15 works like going forward.
    const Step steps[] = {
        {5, {"enter A"}},
        {6, {}},
        {15, {"exit A", "enter B"}},
        {25, {"exit B", "enter C"}},
        {15, {"exit C", "enter B"}},
        {15, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(engine::Fmt("z {}", step.z));
        recorder->calls.clear();
        HeadAt(step.z);
        Tick();
        // Sorting both lists leaves open whether the exit or the enter call comes first. The
        // expected list is copied because the steps are const.
        std::vector<std::string> got = recorder->calls, want = step.calls;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(SectionEventsTest, ASectionSwitchedOffAndOnAgainKeepsReacting) {
    engine::GameObject* recorderObject = engine::GameObject::Create("Recorder");
    HookRecorder* recorder = recorderObject->AddComponent<HookRecorder>();
    AdvancedPath* p =
        Chain({Template("A"), Template("B", [&](AdvancedSection& s) {
                   s.OnEnterEvent.Add(recorderObject, "", "Entered", engine::HookArgument::String("B"));
               })});
    // The section placed in the chain, not its template, is the one to switch off.
    auto* b = dynamic_cast<AdvancedSection*>(p->path[1]->section.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->path.get(), p);

    // The head starts in A, which has no hooks, so nothing is recorded before B is switched off.
    HeadAt(5);
    Tick();  // every section has started
    b->gameObject()->SetActive(false);
    HeadAt(15);
    Tick();
    EXPECT_TRUE(recorder->calls.empty()) << "a switched-off section does not react";

    b->gameObject()->SetActive(true);
    // Switching B on does not make up for the missed entry. The head goes back to A and then into
    // B again, which gives the change of section that calls the hook, exactly once.
    HeadAt(5);
    Tick();
    HeadAt(15);
    Tick();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"enter B"});
}

}  // namespace
}  // namespace streamingtest
