#pragma once

/// Keeps the strip's joint and aerodynamics component types (Planer, PlanerAdvanced,
/// MyHingeJointSpring, HingeJointOffsetFixer, PaperJoint, MyJoint) in the program so that scene
/// data can name them; call once at start-up.
void RegisterPaperJointsTypes();
