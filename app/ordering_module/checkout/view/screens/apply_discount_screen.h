#pragma once

#include <QWidget>

class CheckOutProvider;
class CustomerOfferProvider;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The discount of the order being settled: a custom amount or percentage,
// one of the counter's coupons, or a customer's claimed offer.
class ApplyDiscountScreen : public QWidget {
    Q_OBJECT

public:
    ApplyDiscountScreen(CheckOutProvider &checkout, CustomerOfferProvider &offers, bool isMobile,
                        QWidget *parent = nullptr);

    QLineEdit *discountField() const { return m_field; }
    QPushButton *backButton() const { return m_back; }

signals:
    // Apply succeeded, or the cashier went back (arrow or Escape); the host
    // closes the screen.
    void closeRequested();

private:
    void refreshInputs();
    void refreshCoupons();
    void apply(bool isCoupon);

    CheckOutProvider &m_checkout;
    bool m_isMobile;
    QPushButton *m_back = nullptr;
    QPushButton *m_amountType = nullptr;
    QPushButton *m_percentType = nullptr;
    QWidget *m_quickRow = nullptr;
    QList<QPushButton *> m_quickChips;
    QLineEdit *m_field = nullptr;
    QWidget *m_couponCard = nullptr;
    QVBoxLayout *m_couponTiles = nullptr;
};
