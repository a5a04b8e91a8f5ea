#include "settings/meal_slot/meal_time_picker.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace settings {

MealTimePicker::MealTimePicker(QTime start, std::function<void(QTime)> chosen, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mealTimePicker"));
    setFixedWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto *title = new QLabel(l10n::tr("setting_select_time"), this);
    AppTextStyles::semiBold(16).applyTo(title);
    column->addWidget(title);
    m_editor = new QTimeEdit(start, this);
    m_editor->setObjectName(QStringLiteral("mealTimeEditor"));
    m_editor->setDisplayFormat(QStringLiteral("h:mm AP"));
    m_editor->setMinimumHeight(44);
    AppTextStyles::semiBold(20).applyTo(m_editor);
    column->addWidget(m_editor);
    const dialogparts::AnswerButtons answers = dialogparts::addAnswerButtons(
        this, column, l10n::tr("cancel"), l10n::tr("ok"), QStringLiteral("okButton"), "primary");
    m_ok = answers.accept;
    connect(this, &QDialog::accepted, this, [this, chosen = std::move(chosen)] {
        if (chosen)
            chosen(m_editor->time());
    });
}

MealTimePicker *MealTimePicker::open(QTime start, std::function<void(QTime)> chosen, QWidget *host)
{
    auto *picker = new MealTimePicker(start, std::move(chosen), host->window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    dialogparts::presentDismissible(picker, host);
    return picker;
}

}   // namespace settings
