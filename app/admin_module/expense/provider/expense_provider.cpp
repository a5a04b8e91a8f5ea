/*
 * Keeps the state of the expense form and the expense and category lists, and carries out their
 * server calls as coroutines. Setters store a value and notify, or start a reload when the date
 * range changes. A save checks the form, builds the request and voucher from it, sends the
 * request, and only after success prints, opens the drawer and clears the form. Each list load
 * takes a number, so that a reply overtaken by a newer load changes neither the list nor its
 * loading flag. Categories are reloaded after a successful change, expenses after a successful
 * delete.
 */
#include "admin_module/expense/provider/expense_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "print_module/controller/report_printer.h"
#include "shared/status/holder_status.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace expense {

namespace {

const QString kBase = QStringLiteral("/api/TablorixWD/");

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// Builds the GET requests of the lists, the expense delete and the category changes. Values pass
// through queryLiteral, keys go in as they are. The caller picks the success rule: AnyJson where
// it reads the reply's body, AnyBody where only acceptance counts.
ApiRequest adminGet(const QString &call, const QList<std::pair<QString, QString>> &query, SuccessRule rule)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, kBase + call);
    for (const auto &[key, value] : query)
        request.query.addQueryItem(key, queryLiteral(value));
    request.successRule = rule;
    request.timeout = kExpenseCallTimeout;
    return request;
}

// A transport failure: the server never answered.
bool unanswered(const ApiResult &result)
{
    return !result.ok()
           && (result.error().kind == ApiErrorKind::NoConnection || result.error().kind == ApiErrorKind::Timeout);
}

// The records of a list reply: its "data" is a JSON text holding an array.
template<typename Record>
QList<Record> recordsOf(const ApiResult &result)
{
    // The list is encoded twice, as in {"data": "[{\"id\": 1}]"}: the outer body is already
    // parsed, the inner text is parsed here. The string check has to come first, since get_ref
    // throws nlohmann's own type error on another kind.
    const Json &data = textform::at(result.value().body, "data");
    if (!data.is_string())
        throw textform::MapFormError("the reply's \"data\" is not a text");
    const std::optional<Json> list = jsonutil::parse(data.get_ref<const std::string &>());
    if (!list || !list->is_array())
        throw textform::MapFormError("the reply's \"data\" holds no list");
    QList<Record> out;
    // One malformed record throws out of the loop, so a list is taken whole or not at all.
    for (const Json &entry : *list)
        out.append(Record::fromJson(entry));
    return out;
}

// Runs a print or drawer kick to its end without anyone waiting for it.
QCoro::Task<> unattended(QCoro::Task<> task, QString what)
{
    // Catching here keeps a printer or drawer error from leaving the task; it ends as a log line.
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qDebug().noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
    }
}

// A list load fails without a toast; the log says why.
void logListFailure(const ApiError &error)
{
    qDebug().noquote() << (error.kind == ApiErrorKind::ServerError ? QStringLiteral("Status code is not 200")
                                                                   : QStringLiteral("Error: ") + error.message);
}

// The user name the expense list is filtered by. An admin login sends "0" here, whereas
// posUserName() gives "Admin" for records and vouchers.
QString listUser()
{
    return AppPref::getIsAdminLogin() ? QStringLiteral("0") : AppPref::getUserName().value_or(QString());
}

}   // namespace

// The voucher printer and the drawer may be null; saving and printing then skip those steps. The
// client is required.
ExpenseProvider::ExpenseProvider(ApiClient &client, print::ReportPrinter *voucher, PrinterStatus *drawer,
                                 QObject *parent)
    : QObject(parent), m_client(client), m_voucher(voucher), m_drawer(drawer)
{
}

// ---- the form ----

void ExpenseProvider::setSelectedCateName(const QString &name, int id)
{
    m_cateName = name;
    m_cateId = id;
    notify();
}

void ExpenseProvider::setSelectedDateTime(const QString &text)
{
    m_dateTime = text;
    notify();
}

