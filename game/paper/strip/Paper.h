#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/common/Menu.h"
#include "game/common/SceneHook.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
class Transform;
class Visitor;
}  // namespace engine

class FlightController;
class PaperDrawer;
class PaperParticles;
class PaperSection;

/// Whether a strip is simulated; kept for data, it has no behaviour.
enum class Simulation { NON_PHYSICAL = 0, PHYSICAL = 1 };
PC_ENUM_NAMES(Simulation, "NON_PHYSICAL", "PHYSICAL")

/// The player's strip of paper: an ordered chain of PaperSections (index 0 the head, which
/// carries the flight controller and the blade). Owns the list and the links, creates and
/// destroys sections from two templates, keeps the length model (a logical length L that
/// gameplay adds to and subtracts from, and a physical length P = min(L, cap)), cuts, rolls,
/// burns and shines, and ends the run when no section is left.
class Paper : public engine::GameBehaviour {
    PC_COMPONENT(Paper)
public:
    /// Factor that absorbs float noise when counting sections beyond the cap.
    static constexpr float kOverflowPrecision = 100000.0f;
    /// Most whole sections one length operation adds or removes, and most a strip starts with:
    /// far beyond any gate's product, small enough that counts and lengths never overflow.
    static constexpr int kMaxSections = 100000;
    /// Longest nominal section a strip may be given (world units).
    static constexpr float kMaxResolution = 100.0f;

    /// Template of the head section (with flight controller and blade).
    engine::Asset<engine::Prefab> headRef;
    /// Template of every other section.
    engine::Asset<engine::Prefab> paperSectionRef;
    /// Parent of all section objects; none puts them under the strip itself.
    engine::Ref<engine::Transform> sectionsHolder;
    /// Particle group of the burning state, or none.
    engine::Ref<PaperParticles> fireParticle;
    /// Particle group of the rainbow state, or none.
    engine::Ref<PaperParticles> rainbowParticle;
    /// Draws the strip as one mesh from its first section, or none; a cut-off piece gets a copy.
    engine::Ref<PaperDrawer> paperDrawer;
    /// Physics solver iterations handed to every section.
    int solverIterations = 6;
    /// x width and y thickness of every section; z the logical length L (world units).
    engine::Vector3 paperSize;
    /// z: the cap on the physical length; x and y unused.
    engine::Vector3 maxPaperSize{engine::Mathf::Infinity, engine::Mathf::Infinity, 10.0f};
    /// Nominal length of one section (world units, > 0).
    float resolution = 0.1f;
    /// Boost handed to the flight controller while burning or shining.
    float boostThrust = 5.0f;
    /// Length burnt away per second while burning.
    float fireRemoveSpeed = 1.0f;
    /// Index 0 is the head, the last element the tail.
    std::vector<engine::Ref<PaperSection>> paperSections;
    /// No behaviour.
    Simulation previousSimulation = Simulation::NON_PHYSICAL;
    /// The front section, or none.
    engine::Ref<PaperSection> head;
    /// The head's flight controller, or none.
    engine::Ref<FlightController> flightController;

    /// The active strip; none before one wakes.
    static inline engine::Ref<Paper> main;
    /// Shows the sections the debug key added to a strip, with their count (the scene's feedback
    /// plugs itself in; while absent nothing is shown).
    static inline SceneHook<void(Paper*, int)> debugSectionsAddedHook;

    /// (section, index) after a section was inserted.
    engine::Event<PaperSection*, int> onPaperSectionAdded;
    /// (section, index) when a section is taken out of the list.
    engine::Event<PaperSection*, int> onPaperSectionRemoved;
    /// (signed change of L) after each change of length.
    engine::Event<float> onPaperLenghtChange;

