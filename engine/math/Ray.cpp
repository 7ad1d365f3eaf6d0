/*
 * Stream output for Ray, with both vectors printed through Vector3's own operator.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    return out << "Origin: " << ray.origin() << ", Dir: " << ray.direction();
}

}  // namespace engine
