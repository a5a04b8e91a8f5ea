/*
 * Rethrows the held exception, which must not be null, so that the catch clauses can sort it by
 * type.
 */
#include "core/utils/failure_text.h"

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
