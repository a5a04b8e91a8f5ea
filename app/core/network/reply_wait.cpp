/*
 * Checks the reply's state before suspending, since a finished signal already emitted would not
 * come again.
 */
#include "core/network/reply_wait.h"

#include "core/utils/signal_wait.h"

#include <QNetworkReply>

QCoro::Task<bool> replyFinished(QNetworkReply *reply, std::chrono::milliseconds limit)
{
    if (!reply)
        co_return false;
    if (reply->isFinished())
        co_return true;
    co_return co_await waitForSignal(reply, &QNetworkReply::finished, limit);
}
