/*
 * Registers the ad settings record, passes two fields to a visitor and renders them as one line of
 * text, where InactityScreenMrecDuration appears under the label ShowDelay.
 */
#include "game/flow/startup/MRECInactivityAdsConfig.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"

PC_REGISTER_RECORD(MRECInactivityAdsConfig)

std::string MRECInactivityAdsConfig::ToString() const {
    return engine::Fmt("IsEnabled = {}, ShowDelay = {}", IsEnabled ? "True" : "False",
                       InactityScreenMrecDuration);
}

void MRECInactivityAdsConfig::Reflect(engine::Visitor& v) {
    v.Field("IsEnabled", IsEnabled);
    v.Field("InactityScreenMrecDuration", InactityScreenMrecDuration);
}
