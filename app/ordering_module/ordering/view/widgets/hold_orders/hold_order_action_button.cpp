/*
 * Builds the push buttons that the held board's rows and cards carry, singly or as a recall and
 * delete pair. The pair stores no row number: a press calls `row` first and hands the answer to
 * `recall` or `remove`, so it acts on where the row stands at that moment.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_action_button.h"

#include <QHBoxLayout>

namespace ordering {

HoldOrderActionButton::HoldOrderActionButton(const QString &label, bool danger, std::function<void()> action,
                                             QWidget *parent)
    : QPushButton(label, parent)
{
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(32);
    setProperty("variant", "holdAction");
    setProperty("danger", danger);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        // An empty function is allowed; calling one would throw std::bad_function_call, so the
        // press does nothing instead.
        if (action)
            action();
    });
}

QWidget *holdOrderActionPair(const QString &recallLabel, const QString &deleteLabel, std::function<int()> row,
                             std::function<void(int)> recall, std::function<void(int)> remove, QWidget *parent)
{
    auto *pair = new QWidget(parent);
    auto *layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *recallButton = new HoldOrderActionButton(
        recallLabel, false,
        [row, recall] {
            // A negative row means that the row is gone, and the press is dropped.
            if (const int r = row(); r >= 0)
                recall(r);
        },
        pair);
    recallButton->setObjectName(QStringLiteral("holdRecall"));
    auto *deleteButton = new HoldOrderActionButton(
        deleteLabel, true,
        [row, remove] {
            if (const int r = row(); r >= 0)
                remove(r);
        },
        pair);
    deleteButton->setObjectName(QStringLiteral("holdDelete"));
    layout->addWidget(recallButton);
    layout->addWidget(deleteButton);
    return pair;
}

}   // namespace ordering
