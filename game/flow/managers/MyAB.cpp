/*
 * Answers each flag from a pair of stored values, choosing by the platform the engine reports at
 * the time of the call. Reset restores the defaults and is also registered as a process-state
 * reset.
 */
#include "game/flow/managers/MyAB.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/Application.h"

bool MyAB::Is_iOS() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

bool MyAB::Is_Android() {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

// BonusLevel() passes true for both phones by default, yet still reads false on desktop.
bool MyAB::Pick(bool iOS, bool android) {
    if (Is_iOS()) return iOS;
    if (Is_Android()) return android;
    return false;
}

int MyAB::ZoningLevelNumber() {
    if (Is_iOS()) return ZoningLevelNumber_iOS;
    if (Is_Android()) return ZoningLevelNumber_Android;
    return 5;
}

// These values repeat the initialisers in the class; change both together, or a flag will differ
// before and after a reset.
void MyAB::Reset() {
    debug_iOS = false;
    debug_Android = false;
    PaperAB_iOS = false;
    ShorterLevels_iOS = false;
    BonusLevel_iOS = true;
    Zoning_iOS = false;
    ZoningLevelNumber_iOS = 5;
    RVAtStart_iOS = true;
    NewContent_iOS = true;
    EasierControls_iOS = false;
    NewControls_iOS = false;
    MultiplierPortals_iOS = false;
    SkinShop_iOS = true;
    VerticalSwords_iOS = false;
    BigCutLine_iOS = false;
    ShorterLevelsV2_iOS = false;
    PaperAB_Android = false;
    ShorterLevels_Android = false;
    BonusLevel_Android = true;
    Zoning_Android = false;
    ZoningLevelNumber_Android = 5;
    // The one flag whose default differs by platform: true on iOS, false here.
    RVAtStart_Android = false;
    NewContent_Android = true;
    EasierControls_Android = false;
    NewControls_Android = false;
    MultiplierPortals_Android = false;
    SkinShop_Android = true;
    VerticalSwords_Android = false;
    BigCutLine_Android = false;
    ShorterLevelsV2_Android = false;
}

// The A/B flags, which tests turn.
PC_PROCESS_STATE_RESET(Game, "ab flags", MyAB::Reset);