void ExpenseProvider::setSelectedPaymentType(const QString &type)
{
    m_paymentType = type;
    notify();
}

// The id matters only outside add mode: saveBody() sends it for an update and ignores it for a new
// expense.
void ExpenseProvider::setSelectedExpenseType(const QString &mode, std::optional<int> id)
{
    m_mode = mode;
    m_expenseId = id;
    notify();
}

void ExpenseProvider::setSelectedStartDate(const QString &date)
{
    m_startDate = date;
    // No notify() is needed here, as the load notifies at its start, after the new date is stored.
    // The same holds for the end date.
    QCoro::connect(viewAllExpense(), this, [] {});
}

void ExpenseProvider::setSelectedEndDate(const QString &date)
{
    m_endDate = date;
    QCoro::connect(viewAllExpense(), this, [] {});
}

// Fills the form from an existing expense but leaves mode and id alone. setSelectedExpenseType()
// has to supply those, or saving in add mode would insert a second expense.
void ExpenseProvider::updateExpenseType(const ExpenseModel &expense)
{
    m_amount = expense.amount;
    m_reason = expense.reason;
    m_cateName = expense.expCategoryName;
    m_cateId = expense.cateId;
    const ExpenseDate &t = expense.transDate;
    // A date object left at its defaults has month 0 and day 0, which makes this invalid and sends
    // the code to the reset below.
    const QDateTime at(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    // An expense without a readable time asks for one before it is saved
    // again, rather than sending a date that is none.
    if (!t.isNull && at.isValid())
        m_dateTime = at.toString(QString::fromLatin1(kPickedPattern));
    else
        m_dateTime.reset();
    m_paymentType = expense.paymentType;
    notify();
}

// Returns the form to add mode. The expense id stays, which has no effect because add mode doesn't
// read it; the list's date range is kept too. Pass false to reset without notifying listeners.
void ExpenseProvider::clearAll(bool hasListener)
{
    m_cateName.reset();
    m_cateId.reset();
    m_dateTime.reset();
    m_paymentType.reset();
    m_mode = QString::fromLatin1(kAddMode);
    m_amount.clear();
    m_reason.clear();
    if (hasListener)
        notify();
}

// ---- the lists ----

QList<ExpenseCategoryModel> ExpenseProvider::activeCateList() const
{
    QList<ExpenseCategoryModel> active;
    for (const ExpenseCategoryModel &category : m_categories)
        if (category.isActive())
            active.append(category);
    return active;
}

void ExpenseProvider::setIsUpdate(bool update, std::optional<int> id)
{
    m_isUpdate = update;
    // Leaving update mode drops the id even if one was passed, so no stale category stays
    // selected.
    m_updateCategoryId = update ? id : std::nullopt;
    notify();
}

// An unset or unreadable date falls back to today. With neither end chosen, the list covers today
// alone.
QDate ExpenseProvider::rangeStart() const
{
    const QDate chosen = QDate::fromString(m_startDate.value_or(QString()), QString::fromLatin1(kRangePattern));
    return chosen.isValid() ? chosen : appclock::today();
}

QDate ExpenseProvider::rangeEnd() const
{
    const QDate chosen = QDate::fromString(m_endDate.value_or(QString()), QString::fromLatin1(kRangePattern));
    return chosen.isValid() ? chosen : appclock::today();
}

// ---- the server calls ----

QCoro::Task<> ExpenseProvider::viewAllExpense()
{
    // Only the latest load fills the list: an older range answering last
    // would show the wrong days.
    const int load = m_expenseLoads.start();
    m_expensesLoading = true;
    notify();
    const QString pattern = QString::fromLatin1(kRangePattern);
    auto sending = m_client.send(adminGet(QStringLiteral("GetAllExpenseTransactionsWithDate"),
                                          {{QStringLiteral("shop_id"), shopId()},
                                           {QStringLiteral("pos_user_name"), listUser()},
                                           {QStringLiteral("from_date"), rangeStart().toString(pattern)},
                                           {QStringLiteral("to_date"), rangeEnd().toString(pattern)}},
                                          SuccessRule::AnyJson));
    // A load started by a date choice runs on its own; the holder may go first.
    const QPointer<ExpenseProvider> self(this);
    const ApiResult result = co_await std::move(sending);
    // Must come before any member is touched, since the provider may have been destroyed during
    // the wait.
    if (!self)
        co_return;
    if (!result.ok()) {
        logListFailure(result.error());
    } else {
        try {
            QList<ExpenseModel> expenses = recordsOf<ExpenseModel>(result);
            const QString day = QString::fromLatin1(kDayPattern);
            // Parsed dates, index for index with the expenses. Comparing the texts would go wrong:
            // "02-01-2025" sorts before "31-12-2024" as text. An unreadable date throws, and the
            // list shown before stays.
            QList<QDate> dates;
            for (const ExpenseModel &e : expenses) {
                const QDate date = QDate::fromString(e.expDate, day);
                if (!date.isValid())
                    throw textform::MapFormError("\"exp_date\" is not dd-MM-yyyy: " + e.expDate.toStdString());
                dates.append(date);
            }
            QList<int> order(expenses.size());
            std::iota(order.begin(), order.end(), 0);
            // Sorts indexes by day and then reverses them, giving the newest day first and, within
            // a day, the later entry of the reply first. Days 3, 1, 3 at indexes 0, 1, 2 sort to
            // 1, 0, 2 and reverse to 2, 0, 1. A descending stable sort would give 0, 2, 1 instead.
            std::stable_sort(order.begin(), order.end(), [&dates](int a, int b) { return dates[a] < dates[b]; });
            std::reverse(order.begin(), order.end());
            QList<ExpenseModel> sorted;
            for (int i : order)
                sorted.append(expenses[i]);
            if (m_expenseLoads.isCurrent(load))
                m_expenses = sorted;
        } catch (const std::exception &e) {
            qDebug().noquote() << QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    // An overtaken load leaves the flag alone, because the newer one is still running or has
    // already cleared it. A failed current load clears it too, with the old list kept.
    if (m_expenseLoads.isCurrent(load)) {
        m_expensesLoading = false;
        notify();
    }
}

// Follows the same latest-load rule as viewAllExpense(), but keeps the categories in the order of
// the reply, inactive ones included. activeCateList() does the filtering.
QCoro::Task<> ExpenseProvider::viewExpenseCategory()
{
    const int load = m_categoryLoads.start();
    m_categoriesLoading = true;
    notify();
    auto sending = m_client.send(adminGet(QStringLiteral("GetAllExpenseCategories"),
                                          {{QStringLiteral("shop_id"), shopId()}}, SuccessRule::AnyJson));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        logListFailure(result.error());
    } else {
        try {
            QList<ExpenseCategoryModel> categories = recordsOf<ExpenseCategoryModel>(result);
            if (m_categoryLoads.isCurrent(load))
                m_categories = categories;
        } catch (const std::exception &e) {
            qDebug().noquote() << QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    if (m_categoryLoads.isCurrent(load)) {
        m_categoriesLoading = false;
        notify();
    }
}

// The common path of insert and update. The arguments are taken by value because the coroutine
// still needs them after it suspends. The result tells the caller whether the back end accepted
// the expense; the toasts are shown here, so callers need none of their own.
QCoro::Task<bool> ExpenseProvider::sendExpense(QString path, Json body, QString success, QString failure, bool logReply)
{
    m_isAddingExpense = true;
    notify();
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, kBase + path, std::move(body));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = kExpenseCallTimeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Logs the raw text of success and error alike, before the outcome is sorted out.
    if (logReply)
        qDebug().noquote() << QStringLiteral("Expense added result: ")
                                  + QString::fromUtf8(result.ok() ? result.value().raw : result.error().raw);
    const bool ok = result.ok();
    if (ok) {
        CustomToast::showCustomToast(success);
    } else if (unanswered(result)) {
        // No answer came, so the toast is a general one and not the caller's failure text, which
        // is kept for a refusal by the back end.
        if (logReply)
            qDebug().noquote() << QStringLiteral("Error: ") + result.error().message;
        CustomToast::showFailedCustomToast(l10n::tr("expense_something_went_wrong"));
    } else {
        CustomToast::showFailedCustomToast(failure);
    }
    // Cleared on success and failure alike; while it stays set, saveExpense() turns every further
    // save away.
    m_isAddingExpense = false;
    notify();
    co_return ok;
}

// Unlike updateExpense(), this asks sendExpense() to log the reply.
QCoro::Task<bool> ExpenseProvider::insertExpense(Json body)
{
    auto sending = sendExpense(QStringLiteral("SaveExpenseTransactionWithTime"), std::move(body),
                               l10n::tr("expense_added_successfully"), l10n::tr("expense_added_failed"), true);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ExpenseProvider::updateExpense(Json body)
{
    auto sending = sendExpense(QStringLiteral("UpdateExpenseTransactionWithTime"), std::move(body),
                               l10n::tr("expense_updated_successfully"), l10n::tr("expense_updated_failed"), false);
    co_return co_await std::move(sending);
}

// The deleting flag stays up through the reload, until the list has been refreshed.
QCoro::Task<> ExpenseProvider::deleteExpense(QString id)
{
    m_isDeleting = true;
    notify();
    auto sending = m_client.send(adminGet(QStringLiteral("DeleteExpenseTransaction"),
                                          {{QStringLiteral("id"), id}, {QStringLiteral("shop_id"), shopId()}},
                                          SuccessRule::AnyBody));
    const ApiResult result = co_await std::move(sending);
    if (result.ok()) {
        auto reloading = viewAllExpense();
        // Waits for the reload so that the toast comes after it. A failed reload is only logged
        // inside viewAllExpense(), so the toast still confirms the delete itself.
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("expense_deleted_successfully"));
    } else if (unanswered(result)) {
        qDebug().noquote() << QStringLiteral("Error: ") + result.error().message;
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("expense_deleted_failed"));
    }
    m_isDeleting = false;
    notify();
}

QCoro::Task<> ExpenseProvider::addExpenseCategory(QString name)
{
    auto sending = m_client.send(adminGet(QStringLiteral("AddExpenseCategory"),
                                          {{QStringLiteral("shop_id"), shopId()},
                                           {QStringLiteral("status"), QStringLiteral("1")},
                                           {QStringLiteral("exp_category_name"), name}},
                                          SuccessRule::AnyJson));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        // A transport failure or an unreadable reply ends it without a word.
        if (!unanswered(result) && result.error().kind == ApiErrorKind::ServerError)
            CustomToast::showFailedCustomToast(l10n::tr("expense_category_added_failed"));
        co_return;
    }
    // Upper-cased so that "Exists" and "EXISTS" match alike. A reply without a message gives an
    // empty text, and the result's own status then decides.
    const QString message = ApiClient::messageText(result.answerBody()).value_or(QString()).toUpper();
    // Tested before the status, so a duplicate name gets its own toast even when the result counts
    // as an error.
    if (message == QLatin1String("EXISTS")) {
        CustomToast::showFailedCustomToast(l10n::tr("expense_category_already_exists"));
    } else if (message == QLatin1String("ERROR") || !result.ok()) {
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    } else {
        auto reloading = viewExpenseCategory();
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("expense_category_added_successfully"));
    }
}

