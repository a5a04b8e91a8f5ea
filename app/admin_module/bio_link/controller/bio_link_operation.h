#pragma once

#include "shared/operation/run_operation.h"

#include <QString>

#include <functional>

class QObject;

namespace biolink {

// The failure handling all of the link page's state holders share: a lost
// connection and a time-out each show their toast; any other failure writes
// "<name> failed: <error>" to the developer log (not to the back end's error
// log) and shows the generic toast.
Operation bioLinkOperation(const QString &name, QObject *owner, bool *busy, std::function<void()> notify);

}   // namespace biolink
