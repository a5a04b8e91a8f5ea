/*
 * Turns the web store's settings answers from JSON into plain records. Each fromJson first makes
 * sure it was given an object and then reads field by field, and the reader chosen for a field
 * decides what a missing one means: the ids and names of order and payment methods fail, optional
 * values become nullopt, and the rest fall to zero or empty. A failed read throws
 * textform::MapFormError, so the caller gets a whole record or none.
 */
#include "settings/online_order_setting/models/online_order_setting_models.h"

#include "core/utils/text_form.h"

namespace onlineordersetting {

namespace {

using jsonutil::Json;

// `what` opens the error text: a list given for a payment method fails with "a payment method is
// not an object".
void requireObject(const Json &map, const char *what)
{
    if (!map.is_object())
        throw textform::MapFormError(std::string(what) + " is not an object");
}

// Keeps a field that was not sent apart from a real 0: null gives nullopt, 0 gives 0, and a value
// of another kind still throws.
std::optional<int> optionalInteger(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::strictInteger(value, key);
}

// A whole number through its text form; 0 for anything else.
int wholeNumber(const Json &map, const char *key)
{
    // Lenient where the strict readers throw: the text " 7 " gives 7, while "yes", "1.5" or a
    // number too big for int makes toInt fail and gives 0.
    const std::optional<QString> text = textform::textOf(textform::at(map, key));
    if (!text)
        return 0;
    bool read = false;
    const int number = text->trimmed().toInt(&read);
    return read ? number : 0;
}

// For fields without which an entry could not be selected or named; a null value counts as
// missing.
const Json &required(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        throw textform::MapFormError(std::string("\"") + key + "\" is missing");
    return value;
}

}   // namespace

OrderMethodSetting OrderMethodSetting::fromJson(const Json &map)
{
    requireObject(map, "an order method setting");
    OrderMethodSetting s;
    s.id = textform::strictIntegerAt(map, "id");
    s.shopId = optionalInteger(map, "shop_id");
    s.orderMethodId = optionalInteger(map, "order_method_id");
    s.methodStatus = textform::strictIntegerAt(map, "method_status");
    s.preorderStatus = textform::strictIntegerAt(map, "preorder_status");
    s.orderApproval = optionalInteger(map, "order_approval");
    s.prepTime = textform::strictOptionalTextAt(map, "prep_time");
    s.customNotes = textform::strictOptionalTextAt(map, "custom_notes");
    s.emailNotify = textform::strictIntegerAt(map, "email_notify");
    s.otherEmail = textform::strictOptionalTextAt(map, "other_email");
    s.otherEmailVerify = optionalInteger(map, "other_email_verify");
    s.tokenEnable = optionalInteger(map, "token_enable");
    s.tokenStartFrom = optionalInteger(map, "token_start_from");
    s.emailNotifyCustomer = textform::strictIntegerAt(map, "email_notify_customer");
    s.customLabelMethod = textform::strictOptionalTextAt(map, "custom_label_method");
    s.orderMethodChargeLabel = textform::strictOptionalTextAt(map, "order_method_charge_label");
    // The charge and the minimum amount stay the server's text, so no rounding happens here.
    s.orderMethodChargeAmount = textform::strictOptionalTextAt(map, "order_method_charge_amount");
    s.minOrderAmount = textform::strictOptionalTextAt(map, "min_order_amount");
    return s;
}

UserOptionDetails UserOptionDetails::fromJson(const Json &map)
{
    requireObject(map, "the customer options");
    UserOptionDetails o;
    o.id = textform::strictIntegerAt(map, "id");
    // Read leniently, so one odd value counts as 0 instead of losing the other three options with
    // it; the id above stays strict.
    o.firstName = wholeNumber(map, "first_name");
    o.lastName = wholeNumber(map, "last_name");
    o.email = wholeNumber(map, "email");
    o.phoneNo = wholeNumber(map, "phone_no");
    return o;
}

OrderingMethod OrderingMethod::fromJson(const Json &map)
{
    requireObject(map, "an order method");
    OrderingMethod m;
    m.id = textform::strictInteger(required(map, "id"), "id");
    m.deliveryMethodName = textform::strictText(required(map, "delivery_method_name"), "delivery_method_name");
    return m;
}

PaymentMethod PaymentMethod::fromJson(const Json &map)
{
    requireObject(map, "a payment method");
    PaymentMethod m;
    m.id = textform::strictInteger(required(map, "id"), "id");
    m.methodName = textform::strictText(required(map, "method_name"), "method_name");
    return m;
}

OnlineOrderStatusModel OnlineOrderStatusModel::fromJson(const Json &map)
{
    requireObject(map, "the online status");
    OnlineOrderStatusModel s;
    s.onlineOrdering = textform::strictIntegerAt(map, "online_ordering");
    s.shopDeliveryOption = textform::strictTextAt(map, "shop_delivery_option");
    return s;
}

}   // namespace onlineordersetting
