#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;

/// Owns and resumes the routines started on components. Each routine belongs to one
/// component and dies with it (destroyed, or its object deactivated).
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    /// Stops every routine owned by `owner`.
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    /// Resumes routines waiting for a frame or for time (after Update).
    void ResumeFrame();
    /// Counts a physics step and resumes routines waiting for one.
    void ResumePhysicsStep();
    int64_t physicsSteps() const { return physicsSteps_; }

    /// Destroys every routine (engine shutdown).
    void Clear();

    /// The scheduler of the running engine (routine handles ask it).
    static RoutineScheduler* current();

private:
    struct Task;
    Task* Find(uint64_t id) const;
    uint64_t StartTask(const Ref<Component>& owner, Routine::Handle handle, uint64_t parent);
    void Run(Task* task);
    void Finish(Task* task);
    void Kill(Task* task);
    bool Due(const Task* task, bool physicsPass) const;
    void Compact();

    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t nextId_ = 0;
    int64_t physicsSteps_ = 0;
    int depth_ = 0;
};

}  // namespace engine
