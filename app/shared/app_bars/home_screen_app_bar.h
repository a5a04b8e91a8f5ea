#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QFrame>

// The ordering screen's header on phone widths: in demo mode the sign-up
// button and the demo notice; otherwise the shop name, the user with the
// role, and the barcode scanner.
class HomeScreenAppBar : public QFrame {
    Q_OBJECT

public:
    explicit HomeScreenAppBar(const ChromeContext &context, QWidget *parent = nullptr);

    // "order_detail_cashier" for "1", "order_detail_waiter" for "2",
    // "order_detail_admin" for any other value or none, translated.
    static QString roleText(const std::optional<QString> &userType);

private:
    ChromeContext m_context;
};
