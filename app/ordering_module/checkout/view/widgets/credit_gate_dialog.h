#pragma once

#include "ordering_module/checkout/controller/check_out_provider.h"

#include <QCoro/QCoroTask>

#include <QDialog>

namespace ordering {
class PaymentMethodsProvider;
}

// The warning of a refused credit-account payment: a red title, the
// message and "ok".
class CreditGateDialog : public QDialog {
    Q_OBJECT

public:
    CreditGateDialog(const CreditGateWarning &warning, QWidget *parent = nullptr);
};

// Shows the warning of a refusal, then makes the first payment method the
// selected one again while `context` is still there. Ok and none show nothing.
QCoro::Task<> handleCreditGateResult(QWidget *context, CreditGateResult result,
                                     ordering::PaymentMethodsProvider &orders);
