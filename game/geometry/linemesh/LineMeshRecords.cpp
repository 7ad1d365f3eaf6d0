/*
 * Hands the fields of both record types to a visitor, each under its name.
 */
#include "game/geometry/linemesh/LineMeshRecords.h"

#include "engine/assets/Visitor.h"

void SubTriangles::Reflect(engine::Visitor& v) {
    v.Field("triangles", triangles);
}

void UVsOption::Reflect(engine::Visitor& v) {
    v.Field("tilling", tilling);
    v.Field("offset", offset);
}
