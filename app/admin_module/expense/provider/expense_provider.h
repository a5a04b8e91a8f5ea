#pragma once

#include "admin_module/expense/model/expense_model.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>

#include <chrono>
#include <optional>

class ApiClient;
class PrinterStatus;
namespace print {
class ReportPrinter;
}

namespace expense {

// The modes of the expense page.
inline constexpr char kAddMode[] = "Add";
inline constexpr char kEditMode[] = "Edit";
inline constexpr char kViewMode[] = "View";

// The payment types the form offers, in order.
inline const QStringList &paymentTypes()
{
    static const QStringList types = {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Other")};
    return types;
}

// The expense calls give up after this long.
inline constexpr std::chrono::milliseconds kExpenseCallTimeout{30000};

// How the expense form's save ended.
enum class ExpenseSaveResult {
    Invalid,   // a field is missing; the toast says which kind
    Saved,     // the back end took it: printed, drawer kicked for cash, form cleared
    Refused,   // the back end did not take it: the form keeps what was typed
};

// The expense register: the expense page's form and mode, the list of a date
// range and the shop's expense categories, all on the admin routes. Every
// outcome is told by a toast; list loads fail without one and keep what was
// shown. One shared holder for the process.
class ExpenseProvider : public QObject {
    Q_OBJECT

public:
    // `voucher` prints expense vouchers and `drawer` kicks the cash drawer;
    // either may be missing, which leaves that step out.
    ExpenseProvider(ApiClient &client, print::ReportPrinter *voucher, PrinterStatus *drawer, QObject *parent = nullptr);

    // ---- the form ----
    // The typed texts; the fields set them as typed, without a notification.
    QString amountText() const { return m_amount; }
    void setAmountText(const QString &text) { m_amount = text; }
    QString reasonText() const { return m_reason; }
    void setReasonText(const QString &text) { m_reason = text; }
    std::optional<QString> selectedCateName() const { return m_cateName; }
    std::optional<int> selectedCateId() const { return m_cateId; }
    std::optional<QString> selectedDateTime() const { return m_dateTime; }
    std::optional<QString> selectedPaymentType() const { return m_paymentType; }
    QString selectedExpenseType() const { return m_mode; }
    std::optional<int> selectedExpenseId() const { return m_expenseId; }
    std::optional<QString> selectedStartDate() const { return m_startDate; }
    std::optional<QString> selectedEndDate() const { return m_endDate; }

    void setSelectedCateName(const QString &name, int id);
    // "dd-MM-yyyy HH:mm:ss".
    void setSelectedDateTime(const QString &text);
    void setSelectedPaymentType(const QString &type);
    void setSelectedExpenseType(const QString &mode, std::optional<int> id = std::nullopt);
    // "yyyy-MM-dd"; each fetches the list at once.
    void setSelectedStartDate(const QString &date);
    void setSelectedEndDate(const QString &date);
    // Loads an expense into the form.
    void updateExpenseType(const ExpenseModel &expense);
    // Empties the form and sets the mode "Add"; the range and lists stay.
    void clearAll(bool hasListener = true);

    // ---- the lists ----
    const QList<ExpenseModel> &expenseList() const { return m_expenses; }
    const QList<ExpenseCategoryModel> &expenseCategoryList() const { return m_categories; }
    QList<ExpenseCategoryModel> activeCateList() const;
    bool isLoading() const { return m_expensesLoading || m_categoriesLoading; }
    bool isAddingExpense() const { return m_isAddingExpense; }
    bool isDeleting() const { return m_isDeleting; }
    bool isUpdate() const { return m_isUpdate; }
    std::optional<int> updateCategoryId() const { return m_updateCategoryId; }
    void setIsUpdate(bool update, std::optional<int> id = std::nullopt);

    // The list's range as asked: the chosen days, today where none is chosen.
    QDate rangeStart() const;
    QDate rangeEnd() const;

    // ---- the server calls ----
    QCoro::Task<> viewAllExpense();
    QCoro::Task<> viewExpenseCategory();
    // True once the back end took it.
    QCoro::Task<bool> insertExpense(Json body);
    QCoro::Task<bool> updateExpense(Json body);
    QCoro::Task<> deleteExpense(QString id);
    QCoro::Task<> addExpenseCategory(QString name);
    QCoro::Task<> updateExpenseCate(QString id, QString name);
    QCoro::Task<> changeExpenseCateStatus(int id, QString status);

    // ---- the form's save ----
    // The first check of the form that fails, as its toast text.
    std::optional<QString> formProblem() const;
    // The body the form sends: with "pos_user_name" when adding, with "id" otherwise.
    Json saveBody() const;
    // The voucher of the form's expense, dated with the expense's own time.
    Json formVoucher() const;
    // Checks, sends, and once the back end took it prints the voucher (when
    // automatic printing is on), kicks the drawer for a cash expense and
    // clears the form; a refusal keeps the form as typed.
    QCoro::Task<ExpenseSaveResult> saveExpense();
    // A listed expense's voucher again.
    QCoro::Task<> printExpense(ExpenseModel expense);

    // "dd-MM-yyyy HH:mm:ss" rewritten in `pattern`; throws
    // std::invalid_argument when the text is not in that form.
    static QString convertStringToDateTimeToString(const QString &text, const QString &pattern);
    // The user the expenses are recorded for: "Admin" while the admin is
    // signed in, else the stored user name.
    static QString posUserName();

signals:
    void changed();

private:
    void notify() { emit changed(); }
    // Starts a print without waiting; a failure is logged and told by the printing.
    void startVoucher(Json voucher);
    QCoro::Task<bool> sendExpense(QString path, Json body, QString success, QString failure, bool logReply);

    ApiClient &m_client;
    print::ReportPrinter *m_voucher;
    PrinterStatus *m_drawer;
    QString m_amount;
    QString m_reason;
    std::optional<QString> m_cateName;
    std::optional<int> m_cateId;
    std::optional<QString> m_dateTime;
    std::optional<QString> m_paymentType;
    QString m_mode = QString::fromLatin1(kAddMode);
    std::optional<int> m_expenseId;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
    QList<ExpenseCategoryModel> m_categories;
    QList<ExpenseModel> m_expenses;
    bool m_isAddingExpense = false;
    bool m_expensesLoading = false;
    bool m_categoriesLoading = false;
    bool m_isDeleting = false;
    bool m_isUpdate = false;
    std::optional<int> m_updateCategoryId;
    RequestSequence m_expenseLoads;
    RequestSequence m_categoryLoads;
};

}   // namespace expense
