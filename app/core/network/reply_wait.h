#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkReply;

// Waits, at most `limit`, for a reply to finish: true when it has. A reply
// that has already finished answers at once, a null one gives false, and one
// deleted while it is awaited (its manager gone) never resumes the caller, so
// nothing runs on into a torn-down owner.
QCoro::Task<bool> replyFinished(QNetworkReply *reply, std::chrono::milliseconds limit);
