#pragma once

#include "cfd/views/screens/cfd_screen_view.h"
#include "cfd/views/widgets/cfd_cart_list.h"

namespace cfd {

class CartHeaderBand;
class CartTotalsPanel;

// One row of the totals panel.
struct CfdTotalsRow {
    QString label;
    QString value;
    QColor color;   // invalid: the ink colour
    bool small = false;
};

// The running order: the header band and the lines, newest first, on the
// left; the totals and the amount to pay on the right.
class CartScreen : public CfdScreenView {
public:
    explicit CartScreen(const CustomerDisplayProvider &display, QWidget *parent = nullptr);

    void refresh() override;
    // Loads the fonts and glyphs that carts draw, ahead of the first cart.
    void prepare();

    // "Take away", "Dine in · #5" or "Delivery" by the order type's words.
    static QString orderTypeLabel(const QString &orderType, const QString &tableNo);
    // Empty when there is neither an order number nor a label.
    static QString orderPillText(const QString &orderNo, const QString &orderType, const QString &tableNo);
    static QList<CfdTotalsRow> totalsRows(const CustomerDisplayProvider &display);

    QString pillText() const;
    const QList<CfdCartRow> &rows() const;
    QList<CfdTotalsRow> shownTotals() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CartHeaderBand *m_header;
    CfdCartList *m_list;
    CartTotalsPanel *m_totals;
};

}   // namespace cfd
