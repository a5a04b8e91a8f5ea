#pragma once

#include <QString>

#include <exception>

// The message of a caught failure for logs: what() of a standard exception,
// "unknown error" for anything else.
QString failureText(const std::exception_ptr &failure);
