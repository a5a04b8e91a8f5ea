/*
 * Turns the counter's JSON messages into the state that the display window reads. handleCall()
 * filters the channel's calls and passes the message to apply(), which picks the target screen,
 * takes the shared settings, runs that screen's own step and only then switches screen and
 * announces changed(). A single timer carries success on to post-order and post-order on to idle,
 * and a later screen message cancels it. Values are read through strict helpers that throw on a
 * wrong kind, so an exception in a step leaves the current screen and its timer as they were.
 */
#include "cfd/providers/customer_display_provider.h"

#include "core/utils/text_form.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace cfd {

namespace {

using jsonutil::Json;
using textform::MapFormError;

// Being noreturn, it lets the readers below use the value right after their check. With the key
// enabled and the wanted kind "a flag" the text reads: "enabled" is not a flag.
[[noreturn]] void wrongKind(std::string_view key, const char *wanted)
{
    throw MapFormError("\"" + std::string(key) + "\" is not " + wanted);
}

// True for a key that is present with null as well, which lets callers tell "set to nothing" from
// "not mentioned".
bool has(const Json &map, std::string_view key)
{
    return map.is_object() && map.contains(key);
}

QString textOr(const Json &map, std::string_view key, const QString &fallback)
{
    return textform::strictOptionalTextAt(map, key).value_or(fallback);
}

// A flag where none reads as `whenNone`.
bool flagOr(const Json &map, std::string_view key, bool whenNone)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return whenNone;
    // Numbers and texts are not converted: 1 or "true" throws here.
    if (!value.is_boolean())
        wrongKind(key, "a flag");
    return value.get<bool>();
}

// Whole milliseconds of a number, cut towards zero and kept within what a
// timer takes (a negative time is none at all).
std::optional<qint64> wholeMs(const Json &map, std::string_view key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    const double number = textform::strictNumber(value, key);
    // NaN has to go before the clamp, which would let it through to an integer conversion with no
    // defined result.
    if (std::isnan(number))
        wrongKind(key, "a number");
    // For example 1999.9 gives 1999, -250 gives 0, and anything above 2147483647 is held at that
    // value.
    const double bounded = std::clamp(std::trunc(number), 0.0, double(std::numeric_limits<int>::max()));
    return qint64(bounded);
}

// The text form of each entry of a list; none gives an empty list.
QStringList texts(const Json &map, std::string_view key)
{
    const Json &value = textform::at(map, key);
    QStringList out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        wrongKind(key, "a list");
    out.reserve(qsizetype(value.size()));
    // An entry without a text form is written as JSON, and a null entry becomes the word null, so
    // the list keeps its length and positions.
    for (const Json &entry : value)
        out.append(textform::textOf(entry).value_or(entry.is_null() ? QStringLiteral("null") : jsonutil::dump(entry)));
    return out;
}

QList<CfdAmountRow> amountRows(const Json &map, std::string_view key, const char *labelKey)
{
    return textform::list<CfdAmountRow>(map, key, [labelKey](const Json &row) {
        return CfdAmountRow{textOr(row, labelKey, QString()), textform::number(row, "amount")};
    });
}

bool isMap(const Json &map, std::string_view key)
{
    return textform::at(map, key).is_object();
}

}   // namespace

CfdScreen cfdScreenFrom(const std::optional<QString> &text)
{
    if (!text)
        return CfdScreen::error;
    // Built once, on the first call. Note that the message spells post_order with an underscore,
    // unlike the enumerator and cfdScreenText().
    static const QHash<QString, CfdScreen> screens = {
        {QStringLiteral("idle"), CfdScreen::idle},       {QStringLiteral("cart"), CfdScreen::cart},
        {QStringLiteral("offer"), CfdScreen::offer},     {QStringLiteral("payment"), CfdScreen::payment},
        {QStringLiteral("success"), CfdScreen::success}, {QStringLiteral("post_order"), CfdScreen::postOrder},
    };
    return screens.value(*text, CfdScreen::error);
}

QString cfdScreenText(CfdScreen screen)
{
    // There is no default branch, so a compiler can warn when a new screen is not handled; error
    // shares the return at the end.
    switch (screen) {
    case CfdScreen::idle:
        return QStringLiteral("CfdScreen.idle");
    case CfdScreen::cart:
        return QStringLiteral("CfdScreen.cart");
    case CfdScreen::offer:
        return QStringLiteral("CfdScreen.offer");
    case CfdScreen::payment:
        return QStringLiteral("CfdScreen.payment");
    case CfdScreen::success:
        return QStringLiteral("CfdScreen.success");
    case CfdScreen::postOrder:
        return QStringLiteral("CfdScreen.postOrder");
    case CfdScreen::error:
        break;
    }
    return QStringLiteral("CfdScreen.error");
}

