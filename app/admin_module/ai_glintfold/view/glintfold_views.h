#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;
class QWidget;

namespace menusync {
class MenuSyncProvider;
}

namespace aiglintfold {

class AiGlintfoldProvider;

// What every view of the photo tool works with: the one shared state holder
// and the menu-change notice of the user-interface root.
struct GlintfoldServices {
    AiGlintfoldProvider *tool = nullptr;
    menusync::MenuSyncProvider *menuSync = nullptr;
};

// What the photo, processing and result views are given: the picked photo
// and the item it is for, as texts ("null" where the item map has none).
struct GlintfoldPhoto {
    QString path;
    QString itemId;
    QString shopId;
};

// How the tool's views are put on screen and taken off: a full page on the
// navigator on phone widths, a dialog over the window otherwise.
namespace views {

// Whether `context`'s window is phone-wide.
bool isNarrow(const QWidget *context);

// Pushes a page with the bar "AI Glintfold Plan", whose back arrow closes
// it, over `view`; gives the page.
QWidget *showAsPage(QWidget *view);

enum class Outside { stays, closes };
// Opens a dialog holding `view` over `context`'s window, `width` wide,
// narrower only where the window is; a tap outside it closes it or not.
// Gives the dialog (deleted when closed).
QDialog *showAsDialog(QWidget *view, QWidget *context, int width, Outside outside);

// Closes the page or the dialog that holds `view`.
void closeView(QWidget *view);
// True while the page or dialog of `view` is on screen.
bool isShown(const QWidget *view);
// The window that the next view opens over: the one under `view`'s dialog,
// or the one holding its page.
QWidget *hostWindow(const QWidget *view);

// The wide views' heading: "Item Glintfold" and a round control that closes
// `view`, then a divider.
void addTitleRow(QWidget *view, QVBoxLayout *layout);

}   // namespace views

}   // namespace aiglintfold
