/*
 * Defines lcFailures; with QtWarningMsg, its debug and info messages are off by default.
 */
#include "store/failure_log.h"

Q_LOGGING_CATEGORY(lcFailures, "pstsplit.failures", QtWarningMsg)
