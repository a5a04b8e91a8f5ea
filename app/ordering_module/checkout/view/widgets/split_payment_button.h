#pragma once

#include <QPushButton>

class CheckOutPaymentProvider;

// Turns split payment on: two empty rows take the method chooser's place.
class SplitPaymentButton : public QPushButton {
    Q_OBJECT

public:
    explicit SplitPaymentButton(CheckOutPaymentProvider &payment, QWidget *parent = nullptr);
};
