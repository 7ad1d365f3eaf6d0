#pragma once

#include "engine/assets/EnumNames.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class Visitor;

/// The shape of one synthesised voice.
enum class SoundWave { Sine, Square, Saw, Triangle, Noise };
PC_ENUM_NAMES(SoundWave, "Sine", "Square", "Saw", "Triangle", "Noise")

/// One voice of a recipe: an oscillator with a pitch sweep and vibrato, shaped by an
/// attack-decay-sustain-release envelope and low- and high-pass filters.
struct SoundLayer {
    SoundWave wave = SoundWave::Sine;
    /// Start frequency, Hz (ignored by noise).
    float frequency = 440.0f;
    /// Frequency reached at the end of the sweep, Hz; 0 keeps `frequency`.
    float frequencyEnd = 0.0f;
    /// Length of the sweep (exponential, so it moves evenly in pitch), seconds; 0 sweeps over the
    /// whole layer.
    float sweepTime = 0.0f;
    /// Vibrato speed, Hz, and depth, semitones either side.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    /// When the layer starts after the recipe's start, and how long it lasts (0: to the end),
    /// seconds.
    float start = 0.0f;
    float duration = 0.0f;
    /// Envelope: rise to full level, fall to `sustain` (0..1), and fade to silence at the end,
    /// seconds.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
    /// Level of this layer in the mix (before the recipe's loudness is applied).
    float volume = 1.0f;
    /// Low-pass cut-off at the start and at the end of the layer, Hz; 0 for none (an end of 0
    /// keeps the start value).
    float lowPass = 0.0f;
    float lowPassEnd = 0.0f;
    /// High-pass cut-off, Hz; 0 for none.
    float highPass = 0.0f;
    /// Seed of the noise generator, so a recipe always renders the same samples.
    int seed = 1;

    void Reflect(Visitor& v);
};

/// A short feedback echo over the whole mix.
struct SoundEcho {
    /// Time between repeats, seconds; 0 for no echo.
    float time = 0.0f;
    /// Share of each repeat fed into the next (0..0.9).
    float feedback = 0.3f;
    /// Level of the echoes against the dry sound.
    float mix = 0.0f;

    void Reflect(Visitor& v);
};

/// How one of the game's sounds is made: a length, a loudness and layered voices. Rendering
/// normalises the mix to `loudness` (the loudest 50 ms), never lets a sample pass −1 dBFS, and
/// fades the first and last milliseconds so that the clip starts and ends without a click.
struct SoundRecipe {
    /// Length of the clip, seconds.
    float length = 0.5f;
    /// Samples per second.
    int sampleRate = 44100;
    /// Loudness of the loudest 50 ms of the clip, dB below full scale.
    float loudness = -16.0f;
    /// Fades at the edges, seconds.
    float fadeIn = 0.002f;
    float fadeOut = 0.01f;
    std::vector<SoundLayer> layers;
    SoundEcho echo;

    void Reflect(Visitor& v);
};

/// Highest sample level a rendered recipe may reach: −1.2 dBFS, a little under the −1 dBFS
/// ceiling so that rounding to 16 bits never crosses it.
inline constexpr float kSoundPeakCeiling = 0.8710f;

/// Renders a recipe to a mono clip named `name`.
std::shared_ptr<AudioClip> RenderSoundRecipe(const SoundRecipe& recipe, std::string name);

}  // namespace engine
