/*
 * Loads the shop's code type and item codes, tracks which items were edited and saves the edited
 * codes one request at a time. Only the edit marks live here; the typed texts arrive with
 * saveChangedItems, which freezes the list of changed ids and hands both to savePass. Each code is
 * checked against the code type and against the loaded items before updateItemCode sends it. An
 * accepted code is written back to the item list and its mark is cleared, so later checks in the
 * same pass already see it.
 */
#include "settings/item_code/item_code_provider.h"

#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Compared with case: a "message" of "Success" does not count here.
const QString kSuccess = QStringLiteral("SUCCESS");

// The list a reply's "data" carries, as a list or as JSON text of one;
// none for anything else.
std::optional<json> carriedList(const json &data)
{
    if (data.is_array())
        return data;
    if (!data.is_string())
        return std::nullopt;
    json decoded = jsonutil::parseOrDiscarded(data.get_ref<const std::string &>());
    if (!decoded.is_array())
        return std::nullopt;
    return decoded;
}

bool saysSuccess(const json &body)
{
    return textform::text(body, "message") == kSuccess;
}

}   // namespace

ItemCodeProvider::ItemCodeProvider(ApiClient &client, std::function<void()> menuChanged, QObject *parent)
    : QObject(parent), m_repository(client), m_menuChanged(std::move(menuChanged))
{
}

bool ItemCodeProvider::isItemChanged(const QString &itemId) const
{
    return m_itemChangeStatus.value(itemId, false);
}

void ItemCodeProvider::updateItemChangeStatus(const QString &itemId, bool changed)
{
    // The hash has no order of its own, so the separate list keeps it. An id enters once and keeps
    // its place when its mark is taken back.
    if (!m_itemChangeStatus.contains(itemId))
        m_changeOrder.append(itemId);
    m_itemChangeStatus.insert(itemId, changed);
    // The parameter hides the signal of the same name, hence the explicit this.
    emit this->changed();
}

QStringList ItemCodeProvider::changedItems() const
{
    QStringList ids;
    for (const QString &id : m_changeOrder) {
        if (m_itemChangeStatus.value(id))
            ids.append(id);
    }
    return ids;
}

bool ItemCodeProvider::validateItemCode(const QString &code) const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[a-zA-Z0-9]+$"));
    // Any type other than "Numeric" falls under the wider rule. "A12" fails as numeric and passes
    // otherwise; "A-1" and an empty text fail under both.
    const QRegularExpression &rule = m_codeType == QLatin1String(kNumeric) ? digits : lettersAndDigits;
    return rule.match(code).hasMatch();
}

QCoro::Task<> ItemCodeProvider::fetchItemCodeTypeSetting(QString shopId)
{
    emit changed();
    auto sending = m_repository.getCodeType(shopId);
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        if (result.error().kind == ApiErrorKind::ServerError)
            qDebug().noquote() << "Failed to fetch code type settings: HTTP " + QString::number(result.error().status);
        else
            qDebug().noquote() << "Error fetching code type settings: " + result.error().message;
    } else if (const json &body = result.value().body; saysSuccess(body)) {
        const std::optional<json> list = carriedList(textform::at(body, "data"));
        if (list && !list->empty() && list->front().is_object()) {
            // Just the first entry of the list is read, and any value other than 1 means numeric.
            // The number and its name are set together because the validation goes by the name.
            m_itemCodeType = textform::integer(list->front(), "item_code_type") == 1 ? 1 : 0;
            m_codeType = QString::fromLatin1(m_itemCodeType == 1 ? kAlphaNumeric : kNumeric);
        }
    }
    emit changed();
}

QCoro::Task<> ItemCodeProvider::fetchItems(QString shopId)
{
    m_isLoading = true;
    m_itemChangeStatus.clear();
    m_changeOrder.clear();
    emit changed();
    // Awaited before the items, so the validation rule is settled when they appear. A failed type
    // request is only logged and does not hold the items back.
    auto typeSetting = fetchItemCodeTypeSetting(shopId);
    co_await std::move(typeSetting);
    auto sending = m_repository.getItemNames(shopId);
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qDebug().noquote() << "Fetch error: " + result.error().message;
    } else if (const json &body = result.value().body;
               !result.value().raw.trimmed().isEmpty() && saysSuccess(body) && body.contains("data")) {
        const std::optional<json> list = carriedList(body.at("data"));
        QList<ItemModel> loaded;
        bool readable = list.has_value();
        // Without a list the loop has nothing to run over, and `readable` is already false, so the
        // old items stay.
        for (const json &entry : list.value_or(json::array())) {
            // One unreadable entry keeps the whole list as it was.
            if (!entry.is_object()) {
                readable = false;
                break;
            }
            loaded.append(ItemModel::fromJson(entry));
        }
        if (!readable) {
            qDebug().noquote() << "Fetch error: the items are not a list of maps";
        } else {
            m_items = std::move(loaded);
            qDebug().noquote() << "Fetched " + QString::number(m_items.size()) + " items";
            // Every loaded item gets an entry, which puts the change order in the server's order.
            // With items 5, 9 and 2 loaded, editing 2 and then 5 still saves 5 first.
            for (const ItemModel &item : std::as_const(m_items)) {
                if (!m_itemChangeStatus.contains(item.itemId))
                    m_changeOrder.append(item.itemId);
                m_itemChangeStatus.insert(item.itemId, false);
            }
        }
    }
    m_isLoading = false;
    emit changed();
}