QCoro::Task<> ExpenseProvider::updateExpenseCate(QString id, QString name)
{
    auto sending = m_client.send(adminGet(QStringLiteral("UpdateExpenseCategory"),
                                          {{QStringLiteral("id"), id},
                                           {QStringLiteral("shop_id"), shopId()},
                                           {QStringLiteral("exp_category_name"), name}},
                                          SuccessRule::AnyBody));
    const ApiResult result = co_await std::move(sending);
    if (result.ok()) {
        // Leaves update mode only once the back end has accepted the new name; after a failure the
        // category stays open for editing.
        setIsUpdate(false);
        auto reloading = viewExpenseCategory();
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("expense_category_updated_successfully"));
    } else if (!unanswered(result)) {
        CustomToast::showFailedCustomToast(l10n::tr("expense_category_updated_failed"));
    }
}

// The status goes out as the text given. The list isn't changed locally: the new state shows once
// the reload has brought it in.
QCoro::Task<> ExpenseProvider::changeExpenseCateStatus(int id, QString status)
{
    auto sending = m_client.send(adminGet(QStringLiteral("ChangeExpenseCategoryStatus"),
                                          {{QStringLiteral("id"), QString::number(id)},
                                           {QStringLiteral("shop_id"), shopId()},
                                           {QStringLiteral("status"), status}},
                                          SuccessRule::AnyBody));
    const ApiResult result = co_await std::move(sending);
    if (result.ok()) {
        auto reloading = viewExpenseCategory();
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("expense_category_status_updated_successfully"));
    } else if (unanswered(result)) {
        qDebug().noquote() << QStringLiteral("EROR ::: ") + result.error().message + QStringLiteral(" , ");
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("expense_category_status_updated_failed"));
    }
}

