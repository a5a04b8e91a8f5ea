#pragma once

#include <QString>

#include <exception>

namespace credit {

// Why a credit download failed, as the credit screens say it: a time-out, a
// lost connection, or `otherKey` for anything else (all translated). Writes
// the debug line "<operation>: timeout", "<operation>: SocketException" or
// "<operation>: " and the error.
QString loadFailureMessage(const std::exception_ptr &failure, const char *operation, const char *otherKey);

}   // namespace credit
