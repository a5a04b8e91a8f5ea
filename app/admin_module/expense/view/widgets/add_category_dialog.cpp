/*
 * Runs the form that adds or renames an expense category. The typed name lives in the shared
 * CategoryNameController, not in the input: edits go into it and its textChanged signal brings
 * them back to the field, so a form built later starts with the name typed so far. Whether the
 * form adds or renames is read from ExpenseProvider, whose changed signal redraws title and
 * buttons. Submitting a name and cancelling both empty the controller and then run the close
 * action, if there is one.
 */
#include "admin_module/expense/view/widgets/add_category_dialog.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/widgets/expense_fields.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace expense {

void CategoryNameController::setText(const QString &text)
{
    // An equal text stops here, so a handler that sets the same name again cannot loop.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

AddCategoryDialog::AddCategoryDialog(ExpenseProvider &expenses, CategoryNameController &name,
                                     std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_expenses(expenses), m_controller(name), m_close(std::move(close))
{
    setObjectName(QStringLiteral("AddCategoryDialog"));
    setFixedHeight(240);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("categoryFormTitle"));
    AppTextStyles::semiBold(18).applyTo(m_title);
    column->addWidget(m_title);
    m_name = new ExpenseCustomTextField(l10n::tr("category"), l10n::tr("enter_category_name"), {}, this);
    m_name->setObjectName(QStringLiteral("categoryNameField"));
    m_name->show(m_controller.text());
    column->addWidget(m_name);
    // textEdited fires for typing only, so the setText() inside show() does not come back into the
    // controller.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, &m_controller, &CategoryNameController::setText);
    connect(&m_controller, &CategoryNameController::textChanged, this,
            [this](const QString &text) { m_name->show(text); });
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, &AddCategoryDialog::submit);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelCategoryButton"));
    m_cancel->setProperty("variant", "outlined");
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &AddCategoryDialog::cancel);
    buttons->addWidget(m_cancel);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("categoryActionButton"));
    m_action->setProperty("variant", "primary");
    m_action->setMinimumSize(150, 40);
    connect(m_action, &QPushButton::clicked, this, &AddCategoryDialog::submit);
    buttons->addWidget(m_action);
    column->addLayout(buttons);

    connect(&m_expenses, &ExpenseProvider::changed, this, &AddCategoryDialog::refresh);
    refresh();
}

void AddCategoryDialog::refresh()
{
    const bool update = m_expenses.isUpdate();
    m_title->setText(l10n::tr(update ? "edit_expense_category" : "add_expense_category"));
    // With a close action Cancel is there in both modes; without one only a rename has something
    // to call off.
    m_cancel->setVisible(update || m_close);
    m_action->setText(l10n::tr(update ? "update_category" : "add_category"));
}

void AddCategoryDialog::submit()
{
    // Copied before clear() empties the controller. Trimming serves the test alone: three spaces
    // are refused with the toast, and nothing is cleared or closed.
    const QString name = m_controller.text();
    if (name.trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("enter_category_name"));
        return;
    }
    // The name goes as typed; the field is cleared at once, so a second
    // press finds it empty and sends nothing.
    if (m_expenses.isUpdate())
        QCoro::connect(m_expenses.updateExpenseCate(QString::number(m_expenses.updateCategoryId().value_or(0)), name),
                       &m_expenses, [] {});
    else
        QCoro::connect(m_expenses.addExpenseCategory(name), &m_expenses, [] {});
    // The request may still be running here, which is why its task is tied to the provider and not
    // to a form that closing may end.
    m_controller.clear();
    if (m_close)
        m_close();
}

void AddCategoryDialog::cancel()
{
    m_controller.clear();
    m_expenses.setIsUpdate(false);
    if (m_close)
        m_close();
}

void AddCategoryDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.setBrush(theme::color(theme::kWhite));
    // The 1-wide pen is centred on the path, so half a pixel of inset keeps the border inside: at
    // height 240 the path runs from 0.5 to 239.5 and the stroke covers 0 to 240.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}   // namespace expense
