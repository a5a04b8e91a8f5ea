#include "shared/responsive.h"

#include "shared/theme/app_theme.h"

#include <QWidget>

double Responsive::windowWidth(const QWidget *context)
{
    if (!context)
        return 0;
    const QWidget *window = context->window();
    return window ? window->width() : context->width();
}

bool Responsive::isMobileWidth(double width)
{
    return width < theme::kMobileBelow;
}

bool Responsive::isMediumWidth(double width)
{
    return width >= theme::kMobileBelow && width < theme::kLargeFrom;
}

bool Responsive::isLargeWidth(double width)
{
    return width >= theme::kLargeFrom;
}

bool Responsive::isMobile(const QWidget *context)
{
    return isMobileWidth(windowWidth(context));
}

bool Responsive::isMediumScreen(const QWidget *context)
{
    return isMediumWidth(windowWidth(context));
}

bool Responsive::isLargeScreen(const QWidget *context)
{
    return isLargeWidth(windowWidth(context));
}
