/*
 * Wires the scale into the service and navigation registries; the providers look the controller up
 * only when they are called.
 */
#include "weight_scale/weight_scale_setup.h"

#include "core/di/service_registry.h"
#include "shared/navigation/app_registry.h"
#include "weight_scale/controller/weight_scale_controller.h"
#include "weight_scale/view/weight_scale_setting.h"

namespace weightscale {

void setup()
{
    // Made on first use and then shared, so the settings page and the ordering reading see the
    // same connection.
    getIt().registerLazySingleton<WeightScaleController>([] { return std::make_unique<WeightScaleController>(); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::WeightScaleSettings>(
        []() -> QWidget * { return new WeightScaleSetting(getIt().get<WeightScaleController>()); });
    registry.provide<nav::Id::ScaleReadingKg>([] { return getIt().get<WeightScaleController>().weightForOrdering(); });
}

}   // namespace weightscale
