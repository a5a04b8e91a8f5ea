/*
 * Maps a failure's kind to one toast. The two connection kinds show the caller's texts and return
 * without logging, while the other kinds are logged before their toast.
 */
#include "ordering_module/ordering/controller/past_action_failure.h"

#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace ordering {

void showPastActionFailure(const OrderFailure &failure, const QString &logPrefix, const QString &fixedText,
                           const ConnectionTexts &texts)
{
    switch (failure.kind) {
    case OrderFailure::Kind::NoConnection:
        CustomToast::showFailedCustomToast(texts.noConnection);
        return;
    case OrderFailure::Kind::Timeout:
        CustomToast::showFailedCustomToast(texts.timeout);
        return;
    default:
        qWarning().noquote() << logPrefix + failure.message;
        // Without a fixed text, a message "Exception: Card declined" shows as "Card declined"; the
        // log keeps it whole.
        if (fixedText.isEmpty())
            CustomToast::showDetailedFailedCustomToast(QString(failure.message).remove(QStringLiteral("Exception: ")));
        else
            CustomToast::showFailedCustomToast(fixedText);
        return;
    }
}

}   // namespace ordering
