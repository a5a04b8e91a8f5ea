/*
 * Trims the text and matches it whole against one pattern, built once and kept for later calls.
 */
#include "core/utils/email_validator.h"

#include <QRegularExpression>

bool EmailValidator::isValid(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        R"([A-Za-z0-9_%+-]+(?:\.[A-Za-z0-9_%+-]+)*@(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?\.)+[A-Za-z]{2,})")));
    return re.match(text.trimmed()).hasMatch();
}
