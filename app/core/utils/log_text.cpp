#include "core/utils/log_text.h"

namespace logtext {

QString bounded(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    qsizetype cut = max;
    // Never split a surrogate pair.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("… (%1 chars)").arg(text.size());
}

QString bounded(const QByteArray &utf8, qsizetype max)
{
    if (utf8.size() <= max)
        return QString::fromUtf8(utf8);
    qsizetype cut = max;
    // Cut before a continuation byte's sequence rather than inside it.
    while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.left(cut)) + QStringLiteral("… (%1 bytes)").arg(utf8.size());
}

}   // namespace logtext
