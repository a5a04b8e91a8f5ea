#pragma once

#include "core/caller_id/caller_id_service.h"
#include "local_database_source/models/shop/people_models.h"

#include <QDialog>

#include <optional>

class CallerOrderSink;
class QLabel;
class QPushButton;

// The popup of one incoming call: who is calling and a button that hands the
// caller to the order taker. A click beside it closes it like "Later".
class CallerIdDialog : public QDialog {
    Q_OBJECT

public:
    // Without an order taker "Take Order" only closes the popup.
    CallerIdDialog(CallerIdCall call, std::optional<shop::OfflineCustomerDataModel> customer,
                   CallerOrderSink *orderSink, QWidget *parent = nullptr);

    const CallerIdCall &call() const { return m_call; }
    const std::optional<shop::OfflineCustomerDataModel> &customer() const { return m_customer; }

    QLabel *nameLabel() const { return m_name; }
    QLabel *numberLabel() const { return m_number; }
    // Null when the caller has no e-mail or address to show.
    QLabel *emailLabel() const { return m_email; }
    QLabel *addressLabel() const { return m_address; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *takeOrderButton() const { return m_takeOrder; }

    // "Take Order": the order taker gets the call and its customer; then the
    // popup closes.
    void takeOrder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool isTopmostPopup() const;

    CallerIdCall m_call;
    std::optional<shop::OfflineCustomerDataModel> m_customer;
    CallerOrderSink *m_orderSink = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_address = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_takeOrder = nullptr;
};
