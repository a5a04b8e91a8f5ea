/*
 * Turns the raw fields of one order into what the details widgets show and offer: the button
 * block, the courier booking, the rows of the totals, and the links that may leave the program.
 * The functions read the order and keep nothing of it. The one shared state is the link opener,
 * which setLinkOpener replaces and openLink consults. payableAmount is the single source of the
 * sum to pay: both the last row of totalRows and paidTotalText take it from there.
 */
#include "online_order_module/view/widgets/details/order_details_rules.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"

#include <QDesktopServices>

#include <utility>

namespace onlineorder::details {

namespace {

constexpr int kCompletedStatus = 6;
constexpr int kUnsettledOnlineStatus = 12;
// Both bounds count digits alone; callLinkFor takes off a leading plus before it compares.
constexpr qsizetype kMinPhoneDigits = 6;
constexpr qsizetype kMaxPhoneDigits = 15;   // the longest international number

LinkOpener &linkOpener()
{
    // Built on the first call, so it is ready whichever static object asks first. It starts empty,
    // which openLink reads as "use the platform".
    static LinkOpener opener;
    return opener;
}

// The discount as a number; none when the order carries no readable one.
std::optional<double> discountOf(const OrderDetailsModel &order)
{
    bool ok = false;
    const double value = order.discount.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool hasDiscount(const OrderDetailsModel &order)
{
    // "0" and "0.00" count as no discount; a negative number counts as one.
    const std::optional<double> discount = discountOf(order);
    return discount && *discount != 0;
}

bool isText(const std::optional<QString> &value, QLatin1String text)
{
    return value && *value == text;
}

}   // namespace

ActionBlock actionBlockFor(bool isPage, OnlineOrderTab tab)
{
    // The pane is decided before the tab is looked at, so it gets the print row on every tab.
    if (!isPage)
        return ActionBlock::printRow;
    switch (tab) {
    case OnlineOrderTab::newOrders:
    case OnlineOrderTab::missedOrders:
        return ActionBlock::acceptDecline;
    case OnlineOrderTab::inProgress:
        return ActionBlock::inProgress;
    case OnlineOrderTab::completed:
        return ActionBlock::completed;
    // Leaves the switch for the none below. There is no default label, so a compiler that checks
    // enum switches can point out a tab added later.
    case OnlineOrderTab::reservation:
        break;
    }
    return ActionBlock::none;
}

bool billPrintSettled(const OrderDetailsModel &order)
{
    // For a completed order the payment method plays no part: one paid "Online" but with paid
    // status 0 is not settled.
    if (order.orderStatus == kCompletedStatus)
        return order.orderPaidStatus == 1;
    return order.paymentMethod == QLatin1String("Online") && order.orderStatus != kUnsettledOnlineStatus;
}

std::optional<CourierBooking> courierBookingOf(const OrderDetailsModel &order)
{
    const bool porter = isText(order.deliveryPartner, QLatin1String("Porter"));
    // The two partners are tested in opposite ways. Porter counts while it has no status yet,
    // where the text "null" means none as well; LalaMove counts only in the one status named here.
    const bool shown = porter ? (!order.porterStatus || *order.porterStatus == QLatin1String("null"))
                              : isText(order.deliveryPartner, QLatin1String("LalaMove"))
                                    && isText(order.lalamoveOrderstatus, QLatin1String("ASSIGNING_DRIVER"));
    if (!shown)
        return std::nullopt;
    CourierBooking booking;
    // A missing id or link becomes an empty text, so a booking is still returned and the caller
    // has to test its fields.
    booking.courierOrderId = (porter ? order.porterOrderId : order.lalamoveOrderid).value_or(QString());
    booking.trackingLink = (porter ? order.trackingUrl : order.lalamoveTrackLink).value_or(QString());
    return booking;
}

std::optional<QUrl> openableWebLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A text without a scheme is relative to QUrl and stops here, even if it looks like a web
    // address.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

std::optional<QUrl> callLinkFor(const QString &phone)
{
    const QString text = phone.trimmed();
    QString number;
    // "+49 (30) 123-456" becomes "+4930123456". The plus is accepted only as the very first
    // character, so "(+49) 30" gives none.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number.append(c);
        else if (c == QLatin1Char('+') && i == 0)
            number.append(c);
        else if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('(')
                 && c != QLatin1Char(')'))
            return std::nullopt;
    }
    // "+12345" is six characters but five digits, and is refused.
    const qsizetype digits = number.size() - (number.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digits < kMinPhoneDigits || digits > kMaxPhoneDigits)
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + number);
}

void setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

bool openLink(const QUrl &url)
{
    const LinkOpener &opener = linkOpener();
    // Calling an empty std::function throws, hence the test before the call.
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

double payableAmount(const OrderDetailsModel &order)
{
    // Both parts are needed: a discount of "5" without a discounted amount falls back to the
    // total, and a discounted amount beside a discount of "0" is ignored.
    if (hasDiscount(order) && order.discountedAmount)
        return *order.discountedAmount;
    return order.totalAmount;
}

QList<TotalRow> totalRows(const OrderDetailsModel &order)
{
    QList<TotalRow> rows;
    rows.append({l10n::tr("online_order_total"), CurrencyFormatter::toCurrency(order.amount)});
    // An order without a readable discount shows none, rather than a 0 row.
    if (hasDiscount(order))
        rows.append({l10n::tr("online_order_discount"), CurrencyFormatter::toCurrency(*discountOf(order))});
    if (order.paymentfees > 0)
        rows.append({order.extraChargeLabel, CurrencyFormatter::toCurrency(order.paymentfees)});
    if (order.deliveryMethod == QLatin1String("Home Delivery") && order.charges > 0)
        rows.append({l10n::tr("online_order_delivery_charges_caption"), CurrencyFormatter::toCurrency(order.charges)});
    // Every tax gets a row, also one of 0, unlike the fees, charges and tip around it.
    for (const FoodTax &tax : order.foodTaxList)
        rows.append({tax.taxName, AppUtils::formatPrice(tax.taxAmount)});
    // tipAmountN wins whenever it is present, even at 0: with tipAmountN 0 and tipAmount 3 there
    // is no tip row.
    const double tip = order.tipAmountN.value_or(order.tipAmount.value_or(0));
    if (tip > 0)
        rows.append({l10n::tr("online_order_tip"), CurrencyFormatter::toCurrency(tip)});
    // Taken from the order, not added up from the rows above.
    rows.append({l10n::tr("online_order_sub_total"), CurrencyFormatter::toCurrency(payableAmount(order))});
    return rows;
}

QString paidTotalText(const OrderDetailsModel &order)
{
    return order.currency + QLatin1Char(' ') + AppUtils::formatPrice(payableAmount(order));
}

QString itemNameText(const NewOrderItem &item)
{
    // The blank stays when there is no size: "Tea" gives "Tea ", and with size "Large" it gives
    // "Tea [Large]". The text "null" counts as no size.
    QString name = item.itemName + QLatin1Char(' ');
    if (!item.sizeName.isEmpty() && item.sizeName != QLatin1String("null"))
        name += QLatin1Char('[') + item.sizeName + QLatin1Char(']');
    return name;
}

double dealUnitPrice(const NewOrderDeal &deal)
{
    return deal.withCustomisedPrice > 0 ? deal.withCustomisedPrice : deal.dealPrice;
}

}   // namespace onlineorder::details
