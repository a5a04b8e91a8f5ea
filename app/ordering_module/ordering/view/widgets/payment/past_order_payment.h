#pragma once

#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/split_payment_model.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QList>

namespace ordering {

class OrderPermissions;
class PastOrderProvider;
class PaymentMethodsProvider;

// What a past order's payment change reaches.
struct PastPaymentChange {
    PastOrderProvider &past;
    PaymentMethodsProvider &payments;
    const OrderPermissions &permissions;
};

// A past order's payment method, changed by a user who may: the method
// chosen in the change dialog is stored and sent, even when it is the same.
// Orders paid on a credit account are never changed here.
QCoro::Task<> changePastOrderPaymentMethod(PastPaymentChange parts, orders::PastOrderModel order, bool compact,
                                           QWidget *parent);

// The read-only list of a split payment: each method with its amount and
// the total paid.
class ShowPaymentMethodDialog : public QDialog {
    Q_OBJECT

public:
    explicit ShowPaymentMethodDialog(const QList<orders::SplitPaymentModel> &payments, QWidget *parent = nullptr);

    // Opened over `parent`; a tap outside closes it.
    static void present(const QList<orders::SplitPaymentModel> &payments, QWidget *parent);
};

// The sum of a split payment's amounts.
double totalPaid(const QList<orders::SplitPaymentModel> &payments);

}   // namespace ordering
