// The renderer's setters: which refreshes they queue, how the queue follows inserted and removed
// points, and the errors they log.
#include "LineMeshTestSupport.h"

#include <functional>
#include <utility>

namespace linemeshtest {
namespace {

using Request = LineMeshRenderer::RefreshRequest;

/// The request's flags as words, for readable comparisons.
std::string Flags(const Request& r) {
    // Words come out in the fixed order of the calls below, whatever order the flags were set in.
    // kAll and kStructure must list them in the same order, or every comparison with them fails.
    std::string out;
    auto add = [&](bool on, const char* word) {
        if (!on) return;
        // A space goes before each word except the first, so a request with no flags gives an
        // empty string.
        if (!out.empty()) out += ' ';
        out += word;
    };
    add(r.position, "position");
    add(r.rotation, "rotation");
    add(r.scale, "scale");
    add(r.shape, "shape");
    add(r.shapeSize, "shapeSize");
    add(r.smoothGroup, "smoothGroup");
    add(r.smoothConnection, "smoothConnection");
    add(r.materialIDs, "materialIDs");
    return out;
}

const std::string kAll = "position rotation scale shape shapeSize smoothGroup smoothConnection materialIDs";
// What a regeneration puts on point 0. Position, rotation, scale and shape are absent, since a
// rebuild changes how the buffers are laid out and not where the points are.
const std::string kStructure = "shapeSize smoothGroup smoothConnection materialIDs";

/// The pending list in recording order with each point's flags.
std::vector<std::pair<int, std::string>> Pending(const LineMeshRenderer& line) {
    std::vector<std::pair<int, std::string>> out;
    // Follows the ID list, so the order of recording is compared as well as the contents. The
    // requests themselves are stored by point index.
    for (int id : line.refreshRequestsIDs) {
        const auto& slot = line.refreshRequests[static_cast<size_t>(id)];
        // An ID whose slot holds no request is shown as "(empty)", so a list and store that drift
        // apart appear in the failure text instead of crashing the test.
        out.emplace_back(id, slot ? Flags(*slot) : std::string("(empty)"));
    }
    return out;
}

// Six corners, against four in the default shape, so it forces a change of buffer size wherever it
// is set.
std::vector<Vector2> Hexagon() {
    return {{-1, 0}, {-0.5f, 0.8f}, {0.5f, 0.8f}, {1, 0}, {0.5f, -0.8f}, {-0.5f, -0.8f}};
}

// One edit of a five-point line and the queue it must leave before any frame runs. The order of
// pending matters, and regenerate is the expected state of the flag at that moment.
struct RequestCase {
    const char* name;
    bool loop;
    std::function<void(LineMeshRenderer&)> act;
    std::vector<std::pair<int, std::string>> pending;
    bool regenerate;
};

// Looks at the queue between a setter and the next frame, where the mesh has not yet caught up.
class LineMeshRequests : public LineMeshTest {};

TEST_F(LineMeshRequests, EachSetterQueuesTheRefreshesOfThePointsItAffects) {
    const RequestCase cases[] = {
        {"move a middle point",
         false,
         [](LineMeshRenderer& l) {
             // A point's rotation depends on the directions to both neighbours, so moving point 2
             // also turns points 1 and 3. Only point 2 itself needs its position refreshed.
             l.SetPosition(2, {1, 0, 2});
         },
         {{1, "rotation"}, {2, "position rotation"}, {3, "rotation"}},
         false},
        {"move the first point",
         false,
         [](LineMeshRenderer& l) {
             l.SetPosition(0, {1, 0, 0});
         },
         {{0, "position rotation"}, {1, "rotation"}},
         false},
        {"move the first point of a loop",
         true,
         [](LineMeshRenderer& l) {
             // In a loop the point before 0 is the last one, 4, so it is queued first, as the
             // previous point is in the open case.
             l.SetPosition(0, {1, 0, 0});
         },
         {{4, "rotation"}, {0, "position rotation"}, {1, "rotation"}},
         false},
        {"turn",
         false,
         [](LineMeshRenderer& l) { l.SetRotation(2, Quaternion::identity); },
         {{1, "rotation"}, {2, "rotation"}},
         false},
        {"scale",
         false,
         [](LineMeshRenderer& l) {
             // Point 1 is queued too, because its faces end on the cross-section of point 2.
             l.SetScale(2, {2, 2});
         },
         {{1, "scale"}, {2, "scale"}},
         false},
        {"twist",
         false,
         [](LineMeshRenderer& l) { l.SetTwist(2, 30); },
         {{1, "rotation"}, {2, "rotation"}},
         false},
        {"shape of the same size",
         false,
         [](LineMeshRenderer& l) { l.SetShape(2, Strip()); },
         {{1, "shape"}, {2, "shape"}, {3, "shape"}},
         false},
        {"shape of another size",
         false,
         [](LineMeshRenderer& l) { l.SetShape(2, Hexagon()); },
         {{0, kStructure}},
         true},
        {"smooth group",
         false,
         [](LineMeshRenderer& l) {
             // Grouping changes only the faces a point owns, so no neighbour is queued.
             l.SetSmoothGroup(2, {1, 1, 1, 1});
         },
         {{2, "smoothGroup"}},
         false},
        {"loop smoothing",
         false,
         [](LineMeshRenderer& l) { l.SetLoopSmoothing(2, false); },
         {{2, "smoothGroup"}},
         false},
        {"smooth connection",
         false,
         [](LineMeshRenderer& l) {
             l.SetSmoothConnection(2, {true, true, true, true});
         },
         {{2, "smoothConnection"}},
         false},
        {"smooth connection with regeneration",
         false,
         [](LineMeshRenderer& l) {
             // The regeneration goes on point 0 ahead of the setter's own request, so the list
             // starts with 0 and not with the point that was edited.
             l.SetSmoothConnection(2, {true, true, true, true}, true);
         },
         {{0, kStructure}, {2, "smoothConnection"}},
         true},
        {"materials",
         false,
         [](LineMeshRenderer& l) {
             l.SetMaterialIDs(2, {0, 1, 0, 1});
         },
         {{2, "materialIDs"}},
         false},
        {"append", false, [](LineMeshRenderer& l) { l.Add(); }, {{5, kAll}, {4, kAll}}, false},
        {"append to a loop",
         true,
         [](LineMeshRenderer& l) { l.Add(); },
         {{5, kAll}, {4, "position rotation smoothConnection"}},
         false},
        {"insert first", false, [](LineMeshRenderer& l) { l.Insert(0); }, {{0, kAll}}, false},
        {"remove a middle point",
         false,
         [](LineMeshRenderer& l) { l.RemoveAt(2); },
         {{1, "rotation smoothConnection"}},
         false},
        {"remove the first point",
         false,
         [](LineMeshRenderer& l) { l.RemoveAt(0); },
         {{0, "position rotation shape"}},
         false},
        {"remove with regeneration",
         false,
         [](LineMeshRenderer& l) { l.RemoveAt(4, true); },
         {{0, kStructure}, {3, "rotation smoothConnection"}},
         true},
        {"close the line",
         false,
         [](LineMeshRenderer& l) { l.SetLoop(true); },
         {{0, "position rotation shape"}, {4, kAll}},
         false},
        {"close a closed line", true, [](LineMeshRenderer& l) { l.SetLoop(true); }, {}, false},
        {"regenerate", false, [](LineMeshRenderer& l) { l.Regenerate(); }, {{0, kStructure}}, true},
        {"two changes to one point merge",
         false,
         [](LineMeshRenderer& l) {
             // The scale queues points 1 and 2, and the move then adds flags to those same entries
             // and appends only point 3. A point is listed once, at the place where it was first
             // recorded.
             l.SetScale(2, {2, 2});
             l.SetPosition(2, {0, 1, 2});
         },
         {{1, "rotation scale"}, {2, "position rotation scale"}, {3, "rotation"}},
         false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineMeshRenderer* line = MakeLine(Straight(5));
        // Closing the line queues requests of its own. The frame works them off, so that only the
        // edit under test is left in the queue.
        if (c.loop) {
            line->SetLoop(true);
            Tick();
        }
        // A leftover request would merge into the expected ones and blur the comparison, so the
        // case stops here if the queue is not empty.
        ASSERT_TRUE(line->refreshRequestsIDs.empty());
        c.act(*line);
        EXPECT_EQ(Pending(*line), c.pending);
        EXPECT_EQ(line->regenerateAllVertices, c.regenerate);
        // Every case also has to survive an update, which must empty the queue and drop the
        // regeneration flag.
        Tick();
        EXPECT_TRUE(line->refreshRequestsIDs.empty()) << "the update works the whole queue";
        EXPECT_FALSE(line->regenerateAllVertices);
    }
}

TEST_F(LineMeshRequests, InsertMovesLaterPendingRequestsUp) {
    LineMeshRenderer* line = MakeLine(Straight(5));
    // Queues points 2 and 3, both at or behind the place of the insertion.
    line->SetScale(3, {2, 2});
    LineMeshPosition* moved = line->positions[3].get();
    line->Insert(1);
    // Requests 2 and 3 become 3 and 4, following their points. The new point 1 and its predecessor
    // 0 are then recorded after them. Without the shift, the scale would be refreshed on the wrong
    // points.
    EXPECT_EQ(Pending(*line),
              (std::vector<std::pair<int, std::string>>{{3, "scale"}, {4, "scale"}, {1, kAll}, {0, kAll}}));
    // Insertion moves the existing point object to its new index, so a pointer taken earlier still
    // finds it.
    EXPECT_EQ(line->IndexOf(moved), 4);
}

TEST_F(LineMeshRequests, RemoveAtDropsTheRemovedRequestAndMovesLaterOnesDown) {
    LineMeshRenderer* line = MakeLine(Straight(6));
    line->SetScale(4, {2, 2});  // points 3 and 4
    // Requests 3 and 4 slide down to 2 and 3, and the point before the gap, 1, gets its own
    // request.
    line->RemoveAt(2);
    EXPECT_EQ(Pending(*line), (std::vector<std::pair<int, std::string>>{
                                  {2, "scale"}, {3, "scale"}, {1, "rotation smoothConnection"}}));
    // Removes the point whose scale was set, along with its request. The point before it is
    // already queued for scale, so the new flags join that entry and it keeps its place at the
    // front.
    line->RemoveAt(3);
    EXPECT_EQ(Pending(*line), (std::vector<std::pair<int, std::string>>{
                                  {2, "rotation scale smoothConnection"}, {1, "rotation smoothConnection"}}));
}

TEST_F(LineMeshRequests, RequestsOutsideTheLineAreDropped) {
    LineMeshRenderer* line = MakeLine(Straight(3));
    // With three points the valid indices are 0 to 2, so 3 is just past the end and -1 just before
    // the start. Neither may enter the list, where it would later be used as an index.
    line->AddRequest(3, Request::All());
    line->InsertRequest(0, -1, Request::All());
    EXPECT_TRUE(line->refreshRequestsIDs.empty());
}

TEST_F(LineMeshRequests, RemovingWithRegenerationKeepsTheRegenerationWhenThePointWasFirst) {
    // The regeneration request sits on point 0; removing point 0 must not take it along.
    LineMeshRenderer* line = MakeLine(Straight(4));
    line->RemoveAt(0, true);
    ASSERT_EQ(line->refreshRequestsIDs.front(), 0);
    // Two requests meet on the new point 0: the flags for becoming the first point and those of
    // the regeneration. Both sets must survive.
    EXPECT_EQ(Flags(*line->refreshRequests[0]), "position rotation shape " + kStructure);
    Tick();
    // Three points remain, so the rebuilt buffers hold two segments, 40 vertices, with nothing
    // degenerate left over.
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16 * 2);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
}

// A faulty call and a part of the text it must log. Calls that return a point also check inside
// act that the result is null.
struct ErrorCase {
    const char* name;
    std::function<void(LineMeshRenderer&)> act;
    const char* message;
};

TEST_F(LineMeshRequests, BadIndicesAndSizesAreLoggedAndChangeNothing) {
    // A point that belongs to no line. The overload taking a pointer finds no index for it and
    // must report the same error as a bad index. It is captured by reference, so it has to outlive
    // the cases.
    LineMeshPosition foreign;
    const ErrorCase cases[] = {
        {"insert past the end", [](LineMeshRenderer& l) { EXPECT_EQ(l.Insert(6), nullptr); },
         "Insert() index was out of range"},
        {"insert before the start", [](LineMeshRenderer& l) { EXPECT_EQ(l.Insert(-1), nullptr); },
         "Insert() index was out of range"},
        {"position", [](LineMeshRenderer& l) { l.SetPosition(5, {}); },
         "SetPosition() index was out of range"},
        {"position of a foreign point", [&](LineMeshRenderer& l) { l.SetPosition(&foreign, {}); },
         "SetPosition() index was out of range"},
        {"rotation", [](LineMeshRenderer& l) { l.SetRotation(-1, {}); },
         "SetRotation() index was out of range"},
        {"scale", [](LineMeshRenderer& l) { l.SetScale(5, {}); }, "SetScale() index was out of range"},
        {"twist", [](LineMeshRenderer& l) { l.SetTwist(9, 1); }, "SetTwist() index was out of range"},
        {"shape", [](LineMeshRenderer& l) { l.SetShape(5, Square()); }, "SetShape() index was out of range"},
        {"smooth group",
         [](LineMeshRenderer& l) {
             l.SetSmoothGroup(5, {0, 0, 0, 0});
         },
         "SetSmoothGroup() index was out of range"},
        {"smooth group size",
         [](LineMeshRenderer& l) {
             // The index is valid here and only the length is wrong, two entries for a shape of
             // four corners. The list must be refused whole, not padded as SetShape does.
             l.SetSmoothGroup(1, {1, 1});
         },
         "SetSmoothGroup() smoothGroup size doesn't match shape size"},
        {"loop smoothing", [](LineMeshRenderer& l) { l.SetLoopSmoothing(-3, true); },
         "SetLoopSmoothing() index was out of range"},
        {"smooth connection", [](LineMeshRenderer& l) { l.SetSmoothConnection(5, {true}); },
         "SetSmoothConnection() index was out of range"},
        {"materials",
         [](LineMeshRenderer& l) {
             l.SetMaterialIDs(5, {0, 0, 0, 0});
         },
         "SetMaterialIDs() index was out of range"},
        {"materials size",
         [](LineMeshRenderer& l) {
             l.SetMaterialIDs(1, {0, 1, 0});
         },
         "SetMaterialIDs() materialIDs size doesn't match shape size"},
        {"previous", [](LineMeshRenderer& l) { EXPECT_EQ(l.GetPreviousPosition(5), nullptr); },
         "index out of bounds"},
        {"next", [](LineMeshRenderer& l) { EXPECT_EQ(l.GetNextPosition(-1), nullptr); },
         "index out of bounds"},
        {"remove", [](LineMeshRenderer& l) { l.RemoveAt(5); }, "RemoveAt() index was out of range"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineMeshRenderer* line = MakeLine(Straight(5));
        // Point 1 is the target of the wrong-size cases, so its lists are kept to show that a
        // refused call wrote nothing.
        const std::vector<int> groups = line->positions[1]->smoothGroup;
        const std::vector<int> materials = line->positions[1]->materialIDs;
        // Starts after the line is built, so the single expected entry can come only from the
        // faulty call.
        engine::LogCapture cap;
        c.act(*line);
        EXPECT_TRUE(cap.Contains(c.message)) << cap.Text();
        // Stops the case unless there is exactly one entry, which also makes reading entries()[0]
        // below valid.
        ASSERT_EQ(cap.entries().size(), 1u) << cap.Text();
        EXPECT_EQ(cap.entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(line->count(), 5);
        EXPECT_TRUE(line->refreshRequestsIDs.empty());
        EXPECT_EQ(line->positions[1]->smoothGroup, groups);
        EXPECT_EQ(line->positions[1]->materialIDs, materials);
        // The manual flags must stay off as well, or later refreshes would treat the point as set
        // by hand although nothing was accepted.
        EXPECT_FALSE(line->positions[1]->manualSmoothing || line->positions[1]->manualMaterial);
    }
}

// The index check guards only the point's own connection. The request to regenerate stands by
// itself, so it is queued on point 0 even though the call logs an error.
TEST_F(LineMeshRequests, SmoothConnectionRegenerationIsAskedForEvenWithABadIndex) {
    LineMeshRenderer* line = MakeLine(Straight(3));
    engine::LogCapture cap;
    line->SetSmoothConnection(7, {true}, true);
    EXPECT_TRUE(cap.Contains("SetSmoothConnection() index was out of range"));
    EXPECT_TRUE(line->regenerateAllVertices);
    EXPECT_EQ(Pending(*line), (std::vector<std::pair<int, std::string>>{{0, kStructure}}));
}

TEST_F(LineMeshRequests, NewPointsTakeTheRendererDefaults) {
    LineMeshRenderer* line = MakeRenderer();
    // All defaults are set before the first Add, because points copy them when they are created.
    // The single number 2 becomes the scale (2, 2).
    line->scale = 2;
    line->twistOffset = 15;
    line->maxStretching = 3;
    line->materialIDs = {0, 1, 0, 1};
    line->smoothGroup = {1, 1, 2, 2};
    line->loopSmoothing = false;
    line->UVsOptions = {UVsOption({2, 2}, {0, 0})};
    // With breakAll off, only the indices listed in lineSmoothBreak break the smoothing. Point 0
    // therefore gets four true connections and point 1 four false ones.
    line->breakAll = false;
    line->lineSmoothBreak = {1};
    line->Add();
    line->Add();
    const LineMeshPosition& p0 = *line->positions[0];
    const LineMeshPosition& p1 = *line->positions[1];
    EXPECT_EQ(p0.scale, (Vector2{2, 2}));
    EXPECT_FLOAT_EQ(p0.twist, 15);
    EXPECT_FLOAT_EQ(p0.maxStretching, 3);
    EXPECT_EQ(p0.shape2D.size(), 4u);
    EXPECT_EQ(p0.materialIDs, line->materialIDs);
    EXPECT_EQ(p0.smoothGroup, line->smoothGroup);
    EXPECT_FALSE(p0.loopSmoothing);
    EXPECT_EQ(p0.UVsOptions.size(), 1u);
    EXPECT_EQ(p0.smoothConnections, std::vector<bool>(4, true));
    EXPECT_EQ(p1.smoothConnections, std::vector<bool>(4, false)) << "index 1 breaks the line's smoothing";
    EXPECT_EQ(line->firstPosition(), &p0);
    EXPECT_EQ(line->lastPosition(), &p1);
}

// Growing a list repeats its last entry, so {0, 1, 2, 3} at length 6 ends in 3, 3, 3. Shrinking
// cuts the tail. An empty list has no entry to repeat and is filled with 0 or false.
TEST_F(LineMeshRequests, SetShapePadsThePerEdgeListsToTheNewLength) {
    struct Case {
        std::vector<int> materials;
        std::vector<bool> connections;
        size_t length;
        std::vector<int> expectedMaterials;
        std::vector<bool> expectedConnections;
    };
    const Case cases[] = {
        {{0, 1, 2, 3},
         {true, false, true, true},
         6,
         {0, 1, 2, 3, 3, 3},
         {true, false, true, true, true, true}},
        {{0, 1, 2, 3}, {true, false, true, true}, 3, {0, 1, 2}, {true, false, true}},
        {{}, {}, 3, {0, 0, 0}, {false, false, false}},
    };
    for (const Case& c : cases) {
        LineMeshRenderer* line = MakeLine(Straight(3));
        // Written directly to the fields, past the size checks of the setters, so that even empty
        // lists can be tried.
        line->positions[1]->materialIDs = c.materials;
        line->positions[1]->smoothConnections = c.connections;
        // The smooth groups get the same input as the materials, so one expected list serves both.
        line->positions[1]->smoothGroup = c.materials;
        std::vector<Vector2> shape = Hexagon();
        // Cuts the hexagon to its first corners, since only the length of the shape matters here.
        shape.resize(c.length);
        line->SetShape(1, shape);
        EXPECT_EQ(line->positions[1]->materialIDs, c.expectedMaterials);
        EXPECT_EQ(line->positions[1]->smoothGroup, c.expectedMaterials);
        EXPECT_EQ(line->positions[1]->smoothConnections, c.expectedConnections);
        EXPECT_TRUE(line->positions[1]->manualShape);
        EXPECT_EQ(line->shape.size(), 4u) << "with several points the line's own shape stays";
    }
}

}  // namespace
}  // namespace linemeshtest
