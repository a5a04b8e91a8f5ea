/*
 * Lists a table's orders as buttons with their id and amount, and shows the sum of them all below.
 * A click stores that order's id and accepts; closing by other means leaves the answer empty. The
 * list is used as given, without filtering, so the count in the title, the buttons and the total
 * all cover the same orders.
 */
#include "ManageTable/live_map/table_order_choice_dialog.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

TableOrderChoiceDialog::TableOrderChoiceDialog(const QString &tableNo, const QList<orders::ActiveOrderModel> &orders,
                                               QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    const QString title = l10n::fillTokens(l10n::tr("manage_table_table_has_orders"),
                                           {{"{table}", tableNo}, {"{count}", QString::number(orders.size())}});
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    QToolButton *close = dialogparts::addTitleRow(this, column, title);
    close->setObjectName(QStringLiteral("close"));
    double total = 0;
    for (const orders::ActiveOrderModel &order : orders) {
        total += order.orderTotalAmount;
        auto *button = new QPushButton(
            order.orderId + QStringLiteral("   ") + CurrencyFormatter::toCurrency(order.orderTotalAmount), this);
        button->setObjectName(QStringLiteral("tableOrder"));
        button->setMinimumHeight(44);
        // The id is copied into the handler because the order is only a reference into the
        // caller's list, which may be gone when the click comes. It is stored before accept, so
        // the answer is ready when the dialog finishes.
        connect(button, &QPushButton::clicked, this, [this, id = order.orderId] {
            m_answer = id;
            accept();
        });
        column->addWidget(button);
        // Kept in the same sequence as the orders passed in, so a button's index matches its
        // order's.
        m_buttons.append(button);
    }
    auto *sum = new QLabel(l10n::fillTokens(l10n::tr("manage_table_table_orders_total"),
                                            {{"{amount}", CurrencyFormatter::toCurrency(total)}}),
                           this);
    sum->setObjectName(QStringLiteral("tableOrdersTotal"));
    sum->setWordWrap(true);
    column->addWidget(sum);
}

QCoro::Task<std::optional<QString>> TableOrderChoiceDialog::choose(QWidget *context, QString tableNo,
                                                                   QList<orders::ActiveOrderModel> orders)
{
    // The constructor copies the texts and ids it needs, so the dialog does not depend on these
    // parameters after it is built.
    return askDialog(new TableOrderChoiceDialog(tableNo, orders, context),
                     [](const TableOrderChoiceDialog &dialog) { return dialog.answer(); });
}

}   // namespace managetable
