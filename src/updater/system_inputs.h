#pragma once
// What the conversion of sys_.dat asks of the system: the installed faces as the settings
// dialog lists them, and the mixer volumes the runtime would capture at its start.
#include "updater/system_data_conversion.h"

namespace lv::updater {

ConversionInputs system_conversion_inputs();

}  // namespace lv::updater
