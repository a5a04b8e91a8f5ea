/*
 * Shows and edits the expense held by ExpenseProvider. User changes go straight into the provider
 * through its setters, and its changed signal brings the state back through refresh(), so the
 * widgets hold nothing that has to be gathered before saving. Picking date and time takes two
 * dialogs in turn, each answering through a callback. The two helpers at the top turn stored date
 * texts into the shop's form.
 */
#include "admin_module/expense/view/widgets/expense_form.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/widgets/delete_expense_dialog.h"
#include "admin_module/expense/view/widgets/expense_fields.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "settings/meal_slot/meal_time_picker.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace expense {

QString shownDateTime(const std::optional<QString> &picked)
{
    if (!picked)
        return QString();
    // A text that does not fit the pattern is shown as it is. A picked "05-03-2024 14:07:00" gives
    // its date as formatDate() writes it, a space and "14:07:00".
    const QDateTime at = QDateTime::fromString(*picked, QString::fromLatin1(kPickedPattern));
    if (!at.isValid())
        return *picked;
    return AppUtils::formatDate(at) + QLatin1Char(' ') + at.toString(QStringLiteral("HH:mm:ss"));
}

QString shownDay(const QString &day)
{
    const QDate date = QDate::fromString(day, QString::fromLatin1(kDayPattern));
    // formatDate() takes a date with a time, so midnight merely fills the gap.
    return date.isValid() ? AppUtils::formatDate(QDateTime(date, QTime(0, 0))) : day;
}

ExpenseForm::ExpenseForm(ExpenseProvider &expenses, QWidget *parent) : QWidget(parent), m_expenses(expenses)
{
    setObjectName(QStringLiteral("ExpenseForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("expenseFormTitle"));
    AppTextStyles::poppins(std::nullopt, 20, QFont::Bold).applyTo(m_title);
    column->addWidget(m_title);

    auto *pair = new QHBoxLayout;
    pair->setSpacing(16);
    // The tap action makes this field read-only, so its text comes from refresh() alone.
    m_date = new ExpenseCustomTextField(
        l10n::tr("date_time"), l10n::tr("enter_date_time"), [this] { pickDateTime(); }, this);
    m_date->setObjectName(QStringLiteral("expenseDateField"));
    pair->addWidget(m_date, 1);
    // The currency is read once, here; without one the brackets stay empty.
    m_amount = new ExpenseCustomTextField(l10n::tr("amount") + QStringLiteral("(")
                                              + AppPref::getShopCurrency().value_or(QString()) + QStringLiteral(")"),
                                          l10n::tr("enter_amount"), {}, this);
    m_amount->setObjectName(QStringLiteral("expenseAmountField"));
    pair->addWidget(m_amount, 1);
    column->addLayout(pair);
    // textEdited leaves out the setText() calls made by refresh(), so showing a value does not
    // write it back.
    connect(m_amount->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_expenses.setAmountText(text); });

    m_category = new ExpenseCustomDropDown(
        l10n::tr("category"), l10n::tr("select_category"),
        [this](const QString &name) {
            // The drop-down hands back only a name, so the id comes from the first active category
            // that carries it; if none does any more, the selection stays as it was.
            for (const ExpenseCategoryModel &category : m_expenses.activeCateList())
                if (category.expCategoryName == name) {
                    m_expenses.setSelectedCateName(category.expCategoryName, category.id);
                    return;
                }
        },
        this);
    m_category->setObjectName(QStringLiteral("expenseCategoryField"));
    column->addWidget(m_category);

    m_reason = new ExpenseCustomTextField(l10n::tr("reason"), l10n::tr("enter_reason"), {}, this);
    m_reason->setObjectName(QStringLiteral("expenseReasonField"));
    column->addWidget(m_reason);
    connect(m_reason->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_expenses.setReasonText(text); });

    m_payment = new ExpenseCustomDropDown(
        l10n::tr("payment"), l10n::tr("select_payment"),
        [this](const QString &type) { m_expenses.setSelectedPaymentType(type); }, this);
    m_payment->setObjectName(QStringLiteral("expensePaymentField"));
    column->addWidget(m_payment);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_delete = new QPushButton(l10n::tr("delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteExpenseButton"));
    m_delete->setProperty("variant", "outlined");
    m_delete->setMinimumHeight(44);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Its parent is the window and it deletes itself on closing, so the form keeps no pointer
        // to it.
        auto *dialog = new DeleteExpenseDialog(m_expenses, m_expenses.selectedExpenseId().value_or(0), window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
    });
    buttons->addWidget(m_delete);
    m_save = new BusyButton(l10n::tr("add_expense"), QStringLiteral("primary"), this);
    m_save->setObjectName(QStringLiteral("saveExpenseButton"));
    m_save->setMinimumSize(160, 44);
    connect(m_save, &QPushButton::clicked, this, &ExpenseForm::save);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(&m_expenses, &ExpenseProvider::changed, this, &ExpenseForm::refresh);
    refresh();
}

void ExpenseForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Phone or not can change with the size, and both the delete button and the save label depend
    // on it.
    refresh();
}

void ExpenseForm::refresh()
{
    const bool phone = Responsive::isMobile(this);
    const bool adding = m_expenses.selectedExpenseType() == QLatin1String(kAddMode);
    m_title->setText(l10n::tr(adding ? "add_expense" : "edit_expense"));
    m_date->show(shownDateTime(m_expenses.selectedDateTime()));
    m_amount->show(m_expenses.amountText());
    m_reason->show(m_expenses.reasonText());
    QStringList names;
    for (const ExpenseCategoryModel &category : m_expenses.activeCateList())
        names << category.expCategoryName;
    m_category->setChoices(names, m_expenses.selectedCateName());
    m_payment->setChoices(paymentTypes(), m_expenses.selectedPaymentType());
    m_delete->setVisible(phone && m_expenses.selectedExpenseType() == QLatin1String(kEditMode));
    // While adding, the label is the same at every size; otherwise a phone gets the short "edit".
    m_save->setLabel(l10n::tr(adding ? "add_expense" : phone ? "edit" : "edit_expense"));
    m_save->setBusy(m_expenses.isAddingExpense());
}

void ExpenseForm::pickDateTime()
{
    // Both pickers answer later through callbacks, and the form may be gone by then, so each
    // callback tests the guarded pointer first.
    QPointer<ExpenseForm> self(this);
    const QDate today = appclock::today();
    // Today is both the chosen and the last day, so no later day can be picked; the calendar opens
    // on today even when the provider already holds another date.
    pickExpenseDate(this, today, today, [self](QDate day) {
        if (!self)
            return;
        settings::MealTimePicker::open(
            appclock::now().time(),
            [self, day](QTime time) {
                if (!self)
                    return;
                // Seconds are set to 0, so 14:37 is stored as 14:37:00, in the same pattern that
                // shownDateTime() reads.
                const QDateTime at(day, QTime(time.hour(), time.minute(), 0));
                self->m_expenses.setSelectedDateTime(at.toString(QString::fromLatin1(kPickedPattern)));
                // Typing goes on in the form, not in the closed picker.
                self->activateWindow();
            },
            self);
    });
}

void ExpenseForm::save()
{
    // The same flag drives the busy look in refresh(); testing it here keeps a second call from
    // starting another save meanwhile.
    if (m_expenses.isAddingExpense())
        return;
    QCoro::connect(m_expenses.saveExpense(), this, [](ExpenseSaveResult) {});
}

}   // namespace expense
