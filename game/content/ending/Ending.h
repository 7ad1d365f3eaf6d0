#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "game/common/Menu.h"
#include "game/paths/Path3D.h"
#include "game/paths/SectionObject.h"

#include <vector>

namespace engine {
class GameObject;
class Visitor;
}  // namespace engine
class EndingBox;
class GamePath;
class MenuManager;

/// The tower of numbered boxes at the end of a level. Placed on an object inside the level's last
/// section, it turns the main path into a box factory as soon as that section is built: every
/// section appended at the front is a box section until the row holds boxCount() boxes, then the
/// reward section follows and the path stops streaming. Each box gets a colour along `colors`, a
/// slice pitch along `pitchCurve`, and every multiplicatorLenght-th box a multiplier.
class Ending : public engine::GameBehaviour {
    PC_COMPONENT(Ending)
public:
    /// One box section; an EndingBox among its descendants.
    SectionObject endingBoxSection;
    /// Boxes per multiplier step.
    int multiplicatorLenght = 5;
    /// The multiplier values, lowest first.
    std::vector<float> multiplicators;
    /// Colour along the row (first box at 0, last at 1).
    engine::Gradient colors;
    /// Slice pitch along the row.
    engine::AnimationCurve pitchCurve;
    /// Pitch of the first and of the last box.
    float startPitch = 1.0f;
    float endPitch = 2.0f;
    /// Appended after the last box.
    SectionObject rewardSection;
    /// The Ending menu was entered.
    bool endingInitialized = false;
    /// The boxes in the order they were added.
    std::vector<engine::Ref<EndingBox>> endingBoxs;

    /// multiplicatorLenght × the number of multiplicators (0 when either is missing).
    int boxCount() const;
    /// Whether the row holds all its boxes (the path has stopped streaming).
    bool rowComplete() const;

    /// Resets the multiplier, forces the box section on the main path, stops it removing sections
    /// ahead of the head and putting sections back in behind it (until the tower goes) and
    /// listens to it.
    void Start() override;
    void OnDestroy() override;

    /// A section was added to the main path: its first EndingBox, if any, joins the row.
    void OnSectionAdded(Path3D::PathElementPtr element);
    /// Places a new box in the row: value, colour, pitch; the last one ends the row.
    void OnEndingBoxAdded(EndingBox* box);
    /// Scene hook at the start of the row: enters the Ending menu once, from Game.
    void InitEnding();
    /// Scene hook: the multiplier update of a cut box.
    void OnBoxSliced(EndingBox* box);
    /// The same, for the EndingBox on `box` (hooks pass objects).
    void OnBoxSlicedObject(engine::GameObject* box);
    /// Keeps streaming stopped once the row is complete: entering Ending would switch it back on
    /// and take the reward section and the last boxes away again.
    void OnMenuChange(Menu current, Menu old);

    void Reflect(engine::Visitor& v);

private:
    void FinishRow();
    engine::Ref<GamePath> path_;
    engine::Ref<MenuManager> menu_;
    /// The path's allowFrontRemoving and allowBackAdding before the tower switched them off, put
    /// back when it goes.
    bool frontRemovingBefore_ = true;
    bool backAddingBefore_ = true;
    bool holdsStreaming_ = false;
};
