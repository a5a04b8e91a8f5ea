#pragma once

// Keeps the log lines written while it lives, in place of printing them, so
// that a test can look for a line or make sure a secret never was logged.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class LogCapture {
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::keep)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }
    // The first line holding any of `texts`; empty when none does.
    static QString lineWithAnyOf(const QStringList &texts)
    {
        for (const QString &line : std::as_const(lines()))
            for (const QString &text : texts)
                if (!text.isEmpty() && line.contains(text))
                    return line;
        return {};
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }

    QtMessageHandler m_previous;
};

}   // namespace testsupport
