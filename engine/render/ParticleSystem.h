#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class Visitor;

/// Space the particles live in: the emitter's own (they follow it) or the world's (they stay
/// where they were emitted when the emitter moves).
enum class ParticleSystemSimulationSpace { Local, World };
PC_ENUM_NAMES(ParticleSystemSimulationSpace, "Local", "World")

/// What Stop does with the particles already alive.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
PC_ENUM_NAMES(ParticleSystemStopBehavior, "StopEmittingAndClear", "StopEmitting")

/// Volume particles are emitted from.
enum class ParticleSystemShapeType { Sphere, Cone, Box };
PC_ENUM_NAMES(ParticleSystemShapeType, "Sphere", "Cone", "Box")

/// How a MinMaxCurve picks its value.
enum class ParticleSystemCurveMode { Constant, TwoConstants };
PC_ENUM_NAMES(ParticleSystemCurveMode, "Constant", "TwoConstants")

/// How a MinMaxGradient picks its colour.
enum class ParticleSystemGradientMode { Color, TwoColors, Gradient, RandomColor };
PC_ENUM_NAMES(ParticleSystemGradientMode, "Color", "TwoColors", "Gradient", "RandomColor")

/// A number given as one constant or a random pick between two.
struct MinMaxCurve {
    MinMaxCurve() = default;
    /// A constant.
    MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}
    /// A random pick in [min, max].
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    /// The value for a random number in [0, 1].
    float Evaluate(float random) const;
    /// The largest value it can give.
    float maxValue() const;
    void Reflect(Visitor& v);
};

/// A colour given as one constant, a random blend of two, a gradient read over the system's
/// duration, or a random point of a gradient.
struct MinMaxGradient {
    MinMaxGradient() = default;
    /// A constant colour.
    MinMaxGradient(const Color& value) : color(value) {}
    /// A random blend of two colours.
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    /// A gradient read over the system's duration.
    MinMaxGradient(const Gradient& value) : mode(ParticleSystemGradientMode::Gradient), gradient(value) {}

    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::white;
    Color colorMin = Color::white;
    Color colorMax = Color::white;
    Gradient gradient;

    /// The colour at `time` (0..1 through the system's duration) for a random number in [0, 1].
    Color Evaluate(float time, float random) const;
    void Reflect(Visitor& v);
};

/// A number of particles emitted at once at a time of each loop.
struct ParticleBurst {
    /// Seconds from the start of the loop.
    float time = 0.0f;
    int count = 30;
    void Reflect(Visitor& v);
};

/// Emits, moves and draws small camera-facing sprites (fire, sparkles, slice debris, pickups).
/// Simulated in Update with the game's frame time; each system draws from its own random
/// generator (seeded from randomSeed or, with useAutoRandomSeed, a per-system seed), so effects
/// never disturb engine::Random's sequence. The modules are plain records read from data.
class ParticleSystem : public Renderer {
    PC_COMPONENT(ParticleSystem)
public:
    /// The settings of every particle at its birth and of the system's loop.
    struct MainModule {
        /// Length of one loop, seconds.
        float duration = 5.0f;
        bool loop = true;
        /// Seconds a particle lives.
        MinMaxCurve startLifetime = 5.0f;
        /// World units per second along the shape's direction.
        MinMaxCurve startSpeed = 5.0f;
        /// Edge of the quad, world units.
        MinMaxCurve startSize = 1.0f;
        MinMaxGradient startColor;
        /// Multiplies 9.81 m/s² downwards (world down, whatever the space).
        MinMaxCurve gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        /// Multiplies the frame time.
        float simulationSpeed = 1.0f;
        /// Whether the system plays when it is enabled.
        bool playOnAwake = true;
        /// Particles beyond this many are not emitted.
        int maxParticles = 1000;
        void Reflect(Visitor& v);
    };
    /// How many particles are born and when.
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second.
        MinMaxCurve rateOverTime = 10.0f;
        std::vector<ParticleBurst> bursts;
        void Reflect(Visitor& v);
    };
    /// Where particles are born and which way they leave (local +z is the cone's axis).
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        /// Sphere radius or cone base radius, world units.
        float radius = 1.0f;
        /// Cone half-angle, degrees.
        float angle = 25.0f;
        /// Box size, world units.
        Vector3 scale = Vector3::one;
        void Reflect(Visitor& v);
    };
    /// Tints each particle by its age.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        /// Read at age / lifetime.
        Gradient color;
        void Reflect(Visitor& v);
    };
    /// Scales each particle by its age.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        /// Read at age / lifetime, multiplies the start size.
        AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        void Reflect(Visitor& v);
    };
    /// One live particle.
    struct Particle {
        /// In the simulation space.
        Vector3 position;
        Vector3 velocity;
        float startSize = 1.0f;
        Color startColor = Color::white;
        /// Seconds.
        float startLifetime = 1.0f;
        float age = 0.0f;
        float gravity = 0.0f;
    };

    ParticleSystem();

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return colorOverLifetime_; }
    SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    const SizeOverLifetimeModule& sizeOverLifetime() const { return sizeOverLifetime_; }

    /// Seed of this system's random generator when useAutoRandomSeed is off.
    uint32_t randomSeed() const { return randomSeed_; }
    void randomSeed(uint32_t value) { randomSeed_ = value; }
    /// Whether each play draws a fresh seed of its own instead of randomSeed.
    bool useAutoRandomSeed() const { return useAutoRandomSeed_; }
    void useAutoRandomSeed(bool value) { useAutoRandomSeed_ = value; }

    /// Starts (or resumes) the loop from its start when stopped; with children, theirs too.
    void Play(bool withChildren = true);
    /// Stops emitting; StopEmittingAndClear also removes the live particles.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the system by `deltaSeconds` (Update does it with the frame time).
    void Simulate(float deltaSeconds);

    /// True from Play until stopped, or until a finished non-looping system has no particles left.
    bool isPlaying() const { return playing_; }
    /// True while the loop emits.
    bool isEmitting() const { return playing_ && emitting_; }
    /// True when not playing and no particle is left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    /// Number of live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current loop.
    float time() const { return time_; }
    /// The live particles.
    const std::vector<Particle>& particles() const { return particles_; }
    /// World position of a particle.
    Vector3 WorldPosition(const Particle& particle) const;

    /// The quads built by the last Render, in world space.
    const Mesh& mesh() const { return mesh_; }

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    void OnEnable() override;
    void Update() override;

    /// The serialised settings: those of Renderer, then the seed and the modules.
    void Reflect(Visitor& v);

    /// The material particles draw with when their renderer has none ("builtin:particles").
    static const Material& DefaultMaterial();

private:
    /// Small xorshift generator owned by one system.
    struct Generator {
        uint32_t state = 0x9E3779B9u;
        void Seed(uint32_t seed);
        /// Uniform in [0, 1].
        float value();
        /// Uniform in [min, max].
        float Range(float min, float max) { return min + (max - min) * value(); }
        /// Uniform point in the unit ball.
        Vector3 InsideUnitSphere();
    };

    void Reseed();
    /// Emits one particle born at loop time `loopTime`.
    void EmitOne(float loopTime);
    /// Advances the loop's clock and emission by dt.
    void AdvanceEmission(float dt);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    ColorOverLifetimeModule colorOverLifetime_;
    SizeOverLifetimeModule sizeOverLifetime_;
    uint32_t randomSeed_ = 0;
    bool useAutoRandomSeed_ = true;

    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::vector<Particle> particles_;
    Generator random_;
    Mesh mesh_{"Particles"};
};

}  // namespace engine
