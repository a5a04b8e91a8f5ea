#pragma once

#include "ordering_module/ordering/repository/order_result.h"

#include <QString>

namespace ordering {

// The connection toasts of a failed past-order action.
struct ConnectionTexts {
    QString noConnection = QStringLiteral("No Internet Connection.");
    QString timeout = QStringLiteral("Request Timed Out.");
};

// The toast of a failed past-order action or upload: the connection texts,
// else the action's own text (or the failure's when none is given), with
// the failure logged under `logPrefix`.
void showPastActionFailure(const OrderFailure &failure, const QString &logPrefix, const QString &fixedText = {},
                           const ConnectionTexts &texts = {});

}   // namespace ordering