// ---- the form's save ----

std::optional<QString> ExpenseProvider::formProblem() const
{
    // The date has to parse, not just be present, because saveBody() converts it with a function
    // that throws on an unreadable text.
    const bool dated = m_dateTime && QDateTime::fromString(*m_dateTime, QString::fromLatin1(kPickedPattern)).isValid();
    // Typed fields are checked before chosen ones, so a form lacking both reports "enter_value"
    // first. A reason of blanks counts as empty; the amount is only tested for being empty.
    if (m_amount.isEmpty() || m_reason.trimmed().isEmpty() || !dated)
        return l10n::tr("enter_value") + QStringLiteral("..!!");
    if (!m_cateId || !m_paymentType || m_paymentType->isEmpty())
        return l10n::tr("select_value") + QStringLiteral("..!!");
    return std::nullopt;
}

// Expects a form that passed formProblem(), otherwise the date conversion throws. The one picked
// time is sent in two forms: "05-03-2025 14:30:00" becomes "05-03-2025" in "exp_date" and
// "2025-03-05 14:30:00" in "trans_date". The ids and the amount go as text.
Json ExpenseProvider::saveBody() const
{
    const QString picked = m_dateTime.value_or(QString());
    Json body = Json::object();
    body["cate_id"] = jsonutil::str(m_cateId ? QString::number(*m_cateId) : QString());
    body["shop_id"] = jsonutil::str(shopId());
    body["amount"] = jsonutil::str(m_amount);
    body["exp_date"] = jsonutil::str(convertStringToDateTimeToString(picked, QString::fromLatin1(kDayPattern)));
    body["reason"] = jsonutil::str(m_reason.trimmed());
    body["payment_type"] = jsonutil::str(m_paymentType.value_or(QString()));
    body["trans_date"] = jsonutil::str(convertStringToDateTimeToString(picked, QString::fromLatin1(kTransPattern)));
    // A new expense names the user who enters it, while an update names the record by its id and
    // sends no user. Without an id the update carries "0".
    if (m_mode == QLatin1String(kAddMode))
        body["pos_user_name"] = jsonutil::str(posUserName());
    else
        body["id"] = jsonutil::str(QString::number(m_expenseId.value_or(0)));
    return body;
}

