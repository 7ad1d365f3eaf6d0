#pragma once

#include <string>
#include <vector>

/// One thing wrong with the shipped content: the file, the field or place in it, and what is wrong.
struct LevelProblem {
    /// File under the assets folder ("sections/gates.json").
    std::string file;
    /// The field or place in the file ("GateGroup: GateSetter.gateValues[1]", "path z 4.5 to 7"), or
    /// "-" when the problem is the file as a whole.
    std::string field;
    /// What is wrong, in a sentence without a full stop.
    std::string problem;

    bool operator==(const LevelProblem& other) const = default;
    bool operator<(const LevelProblem& other) const;
};

/// What a check of the assets folder found, and how much it looked at.
struct LevelCheckResult {
    /// Sorted by file, then field, then problem; each problem once.
    std::vector<LevelProblem> problems;
    int scenes = 0;
    int levels = 0;
    int sections = 0;
    int prefabs = 0;
    /// Wall time of the check, milliseconds.
    double wallMilliseconds = 0.0;

    bool clean() const { return problems.empty(); }
};

/// The level checker: loads every level, section and prefab of the assets folder the asset
/// database reads, and the level lists of the scenes' level managers, and reports what would break
/// a level while it is played: data the loader cannot use (unknown component types and fields,
/// references and assets that do not resolve), a level without a start or end section or without
/// an ending, sections without both joints or whose chain runs backwards, a stretch of a section's
/// path with neither floor nor deadly water below it (a strip there would fall for ever), gate
/// values the gates cannot take, and towers that cannot be built.
///
/// Needs a running engine (Engine::current()): sections are built and woken in it, each alone at a
/// place of its own, so that their joints are read and their colliders answer rays; everything
/// built is destroyed again before Run returns. Run starts from an empty asset cache and forgets
/// which log lines were already logged once, so that the loader reports every problem to it: a
/// tool's and a test's call, not one for the middle of a game.
class LevelCheck {
public:
    /// Checks the asset database's current folder (engine::Assets::root()). The levels the scenes'
    /// level managers play get the whole run laid out: the chain of the start, the sections, the end
    /// and the tower joint to joint, the strip's line (straight along +z from the start joint; the
    /// strip only pitches) followed through it looking down for floor or water, and for a
    /// procedural level the picks of 200 level numbers from the first it can be played at. The
    /// other level files (played only when a developer names one with --level) get the chain of one
    /// layout and every other check; `alsoPlayed` ("levels/level_01.json") checks them as played.
    static LevelCheckResult Run(const std::vector<std::string>& alsoPlayed = {});

    /// The problems as a text table (file, field, problem) with a closing summary line.
    static std::string Table(const LevelCheckResult& result);

    /// Puts the result into the run report: the counters "levelCheck.problems", "levelCheck.levels",
    /// "levelCheck.sections", "levelCheck.prefabs", "levelCheck.scenes", "levelCheck.wallMs", and one
    /// string "levelCheck.problem.NNN" ("file | field | problem") per problem.
    static void Record(const LevelCheckResult& result);

    /// Spacing of the points sampled along a section's path, world units.
    static constexpr float kSampleSpacing = 0.5f;
};
