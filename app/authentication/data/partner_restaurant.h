#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One restaurant of a partner account, as the restaurant list shows it and
// the partner auto-login enters it.
struct PartnerRestaurant {
    qint64 shopId = 0;   // 0 when the reply's id is no number
    QString name;
    QString address;
    bool isMenuUploaded = false;
    // The restaurant administrator's password, which the back end hands the
    // partner for the auto-login. Only the auto-login reads it: it is never
    // shown, logged or stored, and it lives as long as the row.
    QString adminPassword;

    static PartnerRestaurant fromJson(const nlohmann::ordered_json &row);
};

// The first page of a partner's restaurants.
struct PartnerRestaurantPage {
    QList<PartnerRestaurant> items;   // in reply order; rows without "shop_id" dropped
    qint64 totalRecords = 0;

    // Throws textform::MapFormError when "data" is present but not an object.
    static PartnerRestaurantPage fromJson(const nlohmann::ordered_json &reply);
};
