#pragma once

#include <QDebug>
#include <QLoggingCategory>

// Lines written for every reading or frame: a summary of each reading read
// back from the local cache, a frame that fails its checks, a measurement
// frame whose layout does not hold. A stream writes them at its frame rate,
// so they are off unless asked for (QT_LOGGING_RULES="corvane.readings.debug=true"):
// write them with qCDebug, which formats nothing while the category is off.
Q_DECLARE_LOGGING_CATEGORY(lcReadings)
