#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_action_button.h"

#include "shared/theme/app_theme.h"

#include <QHBoxLayout>

namespace ordering {

HoldOrderActionButton::HoldOrderActionButton(const QString &label, const QColor &colour, std::function<void()> action,
                                             QWidget *parent)
    : QPushButton(label, parent)
{
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(32);
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;font-weight:bold;border:none;"
                                 "border-radius:6px;padding:0 14px;}QPushButton:pressed{background:%2;}")
                      .arg(colour.name(), colour.darker(115).name()));
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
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
    auto *recallButton = new HoldOrderActionButton(recallLabel, theme::color(theme::kBrandTeal),
                                                   [row, recall] {
                                                       if (const int r = row(); r >= 0)
                                                           recall(r);
                                                   }, pair);
    recallButton->setObjectName(QStringLiteral("holdRecall"));
    auto *deleteButton = new HoldOrderActionButton(deleteLabel, theme::color(theme::kFailureRed),
                                                   [row, remove] {
                                                       if (const int r = row(); r >= 0)
                                                           remove(r);
                                                   }, pair);
    deleteButton->setObjectName(QStringLiteral("holdDelete"));
    layout->addWidget(recallButton);
    layout->addWidget(deleteButton);
    return pair;
}

} // namespace ordering
