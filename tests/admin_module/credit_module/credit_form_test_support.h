// What the credit settings, form and flow tests share: the window the
// screens are pushed onto, the newest toast and a screenshot on request.
#pragma once

#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace creditformtest {

// The navigator's host filling `window`, shown at 1280 x 900; toasts show over it.
inline QStackedWidget *hostScreensIn(QWidget &window)
{
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *host = new QStackedWidget(&window);
    column->addWidget(host);
    navigatorKey().attach(host);
    window.resize(1280, 900);
    window.show();
    CustomToast::setHost(&window);
    return host;
}

inline QString newestToast()
{
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
}

// Saves the window `widget` is in as <TABLORIX_SCREENSHOT_PREFIX><name>.png when that is set.
inline void shoot(QWidget *widget, const QString &name)
{
    const QString prefix = qEnvironmentVariable("TABLORIX_SCREENSHOT_PREFIX");
    if (prefix.isEmpty())
        return;
    // What a user sees: the layouts the last edits asked for are done.
    QCoreApplication::processEvents();
    widget->window()->grab().save(prefix + name + QStringLiteral(".png"));
}

}   // namespace creditformtest
