#pragma once

#include <string>
#include <string_view>

/// The only ways the bot acts on the game, the same a player has: the finger (the space bar,
/// which the Controller reads like a press on the game view) and clicks on interface buttons
/// through the event system's programmatic click. Both go in at the engine's input and
/// interface layers, so whatever records a player's input records the bot's as well.
class BotFinger {
public:
    /// Puts the finger down or lifts it (a change only); it takes effect on the next frame.
    void Hold(bool down);
    /// Lifts the finger if it is down.
    void Lift() { Hold(false); }
    bool down() const { return down_; }
    /// Name of the game's interface object (a root, or a child of the scene's root).
    static constexpr std::string_view kInterfaceName = "GameUI";

    /// Clicks the interface object at `path` ("GameUI/Panel/Button", from the interface object
    /// down); false (logged by the event system) when nothing active there takes the click.
    static bool Click(std::string_view path);
    /// `path` as the event system finds it: with the scene's root in front when the interface
    /// object is not a root itself.
    static std::string InterfacePath(std::string_view path);

private:
    bool down_ = false;
};
