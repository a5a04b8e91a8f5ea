/*
 * Input structs and the two functions that turn them into PDF bytes, one for a single expense
 * voucher and one for a list of reservations. The caller fills a struct, with its date and amount
 * already formatted as text, and gets the finished document back; neither function can change its
 * input.
 */
#pragma once

#include "print_module/controller/print_line.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace print {

// One expense voucher; every text prints as given.
struct ExpenseInputs {
    QString amount;
    QString categoryName;
    QString currency;
    QString dateText;
    bool is80mm = false;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    PrintLabels primaryLabels;
    QString paymentType;
    QString reason;
    // Has no value when the print carries one language only.
    std::optional<PrintLabels> secondaryLabels;
    QString shopName;
    printpage::Theme theme;
    QString userName;
};

// The accepted reservations grouped by date, under the chosen date.
struct ReservationListInputs {
    bool is80mm = false;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    PrintLabels primaryLabels;
    QList<ReservationLine> reservations;
    std::optional<PrintLabels> secondaryLabels;
    QString shopName;
    printpage::Theme theme;
    QString dateText;
};

QByteArray buildExpensePdf(const ExpenseInputs &in);
QByteArray buildTableReservationPdf(const ReservationListInputs &in);

}   // namespace print
