#pragma once

// Every measurement record class.
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/measurement_model.h"
#include "models/multimeter_measurement.h"
#include "models/relay_measurement.h"
#include "models/temperature_measurements.h"
