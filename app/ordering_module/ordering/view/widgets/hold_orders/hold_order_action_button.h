#pragma once

#include <QPushButton>

#include <functional>

namespace ordering {

// The small coloured action button of the held board's rows and cards.
class HoldOrderActionButton : public QPushButton {
    Q_OBJECT

public:
    // `danger` gives the red of a removal; otherwise teal.
    HoldOrderActionButton(const QString &label, bool danger, std::function<void()> action, QWidget *parent = nullptr);
};

// "Recall" (teal) and "Delete" (red), 8 apart, for the row that `row` gives
// when pressed (rows move as others go).
QWidget *holdOrderActionPair(const QString &recallLabel, const QString &deleteLabel, std::function<int()> row,
                             std::function<void(int)> recall, std::function<void(int)> remove, QWidget *parent);

}   // namespace ordering
