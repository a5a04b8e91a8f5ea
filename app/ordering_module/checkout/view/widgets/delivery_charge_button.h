#pragma once

#include <QPushButton>

class CheckOutProvider;

// Applies or removes the manual delivery charge of the order being settled.
class DeliveryChargeButton : public QPushButton {
    Q_OBJECT

public:
    explicit DeliveryChargeButton(CheckOutProvider &checkout, QWidget *parent = nullptr);

private:
    void refresh();
    void onTap();

    CheckOutProvider &m_checkout;
};
