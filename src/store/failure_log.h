#pragma once

// Failures the wizard deliberately does not show the user (a retried call, a
// skipped item, a guarded step) are logged here, as warnings naming what failed
// and where. Silence with QT_LOGGING_RULES="pstsplit.failures.warning=false".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFailures)
