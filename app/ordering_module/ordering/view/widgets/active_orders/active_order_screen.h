#pragma once

#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_rows.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace ordering {

// Columns of the active board's grid for a window `windowWidth` wide.
int activeBoardColumns(int windowWidth);
// The translation key of an empty board's text.
QString activeBoardEmptyKey(bool searchActive, OrderType filter);
// The tickets grouped per order, groups in order of first appearance.
QList<QList<ActiveOrderProvider::KotEntry>> groupKotsByOrder(const QList<ActiveOrderProvider::KotEntry> &kots);

class KotBoardView;

// The active board: a card per ticket of the store's filtered list, in a
// grid of the shortest column, a strip of full-height cards, or per order.
// The list is the board's model, brought up to the store row by row; cards
// are built as they come into view, and those of unchanged rows are kept.
class ActiveOrderScreen : public QWidget {
    Q_OBJECT

public:
    ActiveOrderScreen(ActiveOrderProvider &orders, print::OrderPrinter *printer, KotCardHooks hooks, bool phone,
                      QWidget *parent = nullptr);

    // The built cards of the tickets on the board, in board order.
    QList<KotCardWidget *> cards() const;
    KotBoardView *boardView() const { return m_view; }
    ActiveOrderTableModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }
    bool showsLoader() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the board shows besides its rows.
    struct Observed {
        bool loading = false;
        bool merge = false;
        bool search = false;
        bool vertical = false;
        OrderType type = OrderType::all;
        bool operator==(const Observed &) const = default;
    };

    Observed observe() const;
    void update();
    void layOut();
    int windowWidth() const;

    ActiveOrderProvider &m_orders;
    print::OrderPrinter *m_printer;
    KotCardHooks m_hooks;
    bool m_phone;
    Observed m_shown;
    ActiveOrderTableModel *m_model = nullptr;
    bool m_rowsChanged = false;
    bool m_built = false;
    int m_laidOutWidth = -1;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    KotBoardView *m_view = nullptr;
};

}   // namespace ordering
