// The OpenAL back end heard through OpenAL Soft's "wave" driver, which mixes into a WAV file
// instead of a sound card: a synthesised clip played through it leaves sound in the file, and the
// same play with the listener muted leaves only silence. The driver mixes in real time, so each
// test waits (on the device, not on game logic) for the play to finish sounding.
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

/// The file the wave driver writes, one per process: the driver's settings are read once, at the
/// first OpenAL call, so they are set before any.
const std::string& WaveFile() {
    static std::once_flag once;
    static std::string file;
    std::call_once(once, [] {
        const std::string base = "/tmp/papercut-wave-" + std::to_string(::getpid());
        file = base + ".wav";
        const std::string conf = base + ".conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << file << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    });
    return file;
}

class WaveDriverTest : public testsupport::SceneTest {
protected:
    void TearDown() override {
        std::remove(WaveFile().c_str());
        std::remove((WaveFile().substr(0, WaveFile().size() - 4) + ".conf").c_str());
    }

    /// Plays the shipped pickup sound through a fresh wave device and returns the file's peak.
    float PeakOfPlay() {
        const std::string& file = WaveFile();
        std::string error;
        std::unique_ptr<engine::AudioBackend> device = engine::CreateOpenALBackend(error);
        if (!device) {
            ADD_FAILURE() << "no wave device: " << error;
            return -1.0f;
        }
        engine::AudioSystem& audio = *engine::AudioSystem::Of(engine);
        audio.UseBackend(std::move(device));
        EXPECT_EQ(audio.backendName(), "openal");

        engine::AudioSource* source =
            engine::GameObject::Create("Pickup")->AddComponent<engine::AudioSource>();
        source->playOnAwake(false);
        source->clip(engine::Assets::Load<engine::AudioClip>("sounds/clips/pickup.json"));
        source->Play();
        Tick(1);
        EXPECT_NE(source->voice, 0u);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.backend().IsSounding(source->voice) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(audio.backend().IsSounding(source->voice));
        engine::Object::DestroyImmediate(source->gameObject());
        audio.UseBackend(nullptr);  // closes the device, which completes the file

        const auto recorded = engine::ReadAudioFile(file, error);
        if (!recorded) {
            ADD_FAILURE() << error;
            return -1.0f;
        }
        EXPECT_GT(recorded->length(), 0.3f);
        float peak = 0.0f;
        for (float s : recorded->data())
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
};

TEST_F(WaveDriverTest, AClipPlayedThroughOpenALIsHeard) {
    EXPECT_GT(PeakOfPlay(), 0.05f);
}

TEST_F(WaveDriverTest, TheSamePlayWithTheListenerMutedIsSilent) {
    engine::AudioListener::volume(0.0f);
    EXPECT_EQ(PeakOfPlay(), 0.0f);
}

}  // namespace
