/*
 * Ties FlightController to a start-up call, so scene data naming it resolves.
 */
#include "game/paper/flight/FlightTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterFlightTypes() {
    PC_KEEP_TYPE(FlightController);
}
