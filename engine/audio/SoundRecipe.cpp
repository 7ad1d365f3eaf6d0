// The game's sound synthesiser. Each layer is rendered on its own into the mix: a phase
// accumulator drives the oscillator (band-limited steps for square and saw, so high notes do not
// alias into hiss), the frequency follows an exponential sweep with a sine vibrato, a
// second-order low- and high-pass filter shapes the tone (cut-offs refreshed every 32 samples
// while a sweep moves them) and the envelope multiplies the result. The echo runs over the
// finished mix. Then the clip is normalised: the gain brings the loudest 50 ms window to the
// recipe's loudness unless that would push a sample past kSoundPeakCeiling, so effects sound
// alike in level and never clip. Last come the edge fades, which only lower samples: the first
// sample and the last one are exactly zero.
#include "engine/audio/SoundRecipe.h"

#include "engine/assets/Visitor.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

void SoundLayer::Reflect(Visitor& v) {
    v.Field("wave", wave);
    v.Field("frequency", frequency);
    v.Field("frequencyEnd", frequencyEnd);
    v.Field("sweepTime", sweepTime);
    v.Field("vibratoRate", vibratoRate);
    v.Field("vibratoDepth", vibratoDepth);
    v.Field("start", start);
    v.Field("duration", duration);
    v.Field("attack", attack);
    v.Field("decay", decay);
    v.Field("sustain", sustain);
    v.Field("release", release);
    v.Field("volume", volume);
    v.Field("lowPass", lowPass);
    v.Field("lowPassEnd", lowPassEnd);
    v.Field("highPass", highPass);
    v.Field("seed", seed);
}

void SoundEcho::Reflect(Visitor& v) {
    v.Field("time", time);
    v.Field("feedback", feedback);
    v.Field("mix", mix);
}

void SoundRecipe::Reflect(Visitor& v) {
    v.Field("length", length);
    v.Field("sampleRate", sampleRate);
    v.Field("loudness", loudness);
    v.Field("fadeIn", fadeIn);
    v.Field("fadeOut", fadeOut);
    v.Field("layers", layers);
    v.Field("echo", echo);
}

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Band-limited step correction at a phase wrap (polynomial approximation).
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// A second-order filter section (direct form I).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(bool highPass, double cutoff, double rate) {
        cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
        const double w = kTwoPi * cutoff / rate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::numbers::sqrt2 / 2.0);
        const double a0 = 1.0 + alpha;
        if (highPass) {
            b0 = (1.0 + cw) / 2.0 / a0;
            b1 = -(1.0 + cw) / a0;
        } else {
            b0 = (1.0 - cw) / 2.0 / a0;
            b1 = (1.0 - cw) / a0;
        }
        b2 = b0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// The envelope's level `t` seconds into a layer of `duration` seconds.
double Envelope(const SoundLayer& layer, double t, double duration) {
    const double attack = std::max(0.001, static_cast<double>(layer.attack));
    const double decay = std::max(0.0, static_cast<double>(layer.decay));
    const double sustain = std::clamp(static_cast<double>(layer.sustain), 0.0, 1.0);
    const double release = std::clamp(static_cast<double>(layer.release), 0.001, duration);
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        const double x = 1.0 - (t - attack) / decay;
        level = sustain + (1.0 - sustain) * x * x;
    } else {
        level = sustain;
    }
    const double releaseStart = duration - release;
    if (t > releaseStart) {
        const double x = std::clamp((duration - t) / release, 0.0, 1.0);
        level *= x * x;
    }
    return level;
}

