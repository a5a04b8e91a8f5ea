#pragma once

#include "shared/operation/run_operation.h"

#include <QString>

class QObject;

namespace credit {

// A credit download: its failures reach the debug log under "<operation>: "
// and no toast; the screen says them in its own place.
Operation creditLoadOperation(QObject *owner, const char *operation);

// Why a credit download failed, as the credit screens say it: a time-out, a
// lost connection, or `otherKey` for anything else (all translated).
QString loadFailureMessage(OperationOutcome outcome, const char *otherKey);

}   // namespace credit
