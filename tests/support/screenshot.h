#pragma once

#include <QPixmap>
#include <QString>
#include <QtGlobal>

// Pictures of screens for a person to look at: written only when
// TABLORIX_SCREENSHOT_PREFIX is set, as that prefix + name + ".png", so a
// plain run writes nothing outside its sandbox. True when nothing was asked
// or the file was written.
namespace testshot {

inline bool save(const QPixmap &picture, const QString &name)
{
    const QString prefix = qEnvironmentVariable("TABLORIX_SCREENSHOT_PREFIX");
    return prefix.isEmpty() || picture.save(prefix + name + QStringLiteral(".png"));
}

}   // namespace testshot
