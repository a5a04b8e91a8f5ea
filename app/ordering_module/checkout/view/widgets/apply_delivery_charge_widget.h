#pragma once

#include <QDialog>
#include <QStringList>

class CheckOutProvider;
class QLineEdit;

// Picks one of the shop's preset delivery charges or takes a typed amount.
class ApplyDeliveryChargeWidget : public QDialog {
    Q_OBJECT

public:
    ApplyDeliveryChargeWidget(CheckOutProvider &checkout, bool isMobile, QWidget *parent = nullptr);

    const QStringList &chargeList() const { return m_chargeList; }

private:
    void applyTyped();

    CheckOutProvider &m_checkout;
    QStringList m_chargeList;
    QLineEdit *m_amount = nullptr;
};
