#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "local_database_source/models/active_order_model.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class CartCustomButton;
class CartProvider;
namespace print {
class OrderPrinter;
}
class QGridLayout;

namespace netsync {
class PosNetworkProvider;
}
namespace ordering {
}

namespace CartValidator {
// False for an empty active bucket or with no order method chosen.
bool canPlaceOrder(const CartProvider &cart);
}   // namespace CartValidator

namespace DraftOrderFactory {
// The unsaved order the settle screen works on for a cart not yet placed.
orders::ActiveOrderModel fromCart(const CartProvider &cart);
}   // namespace DraftOrderFactory

// The cart facts and the screens available that decide which buttons show.
struct CartActionFacts {
    bool homeDelivery = false;
    bool hasPlacedOrder = false;
    bool cartEmpty = true;
    bool seatWiseDineIn = false;
    bool placedOrderOnSeat = false;
    // What the buttons would open; a button to a missing screen is left out.
    bool settleScreen = false;
    bool splitBill = false;
    bool placeOrderDialog = false;
};

// The label keys of the buttons shown, row by row, in order.
QList<QStringList> cartActionRows(const CartActionFacts &facts);

// The buttons at the foot of the cart that turn it into an order, or act
// on the order already placed for it.
class CartActionButtons : public QWidget {
    Q_OBJECT

public:
    struct Services {
        CartProvider &cart;
        ordering::OrderParts orders;
        print::OrderPrinter *printer = nullptr;
        netsync::PosNetworkProvider *network = nullptr;
        std::function<bool()> canSettle;
    };
    CartActionButtons(Services services, bool compact, QWidget *parent = nullptr);

    // The label keys shown, row by row.
    QList<QStringList> shownKeys() const { return m_rows; }
    CartCustomButton *button(const QString &key) const;
    CartActionFacts facts() const;

    void placeOrder();
    void quickSettle();
    void settleAndPrintBill();
    void holdOrder();
    void settlePlacedOrder();
    void printPlacedBill();
    void splitBill();

private:
    void refresh();
    void rebuild();
    void updateBusy();
    bool tableChecked() const;
    bool mayPlaceNow() const;
    void placeDirectly();

    Services m_services;
    bool m_compact;
    QGridLayout *m_grid;
    QList<QStringList> m_rows;
    QString m_settleText;
    bool m_built = false;
    bool m_billPrinting = false;
};
