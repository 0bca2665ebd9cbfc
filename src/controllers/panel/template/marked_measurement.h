#pragma once

#include "models/measurement_model.h"

#include <QString>

#include <optional>

// One entry of a live panel's buffer: the reading as it arrived, whether the
// user marked it and the note given then. Entries are values; marking puts a
// new entry in place of the old one.
struct MarkedMeasurement {
    MeasurementPtr measurement;
    bool isMarked = false;
    std::optional<QString> note; // none: no note was given
};
