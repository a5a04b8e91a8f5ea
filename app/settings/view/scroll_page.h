#pragma once

class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace settings {

// The body of a settings screen that loads before it shows: the shared
// loader as page 0, then a white scrolling page with a padded column.
struct ScrollPage {
    QStackedLayout *pages = nullptr;
    QWidget *body = nullptr;          // the scrolled widget
    QVBoxLayout *content = nullptr;   // its column
};

// Adds the pages to `column` (stretched), built as children of `screen`.
ScrollPage addScrollPage(QVBoxLayout *column, QWidget *screen, int spacing);

}   // namespace settings
