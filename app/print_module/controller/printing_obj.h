#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The print data of one document (bill or kitchen ticket). So far it carries
// what identifies the order and the order's own record; the layout fields
// come with the print module.
struct PrintingObj {
    QString orderId;
    QString orderMethod;
    QString tableNo;
    QString customerName;
    double total = 0;
    nlohmann::ordered_json source = nlohmann::ordered_json::object();

    // From an online order's row as the order API sends it.
    static PrintingObj fromOnlineOrder(const nlohmann::ordered_json &orderRow);
};
