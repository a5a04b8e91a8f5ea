/*
 * Input and entry points of the kitchen ticket. kotDocument returns the laid-out document and
 * buildKotPdf the same ticket as PDF bytes; both only read the struct, whose flags switch parts of
 * the ticket on and off.
 */
#pragma once

#include "local_database_source/models/order_deal_model.h"
#include "local_database_source/models/order_item_model.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace print {

using KotSections = QList<std::pair<QString, QList<orders::OrderItemModel>>>;

// One kitchen ticket for one kitchen printer; no prices.
struct KotInputs {
    QString captainName;
    QList<orders::OrderDealModel> deals;
    QString extraIndicator = QStringLiteral("#");
    bool printGroupNames = false;
    bool markExtras = false;
    bool is80mm = false;
    // Multiplies the text sizes; zero or less counts as 1.
    double fontScale = 1;
    bool printOrderTime = true;
    bool printPoweredBy = true;
    bool isPreOrder = false;
    bool printShopName = true;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    // Works only together with a filled sections list; otherwise items is printed.
    bool printBySection = false;
    bool strikeReducedQty = false;
    QList<orders::OrderItemModel> items;
    QString ticketNumber;
    PrintLabels primaryLabels;
    std::optional<PrintLabels> secondaryLabels;
    QString orderDate;
    QString orderType;
    QString orderNote;
    KotSections sections;
    QString placedTime;
    // Printed for a pre-order only, as is placedTime.
    QString dueTime;
    // Empty leaves out the line and its divider.
    QString readyTime;
    QString shopName;
    QString table;
    printpage::Theme theme;
    QString deliveryAddress;
    QString customerName;
};

printpage::Document kotDocument(const KotInputs &in);
QByteArray buildKotPdf(const KotInputs &in);

}   // namespace print
