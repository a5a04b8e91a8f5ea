/*
 * Holds the amount rule and the small widget builders the end-of-day views share. Amounts that are
 * missing or unreadable count as 0, so one bad text does not stop a calculation. Each builder
 * returns a new widget that belongs to the parent passed in.
 */
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"

#include "core/utils/text_form.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace endday {

double amountOf(const QString &text)
{
    return textform::decimalOfText(text).value_or(0);
}

double amountOf(const std::optional<QString> &text)
{
    return text ? amountOf(*text) : 0;
}

QFrame *panelFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setProperty("role", "panel");
    return frame;
}

QLabel *panelTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("panelTitle"));
    AppTextStyles::semiBold(16).applyTo(title);
    return title;
}

QLabel *tealLabel(const QString &text, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    const QColor teal = theme::color(theme::kBrandTeal);
    (bold ? AppTextStyles::semiBold(14, teal) : AppTextStyles::body(14, teal)).applyTo(label);
    return label;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

QLineEdit *amountField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    // Checked as a whole at each edit: an edit that would break it is refused
    // and the previous text stays.
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    // Accepts "", ".", "12." and ".5" but not "1.2.3" or "-5", so a caller still has to check for
    // an empty field. It limits what is typed or pasted, not setText(), which is how the read-only
    // difference field can show a negative amount.
    field->setValidator(new QRegularExpressionValidator(pattern, field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumHeight(40);
    return field;
}

}   // namespace endday
