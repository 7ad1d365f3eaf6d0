#include "game/flow/managers/MyAB.h"

#include "engine/platform/Application.h"

bool MyAB::Is_iOS() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

bool MyAB::Is_Android() {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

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
