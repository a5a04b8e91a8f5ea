#pragma once

#include "local_database_source/models/order_method.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveOrderKotList;
class CartCalculationSummary;
class CartProvider;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class VirtualColumn;

namespace orders {
struct ActiveOrderModel;
}

// Where the cart list was scrolled to. It belongs to the screen that opens
// the cart, so that the position survives the cart page being closed.
struct CartScrollPosition {
    int offset = 0;
};

// The cart panel: the order-method selector, the column header, the list of
// deals and lines (or the empty-cart picture), on a phone the "add item"
// button, and the totals. Each row stays while its line or deal is in the
// cart: a change updates its row, an added line adds one row.
class CartContent : public QWidget {
    Q_OBJECT

public:
    // `close` closes the phone cart page (unused on a wide window).
    CartContent(CartProvider &cart, bool narrow, CartScrollPosition *scroll, std::function<void()> close,
                QWidget *parent = nullptr);
    ~CartContent() override;

    bool showsEmptyPicture() const;
    // The labels of the order-method buttons shown, and the selected one's.
    QStringList methodLabels() const;
    QString selectedMethodLabel() const;
    // Name and amount of each row, deals first, as "name|amount".
    QStringList rowTexts() const;
    // The detail texts of the row at `row` (deals first), "label" + "value".
    QStringList detailTexts(int row) const;
    QString captionText() const;
    // The row widgets, deals first, in the order shown.
    QList<QWidget *> rowWidgets() const;
    CartCalculationSummary *summary() const { return m_summary; }
    // The placed order's tickets; nullptr without a placed order.
    ActiveOrderKotList *placedTickets() const { return m_tickets; }
    QWidget *actionButtons() const { return m_actions; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Lines plus deals when the list last changed shape.
    int shownRowCount() const { return m_lastRowCount.value_or(0); }

private:
    void refresh();
    void rebuildMethods();
    void openTableMap();
    // The tickets of a placed order and the caption or group the rows sit in;
    // rebuilt only when the placed order changes or the rows come or go.
    void rebuildFrame(bool placed, bool hasTiles);
    void updateCaption();
    void syncRows();
    void onRowCountChanged(int count);

    CartProvider &m_cart;
    bool m_narrow;
    CartScrollPosition *m_scrollPosition;
    std::function<void()> m_close;

    QWidget *m_methods = nullptr;
    std::optional<orders::OrderMethod> m_shownMethod;
    bool m_methodsBuilt = false;
    QStackedWidget *m_listArea = nullptr;
    QLabel *m_emptyPicture = nullptr;
    QScrollArea *m_scroll = nullptr;
    VirtualColumn *m_list = nullptr;
    // The tickets, caption chip or group frame above or around the tiles.
    QList<QWidget *> m_rows;
    QList<QWidget *> m_dealTiles;
    QList<QWidget *> m_lineTiles;
    QLabel *m_chip = nullptr;
    ActiveOrderKotList *m_tickets = nullptr;
    QString m_caption;
    std::optional<orders::OrderMethod> m_captionMethod;
    bool m_captionShown = false;
    bool m_frameBuilt = false;
    bool m_frameHasTiles = false;
    std::unique_ptr<orders::ActiveOrderModel> m_shownOrder;
    std::optional<int> m_lastRowCount;
    CartCalculationSummary *m_summary = nullptr;
    QWidget *m_actions = nullptr;
    bool m_actionsBuilt = false;
};
