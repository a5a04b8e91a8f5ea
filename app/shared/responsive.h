#pragma once

#include <functional>

class QWidget;

// Phone, tablet and desktop breakpoints on the logical width of the whole
// window that holds `context` (not the width of the asking view).
class Responsive {
public:
    static bool isMobile(const QWidget *context);         // below 600
    static bool isMediumScreen(const QWidget *context);   // 600 up to below 1200
    static bool isLargeScreen(const QWidget *context);    // 1200 and up

    static bool isMobileWidth(double width);
    static bool isMediumWidth(double width);
    static bool isLargeWidth(double width);
    // The logical width of the window that holds `context`; 0 without one.
    static double windowWidth(const QWidget *context);
    // Calls `fit` whenever `widget` is shown and whenever the window that
    // holds it is resized; a widget moved to another window follows that one.
    static void followWindow(QWidget *widget, std::function<void()> fit);
};
