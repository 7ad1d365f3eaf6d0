#pragma once

namespace Orvane::Shop {

/// The shop's own random draws (which locked item a purchase unlocks next, which tile the unlock
/// draw lights). They come from a generator of the shop's own, so buying or opening the shop never
/// moves the game's shared sequence, which lays out the levels: the same seed plays the same
/// levels whatever the player does in the shop. The generator starts from the shared one's state
/// at the first draw without advancing it.
class ShopRandom {
public:
    /// Uniform int in [min, max), max excluded; min when max <= min (like the engine's generator).
    static int Range(int min, int max);
    /// Forgets the shop's generator: the next draw starts it again from the shared one.
    static void Reset();
};

}  // namespace Orvane::Shop