    /// `paperSize` as it was when the last run ended (the reviver rebuilds from it).
    static inline engine::Vector3 paperSizeBeforeGameOver;
    /// The running reward routine started by the start-of-level reward button, if any.
    engine::RoutineHandle katanasRVRoutine;
    /// Head position at the last frame (world space).
    engine::Vector3 lastKnownPosition;
    /// Whether `lastKnownPosition` has been taken from a head.
    bool lastKnownPositionSetted = false;
    /// The timer that ends or restarts the rainbow state.
    engine::Sequence rainBowSequence;

    /// Burning state.
    bool isBurning() const { return isBurning_; }
    /// Rainbow state.
    bool isRainbow() const { return isRainbow_; }
    /// The strip's target roll, degrees: 0 flat, −90 upright.
    float roll() const { return roll_; }
    /// True when the roll is exactly −90.
    bool isVertical() const { return roll_ == -90.0f; }
    /// The head's position, else the last known one, else the strip's own (world space).
    engine::Vector3 position() const;

    // --- Length ---
    /// The logical length L.
    float GetLenght() const;
    /// The physical length P, the sum of the section lengths.
    float GetRealLenght() const;
    /// Adds `_lenght` (negative removes) at the tail (`_atEnd`) or at the head end.
    void AddLenght(float _lenght, bool _atEnd, float _sectionLenght);
    void AddLenght(float _lenght, bool _atEnd);
    /// Removes `_lenght` (negative adds).
    void RemoveLenght(float _lenght, bool _atEnd, float _sectionLenght);
    void RemoveLenght(float _lenght, bool _atEnd);
    /// Adds `_lenght` − L; a negative target is ignored.
    void SetLenght(float _lenght, bool _atEnd, float _sectionLenght);
    void SetLenght(float _lenght, bool _atEnd);
    /// One section of `resolution` at the tail.
    void AddSection();
    /// Adds whole sections (a negative count removes).
    void AddSections(int _count);
    void AddSections(int _count, bool _atEnd);
    void AddSections(int _count, bool _atEnd, float _sectionLenght);
    /// One section at the tail, destroyed.
    void RemoveSection();
    /// Removes whole sections (a negative count adds); with `_destroySection` false they are
    /// released as loose bodies.
    void RemoveSections(int _count);
    void RemoveSections(int _count, bool _atEnd);
    void RemoveSections(int _count, bool _atEnd, bool _destroySection);
    void RemoveSections(int _count, bool _atEnd, bool _destroySection, float _sectionLenght);

    /// True when `value` is a finite positive length; else logs (once per strip and use) and false.
    bool UsableLenght(float value, const char* what) const;

    // --- Sections ---
    /// Builds a section from `original` under the holder, sized zero; the first one becomes the
    /// head. Null when the template is missing.
    PaperSection* CreatePaperSection(const engine::Asset<engine::Prefab>& original);
    /// The same from a template object of the scene.
    PaperSection* CreatePaperSection(engine::GameObject* original);
    /// From `headRef` while the list is empty, else from `paperSectionRef`.
    PaperSection* CreatePaperSection();
    /// Inserts a section at `index`; in front of the head it swaps with the head.
    void InsertPaperSection(int index, PaperSection* paperSection);
    /// Creates a section of (width, thickness, resolution) and inserts it.
    void InsertPaperSection(int index);
    /// Inserts at the tail.
    void AddPaperSection(PaperSection* paperSection);
    void AddPaperSection();
    /// Takes the section at `index` out (the head object always stays in front), destroying it
    /// or releasing it as a loose body.
    void RemovePaperSection(int index, bool destroySection);
    /// The same for the tail.
    void RemovePaperSection(bool destroySection);

    // --- Cutting (true when the strip was cut) ---
    /// Cuts `cutLenght` from the front end of the head, along the strip.
    bool Cut(float cutLenght, bool keepBack, float delayToDestroy);
    /// Cuts the section at `index`, `cutLenght` from its front end.
    bool Cut(int index, float cutLenght, bool keepBack, float delayToDestroy);
    /// Cuts the given section, `cutLenght` from its front end.
    bool Cut(PaperSection* paperSection, float cutLenght, bool keepBack, float delayToDestroy);

