#pragma once

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace manageitem::assignment {

// The parts of a selection table: loader, empty state and table stacked,
// the table a header band over a column of rows.
struct SelectionTable {
    QStackedWidget *pages = nullptr;
    QWidget *loader = nullptr;
    QWidget *empty = nullptr;
    QWidget *table = nullptr;
    // Holds the name title, the count and a stretch; column titles follow.
    QHBoxLayout *header = nullptr;
    QLabel *count = nullptr;
    QVBoxLayout *rows = nullptr;
};

}   // namespace manageitem::assignment
