#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace menu {

// What the menu's full pages (add-on screen, deal screen) share.

// The app bar of a page: the narrow one with a back arrow on a phone-width
// window, the back-office bar otherwise.
QWidget *menuPageAppBar(const QString &title, bool narrow, std::function<void()> onBack, QWidget *page);
// Takes the page off the navigator (with whatever was pushed above it), or
// closes it when it was shown on its own.
void closeMenuPage(QWidget *page);
// A white background for a page or dialog body.
void paintWhite(QWidget *widget);

} // namespace menu
