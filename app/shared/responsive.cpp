/*
 * Sorts window widths into mobile, medium and large by two theme thresholds, and lets a widget
 * rerun a layout callback when it is shown or its window changes size. The checks that take a
 * widget measure its enclosing window and share the plain width tests.
 */
#include "shared/responsive.h"

#include "shared/theme/app_theme.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// A child of the followed widget, so it is deleted with it and nobody has to keep the pointer.
class WindowFollower : public QObject {
public:
    WindowFollower(QWidget *widget, std::function<void()> fit)
        : QObject(widget), m_widget(widget), m_fit(std::move(fit))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            // Looked up at Show because a widget may gain or change its top-level parent after
            // construction.
            QWidget *top = m_widget->window();
            if (top != m_window) {
                // When the widget was its own window, one filter serves both roles; removing it
                // would also lose the widget's Show events.
                if (m_window && m_window != m_widget)
                    m_window->removeEventFilter(this);
                m_window = top;
                top->installEventFilter(this);
            }
            m_fit();
        } else if (watched == m_window && event->type() == QEvent::Resize) {
            m_fit();
        }
        return false;
    }

private:
    QWidget *m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_fit;
};

}   // namespace

void Responsive::followWindow(QWidget *widget, std::function<void()> fit)
{
    new WindowFollower(widget, std::move(fit));
}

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
    // A width of exactly kLargeFrom is large, not medium.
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