void RenderLayer(const SoundLayer& layer, double rate, std::vector<double>& mix) {
    const int64_t total = static_cast<int64_t>(mix.size());
    const int64_t first = std::clamp<int64_t>(std::llround(layer.start * rate), 0, total);
    const double available = static_cast<double>(total - first) / rate;
    const double duration = layer.duration > 0.0f ? std::min<double>(layer.duration, available) : available;
    const int64_t count = std::min<int64_t>(std::llround(duration * rate), total - first);
    if (count <= 0 || layer.volume == 0.0f) return;

    const double f0 = std::max(1.0f, layer.frequency);
    const double f1 = layer.frequencyEnd > 0.0f ? layer.frequencyEnd : f0;
    const double sweep = layer.sweepTime > 0.0f ? layer.sweepTime : duration;
    const double lp0 = layer.lowPass, lp1 = layer.lowPassEnd > 0.0f ? layer.lowPassEnd : layer.lowPass;
    Biquad low, high;
    if (layer.highPass > 0.0f) high.Set(true, layer.highPass, rate);
    uint32_t noise = static_cast<uint32_t>(layer.seed) * 2654435761u + 0x9E3779B9u;
    if (noise == 0) noise = 1;
    // The sweep multiplies the frequency by the same ratio every sample until it ends; vibrato
    // and filter cut-offs move slowly, so they are refreshed every kControlSamples samples.
    constexpr int64_t kControlSamples = 32;
    const int64_t sweepSamples = std::max<int64_t>(1, std::llround(sweep * rate));
    const double sweepStep = std::pow(f1 / f0, 1.0 / static_cast<double>(sweepSamples));
    const bool vibrato = layer.vibratoDepth != 0.0f && layer.vibratoRate > 0.0f;
    double swept = f0, wobble = 1.0;
    double phase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (vibrato && i % kControlSamples == 0)
            wobble = std::exp2(layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        const double f = swept * wobble;
        if (i < sweepSamples) swept *= sweepStep;
        const double dt = std::min(f / rate, 0.5);
        double s = 0.0;
        switch (layer.wave) {
            case SoundWave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case SoundWave::Square:
                s = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            case SoundWave::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case SoundWave::Triangle:
                s = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case SoundWave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<double>(noise) / 2147483648.0 - 1.0;
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        if (lp0 > 0.0) {
            if (i % kControlSamples == 0) low.Set(false, lp0 * std::pow(lp1 / lp0, t / duration), rate);
            s = low.Run(s);
        }
        if (layer.highPass > 0.0f) s = high.Run(s);
        mix[static_cast<size_t>(first + i)] += s * Envelope(layer, t, duration) * layer.volume;
    }
}

void RunEcho(const SoundEcho& echo, double rate, std::vector<double>& mix) {
    const int64_t delay = std::llround(echo.time * rate);
    if (delay <= 0 || echo.mix == 0.0f) return;
    std::vector<double> line(static_cast<size_t>(delay), 0.0);
    const double feedback = std::clamp(static_cast<double>(echo.feedback), 0.0, 0.9);
    size_t at = 0;
    for (double& sample : mix) {
        const double delayed = line[at];
        line[at] = sample + feedback * delayed;
        sample += echo.mix * delayed;
        at = (at + 1) % line.size();
    }
}

}  // namespace

std::shared_ptr<AudioClip> RenderSoundRecipe(const SoundRecipe& recipe, std::string name) {
    const int rate = std::clamp(recipe.sampleRate, 8000, 96000);
    const double length = std::max(0.01f, recipe.length);
    const size_t frames = static_cast<size_t>(std::llround(length * rate));
    std::vector<double> mix(frames, 0.0);
    for (const SoundLayer& layer : recipe.layers)
        RenderLayer(layer, rate, mix);
    RunEcho(recipe.echo, rate, mix);

    // Loudness: the loudest 50 ms window (running sum of squares).
    const size_t window = std::max<size_t>(1, static_cast<size_t>(rate / 20));
    double sum = 0.0, loudest = 0.0, peak = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        sum += mix[i] * mix[i];
        if (i >= window) sum -= mix[i - window] * mix[i - window];
        loudest = std::max(loudest, sum);
        peak = std::max(peak, std::fabs(mix[i]));
    }
    const double rms = std::sqrt(std::max(0.0, loudest) / static_cast<double>(std::min(window, frames)));
    double gain = 0.0;
    if (peak > 1e-9) gain = std::min(std::pow(10.0, recipe.loudness / 20.0) / rms, kSoundPeakCeiling / peak);

    const double fadeIn = std::max(1.0, static_cast<double>(recipe.fadeIn) * rate);
    const double fadeOut = std::max(1.0, static_cast<double>(recipe.fadeOut) * rate);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        double g = gain;
        const double fromStart = static_cast<double>(i), toEnd = static_cast<double>(frames - 1 - i);
        if (fromStart < fadeIn) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromStart / fadeIn);
        if (toEnd < fadeOut) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * toEnd / fadeOut);
        samples[i] = static_cast<float>(mix[i] * g);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, rate);
}

}  // namespace engine
