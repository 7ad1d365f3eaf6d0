/*
 * Prints a Vector4 as text; the stream's own precision and flags apply.
 */
#include "engine/math/Vector4.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
