// Routine scheduling.
//
// A routine is a C++20 coroutine whose promise records what it waits for. The scheduler
// keeps one task per running routine, in start order, and resumes due tasks by index, so
// routines started while others run are appended safely. A task is never destroyed while
// its coroutine is executing: stopping it then only marks it, and the frame is destroyed
// once control comes back. `co_await Child()` starts the child as its own task and the
// parent waits for it; stopping the parent stops the child too.

#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// One started routine. The vector holds tasks by unique_ptr, so a Task* survives new tasks being
// appended and dies only in Compact or Clear. `running` is true while its coroutine is on the call
// stack; `dead` means stopped or finished but perhaps still in the list.
struct RoutineScheduler::Task {
    uint64_t id = 0;
    uint64_t parent = 0;
    Ref<Component> owner;
    // Compared by StopAll and never dereferenced.
    const Component* ownerKey = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool dead = false;
};

namespace {
RoutineScheduler* gCurrent = nullptr;
}

namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() {
    Debug::LogError("ROUTINE: a routine ended with an exception");
    // The coroutine then goes to its final suspend, so Run sees it as done and finishes it like
    // one that returned, waking its waiters.
    wait = WaitKind::None;
}

std::suspend_always RoutinePromise::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = static_cast<double>(Time::time) + w.seconds;
    // Waiting 0.5 s at time 2.0 in frame 100 gives until = 2.5 and afterFrame = 100. Due asks for
    // both, so even a wait of 0 s resumes in frame 101 at the earliest.
    afterFrame = Time::frameCount;
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = static_cast<double>(Time::unscaledTime) + w.seconds;
    afterFrame = Time::frameCount;
    return {};
}

std::suspend_always RoutinePromise::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    afterFrame = Time::frameCount;
    return {};
}

std::suspend_always RoutinePromise::await_transform(NextPhysicsStep) {
    wait = WaitKind::PhysicsStep;
    // With 7 steps counted the wait ends at the call that raises the count to 8.
    afterStep = gCurrent ? gCurrent->physicsSteps() : 0;
    return {};
}

std::suspend_always RoutinePromise::await_transform(RoutineHandle other) {
    wait = WaitKind::Routine;
    // An empty handle or one whose routine is over does not block: Run finds no live task for the
    // id and resumes the waiter at once.
    waitingOn = other.id;
    return {};
}

std::suspend_always RoutinePromise::await_transform(Routine&& child) {
    wait = WaitKind::Routine;
    waitingOn = 0;
    // The child has not started yet, because its initial suspend holds it. Its frame is now owned
    // by this bare handle until Run takes it and gives it a task.
    pendingChild = child.Release();
    return {};
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    return gCurrent && gCurrent->IsRunning(*this);
}

RoutineScheduler::RoutineScheduler() {
    gCurrent = this;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    // A scheduler constructed later has already replaced the pointer and must keep it.
    if (gCurrent == this) gCurrent = nullptr;
}

RoutineScheduler* RoutineScheduler::current() {
    return gCurrent;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // On this path `routine` still owns its frame and destroys it on return.
    if (!routine.valid() || !owner) return {};
    return RoutineHandle{StartTask(Ref<Component>(owner), routine.Release(), 0)};
}

uint64_t RoutineScheduler::StartTask(const Ref<Component>& owner, Routine::Handle handle, uint64_t parent) {
    auto task = std::make_unique<Task>();
    task->id = ++nextId_;
    task->parent = parent;
    task->owner = owner;
    task->ownerKey = owner.get();
    task->handle = handle;
    PC_ASSERT(tasks_.empty() || tasks_.back()->id < task->id, "tasks stay in id order, which Find relies on");
    Task* raw = task.get();
    tasks_.push_back(std::move(task));
    // Copied before Run, because the routine may finish there and Compact may free the task,
    // leaving `raw` dangling.
    const uint64_t id = raw->id;
    Run(raw);  // up to the first wait, as a plain call would
    return id;
}

// May return a dead task that is not compacted yet, so callers check `dead`. The pointer holds
// only until the next Compact.
RoutineScheduler::Task* RoutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    // Tasks are kept in id order, so a binary search finds one.
    auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                               [](const std::unique_ptr<Task>& t, uint64_t value) { return t->id < value; });
    if (it == tasks_.end() || (*it)->id != id) return nullptr;
    return it->get();
}

