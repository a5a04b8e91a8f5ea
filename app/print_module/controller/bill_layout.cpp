/*
 * Turns the order data and print settings into a printable bill. billDocument appends nodes to one
 * list from top to bottom, so the order of the statements is the order on paper: shop header,
 * order details, deals, items, totals, payments, footer and QR codes. Text sizes, image sizes and
 * the country come from the preferences, the rest mostly from BillInputs. Labels that exist in two
 * languages go through the label formatter, while literal ones use plain text. buildBillPdf runs
 * the same layout and returns it as PDF bytes.
 */
#include "print_module/controller/bill_layout.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/tax_calculator.h"
#include "print_module/helper/printing_method_helper.h"

#include <cmath>

namespace print {

namespace {

using namespace printpage;

// The bill's text styles, scaled by one factor: 1.5 makes the body 15 and the shop name 21.
struct BillStyles {
    TextStyle shopName, title, body, bodyBold, total, small, stamp;
    explicit BillStyles(double s)
    {
        // A zero or negative setting would leave the text without a usable size, so it falls back
        // to the unscaled sizes.
        if (s <= 0)
            s = 1;
        shopName = {14 * s, true};
        title = {12 * s, true};
        body = {10 * s, false};
        bodyBold = {10 * s, true};
        total = {12 * s, true};
        small = {8 * s, false};
        stamp = {14 * s, true};
    }
};

NodePtr billDivider()
{
    return divider({4, 1, 0});
}

// For labels that are ready text, such as a tax name or a guest, and so do not come from
// PrintLabels. The label takes the free width and the value sits at the end.
NodePtr plainRow(const QString &label, const QString &value, const TextStyle &style)
{
    return box(row({flex(text(label, style)), autoCell(text(value, style, TextOptions{Align::End}))}),
               BoxStyle{0, 0.5, 0, 0.5});
}

// Used for the rate and amount columns; the totals go through the currency formatter instead.
QString fixedDecimals(double value, int places)
{
    return AppUtils::formatPrice(value, places);
}

double roundedTo(double value, int places)
{
    return AppUtils::roundPrice(value, places);
}

// An order keeps its items' taxes; each deal keeps its own, and the total
// holds both, as the settle screen shows them.
QList<orders::OrderTaxModel> billTaxes(const BillInputs &in)
{
    QList<orders::OrderTaxModel> deals;
    for (const orders::OrderDealModel &deal : in.deals)
        for (const orders::OrderDealTaxModel &tax : deal.dealTaxes) {
            // Deal taxes are copied into the order's tax type, because the merge takes two lists
            // of that type.
            orders::OrderTaxModel row;
            row.taxName = tax.taxName;
            row.taxAmount = tax.taxAmount;
            row.taxType = tax.taxType;
            row.taxPercentage = tax.taxPercentage;
            deals.append(row);
        }
    return TaxCalculator::mergeTaxSummaries(in.taxes, deals);
}

}   // namespace

printpage::Document billDocument(const BillInputs &in)
{
    const PrintSettings &set = in.settings;
    const OrderInfo &order = in.order;
    const BillStyles st(AppPref::getFontSizeForPrint());
    const double qrSize = AppPref::getQrCodeSize();
    const double logoSize = AppPref::getRestaurantLogoSize();
    const QString country = AppPref::getShopCountry().toUpper();
    const QString qrType = AppPref::getTypeOfQrCode();
    // Two precisions are in play: this one rounds the taxes and the change, while places, from the
    // inputs, formats the item columns.
    const int decimals = AppUtils::decimalPoint();
    const int places = in.decimalPlaces;
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    // The formatter derives the direction from the two label sets, and the page at the end is laid
    // out with it.
    const Direction dir = fmt.baseDirection();
    const auto money = [](double v) { return CurrencyFormatter::toCurrency(v); };

    QString subSuffix = QStringLiteral(":");
    QString netSuffix = QStringLiteral(":");
    // The country was upper-cased above, so the stored spelling may use either case. With an empty
    // tax label the suffixes become " (Excl. VAT):" and " (Inc. VAT):"; other countries keep the
    // plain colon.
    if (country == QLatin1String("UAE") || country == QLatin1String("UNITED ARAB EMIRATES")) {
        const QString word = in.shop.taxLabel.isEmpty() ? QStringLiteral("VAT") : in.shop.taxLabel;
        subSuffix = QStringLiteral(" (Excl. %1):").arg(word);
        netSuffix = QStringLiteral(" (Inc. %1):").arg(word);
    }

    QList<NodePtr> c;
    // For text that is printed as given; captionLine below is its counterpart for labels from
    // PrintLabels, with an optional suffix.
    const auto centred = [&](const QString &t, const TextStyle &s) {
        c << center(text(t, s, TextOptions{Align::Center}));
    };
    const auto captionLine = [&](PrintLabels::Selector sel, const QString &suffix, const TextStyle &s,
                                 bool isCentred = true) {
        // The one flag sets both the alignment and the formatter's own centring argument, so the
        // two cannot disagree.
        c << fmt.line(sel, s, isCentred ? Align::Center : Align::Start, isCentred, suffix);
    };

    // The image can be missing although the setting is on. The gap belongs to the same statement,
    // so no empty space is left without a logo.
    if (set.showShopLogo && in.logo)
        c << center(image(*in.logo, logoSize, logoSize)) << gap(6);
    if (set.showInvoiceTitle && !set.invoiceTitle.isEmpty())
        centred(set.invoiceTitle.toUpper(), st.title), c << gap(2);
    if (set.showShopName)
        centred(in.shop.shopName, st.shopName);
    if (set.showFssaiNumber && !set.fssaiNumber.isEmpty())
        captionLine(&PrintLabels::fssaiNo, QStringLiteral(": ") + set.fssaiNumber, st.body);
    if (set.showShopAddress)
        c << box(text(in.shop.shopAddress, st.small, TextOptions{Align::Center}),
                 BoxStyle{4, 0, 4, 0, 0, 0, 0, {}, true});
    c << billDivider();
    if (set.showShopPhone)
        captionLine(&PrintLabels::phoneNo, QStringLiteral(": ") + in.shop.shopPhone, st.body);
    if (set.showWebsite && !in.shop.shopWebsite.isEmpty())
        centred(in.shop.shopWebsite, st.body);
    // A label without a number, or a number without a label, prints nothing.
    if (set.showTaxNumber && !in.shop.taxLabel.isEmpty() && !in.shop.taxNumber.isEmpty())
        centred(in.shop.taxLabel + QStringLiteral(" - ") + in.shop.taxNumber, st.body);
    c << billDivider();
    if (set.showOrderId)
        captionLine(&PrintLabels::invoiceNo, QStringLiteral(": ") + order.orderNumber, st.bodyBold);
    if (set.showOrderTime)
        captionLine(&PrintLabels::orderAt, QStringLiteral(": ") + order.orderDate, st.body);
    // The divider belongs to the captain line; outside the braces, a bill without a captain would
    // show two dividers in a row.
    if (set.showCaptainName) {
        captionLine(&PrintLabels::captainName, QStringLiteral(": ") + order.captainName, st.body);
        c << billDivider();
    }
    if (set.showCustomerName)
        c << fmt.detailRow(&PrintLabels::name, order.customerName, st.bodyBold);
    // No setting controls this line: a phone number on the order is enough to print it.
    if (!order.customerMobile.isEmpty())
        c << fmt.detailRow(&PrintLabels::phone, order.customerMobile, st.body);
    if (order.orderType == QLatin1String("Dine In")) {
        QString table = order.tableName;
        // A seat number below 1 means no seat is printed. Table "T4" with seat 2 reads "T4 · Seat
        // 2".
        if (order.seatNumber >= 1)
            table += QStringLiteral(" · Seat ") + QString::number(order.seatNumber);
        c << fmt.detailRow(&PrintLabels::tableNumber, table, st.body);
    }
    if (set.showOrderType)
        c << fmt.detailRow(&PrintLabels::orderType, order.orderType, st.body);
    // A split bill leaves this line out, since its payment methods are listed with their amounts
    // further down.
    if (set.showPaymentType && !order.paymentType.isEmpty() && in.splitPayments.isEmpty())
        c << fmt.detailRow(&PrintLabels::payment, order.paymentType, st.body);
    // The text "null" counts as no car number, just like an empty string.
    if (!order.carNumber.isEmpty() && order.carNumber != QLatin1String("null"))
        c << fmt.detailRow(&PrintLabels::carNumber, order.carNumber, st.body);
    // Passing false puts the address at the start of the line instead of the centre.
    if (order.orderType == QLatin1String("Delivery"))
        captionLine(&PrintLabels::deliverTo, QStringLiteral(": ") + order.deliveryAddress, st.body, false);
    if (!order.orderNote.isEmpty())
        c << text(QStringLiteral("Note: ") + order.orderNote, st.body);
    c << billDivider();

    // The widths 25, 40 and 45 are repeated in the deal and item rows below and must be changed
    // together, or the figures no longer stand under their headings. The name column takes what is
    // left, and the rate column appears on 80 mm paper only.
    QList<Cell> heads{flex(fmt.headerCell(&PrintLabels::item, st.bodyBold)),
                      fixed(25, fmt.headerCell(&PrintLabels::qty, st.bodyBold, Align::End))};
    if (set.is80mm)
        heads << fixed(40, fmt.headerCell(&PrintLabels::rate, st.bodyBold, Align::End));
    heads << fixed(45, fmt.headerCell(&PrintLabels::amount, st.bodyBold, Align::End));
    c << row(heads) << billDivider();

    const auto numberCell = [&](double width, const QString &t) {
        return fixed(width, text(t, st.body, TextOptions{Align::End}));
    };
    // Prints an item's grouped choices in one of two shapes. Preferences get a line per value,
    // under a group heading when category names are shown; other groups are joined into a single
    // "group: values" line.
    const auto groupLines = [&](const PrintingMethodHelper::GroupedTexts &groups, bool isPreference,
                                const QString &groupIndent, const QString &valueIndent) {
        for (const auto &[group, values] : groups) {
            if (isPreference) {
                if (set.showCategoryName)
                    c << text(groupIndent + group, st.small);
                // The flag is passed on as well, because the heading above may have been left out
                // and the printed value can depend on that.
                for (const QString &v : values)
                    c << text(valueIndent + PrintingMethodHelper::printedPreference(group, v, set.showCategoryName),
                              st.small);
            } else {
                c << text(groupIndent + group + QStringLiteral(": ") + PrintingMethodHelper::billChoices(values),
                          st.small);
            }
        }
    };

    for (const orders::OrderDealModel &deal : in.deals) {
        // A customised price above zero replaces the deal's own price. With 12 customised, 10 as
        // the deal price and a quantity of 2, the rate is 12 and the amount 24.
        const double price = deal.withCustomizePrice > 0 ? deal.withCustomizePrice : deal.orderDealPrice;
        QList<Cell> cells{flex(text(deal.orderDealName, st.bodyBold)),
                          numberCell(25, QString::number(deal.orderDealQty))};
        if (set.is80mm)
            cells << numberCell(40, fixedDecimals(price, places));
        cells << numberCell(45, fixedDecimals(price * double(deal.orderDealQty), places));
        c << box(row(cells), BoxStyle{0, 1, 0, 1});
        // The numbering starts again for each deal, so its parts read "  1. Soup", "  2. Rice -
        // Large".
        int n = 0;
        for (const orders::OrderDealItemModel &di : deal.items) {
            QString line = QStringLiteral("  %1. %2").arg(++n).arg(di.orderItemName);
            if (!di.orderSize.isEmpty())
                line += QStringLiteral(" - ") + di.orderSize;
            c << text(line, st.small);
            // Ready-made online lines stand in for the preferences and toppings of this part; the
            // continue skips both, so that they are not printed twice.
            if (!di.onlineCombineLines.isEmpty()) {
                for (const QString &l : di.onlineCombineLines)
                    c << box(text(l, st.small), BoxStyle{10});
                continue;
            }
            // Works like the preference branch of groupLines, but sets the depth with box styles
            // 10 and 15 instead of leading spaces.
            for (const auto &[group, values] : PrintingMethodHelper::parsePreferences(di.preferenceNames)) {
                if (set.showCategoryName)
                    c << box(text(group, st.small), BoxStyle{10});
                for (const QString &v : values)
                    c << box(text(PrintingMethodHelper::printedPreference(group, v, set.showCategoryName), st.small),
                             BoxStyle{15});
            }
            // The toppings parser takes pairs of category and values, so the descriptions are
            // reshaped first.
            QList<std::pair<QString, QString>> entries;
            for (const orders::OrderCustomDescModel &d : di.customDesc)
                entries << std::pair{d.itemCustCategory, d.itemCustValues};
            for (const auto &[cat, values] : PrintingMethodHelper::parseToppings(entries))
                c << box(text(cat + QStringLiteral(": ") + PrintingMethodHelper::billChoices(values), st.small),
                         BoxStyle{10});
        }
        c << gap(4);
    }

    for (const orders::OrderItemModel &item : in.items) {
        // With the quantity on the left, the name reads "2X Soup" and the quantity cell below is
        // dropped. The name cell takes over that width, so rate and amount keep their places.
        const QString name = set.qtyOnLeft ? QStringLiteral("%1X %2").arg(item.orderItemQty).arg(item.orderItemName)
                                           : item.orderItemName;
        TextOptions nameOpts;
        // Long names are limited to four lines unless the settings ask for the full name.
        if (!set.fullItemName)
            nameOpts.maxLines = 4;
        QList<Cell> cells{flex(text(name, st.bodyBold, nameOpts))};
        if (!set.qtyOnLeft)
            cells << numberCell(25, QString::number(item.orderItemQty));
        if (set.is80mm)
            cells << numberCell(40, fixedDecimals(item.orderItemPrice, places));
        // The amount is the item's stored subtotal, not price times quantity as for the deals, so
        // it need not equal the rate multiplied out.
        cells << numberCell(45, fixedDecimals(item.itemCartSubTotal, places));
        c << box(row(cells), BoxStyle{0, 1, 0, 1});
        // A weight is printed only together with its unit.
        if (!item.weight.isEmpty() && !item.unit.isEmpty())
            c << text(QStringLiteral(" %1 %2").arg(item.weight, item.unit), st.small);
        if (!item.orderSize.isEmpty())
            c << text(QStringLiteral(" ") + item.orderSize, st.small);
        // As with the deals, online lines replace the preferences and toppings rather than adding
        // to them.
        if (!item.onlineCombineLines.isEmpty()) {
            for (const QString &l : item.onlineCombineLines)
                c << text(QStringLiteral("  ") + l, st.small);
        } else {
            groupLines(PrintingMethodHelper::getNewItemPreferences(item), true, QStringLiteral(" "),
                       QStringLiteral("  "));
            groupLines(PrintingMethodHelper::getNewItemToppings(item), false, QStringLiteral(" "), QString());
        }
        if (!item.itemNotes.isEmpty())
            c << text(QStringLiteral(" Note: ") + item.itemNotes, st.small);
    }
    c << billDivider();

    if (set.showSubTotal)
        c << fmt.detailRow(&PrintLabels::subTotal, money(order.subTotal), st.bodyBold, subSuffix);
    // Merged once and used twice, for the detail lines and for the total tax, so both rest on the
    // same list.
    const QList<orders::OrderTaxModel> taxes = billTaxes(in);
    // The helper decides on the lines and hands them back through the callback, which appends them
    // to the bill.
    if (set.showTaxDetails && !taxes.isEmpty())
        PrintingMethodHelper::printTaxDetails(
            set.is80mm, [&](const QString &label, const QString &amount) { c << plainRow(label, amount, st.body); },
            taxes);
    // The order of this table is the printed order. Amounts of zero or less are skipped, so a new
    // charge of this kind needs only another entry.
    const std::pair<PrintLabels::Selector, double> charges[] = {{&PrintLabels::discount, order.discount},
                                                                {&PrintLabels::onlineDiscount, order.onlineDiscount},
                                                                {&PrintLabels::serviceCharge, order.serviceCharge},
                                                                {&PrintLabels::deliveryCharges, order.deliveryCharge}};
    for (const auto &[sel, amount] : charges)
        if (amount > 0)
            c << fmt.detailRow(sel, money(amount), st.body);
    // Kept out of the table because its label is text from the order, not a PrintLabels member.
    if (order.extraCharge > 0)
        c << plainRow(order.extraChargeLabel, money(order.extraCharge), st.body);
    if (order.tip > 0)
        c << plainRow(QStringLiteral("Tip"), money(order.tip), st.body);
    // Each tax is rounded before it is added. At two decimals, 1.004 and 1.004 give 2.00, while
    // rounding the sum would give 2.01. The line does not depend on showTaxDetails, so the total
    // can appear without its details.
    double totalTax = 0;
    for (const orders::OrderTaxModel &t : taxes)
        totalTax += roundedTo(t.taxAmount, decimals);
    if (totalTax > 0)
        c << fmt.detailRow(&PrintLabels::totalTax, money(totalTax), st.body);
    c << billDivider();
    // The difference and the net total both arrive ready in the inputs; nothing is rounded off
    // here.
    if (set.showRoundOff)
        c << fmt.detailRow(&PrintLabels::roundOff, PrintingMethodHelper::roundOffText(in.roundOffDifference), st.body);
    c << fmt.detailRow(&PrintLabels::netTotal, money(in.netTotal), st.total, netSuffix);
    c << billDivider();
    if (order.paidAmount > 0) {
        // Both sides are rounded first, so that the change agrees with the rounded amounts: 50
        // paid on 42.35 gives 7.65.
        const double change = roundedTo(order.paidAmount, decimals) - roundedTo(in.netTotal, decimals);
        c << fmt.detailRow(&PrintLabels::paidAmount, money(order.paidAmount), st.body)
          << fmt.detailRow(&PrintLabels::changeDue, money(change), st.body) << billDivider();
    }
    // Each optional block from here on brings its own closing divider, so leaving one out does not
    // double the lines.
    if (!in.splitByPerson.isEmpty()) {
        for (const orders::SplitPersonAmountModel &p : in.splitByPerson)
            c << plainRow(p.guest, money(p.amount), st.body);
        c << billDivider();
    }
    if (!in.splitPayments.isEmpty()) {
        for (const orders::SplitPaymentModel &p : in.splitPayments)
            c << plainRow(p.paymentMethod, money(p.amount), st.bodyBold);
        c << billDivider();
    }
    if (set.showPayment) {
        // The stamp follows the settled flag, not the paid amount.
        captionLine(order.isOrderSettled ? &PrintLabels::paid : &PrintLabels::unpaid, QString(), st.stamp);
        c << billDivider();
    }
    // A reprint is marked as a copy whatever the settings say.
    if (order.isReprint) {
        captionLine(&PrintLabels::copy, QString(), st.stamp);
        c << billDivider();
    }
    if (set.showPoweredBy)
        captionLine(&PrintLabels::poweredBy, QStringLiteral(" Tablorix"), st.bodyBold);
    if (set.showCustomFooter)
        centred(set.customFooterText, st.bodyBold);
    c << gap(6);
    captionLine(&PrintLabels::thankYouVisitAgain, QString(), st.bodyBold);
    // This code needs both the setting and an image, while the payment code below is printed
    // whenever its image is given.
    if (set.showEInvoiceQr && in.eInvoiceQr) {
        c << gap(8) << center(image(*in.eInvoiceQr, qrSize, qrSize));
        captionLine(&PrintLabels::scanQrForEInvoice, QString(), st.bodyBold);
    }
    if (in.paymentQr) {
        c << gap(8) << center(image(*in.paymentQr, qrSize, qrSize));
        // The caption goes with types "0" and "1" only; with another type the code stands without
        // a line under it.
        if (qrType == QLatin1String("0") || qrType == QLatin1String("1"))
            captionLine(&PrintLabels::scanQrForPayment, QString(), st.bodyBold);
    }
    // The paper width from the settings chooses the roll page, and the theme is passed through
    // from the inputs.
    return Document(column(c, CrossAlign::Stretch), rollPage(set.is80mm, dir), in.theme);
}

QByteArray buildBillPdf(const BillInputs &in)
{
    // The layout is built anew on each call, so preferences changed since the last bill take
    // effect.
    return billDocument(in).pdf();
}

}   // namespace print
