#pragma once

#include "core/utils/app_utils.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"

#include <QDateTime>

namespace localdb {
class RecordValue;
}

namespace orders {

// The content of a settled order in the back end's order-object shape.
struct PastOrderObjectModel {
    QString currency;
    QString decimalPoint;
    QString deliveryMethod;
    qint64 deliveryMethodId = 0;
    qint64 paymentMethodId = 0;
    QString customMenuId;
    QString deviceId;
    QString driverId;
    QString deviceToken;
    QString deviceType;
    QList<OrderDealModel> deals;
    double paymentCharges = 0;
    double onlineDiscountAmount = 0;
    QString promoCode;
    QString couponCode;
    std::optional<QString> extraChargeLabel;
    QString paymentMethod;
    QList<SplitPaymentModel> splitPaymentDetails;
    double deliveryCharges = 0;
    QString shopId;
    QString foodShopAddressId;
    double discountedAmount = 0;
    QString tableNo;
    QString transStatus;
    QString deliveryDatetime;
    QString orderMenuType;
    QString orderStatusTime;
    QString orderPersonName;
    QString cardAuthorizationCode;
    double paidAmount = 0;
    double subtotalAmount = 0;
    double finalTotalAmount = 0;
    QList<OrderItemModel> items;
    QList<OrderTaxModel> taxes;
    QList<SplitPersonAmountModel> splitByPersomAmt;
    QString userName;
    QString userId;
    QString userMobile;
    QString userCountryCode;
    QString userEmail;
    QString userType;
    QString userAddress;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;
    QString orderId;
    QString captainName;
    QString noOfPerson;
    QString floorName;
    QString sectionName;
    QString childName;
    double serviceCharge = 0;
    QString onlineOrderId;
    QString posOrderId;
    QString orderNotes;
    QString driverName;
    qint64 seatNo = 0;
    qint64 offerId = 0;
    qint64 offerUserId = 0;

    static PastOrderObjectModel fromActiveOrder(const ActiveOrderModel &order);
    // A held cart as a bill: its lines and their taxes, no charges.
    static PastOrderObjectModel fromHoldOrder(const HoldOrderModel &order);

    // The order object; items are merged unless `keepSeparate`.
    Json toJson(bool keepSeparate) const;
    Json toJson() const;   // with the shop's separate-quantity preference
    // Throws textform::MapFormError for a list key that holds no list of maps.
    static PastOrderObjectModel fromMap(const Json &map);

    PastOrderObjectModel copyWith(const QString &paymentMethod, qint64 paymentMethodId) const;

    // The bill total as shown, before round-off.
    double getTotalAmount() const;
    // The whole bill before round-off: the total above and the taxes added
    // on top of the deals.
    double getBillTotal() const;
    // The bill's net total, what every board and the details show: the whole
    // bill through the shop's round-off.
    double getBillNetTotal() const;
    // Taxes added on top of the items ("0").
    double calculateExcludedTaxTotal() const;
    // Taxes added on top of the deal lines ("0"); their amounts are per line.
    double calculateExcludedDealTaxTotal() const;
    QList<OrderTaxModel> getCalculatedTaxSummary() const;

    friend bool operator==(const PastOrderObjectModel &, const PastOrderObjectModel &) = default;
};

// A settled order in the past-order box, keyed by `posOrderId`.
struct PastOrderModel {
    QDateTime transDate;
    PastOrderObjectModel orderObject;
    bool isSync = false;
    QString posOrderId;
    QString orderId;
    QString orderStatus;

    PastOrderModel copyWith(std::optional<bool> isSync = std::nullopt,
                            std::optional<PastOrderObjectModel> orderObject = std::nullopt,
                            std::optional<QString> orderStatus = std::nullopt) const;

    // What the upload needs besides the order: the shop's choices and the
    // signed-in user.
    struct SyncContext {
        bool keepSeparate = false;
        RoundOffRule roundOff;
        std::optional<QString> userName;
        QString smallId;
    };
    static SyncContext currentSyncContext();
    Json toSyncPosOrderBody(const SyncContext &context) const;
    Json toSyncPosOrderBody() const { return toSyncPosOrderBody(currentSyncContext()); }

    // A row of the back end's past-order list, stored as synced. Throws
    // textform::MapFormError when an id or the status is not text.
    static PastOrderModel fromMap(const Json &row);
    // "/Date(ms)/" or "/Date(ms+hhmm)/" (the milliseconds are UTC either
    // way), bare or as a map's "Value"; anything else gives now.
    static QDateTime parseMicrosoftDate(const Json &value);

    friend bool operator==(const PastOrderModel &, const PastOrderModel &) = default;

    // A stored past order's time and sync flag, read without decoding the
    // rest of a record not decoded yet (localdb::TypedBox::valuesWhere()).
    static QDateTime storedTransDate(const localdb::RecordValue &record);
    static bool storedIsSync(const localdb::RecordValue &record);
};

}   // namespace orders
