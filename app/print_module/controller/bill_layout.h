#pragma once

#include "print_module/controller/printing_obj.h"
#include "print_module/labels/print_label_format.h"
#include "print_module/model/print_settings.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace print {

// Everything one customer bill is made of; the bill job fills it once per
// bill printer.
struct BillInputs {
    QList<orders::OrderDealModel> deals;
    int decimalPlaces = 2;
    QList<orders::OrderItemModel> items;
    PrintLabels primaryLabels;
    std::optional<PrintLabels> secondaryLabels;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    double netTotal = 0;
    // The net total less the total before rounding: the round-off row.
    double roundOffDifference = 0;
    OrderInfo order;
    QList<orders::SplitPersonAmountModel> splitByPerson;
    PrintSettings settings;
    std::optional<QByteArray> eInvoiceQr;
    std::optional<QByteArray> paymentQr;
    ShopInfo shop;
    std::optional<QByteArray> logo;
    QList<orders::SplitPaymentModel> splitPayments;
    QList<orders::OrderTaxModel> taxes;
    printpage::Theme theme;
};

// The one page of the bill. Throws when an image does not decode.
printpage::Document billDocument(const BillInputs &in);
// That page written as a PDF: the preview's and the maker's kit's input.
QByteArray buildBillPdf(const BillInputs &in);

}   // namespace print
