/*
 * Builds one labelled input line of the payout form, cleans the text while the user types and
 * shows the message of a failed check below it. Typing goes through filter(), which rewrites the
 * line only when something must be dropped or change case; text set by code does not pass through
 * it. Checks run when validate() is called, not while typing. It and resetValidation() keep the
 * message and the line's "invalid" look in step.
 */
#include "admin_module/online_order_payout/view/payout_textfield_widget.h"

#include "admin_module/online_order_payout/view/payout_field_rules.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace payout {

PayoutTextfieldWidget::PayoutTextfieldWidget(const QString &label, const QString &hint, Options options,
                                             QWidget *parent)
    : QWidget(parent), m_label(label), m_options(std::move(options))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(isFieldRequired(m_options.required, label) ? label + QStringLiteral(" *") : label, this);
    caption->setObjectName(QStringLiteral("fieldLabel"));
    AppTextStyles::semiBold(13).applyTo(caption);
    column->addWidget(caption);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(hint);
    m_field->setMinimumHeight(38);
    // setMaxLength(0) would let no text in, so 0 leaves QLineEdit's own limit.
    if (m_options.maxLength > 0)
        m_field->setMaxLength(m_options.maxLength);
    column->addWidget(m_field);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    AppTextStyles::body(12, theme::color(theme::kFailureRed)).applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
    // textEdited reports only the user's edits, so the setText() inside filter() does not start
    // the filter again.
    connect(m_field, &QLineEdit::textEdited, this, &PayoutTextfieldWidget::filter);
    connect(m_field, &QLineEdit::returnPressed, m_field, &QWidget::clearFocus);
}

bool PayoutTextfieldWidget::isFieldRequired(bool required, const QString &label)
{
    // Matched in lower case: "GST (Optional)" gets no star even with `required` at its default
    // true.
    return required && !label.toLower().contains(QStringLiteral("optional"));
}

QString PayoutTextfieldWidget::text() const
{
    return m_field->text();
}

void PayoutTextfieldWidget::setText(const QString &text)
{
    m_field->setText(text);
}

void PayoutTextfieldWidget::filter(const QString &typed)
{
    static const QRegularExpression leading(QStringLiteral("^\\s+"));
    static const QRegularExpression nonDigits(QStringLiteral("\\D"));
    QString kept = typed;
    int caret = m_field->cursorPosition();
    const int before = int(kept.size());
    kept.remove(leading);
    if (m_options.upperCase)
        kept = kept.toUpper();
    if (m_options.digitsOnly)
        kept.remove(nonDigits);
    if (kept == typed)
        return;
    // The caret moves back by the number of characters dropped: "12a" with the caret at 3 becomes
    // "12" with it at 2.
    caret = std::max(0, caret - (before - int(kept.size())));
    m_field->setText(kept);
    m_field->setCursorPosition(std::min(caret, int(kept.size())));
}

bool PayoutTextfieldWidget::validate()
{
    std::optional<QString> failed;
    if (m_options.required)
        failed = rules::required(m_label, m_field->text());
    // Runs only when the blank test passed. An optional field's check also gets empty text, so it
    // has to accept that itself.
    if (!failed && m_options.check)
        failed = m_options.check(m_field->text());
    m_error->setText(failed.value_or(QString()));
    m_error->setVisible(failed.has_value());
    AppStyle::setLook(m_field, "invalid", failed.has_value());
    return !failed;
}

void PayoutTextfieldWidget::resetValidation()
{
    m_error->clear();
    m_error->hide();
    AppStyle::setLook(m_field, "invalid", false);
}

}   // namespace payout
