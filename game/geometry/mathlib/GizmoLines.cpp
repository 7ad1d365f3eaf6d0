#include "game/geometry/mathlib/GizmoLines.h"

GizmoLines& GizmoLines::main() {
    static GizmoLines lines;
    return lines;
}

void GizmoLines::Add(const Segments& segments) {
    if (!enabled) return;
    lines_.insert(lines_.end(), segments.begin(), segments.end());
}
