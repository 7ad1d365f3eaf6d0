#pragma once

#include <string_view>

/// The game's fixed names.
struct MyConstants {
    /// Keys of the persisted progress in the preference store; every value is a 32-bit int and a key
    /// never written reads 0. Booleans are stored as 1 (true) and 0 (false).
    struct PlayerPrefNames {
        /// Index of the level to play, from 0.
        static constexpr std::string_view levelNumber = "levelNumber";
        /// Running score of the current level attempt; 0 at every return to the start screen.
        static constexpr std::string_view score = "score";
        /// Highest score ever reached.
        static constexpr std::string_view bestScore = "bestScore";
        /// Coin balance, never negative.
        static constexpr std::string_view money = "money";
        /// 1 when vibration is switched off.
        static constexpr std::string_view hapticDisable = "hapticDisable";
        /// 1 when sound is switched off.
        static constexpr std::string_view soundDisable = "soundDisable";
        /// 1 once the vibration setting was initialised on the first run.
        static constexpr std::string_view hapticInit = "hapticInit";
        /// Index of the current background theme.
        static constexpr std::string_view backgroundNumber = "backgroundNumber";
    };
};
