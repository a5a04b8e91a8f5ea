#pragma once

#include <QList>
#include "core/utils/json_utils.h"

#include <QString>

namespace orders {

using Json = jsonutil::Json;

// The customer of an order; a walk-in sale has the default guest.
struct OrderCustomerModel {
    QString userId = QStringLiteral("1234");
    QString userType = QStringLiteral("G");
    QString userName = QStringLiteral("Guest");
    QString userCountryCode;
    QString userMobile;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString userEmail;
    QString userAddress;
    QString carNumber;

    Json toMap() const;
    static OrderCustomerModel fromMap(const Json &map);

    friend bool operator==(const OrderCustomerModel &, const OrderCustomerModel &) = default;
};

}   // namespace orders
