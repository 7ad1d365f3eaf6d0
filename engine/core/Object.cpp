/*
 * Gives each object a slot and generation for its lifetime, which is how a Ref detects that its
 * target is gone. The Object constructor takes a slot, from the free list first and otherwise from
 * the growing table, and the destructor returns it. The static destroy calls forward to the
 * current engine and do nothing without one.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#include <cstdlib>
#include <cstring>

namespace engine {

ObjectRegistry::Slot* ObjectRegistry::slots_ = nullptr;
uint32_t ObjectRegistry::count_ = 0;
uint32_t ObjectRegistry::capacity_ = 0;
uint32_t ObjectRegistry::freeHead_ = UINT32_MAX;
uint32_t ObjectRegistry::live_ = 0;
uint64_t ObjectRegistry::made_ = 0;
uint64_t ObjectRegistry::freed_ = 0;

namespace {
int64_t gNextInstanceId = 0;
}  // namespace

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
    uint32_t index;
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        if (count_ == capacity_) {
            const uint32_t grown = capacity_ ? capacity_ * 2 : 1024;
            auto* bigger = static_cast<Slot*>(std::realloc(slots_, sizeof(Slot) * grown));
            if (!bigger) std::abort();
            // realloc leaves the added part uninitialised, so each new slot is set to generation 1
            // and no object.
            for (uint32_t i = capacity_; i < grown; ++i)
                bigger[i] = Slot{};
            slots_ = bigger;
            capacity_ = grown;
        }
        index = count_++;
    }
    PC_ASSERT(slots_[index].object == nullptr, "a free slot holds no object");
    PC_ASSERT(slots_[index].generation != 0, "generation 0 never names a live object");
    slots_[index].object = object;
    slot = index;
    generation = slots_[index].generation;
    ++live_;
    ++made_;
}

void ObjectRegistry::Unregister(uint32_t slot) {
    PC_ASSERT(slot < count_ && slots_[slot].object != nullptr, "an object frees its slot once");
    Slot& s = slots_[slot];
    s.object = nullptr;
    // Old handles stop matching here: after slot 5 at generation 1 is freed, its next object gets
    // generation 2. Wrapping past UINT32_MAX skips 0, which is kept for empty handles.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = slot;
    --live_;
    ++freed_;
}

Object::Object() : instanceId_(++gNextInstanceId) {
    ObjectRegistry::Register(this, slot_, generation_);
}

// Runs after the derived destructors, so a Ref still resolves to the object while they execute.
Object::~Object() {
    ObjectRegistry::Unregister(slot_);
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    if (Engine* e = Engine::current()) e->Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (Engine* e = Engine::current()) e->DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (Engine* e = Engine::current()) e->DontDestroyOnLoad(object);
}

}  // namespace engine
