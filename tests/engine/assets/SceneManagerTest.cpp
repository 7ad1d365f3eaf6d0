// Scene loading at the end of the frame.

#include "AssetsFixture.h"
#include "support/TempDir.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/RunReport.h"

namespace assets_test {
namespace {

// Asks for a scene from inside Update, as game code does.
class SceneSwitcher : public GameBehaviour {
public:
    // Minus one means no request; a value of 0 or more is taken as a build index by the next
    // Update.
    int target = -1;
    int updates = 0;
    void Update() override {
        ++updates;
        if (target >= 0) SceneManager::LoadScene(target);
        // Clearing the target makes each request a single one. Left set, it would ask for the
        // scene again in every later frame, since the switcher's object outlives the switch.
        target = -1;
    }
};

TEST_F(AssetsFixture, LoadSceneReplacesTheSceneAtTheEndOfTheFrameAndKeepsDontDestroyOnLoad) {
    std::vector<Scene> loaded;
    // The lambda writes to the local vector by reference, so the listener has to be removed under
    // the same key, this, before the test returns.
    SceneManager::sceneLoaded.Add(this, [&](Scene s) { loaded.push_back(s); });

    // A Ref can still be asked about its object after the switch has destroyed it. The keeper
    // survives, so a raw pointer is enough there.
    Ref<GameObject> leftover(GameObject::Create("Leftover"));
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    auto* switcher = keeper->AddComponent<SceneSwitcher>();

    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    SceneManager::LoadScene(1);
    EXPECT_TRUE(leftover.IsAlive()) << "nothing happens before the frame ends";
    EXPECT_EQ(FindGameObject("GameRoot"), nullptr);

    engine.Tick(1.0f / 60);
    EXPECT_FALSE(leftover);
    ASSERT_NE(FindGameObject("GameRoot"), nullptr);
    EXPECT_NE(FindGameObject("Spark"), nullptr);
    // Comparing pointers shows that the very same object was carried over, not a new one with the
    // same name.
    EXPECT_EQ(FindGameObject("Keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "game");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].buildIndex, 1);
    EXPECT_EQ(FindGameObject("GameRoot")->sceneHandle(), loaded[0].handle);
    // Each object gets Awake and then OnEnable before the next object's Awake.
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"GameRoot:Awake", "GameRoot:OnEnable", "Spark:Awake",
                                                       "Spark:OnEnable"}));
    // The flag is computed inside Awake, so it is true only if the peer reference was already
    // resolved when the callbacks began.
    EXPECT_TRUE(FindGameObject("GameRoot")->GetComponent<Recorder>()->peerWasSibling);

    // A request made during Update: the frame finishes on the old scene, then it is replaced.
    Recorder::log.clear();
    Ref<GameObject> gameRoot(FindGameObject("GameRoot"));
    // Set between frames, so the request comes from the switcher's own Update during the next
    // Tick.
    switcher->target = 0;
    const int updatesBefore = switcher->updates;
    engine.Tick(1.0f / 60);
    EXPECT_EQ(switcher->updates, updatesBefore + 1);
    EXPECT_FALSE(gameRoot);
    EXPECT_NE(FindGameObject("LoadingRoot"), nullptr);
    EXPECT_EQ(FindGameObject("Keeper"), keeper);
    // The log was cleared after the first switch, so it holds this one alone: both old objects are
    // destroyed before the first new one wakes.
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"GameRoot:OnDestroy", "Spark:OnDestroy",
                                                       "LoadingRoot:Awake", "LoadingRoot:OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    ASSERT_EQ(loaded.size(), 2u);
    // The handle identifies one load of a scene, while the build index identifies its place in the
    // list.
    EXPECT_NE(loaded[1].handle, loaded[0].handle);
    SceneManager::sceneLoaded.RemoveAll(this);
}

TEST_F(AssetsFixture, BadSceneRequestsAreLoggedAndIgnored) {
    LogCapture cap;
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("nowhere");
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(cap.Contains("ASSETS: no scene with build index 7"));
    EXPECT_TRUE(cap.Contains("ASSETS: no scene named \"nowhere\""));
    // No scene has been loaded in this test, and -1 is the build index reported in that state.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
}

TEST_F(AssetsFixture, ScenePathsThatLeaveTheAssetsFolderAreNeverLoaded) {
    testsupport::TempDir dir;
    ASSERT_TRUE(EnsureDirectory(dir.File("assets/scenes")));
    const std::string outside = R"({"name": "Outside"})";
    // This file sits one level above the assets folder. The scene list below names it twice, once
    // by a relative path with ".." and once by its absolute path, so both ways out are tried.
    ASSERT_TRUE(WriteFileAtomic(dir.File("outside.json"), outside));
    ASSERT_TRUE(WriteFileAtomic(dir.File("assets/scenes/inside.json"), R"({"name": "Inside"})"));
    ASSERT_TRUE(WriteFileAtomic(
        dir.File("assets/scenes/scenes.json"),
        R"({"scenes": ["scenes/inside.json", "../outside.json", ")" + dir.File("outside.json") + R"("]})"));
    Assets::SetRoot(dir.File("assets"));

    LogCapture cap;
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 3);  // the indices of the others stay
    SceneManager::LoadSceneNow(0);
    ASSERT_NE(FindGameObject("Inside"), nullptr);
    EXPECT_EQ(RunReport::GetString("scene"), "inside");  // the run report names the running scene
    // Each bad index goes through both routes, the immediate load and the one applied at the end
    // of the frame.
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        SceneManager::LoadSceneNow(index);
        SceneManager::LoadScene(index);
        engine.Tick(1.0f / 60);
        EXPECT_EQ(FindGameObject("Outside"), nullptr);
        EXPECT_NE(FindGameObject("Inside"), nullptr) << "the scene in place stays";
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
        EXPECT_EQ(RunReport::GetString("scene"), "inside");
    }
    // The count is 1 although the loop asks for each bad index twice, so the message must not be
    // repeated for each request.
    EXPECT_EQ(
        cap.Count(
            R"(ASSETS: [scenes/scenes.json] scene 1: asset path "../outside.json" leaves the assets folder)"),
        1)
        << cap.Text();
    EXPECT_EQ(cap.Count("scene 2: asset path \"" + dir.File("outside.json") + "\" leaves the assets folder"),
              1)
        << cap.Text();
}

// The game's two scenes come first (loading, then game). They are made of game components, so the
// game's own tests load them (tests/game/scene).
TEST(ShippedScenes, TheGameScenesComeFirst) {
    Engine engine;
    std::vector<std::string> paths = SceneManager::ScenePaths();
    ASSERT_GE(paths.size(), 2u);
    // Only the first two entries are fixed, so more scenes may be appended to the list. The size
    // check has to come first, because resize would pad a shorter list with empty strings.
    paths.resize(2);
    ASSERT_EQ(paths, (std::vector<std::string>{"scenes/loading.json", "scenes/game.json"}));
    EXPECT_EQ(SceneManager::GetBuildIndexByName("loading"), 0);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("game"), 1);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("nowhere"), -1);
}

}  // namespace
}  // namespace assets_test