CustomerDisplayProvider::CustomerDisplayProvider(IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_timer(timers ? timers() : makeIntervalTimer())
{
    connect(m_timer.get(), &IntervalTimer::fired, this, &CustomerDisplayProvider::onTimer);
}

CustomerDisplayProvider::~CustomerDisplayProvider()
{
    // Stopped while the fields that onTimer() writes still exist.
    m_timer->stop();
}

void CustomerDisplayProvider::handleCall(const QString &method, const jsonutil::Json &argument)
{
    // Other method names are ignored without a log line.
    if (method != QLatin1String("updateCart") && method != QLatin1String("update"))
        return;
    // A message that does not apply keeps the screen; the display stays up.
    try {
        if (!argument.is_object())
            throw MapFormError("the message is not a map");
        apply(argument);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("[CustomerDisplayProvider] parse error: ")
                                  + QString::fromUtf8(error.what());
    }
}

void CustomerDisplayProvider::apply(const jsonutil::Json &message)
{
    if (!message.is_object())
        throw MapFormError("the message is not a map");
    const bool namesScreen = has(message, "screen");
    const std::optional<QString> screenText =
        namesScreen ? textform::strictOptionalTextAt(message, "screen") : std::nullopt;
    // Without a screen name, a message with items means the cart, and any other is read as a
    // further message for the screen now showing. A screen key holding null still counts as named
    // and gives error, not the current screen.
    CfdScreen target = m_screen;
    if (namesScreen)
        target = cfdScreenFrom(screenText);
    else if (has(message, "items"))
        target = CfdScreen::cart;

    // Settings may ride on any message, so they are taken before the screen is looked at.
    applySettings(message);

    // config is no screen and maps to error, so it must be handled ahead of the switch. It changes
    // settings and ads but leaves the screen and a running timer alone.
    if (namesScreen && screenText == QLatin1String("config")) {
        if (isMap(message, "ads"))
            applyAds(textform::at(message, "ads"));
        emit changed();
        return;
    }
    switch (target) {
    case CfdScreen::error:
        return;
    case CfdScreen::idle:
        applyIdle(message);
        break;
    case CfdScreen::cart:
        applyCart(message);
        break;
    case CfdScreen::offer:
        applyOffer(message);
        break;
    case CfdScreen::payment:
        applyPayment(message);
        break;
    case CfdScreen::success:
        applySuccess(message);
        break;
    case CfdScreen::postOrder:
        applyPostOrder(message);
        break;
    }
    // Reached only when the step above did not throw, so the screen never switches to one whose
    // data was refused.
    m_screen = target;
    // Drops the pending move of the previous screen; otherwise a cart arriving during success
    // would be replaced by post-order moments later. A repeated success message starts its full
    // time again.
    m_timer->stop();
    if (target == CfdScreen::success) {
        // With the default durations success shows for 5000 ms and post-order for 10000 ms, so
        // idle follows 15 seconds after the message.
        m_timerLeadsTo = CfdScreen::postOrder;
        m_timer->start(m_successDuration, false);
    } else if (target == CfdScreen::postOrder) {
        m_timerLeadsTo = CfdScreen::idle;
        m_timer->start(m_postOrderDuration, false);
    }
    emit changed();
}

void CustomerDisplayProvider::onTimer()
{
    // Only the move to post-order needs another run of the timer; after idle nothing is started,
    // and the screen stays until the next message.
    m_screen = m_timerLeadsTo;
    if (m_screen == CfdScreen::postOrder) {
        m_timerLeadsTo = CfdScreen::idle;
        m_timer->start(m_postOrderDuration, false);
    }
    emit changed();
}

void CustomerDisplayProvider::applySettings(const jsonutil::Json &message)
{
    // An absent key keeps the present value. A null differs by field: flags go back to true,
    // colours and the logo are cleared, and texts read with textOr() fall back to what they
    // already hold.
    if (has(message, "enabled"))
        m_enabled = flagOr(message, "enabled", true);
    if (has(message, "displayMode"))
        m_displayMode = textOr(message, "displayMode", m_displayMode);
    if (has(message, "primaryColor"))
        m_primaryColor = textform::strictOptionalTextAt(message, "primaryColor");
    if (has(message, "liteColor"))
        m_liteColor = textform::strictOptionalTextAt(message, "liteColor");
    if (has(message, "logoUrl"))
        m_logoUrl = textform::strictOptionalTextAt(message, "logoUrl");
    if (has(message, "restaurantName"))
        m_restaurantName = textOr(message, "restaurantName", m_restaurantName);
    if (has(message, "currency"))
        m_currency = textOr(message, "currency", m_currency);
    if (has(message, "showTablorixBranding"))
        m_showBranding = flagOr(message, "showTablorixBranding", true);
    if (has(message, "showCustomerName"))
        m_showCustomerName = flagOr(message, "showCustomerName", true);
    // No has() is needed, since wholeMs() gives nothing for null. A duration of 0 is accepted.
    if (const std::optional<qint64> ms = wholeMs(message, "successDurationMs"))
        m_successDuration = std::chrono::milliseconds(*ms);
    if (const std::optional<qint64> ms = wholeMs(message, "postOrderDurationMs"))
        m_postOrderDuration = std::chrono::milliseconds(*ms);
}

void CustomerDisplayProvider::applyAds(const jsonutil::Json &ads)
{
    // Unlike the settings, ads are replaced as a whole: a missing field returns to its default
    // instead of keeping the earlier value.
    m_adsEnabled = flagOr(ads, "enabled", false);
    m_adPlacement = textOr(ads, "placement", QStringLiteral("banner"));
    // An interval of 0 would turn the pictures as fast as the loop runs.
    const qint64 rotateMs = wholeMs(ads, "rotateMs").value_or(5000);
    // Both 0.4 and -3 come out of wholeMs() as 0 and so become 5000. The cast to int cannot
    // overflow because wholeMs() caps its result.
    m_adRotateMs = rotateMs > 0 ? int(rotateMs) : 5000;
    m_adImages = texts(ads, "images");
}

void CustomerDisplayProvider::applyIdle(const jsonutil::Json &message)
{
    m_offerBanner = textform::strictOptionalTextAt(message, "offerBanner");
    m_orderOnlineQrUrl = textform::strictOptionalTextAt(message, "orderOnlineQrUrl");
    m_rotation = texts(message, "rotation");
    if (isMap(message, "ads")) {
        applyAds(textform::at(message, "ads"));
    } else {
        // An idle message without an ads map turns ads off, while a config message without one
        // leaves them as they are.
        m_adsEnabled = false;
        m_adImages.clear();
    }
}

void CustomerDisplayProvider::applyCart(const jsonutil::Json &message)
{
    m_items = textform::list<CartItemModel>(message, "items", &CartItemModel::fromJson);
    m_subtotal = textform::number(message, "subtotal");
    m_discount = textform::number(message, "discount");
    m_total = textform::number(message, "total");
    // Order number and type survive a message that omits them, but the table number is emptied, so
    // that a table does not stay on show for a later order.
    m_orderNo = textOr(message, "orderNo", m_orderNo);
    m_orderType = textOr(message, "orderType", m_orderType);
    m_tableNo = textOr(message, "tableNo", QString());
    m_taxes = amountRows(message, "taxes", "displayName");
    m_charges = amountRows(message, "charges", "displayName");
    if (has(message, "paymentStatus"))
        m_paymentStatus = textOr(message, "paymentStatus", m_paymentStatus);
}

void CustomerDisplayProvider::applyOffer(const jsonutil::Json &message)
{
    // An offer without a text becomes an empty entry, so the positions match those in the message.
    m_offers = textform::list<QString>(message, "offers", [](const Json &offer) {
        const Json &text = textform::at(offer, "text");
        return text.is_null() ? QString() : textform::textOf(text).value_or(jsonutil::dump(text));
    });
    // The cart is optional here; without it the lines and totals of the last cart message remain.
    if (isMap(message, "cart"))
        applyCart(textform::at(message, "cart"));
}

void CustomerDisplayProvider::applyPayment(const jsonutil::Json &message)
{
    m_total = textform::number(message, "total");
    m_orderNo = textOr(message, "orderNo", m_orderNo);
    m_paymentMethod = textOr(message, "paymentMethod", QStringLiteral("UPI"));
    m_qrCodeUrl = textform::strictOptionalTextAt(message, "qrCodeUrl");
    // The payment message calls this field status, while the cart message uses paymentStatus for
    // the same member. Here a missing one resets it to waiting.
    m_paymentStatus = textOr(message, "status", QStringLiteral("waiting"));
    m_splitPayments = amountRows(message, "splitPayments", "method");
}

void CustomerDisplayProvider::applySuccess(const jsonutil::Json &message)
{
    m_total = textform::number(message, "total");
    m_orderNo = textOr(message, "orderNo", m_orderNo);
    m_orderType = textOr(message, "orderType", m_orderType);
    m_customerName = textform::strictOptionalTextAt(message, "customerName");
    // The post-order details are taken now because the timer later shows that screen without a
    // further message.
    applyPostOrder(message);
}

void CustomerDisplayProvider::applyPostOrder(const jsonutil::Json &message)
{
    // A success message can nest these fields under postOrder, while a post_order message can
    // carry them at its top level; a nested map wins.
    const Json &source = isMap(message, "postOrder") ? textform::at(message, "postOrder") : message;
    m_postOrderAction = textOr(source, "action", QStringLiteral("review"));
    m_postOrderQrUrl = textform::strictOptionalTextAt(source, "qrUrl");
    m_postOrderTitle = textOr(source, "title", QString());
}

}   // namespace cfd
