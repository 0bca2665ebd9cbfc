/*
 * Defines the category with debug and info messages off by default.
 */
#include "platform/log_categories.h"

Q_LOGGING_CATEGORY(lcReadings, "corvane.readings", QtWarningMsg)
