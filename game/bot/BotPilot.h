#pragma once

#include "game/bot/BotView.h"
#include "game/content/gates/GateType.h"

/// The bot's flying hand: from one frame's view it picks the height the head should fly at
/// and says whether the finger should be down. It keeps the head in a safe band above the
/// ground and the water and below the flight's height limit, goes through the gate that leaves
/// the strip the most sections, lifts over spike walls and ducks under beams and saws, flies
/// through pickups on its way, and in the tower holds the middle of the boxes so that it cuts as
/// far as its sections carry it. Its only memory is the last finger state (so the band has some
/// hysteresis) and the ground it last saw (over water there is none).
class BotPilot {
public:
    /// Height above the ground flown when nothing ahead asks for another (world units).
    static constexpr float kCruiseHeight = 3.5f;
    /// Height above the ground flown through the tower's boxes.
    static constexpr float kEndingHeight = 4.5f;
    /// Clearance kept from solids, above and below (world units).
    static constexpr float kClearance = 0.55f;
    /// Clearance kept above deadly water.
    static constexpr float kWaterClearance = 1.2f;
    /// How far ahead the head's height is foreseen from its vertical speed (seconds).
    static constexpr float kLead = 0.3f;

    /// The strip's section count after a gate of `type` and `value` is passed with `sections`.
    static int SectionsAfterGate(GateType type, int value, int sections);

    /// This frame's decision: true to hold the finger down.
    bool Decide(const BotView& view);

    /// The height chosen on the last Decide (world y).
    float target() const { return target_; }
    /// The finger state chosen on the last Decide.
    bool holding() const { return holding_; }
    /// What the last Decide aimed for ("cruise", "gate", "pickup", "tower", "clear").
    const char* aim() const { return aim_; }
    /// Forgets the memory (a new strip).
    void Reset();

private:
    /// The height wanted before safety is checked, and what it is for.
    float Wanted(const BotView& view, float ground);
    /// `wanted` moved to the nearest height that the first blocked stretch ahead leaves free.
    float Clear(const BotView& view, float wanted, float ground);

    bool holding_ = false;
    bool groundKnown_ = false;
    float ground_ = 0.0f;
    float target_ = 0.0f;
    const char* aim_ = "cruise";
};
