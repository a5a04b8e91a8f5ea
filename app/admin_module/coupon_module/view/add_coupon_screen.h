#pragma once

#include <QWidget>

namespace coupon {

class CouponFormBody;
class CouponProvider;

// The page that adds a coupon, or edits the one the holder is editing.
class AddCouponScreen : public QWidget {
    Q_OBJECT

public:
    explicit AddCouponScreen(CouponProvider &coupons, QWidget *parent = nullptr);

    CouponFormBody *form() const { return m_form; }

private:
    CouponFormBody *m_form;
};

}   // namespace coupon