// Resumes a task once, then acts on how it came back: stopped, finished, awaiting a child or
// awaiting another routine. Callers must not use `task` afterwards unless depth_ is raised, since
// finishing at depth 0 frees it.
void RoutineScheduler::Run(Task* task) {
    if (task->dead || task->running) return;
    if (!task->owner) {
        Kill(task);
        return;
    }
    const uint64_t id = task->id;
    PC_ASSERT(task->handle && !task->handle.done(), "only a suspended routine is resumed");
    task->handle.promise().wait = detail::WaitKind::None;
    task->running = true;
    ++depth_;
    task->handle.resume();
    --depth_;
    task->running = false;
    if (task->dead) {  // stopped while it ran
        // Kill leaves the frame of a running task alone; now that control is back it can be
        // destroyed.
        if (task->handle) {
            task->handle.destroy();
            task->handle = {};
        }
        return;
    }
    auto& promise = task->handle.promise();
    if (task->handle.done()) {
        Finish(task);
        return;
    }
    if (promise.pendingChild) {
        auto child = std::exchange(promise.pendingChild, {});
        const uint64_t childId = StartTask(task->owner, child, id);
        // Looked up again because the child has already run to its first wait and may have stopped
        // this parent, whose task could then be gone.
        Task* self = Find(id);
        if (!self || self->dead) return;
        self->handle.promise().waitingOn = childId;
        Task* childTask = Find(childId);
        // A child that ended inside StartTask found no waiter, as waitingOn was not set yet, so
        // the parent is resumed here instead.
        if (!childTask || childTask->dead) Run(self);  // finished at once
    } else if (promise.wait == detail::WaitKind::Routine) {
        Task* other = Find(promise.waitingOn);
        if (!other || other->dead) Run(task);  // waiting on something already over
    }
}

void RoutineScheduler::Finish(Task* task) {
    PC_ASSERT(!task->running, "a routine's frame is never destroyed while it runs");
    const uint64_t id = task->id;
    // Set before the waiters run, so that they already see this routine as over.
    task->dead = true;
    if (task->handle) {
        task->handle.destroy();
        task->handle = {};
    }
    // Wake whoever waits on this routine, right away, as a returning call would.
    ++depth_;
    // Indexes and rereads the size each turn, as a woken routine may start others and grow the
    // vector. The raised depth_ keeps nested calls from compacting it meanwhile.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (t->dead || t->running || !t->handle) continue;
        const auto& p = t->handle.promise();
        if (p.wait == detail::WaitKind::Routine && p.waitingOn == id) Run(t);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

// Marks the task and, recursively, the children it awaits as dead. It never removes entries, so
// callers can go on looping and compact afterwards.
void RoutineScheduler::Kill(Task* task) {
    if (task->dead) return;
    task->dead = true;
    const uint64_t id = task->id;
    // Destroying a frame runs the destructors of its locals, which may call Stop; the raised
    // depth_ keeps that from compacting the list under this loop.
    ++depth_;
    if (!task->running && task->handle) {
        task->handle.destroy();
        task->handle = {};
    }
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (!t->dead && t->parent == id) Kill(t);
    }
    --depth_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Task* t = Find(handle.id)) Kill(t);
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (!t->dead && t->ownerKey == owner) Kill(t);
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Task* t = Find(handle.id);
    return t && !t->dead;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

// Tells whether a pass may resume the task. Waits on another routine are never due here: Finish or
// Run ends them.
bool RoutineScheduler::Due(const Task* task, bool physicsPass) const {
    if (task->dead || task->running || !task->handle) return false;
    const auto& p = task->handle.promise();
    switch (p.wait) {
        case detail::WaitKind::PhysicsStep:
            return physicsPass && physicsSteps_ > p.afterStep;
        case detail::WaitKind::Frame:
            return !physicsPass && Time::frameCount > p.afterFrame;
        case detail::WaitKind::Seconds:
            return !physicsPass && Time::frameCount > p.afterFrame &&
                   static_cast<double>(Time::time) >= p.until;
        case detail::WaitKind::Realtime:
            return !physicsPass && Time::frameCount > p.afterFrame &&
                   static_cast<double>(Time::unscaledTime) >= p.until;
        case detail::WaitKind::Routine:
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    // Keeps dead tasks in place while routines finish or stop each other, so that indices do not
    // shift; Compact drops them after the loop.
    ++depth_;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (Due(t, false)) Run(t);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::ResumePhysicsStep() {
    // Counted before the loop: waits made before this call end in it, while one made by a routine
    // resumed here records the new count and holds until the next step.
    ++physicsSteps_;
    ++depth_;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (Due(t, true)) Run(t);
    }
    --depth_;
    Compact();
}

// Frees dead tasks and keeps the rest in order, which the binary search in Find needs. A task
// still on the call stack stays, because Run reads it after the resume.
void RoutineScheduler::Compact() {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<Task>& t) { return t->dead && !t->running; }),
                 tasks_.end());
}

// Leaves nextId_ as it is, so handles from before never match a later task.
void RoutineScheduler::Clear() {
    for (auto& t : tasks_) {
        if (t->handle && !t->running) t->handle.destroy();
        t->handle = {};
        t->dead = true;
    }
    tasks_.clear();
}

}  // namespace engine
