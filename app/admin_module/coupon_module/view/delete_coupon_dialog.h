#pragma once

#include <QDialog>

class BusyButton;

namespace coupon {

class CouponProvider;

// Asks before a coupon is deleted; its delete button deletes it and closes
// the dialog once the back end answered, and waits disabled meanwhile.
class DeleteCouponDialog : public QDialog {
    Q_OBJECT

public:
    DeleteCouponDialog(CouponProvider &coupons, int id, QWidget *parent = nullptr);

    BusyButton *deleteButton() const { return m_delete; }

private:
    void refresh();

    CouponProvider &m_coupons;
    int m_id;
    BusyButton *m_delete;
};

}   // namespace coupon
