#pragma once

#include <QWidget>

#include <functional>

class CheckOutProvider;
class CustomerOfferProvider;
class QLabel;
class QPushButton;

// Opens the discount screen, or shows and removes the applied discount.
class ApplyDiscountButton : public QWidget {
    Q_OBJECT

public:
    // `canDiscount`: whether the signed-in user may give or remove a discount.
    ApplyDiscountButton(CheckOutProvider &checkout, CustomerOfferProvider &offers, std::function<bool()> canDiscount,
                        QWidget *parent = nullptr);

    // The applied discount's title and line, as the button shows them.
    static QString summaryTitle(const CheckOutProvider &checkout);
    static QString summaryLine(const CheckOutProvider &checkout);

private:
    void refresh();
    void onTap();
    bool removeDiscount();

    CheckOutProvider &m_checkout;
    CustomerOfferProvider &m_offers;
    std::function<bool()> m_canDiscount;
    QPushButton *m_open = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_line = nullptr;
    QPushButton *m_remove = nullptr;
    QWidget *m_applied = nullptr;
};
