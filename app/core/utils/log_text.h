#pragma once

#include <QByteArray>
#include <QString>

// Outside text (a pushed frame, a reply, a caller id, an order id) as a log
// line may carry it: a sender controls its length, and a line holding
// megabytes floods the log and the back end's error reports.
namespace logtext {

inline constexpr qsizetype kMaxChars = 200;

// `text` whole when it is at most `max` characters long; else its first
// `max` characters, an ellipsis and the full length ("… (40000000 chars)").
QString bounded(const QString &text, qsizetype max = kMaxChars);
// The same of UTF-8 bytes, the length counted in bytes.
QString bounded(const QByteArray &utf8, qsizetype max = kMaxChars);

}   // namespace logtext
