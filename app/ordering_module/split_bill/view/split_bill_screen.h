/*
 * Declares the split-bill screen and the section inside it that does the work. The screen adds the
 * app bar and, when wide, the item list and footer; the section receives its providers in one
 * Services struct and shares the checkout with the screen.
 */
#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "local_database_source/models/active_order_model.h"
#include "ordering_module/checkout/controller/settle_flow.h"

#include <QWidget>

#include <functional>

class BusyButton;
class CartProvider;
class CheckOutProvider;
class ConnectivityProvider;
class CustomerOfferProvider;
namespace print {
class OrderPrinter;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SplitBillProvider;
struct ChromeContext;
namespace ordering {
}

// The person counter, the name and share of every person, the discount, one
// payment method and the button that settles the whole order once.
class SplitByPersonSection : public QWidget {
    Q_OBJECT

public:
    // The references must outlive the section. The printer pointer may be null, and then only
    // order loading makes the settle button busy.
    struct Services {
        SplitBillProvider &split;
        CheckOutProvider &checkout;
        CartProvider &cart;
        ordering::OrderParts orders;
        CustomerOfferProvider &offers;
        print::OrderPrinter *printer = nullptr;
        ConnectivityProvider *connectivity = nullptr;
        settle::SettleHooks hooks = {};
        // Handed to the discount button, which is the only user of it in the section.
        std::function<bool()> canDiscount = {};
    };
    SplitByPersonSection(Services services, bool narrow, QWidget *parent = nullptr);

    QPushButton *minusButton() const { return m_minus; }
    QPushButton *plusButton() const { return m_plus; }
    QLabel *countLabel() const { return m_count; }
    // The fields are replaced when the rows are rebuilt, so fetch this list again after a change
    // of the person count.
    QList<QLineEdit *> nameFields() const { return m_names; }
    QList<QLabel *> shareLabels() const { return m_shares; }
    BusyButton *settleButton() const { return m_settle; }
    QLineEdit *cardAuthField() const { return m_cardAuth; }

    void onSettle();

private:
    void rebuildRows();
    void refreshShares();
    void refreshCounter();
    void refreshBusy();

    Services m_services;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QLabel *m_count = nullptr;
    QVBoxLayout *m_rows = nullptr;
    // Runs parallel to m_shares: entry i of both belongs to person i, and both are cleared and
    // refilled together.
    QList<QLineEdit *> m_names;
    QList<QLabel *> m_shares;
    QLineEdit *m_cardAuth = nullptr;
    BusyButton *m_settle = nullptr;
};

// An even split of a placed order among 2 to 20 persons.
class SplitBillScreen : public QWidget {
    Q_OBJECT

public:
    // The chrome may be null and is read during construction only; the pointer is not kept.
    SplitBillScreen(SplitByPersonSection::Services services, orders::ActiveOrderModel order,
                    const ChromeContext *chrome, QWidget *parent = nullptr);

    SplitByPersonSection *section() const { return m_section; }

private:
    SplitByPersonSection *m_section = nullptr;
};
