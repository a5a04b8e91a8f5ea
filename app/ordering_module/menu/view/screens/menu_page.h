#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace menu {

// What the menu's full pages (add-on screen, deal screen) share.

// The app bar of a page: the narrow one with a back arrow on a phone-width
// window, the back-office bar otherwise.
QWidget *menuPageAppBar(const QString &title, bool narrow, std::function<void()> onBack, QWidget *page);
// Takes the page off the navigator (with whatever was pushed above it), or
// closes it when it was shown on its own.
void closeMenuPage(QWidget *page);
// Shows `dialog` over `host`'s window with a dimmed layer across that window
// that takes every tap outside the dialog and closes it (rejected), as the
// menu's dismissible dialogs want. Returns the layer (gone with the dialog).
QWidget *presentDismissible(QDialog *dialog, QWidget *host);
// A white background for a page or dialog body.
void paintWhite(QWidget *widget);

}   // namespace menu
