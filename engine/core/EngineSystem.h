#pragma once

namespace engine {

class Object;

/// A part of the engine that joins the frame at fixed points (input, physics, tweens,
/// rendering, scene loading), in its slot of SystemOrder. The engine makes and owns the systems
/// that modules register (Engine::RegisterSystem) and those joined with Engine::AdoptSystem;
/// Engine::AddSystem joins one the caller owns, which leaves (Engine::RemoveSystem) or outlives
/// the engine before it is destroyed. Every hook is optional.
class EngineSystem {
public:
    virtual ~EngineSystem();
    /// Start of the frame: gather input.
    virtual void OnFrameBegin() {}
    /// One physics step, after every FixedUpdate of the step (world step and its callbacks).
    virtual void OnFixedStep(float stepSeconds) {}
    /// After Update and the frame's routines: animations (tweens).
    virtual void OnAnimate(float deltaTime) {}
    /// After the late phase, before the frame's deferred destroys.
    virtual void OnFrameEnd() {}
    /// After the deferred destroys (scene loads happen here).
    virtual void OnFrameComplete() {}
    /// Draw and present; `alpha` interpolates between the last two physics steps.
    virtual void OnRender(float alpha) {}
    /// An object (game object or component) is about to be freed.
    virtual void OnObjectDestroyed(Object* object) {}
};

}  // namespace engine
