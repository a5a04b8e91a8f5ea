#pragma once

#include "local_database_source/models/shop/coupon_models.h"
#include "ordering_module/checkout/models/customer_offer_model.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class CheckOutRepository;

// The discount screen's inputs for the order being settled: the custom
// amount or percentage, the coupons it may use and the coupon or customer
// offer chosen. The money side is CheckOutProvider's.
class CheckOutDiscountProvider : public QObject {
    Q_OBJECT

public:
    explicit CheckOutDiscountProvider(CheckOutRepository *repository, QObject *parent = nullptr);

    void init(int orderMethodId, double discountBase);
    // Logs a failed read and keeps the list it had.
    QCoro::Task<> fetchCoupons();
    void setDiscountType(const QString &type);
    void setDiscountAmount(const QString &text);
    void setDiscountPercentage(const QString &text);
    void setQuickPercentage(const QString &choice);
    void selectCoupon(std::optional<shop::CouponModel> coupon);
    void selectCustomerOffer(std::optional<CustomerOfferModel> offer);
    void onDiscountApplied(double amount);
    void onDiscountCleared();

    // The coupons whose minimum the base reaches and whose order methods
    // name this order's.
    QList<shop::CouponModel> applicableCoupons() const;

    int orderMethodId() const { return m_orderMethodId; }
    double discountBase() const { return m_discountBase; }
    const QList<shop::CouponModel> &coupons() const { return m_coupons; }
    bool isDiscountApplied() const { return m_isDiscountApplied; }
    const QString &discountType() const { return m_discountType; }
    const QString &discountAmount() const { return m_discountAmount; }
    const QString &discountPercentage() const { return m_discountPercentage; }
    const QString &quickPercentage() const { return m_quickPercentage; }
    const std::optional<shop::CouponModel> &selectedCoupon() const { return m_selectedCoupon; }
    const std::optional<CustomerOfferModel> &selectedCustomerOffer() const { return m_selectedCustomerOffer; }

    static inline const QString kAmount = QStringLiteral("Amount");
    static inline const QString kPercentage = QStringLiteral("Percentage");
    static inline const QString kNoQuickPercentage = QStringLiteral("None");

signals:
    void changed();

private:
    void clearChoices();

    CheckOutRepository *m_repository = nullptr;
    int m_orderMethodId = 0;
    double m_discountBase = 0;
    QList<shop::CouponModel> m_coupons;
    bool m_isDiscountApplied = false;
    QString m_discountType = kAmount;
    QString m_discountAmount;
    QString m_discountPercentage;
    QString m_quickPercentage = kNoQuickPercentage;
    std::optional<shop::CouponModel> m_selectedCoupon;
    std::optional<CustomerOfferModel> m_selectedCustomerOffer;
};
