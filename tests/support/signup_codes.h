// The sign-up codes the back end's stand-in "sends": it writes each to its
// log, as it has no mail or text messages.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

// The newest code in the stand-in's log lines, sent to `target` (a phone's
// digits or an e-mail) or, with no target, to anyone; empty when none was.
inline QString lastSignupCode(const QStringList &log, const QString &target = {})
{
    static const QRegularExpression line(QStringLiteral("to (\\S+): your sign-up code is (\\d{6})$"));
    for (qsizetype i = log.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch match = line.match(log.at(i));
        if (match.hasMatch() && (target.isEmpty() || match.captured(1) == target))
            return match.captured(2);
    }
    return {};
}

}   // namespace testsupport
