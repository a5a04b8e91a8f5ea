#pragma once

#include "settings/manual_delivery_charge/manual_delivery_charge_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ApiClient;

namespace settings {

// The shop's predefined delivery charges, flat amounts a cashier or waiter
// may add while settling a delivery order, and the switch that allows them.
// Both live on the server; every download also writes them to the
// preferences the settle screen reads. Local changes stay here until a save
// is accepted. One instance for the process.
class ManualDeliveryChargeProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxCharges = 10;

    explicit ManualDeliveryChargeProvider(ApiClient &client, QObject *parent = nullptr);

    const QList<double> &deliveryCharges() const { return m_deliveryCharges; }
    bool isDeliveryChargeEnabled() const { return m_isDeliveryChargeEnabled; }
    bool hasUnsavedDeliveryCharges() const { return m_hasUnsavedDeliveryCharges; }
    std::optional<int> selectedDeliveryChargeIndex() const { return m_selectedDeliveryChargeIndex; }
    bool isDeliveryChargeLoading() const { return m_isDeliveryChargeLoading; }
    bool isDeliveryChargeSaving() const { return m_isDeliveryChargeSaving; }

    // The wire's amounts text: "[10.0, 12.5]", "[]" for none.
    static QString amountsText(const QList<double> &amounts);
    // One amount as a row shows it and the wire writes it: "10.0", "12.5".
    static QString amountText(double amount);
    // A JSON array of numbers or number texts; none for anything else.
    static std::optional<QList<double>> parseAmounts(const QString &text);
    // An amount typed in a field; none for "." and other non-numbers.
    static std::optional<double> typedAmount(const QString &text);

    // The server's record, into the state and the preferences. With `tell`
    // a failure shows its toast (the screen); the login's download is quiet.
    // True when the record was read.
    QCoro::Task<bool> getManualDeliveryCharge(bool tell = false);
    // Sends the whole list with `status` as the switch; on acceptance the
    // record is downloaded again, so what shows is the server's. A refusal
    // shows the failure toast and keeps the list and the switch as they
    // were. True when the server accepted it.
    QCoro::Task<bool> addManualDeliveryCharge(bool status = true);

    // The Add button's check of the new-amount field: the translation key of
    // its refusal, or empty when `text` may be added.
    QString refusalOfNewAmount(const QString &text) const;
    // Appends the amount of `text` unless it is empty, not a number or
    // already listed.
    void addDeliveryCharge(const QString &text);
    // Replaces the amount at `index`; nothing for an empty or non-number
    // text or an index out of the list.
    void updateDeliveryCharge(int index, const QString &text);
    // Removes the amount at `index` and ends any edit.
    void deleteDeliveryCharge(int index);
    void setSelectedDeliveryChargeIndex(std::optional<int> index);
    // The row's check mark: applies the edit of row `index` and ends edit
    // mode, or answers the translation key of its refusal (the row stays in
    // edit mode). An unchanged amount ends edit mode without a change.
    QString confirmEdit(int index, const QString &text);

signals:
    void changed();

private:
    bool holds(double amount, std::optional<int> except = std::nullopt) const;

    ManualDeliveryChargeRepository m_repository;
    QList<double> m_deliveryCharges;
    bool m_isDeliveryChargeEnabled = false;
    bool m_hasUnsavedDeliveryCharges = false;
    std::optional<int> m_selectedDeliveryChargeIndex;
    bool m_isDeliveryChargeLoading = false;
    bool m_isDeliveryChargeSaving = false;
};

}   // namespace settings
