#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// Pictures of screens for a person to look at: written only when
// TABLORIX_SCREENSHOT_PREFIX is set, as that prefix + name + ".png", so a
// plain run writes nothing outside its sandbox. True when nothing was asked
// or the file was written.
namespace testshot {

inline QString prefix()
{
    return qEnvironmentVariable("TABLORIX_SCREENSHOT_PREFIX");
}

// Whether pictures are asked for: a test that only takes pictures skips
// without, and one that waits for the picture's sake waits only with.
inline bool wanted()
{
    return !prefix().isEmpty();
}

// Where the picture `name` goes; empty when none are asked for.
inline QString pathOf(const QString &name)
{
    const QString start = prefix();
    return start.isEmpty() ? QString() : start + name + QStringLiteral(".png");
}

inline bool save(const QImage &picture, const QString &name)
{
    const QString path = pathOf(name);
    return path.isEmpty() || picture.save(path);
}

inline bool save(const QPixmap &picture, const QString &name)
{
    const QString path = pathOf(name);
    return path.isEmpty() || picture.save(path);
}

struct How {
    // The whole window the widget is in, as a person sees it.
    bool window = false;
    // Rounds of posted events handled first, for the layouts the last
    // changes asked for.
    int settleRounds = 0;
};

// `widget` as shown, grabbed only when pictures are asked for, so a plain
// run neither paints nor waits for it.
inline bool shoot(QWidget *widget, const QString &name, How how = {})
{
    if (!wanted() || !widget)
        return true;
    for (int round = 0; round < how.settleRounds; ++round)
        QCoreApplication::processEvents();
    return save((how.window ? widget->window() : widget)->grab(), name);
}

}   // namespace testshot