    // --- Roll ---
    /// Rolls every section to `_roll` as a wave from head to tail: section i starts after
    /// `delay` + i × `deltaDelay` seconds.
    void SetRoll(float _roll, float duration, engine::Ease ease, float deltaDelay, float delay);
    /// Rolls to −90 unless already there.
    void FlipVertical(float duration, engine::Ease ease, float deltaDelay, float delay);
    /// Rolls to 0 unless already there.
    void FlipHorizontal(float duration, engine::Ease ease, float deltaDelay, float delay);

    // --- States ---
    /// Boosts the head and burns the strip away from its tail.
    void StartBurning();
    /// Ends the burning and the boost.
    void StopBurning();
    /// Boosts the head and shines; ends after `duration` seconds (restarting the timer).
    void StartRainbow(float duration);
    /// Ends the shine; starts it again after `duration` seconds (infinity: never).
    void StopRainbow(float duration);
    /// Adds `katanasToAdd` sections at the tail, one every `timeBetweenKatanaAdds` seconds, with
    /// `sound` each time (through the scene's SoundPlayer, if any) and the fire particles
    /// meanwhile. Start it on the strip.
    engine::Routine AddRVKatanas(int katanasToAdd, float timeBetweenKatanaAdds, engine::AssetHandle sound);

    // --- Run control ---
    /// Ends the run when no section is left (never on the start screen) and parks the strip under
    /// the main path's current section.
    void TryGameOver();
    /// Forgets the head and destroys every section, tail first.
    void Clear();
    /// Locks the input, frees the camera and records the size when the run ends.
    void OnMenuChange(Menu newMenu, Menu oldMenu);

    // --- Edit-time maintenance (tools and tests) ---
    /// Repairs list, links, sizes, length and placement of the sections, as the editor does
    /// every frame while not playing.
    void EditorUpdate();
    /// Removes every section, then runs EditorUpdate (rebuilds the strip from `paperSize`).
    void ButtonRecreate();
    /// Runs EditorUpdate.
    void ButtonRefreshAll();

    /// Debug keys, burning and the last known position; what Update runs while playing.
    void GameUpdate();

    /// Becomes the main strip, replacing (and destroying) the previous one.
    void Awake() override;
    /// Listens to the menu changes.
    void Start() override;
    /// Index of the first section whose body or pose is not finite, or -1 when the whole strip is.
    int FirstNonFiniteSection() const;
    /// Index of the first section whose hinge anchors are more than `kTornGap` (or ten sections,
    /// when longer) apart, or -1: such a strip has been torn apart by the physics, not cut.
    int FirstTornSection() const;
    /// Starts over from a strip that is no longer finite or is torn apart: logs it (once per run),
    /// counts it in the report ("strip.nonFiniteRecoveries", "strip.tornRecoveries") and reloads
    /// the running scene (without one, the sections are removed). True when it had to.
    bool RecoverIfNotFinite();
    /// Least joint gap that counts as a torn strip, world units.
    static constexpr float kTornGap = 1.0f;

    /// Recovers a strip that is no longer finite, else runs GameUpdate (the engine has no edit mode).
    void Update() override;
    /// Cancels the rainbow timer and stops listening to the menu.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    PaperSection* EndSection(bool atEnd) const;
    void DestroySection(PaperSection* section, float delay = 0.0f);
    void ReleaseSection(PaperSection* section, bool wasHead);
    PaperSection* AdoptSection(engine::GameObject* go, const std::string& templateName);
    void BoostFlight();
    void EndFlightBoost();
    static void SetParticlesPlaying(PaperParticles* particles, bool play);
    void StartRainbowTimer(float duration, bool stop);
    static int OverflowSections(float over, float change, float sectionLenght);

    bool isBurning_ = false;
    bool isRainbow_ = false;
    /// A recovery was asked for; the scene reload replaces this strip at the end of the frame.
    bool recovering_ = false;
    float roll_ = 0.0f;
};
