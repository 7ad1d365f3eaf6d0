#include "game/geometry/mathlib/GizmoLines.h"

#include "engine/core/ProcessState.h"

GizmoLines& GizmoLines::main() {
    static GizmoLines lines;
    return lines;
}

void GizmoLines::Add(const Segments& segments) {
    if (!enabled) return;
    lines_.insert(lines_.end(), segments.begin(), segments.end());
}

// The debug lines gathered so far, and collecting turned off until a drawer turns it on.
PC_PROCESS_STATE_RESET(Game, "gizmo lines", [] {
    GizmoLines::main().enabled = false;
    GizmoLines::main().Clear();
});
