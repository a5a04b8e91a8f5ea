#pragma once

#include "print_module/controller/print_line.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace print {

// A price quotation of the cart: no order block, taxes or payments.
struct EstimateInputs {
    QString customText;
    bool printCustomText = false;
    bool is80mm = false;
    bool printPoweredBy = false;
    bool qtyOnLeft = false;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    QList<PrintLine> lines;
    PrintLabels primaryLabels;
    std::optional<PrintLabels> secondaryLabels;
    QString shopAddress;
    QString shopName;
    QString shopPhone;
    QString taxLabel;
    QString taxNumber;
    QString website;
    printpage::Theme theme;
    QString total;   // already written with the shop's decimals
};

QByteArray buildEstimatePdf(const EstimateInputs &in);

}   // namespace print
