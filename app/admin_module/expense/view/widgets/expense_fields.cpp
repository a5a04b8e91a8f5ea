/*
 * Builds the labelled inputs of the expense forms and the calendar a day is picked from. The
 * inputs only mirror state kept elsewhere: the owner pushes it in with show() or setChoices() and
 * hears of the user's changes through the line edit's signals or the callback. Both setters
 * compare before they rewrite, so they can be called on every redraw.
 */
#include "admin_module/expense/view/widgets/expense_fields.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace expense {

namespace {

constexpr int kFieldHeight = 44;

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

QVBoxLayout *fieldColumn(QWidget *field)
{
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

}   // namespace

ExpenseCustomTextField::ExpenseCustomTextField(const QString &label, const QString &hint, std::function<void()> onTap,
                                               QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_onTap(std::move(onTap))
{
    auto *column = fieldColumn(this);
    column->addWidget(fieldLabel(label, this));
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(kFieldHeight);
    AppTextStyles::body(15).applyTo(m_edit);
    // The translated hint itself marks the amount field, so the caller must pass exactly that
    // text. The pattern takes "12", ".5" and "12.5" but stops "1.2.3" and "-5"; it checks typing,
    // not text set through show().
    if (hint == l10n::tr("enter_amount")) {
        m_edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), m_edit));
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    if (m_onTap) {
        // It shows the state; what would be typed is not used.
        m_edit->setReadOnly(true);
        m_edit->setCursor(Qt::PointingHandCursor);
        m_edit->installEventFilter(this);
    }
    column->addWidget(m_edit);
}

void ExpenseCustomTextField::show(const QString &text)
{
    if (m_edit->text() == text)
        return;
    m_edit->setText(text);
    // A shown value reads from its start, not from where a typist would go on.
    if (m_edit->isReadOnly())
        m_edit->setCursorPosition(0);
}

bool ExpenseCustomTextField::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button runs the action, and it is swallowed; the press still
    // reaches the line edit.
    if (watched == m_edit && m_onTap && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_onTap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

ExpenseCustomDropDown::ExpenseCustomDropDown(const QString &label, const QString &hint,
                                             std::function<void(const QString &)> onChange, QWidget *parent)
    : QWidget(parent), m_box(new QComboBox(this)), m_onChange(std::move(onChange))
{
    auto *column = fieldColumn(this);
    column->addWidget(fieldLabel(label, this));
    m_box->setPlaceholderText(hint);
    m_box->setMinimumHeight(kFieldHeight);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTextStyles::body(15).applyTo(m_box);
    column->addWidget(m_box);
    // activated comes from the user's choice, not from setCurrentIndex(); m_filling also keeps the
    // callback quiet while setChoices() runs.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (!m_filling && index >= 0 && m_onChange)
            m_onChange(m_box->itemText(index));
    });
}

void ExpenseCustomDropDown::setChoices(const QStringList &choices, const std::optional<QString> &value)
{
    m_filling = true;
    QStringList shown;
    for (int i = 0; i < m_box->count(); ++i)
        shown << m_box->itemText(i);
    // The items are rebuilt only when the list differs. The index is set afterwards in either
    // case, since clear() drops it: with choices A, B, C the value B gives 1, and an absent or
    // unknown value gives -1.
    if (shown != choices) {
        m_box->clear();
        m_box->addItems(choices);
    }
    // The first choice of that text; the hint when none is.
    m_box->setCurrentIndex(value ? int(choices.indexOf(*value)) : -1);
    m_filling = false;
}

QDialog *pickExpenseDate(QWidget *host, QDate selected, QDate last, std::function<void(QDate)> picked)
{
    const QDate first(2000, 1, 1);
    auto *dialog = new QDialog(host ? host->window() : nullptr);
    dialog->setObjectName(QStringLiteral("expenseCalendarDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("expenseCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    // clamp() needs first <= last, so `last` must not lie before 1 January 2000. A selected day in
    // 1999 becomes 1 January 2000, one after `last` becomes `last`.
    calendar->setSelectedDate(std::clamp(selected, first, last));
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setProperty("variant", "accent");
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // open() returns at once, so the day arrives through this signal; the calendar is the dialog's
    // child and still alive when accepted is emitted. `picked` must hold a function.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [calendar, picked = std::move(picked)] { picked(calendar->selectedDate()); });
    dialog->open();
    return dialog;
}

}   // namespace expense