// The texts are taken by value: references to the caller's strings could dangle while the request
// is out.
QCoro::Task<bool> ItemCodeProvider::updateItemCode(QString itemId, QString code, QString shopId)
{
    if (!validateItemCode(code)) {
        emit changed();
        co_return false;
    }
    auto sending = m_repository.updateItemCode(shopId, itemId, code);
    const ApiResult result = co_await std::move(sending);
    if (!result || !saysSuccess(result.value().body)) {
        if (!result)
            qDebug().noquote() << "Update item code error: " + result.error().message;
        emit changed();
        co_return false;
    }
    for (ItemModel &item : m_items) {
        if (item.itemId == itemId) {
            item = item.copyWith(code);
            if (!m_itemChangeStatus.contains(itemId))
                m_changeOrder.append(itemId);
            // Clearing the mark keeps the next save pass from sending this code again.
            m_itemChangeStatus.insert(itemId, false);
            break;
        }
    }
    emit changed();
    co_return true;
}

QCoro::Task<bool> ItemCodeProvider::updateItemCodeTypeSetting(QString shopId, QString type)
{
    // Any text other than "AlphaNumeric" is sent as numeric.
    const bool alphaNumeric = type == QLatin1String(kAlphaNumeric);
    auto sending = m_repository.setCodeType(shopId, alphaNumeric);
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qDebug().noquote() << "Update code type error: " + result.error().message;
        co_return false;
    }
    if (!saysSuccess(result.value().body))
        co_return false;
    // Changed only once the server agreed, so after a refusal validateItemCode goes on with the
    // old rule.
    m_itemCodeType = alphaNumeric ? 1 : 0;
    m_codeType = QString::fromLatin1(alphaNumeric ? kAlphaNumeric : kNumeric);
    emit changed();
    co_return true;
}

QCoro::Task<int> ItemCodeProvider::saveChangedItems(QHash<QString, QString> fieldTexts, QString shopId, Notify notify)
{
    if (m_isSaving)
        co_return 0;
    const QStringList ids = changedItems();
    if (ids.isEmpty()) {
        notify(Notice::Failure, l10n::tr("setting_no_changes_to_save"));
        co_return 0;
    }
    // Set before the first await, so a second call that arrives while requests are out meets the
    // check above and returns 0 without a notice.
    m_isSaving = true;
    emit changed();
    auto passing = savePass(ids, std::move(fieldTexts), std::move(shopId), notify);
    const int saved = co_await std::move(passing);
    m_isSaving = false;
    emit changed();
    co_return saved;
}

QCoro::Task<int> ItemCodeProvider::savePass(QStringList ids, QHash<QString, QString> fieldTexts, QString shopId,
                                            Notify notify)
{
    // `sent` counts the codes that passed both checks, `saved` those the server took; the
    // difference decides below whether a general failure notice is due.
    int sent = 0;
    int saved = 0;
    for (const QString &id : ids) {
        // An id without a field text gives an empty code, which the validation refuses with a
        // notice.
        const QString code = fieldTexts.value(id).trimmed();
        if (!validateItemCode(code)) {
            notify(Notice::Failure,
                   l10n::tr(m_codeType == QLatin1String(kNumeric) ? "setting_item_code_numeric_only"
                                                                  : "setting_item_code_alphanumeric_only"));
            continue;
        }
        // An item's own code is no clash. Two items holding "10" and "20" cannot swap in one pass:
        // each new code is still held by the other, so both are refused.
        const bool taken = std::any_of(m_items.cbegin(), m_items.cend(), [&](const ItemModel &item) {
            return item.itemId != id && item.itemCode == code;
        });
        if (taken) {
            notify(Notice::Failure,
                   QStringLiteral("Item code \"%1\" already exists. Please enter a unique code.").arg(code));
            continue;
        }
        ++sent;
        auto saving = updateItemCode(id, code, shopId);
        if (co_await std::move(saving))
            ++saved;
    }
    // When nothing was sent, each item has already had its own notice and no general one is added.
    if (saved == 0) {
        // Without it a pass the server refused would end in silence.
        if (sent > 0)
            notify(Notice::Failure, l10n::tr("something_went_wrong_please_try_again"));
        co_return 0;
    }
    // The callback is empty by default, and calling an empty std::function throws. It runs once
    // per pass, not once per item.
    if (m_menuChanged)
        m_menuChanged();
    // The total includes the items refused before sending: with three changed and two saved, the
    // notice says 2 out of 3.
    if (saved == ids.size())
        notify(Notice::Success, l10n::fillTokens(l10n::tr("setting_item_code_successfully_updated_items"),
                                                 {{"{count}", QString::number(saved)}}));
    else
        notify(Notice::Success,
               l10n::fillTokens(l10n::tr("setting_item_code_updated_items_out_of"),
                                {{"{count}", QString::number(saved)}, {"{total}", QString::number(ids.size())}}));
    co_return saved;
}

}   // namespace settings
