/*
 * Registers the tuning record under its type name and lists its fields for a visitor. Init copies
 * by plain assignment, so a new member is copied without further work, but it reaches the visitor
 * only once it has a line in Reflect.
 */
#include "game/camera/CameraProfile.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"

PC_REGISTER_RECORD(CameraProfile)

void CameraProfile::Init(const CameraProfile& profileToCopy) {
    *this = profileToCopy;
}

void CameraProfile::Reflect(engine::Visitor& v) {
    v.Field("targetOrientation", targetOrientation);
    v.Field("align", align);
    v.Field("speedToOrientation", speedToOrientation);
    v.Field("AccToOrientation", AccToOrientation);
    v.Field("predictFactor", predictFactor);
    v.Field("depth", depth);
    v.Field("sizeFactorDepth", sizeFactorDepth);
    // GetFOV turns a horizontal angle into a vertical one: 90 degrees at aspect 2 becomes about
    // 53.
    v.Field("axis", axis);
    v.Field("fieldOfView", fieldOfView);
    // With an orthographic size of 5, a diagonal of 10 and a factor of 1, GetFOV returns 5.5.
    v.Field("targetsSizeFactor", targetsSizeFactor);
    v.Field("minVerticalFOV", minVerticalFOV);
    v.Field("maxVerticalFOV", maxVerticalFOV);
    // GetFOV applies these bounds before the vertical ones, so the vertical ones win a conflict.
    v.Field("minHorizontalFOV", minHorizontalFOV);
    v.Field("maxHorizontalFOV", maxHorizontalFOV);
    v.Field("autoRotationX", autoRotationX);
    v.Field("autoRotationY", autoRotationY);
    v.Field("alignFactor", alignFactor);
    v.Field("minAngleX", minAngleX);
    v.Field("maxAngleX", maxAngleX);
    v.Field("minAngleY", minAngleY);
    v.Field("maxAngleY", maxAngleY);
    v.Field("minAngleZ", minAngleZ);
    v.Field("maxAngleZ", maxAngleZ);
    v.Field("positionOffset", positionOffset);
    v.Field("selfPositionOffset", selfPositionOffset);
    v.Field("orientationOffset", orientationOffset);
    v.Field("smoothTimeTarget", smoothTimeTarget);
    v.Field("smoothTimePredict", smoothTimePredict);
    v.Field("smoothTimeDepth", smoothTimeDepth);
    v.Field("smoothTimeFOV", smoothTimeFOV);
    v.Field("smoothTimeOffsetPosition", smoothTimeOffsetPosition);
    v.Field("smoothTimeOffsetOrientation", smoothTimeOffsetOrientation);
}