// The printed counterpart of saveBody(), with the category's name in place of its id. It doesn't
// throw on an unreadable time but leaves "exp_date" empty.
Json ExpenseProvider::formVoucher() const
{
    const QDateTime at = QDateTime::fromString(m_dateTime.value_or(QString()), QString::fromLatin1(kPickedPattern));
    Json voucher = Json::object();
    voucher["exp_date"] = jsonutil::str(at.isValid() ? AppUtils::formatDateTime(at) : QString());
    voucher["exp_category_name"] = jsonutil::str(m_cateName.value_or(QString()));
    voucher["amount"] = jsonutil::str(m_amount);
    voucher["reason"] = jsonutil::str(m_reason);
    voucher["payment_type"] = jsonutil::str(m_paymentType.value_or(QString()));
    voucher["pos_user_name"] = jsonutil::str(posUserName());
    return voucher;
}

// Starts the print and returns at once, so a slow or failing printer doesn't hold up the save.
// Without a printer it does nothing.
void ExpenseProvider::startVoucher(Json voucher)
{
    if (m_voucher)
        QCoro::connect(unattended(m_voucher->printExpenses(std::move(voucher)), QStringLiteral("printExpenses")), this,
                       [] {});
}

QCoro::Task<ExpenseSaveResult> ExpenseProvider::saveExpense()
{
    // A second save during a running one ends here without a toast. QCoro tasks start at the call,
    // so sendExpense() raises this flag before saveExpense() first suspends, and no other save can
    // slip in between.
    if (m_isAddingExpense)
        co_return ExpenseSaveResult::Invalid;
    if (const std::optional<QString> problem = formProblem()) {
        CustomToast::showFailedCustomToast(*problem);
        co_return ExpenseSaveResult::Invalid;
    }
    // Body, voucher and payment type are all taken before the wait, as the form's fields can
    // change while the request is under way. The voucher then shows what was sent.
    Json body = saveBody();
    const Json voucher = formVoucher();
    const bool cash = m_paymentType == QStringLiteral("Cash");
    bool saved = false;
    if (m_mode == QLatin1String(kAddMode)) {
        auto sending = insertExpense(std::move(body));
        saved = co_await std::move(sending);
    } else {
        auto sending = updateExpense(std::move(body));
        saved = co_await std::move(sending);
    }
    // What the back end did not take was not paid out: no voucher, no
    // drawer, and the form keeps what was typed.
    if (!saved)
        co_return ExpenseSaveResult::Refused;
    // Automatic printing is off while the setting has no value.
    if (AppPref::getIsAutoPrintExpenses().value_or(false))
        startVoucher(voucher);
    // Applies to updates as well as new expenses: any accepted cash save opens the drawer.
    if (cash && m_drawer)
        QCoro::connect(unattended(m_drawer->drawerOpen(), QStringLiteral("drawerOpen")), this, [] {});
    // Comes last and only after success; it also puts the form back into add mode, so the next
    // save doesn't update the same expense again.
    clearAll();
    co_return ExpenseSaveResult::Saved;
}

// Prints an expense from the list. Unlike the voucher after a save, the caller can wait for its
// end, but a print failure still ends in the log and isn't passed on.
QCoro::Task<> ExpenseProvider::printExpense(ExpenseModel expense)
{
    if (!m_voucher)
        co_return;
    auto printing = unattended(m_voucher->printExpenses(expense.toJson()), QStringLiteral("printExpenses"));
    co_await std::move(printing);
}

// Accepts only text in the form's own pattern and throws std::invalid_argument for anything else,
// the empty text included.
QString ExpenseProvider::convertStringToDateTimeToString(const QString &text, const QString &pattern)
{
    const QDateTime at = QDateTime::fromString(text, QString::fromLatin1(kPickedPattern));
    if (!at.isValid())
        throw std::invalid_argument("not a dd-MM-yyyy HH:mm:ss date: " + text.toStdString());
    return at.toString(pattern);
}

QString ExpenseProvider::posUserName()
{
    return AppPref::getIsAdminLogin() ? QStringLiteral("Admin") : AppPref::getUserName().value_or(QString());
}

}   // namespace expense
