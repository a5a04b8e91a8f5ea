#pragma once

#include "cfd/views/screens/cfd_screen_view.h"
#include "cfd/views/widgets/cfd_cart_list.h"

class QLabel;

namespace cfd {

class CfdPane;
class CfdPill;
class OfferTotalBar;

// Today's offer on the left; the order so far, in cart order, on the right.
class OfferScreen : public CfdScreenView {
public:
    explicit OfferScreen(const CustomerDisplayProvider &display, QWidget *parent = nullptr);

    void refresh() override;

    QString offerText() const;
    const QList<CfdCartRow> &rows() const;

private:
    CfdPill *m_pill;
    QLabel *m_offer;
    QLabel *m_ask;
    CfdPane *m_cartPane;
    QLabel *m_yourOrder;
    CfdCartList *m_list;
    OfferTotalBar *m_total;
};

}   // namespace cfd
