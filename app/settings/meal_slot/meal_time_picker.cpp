/*
 * Lets the user pick a time of day from three boxes: hour, minute, and AM or PM. Each entry
 * carries a number as its item data, so time() adds and reads numbers without parsing the shown
 * text, and setTime() goes the opposite way. open() creates and presents the dialog, and the
 * callback receives the time only when the dialog is accepted.
 */
#include "settings/meal_slot/meal_time_picker.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {

QComboBox *pickerBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMinimumHeight(44);
    AppTextStyles::semiBold(18).applyTo(box);
    return box;
}

}   // namespace

MealTimePicker::MealTimePicker(QTime start, std::function<void(QTime)> chosen, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mealTimePicker"));
    setFixedWidth(340);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto *title = new QLabel(l10n::tr("setting_select_time"), this);
    AppTextStyles::semiBold(16).applyTo(title);
    column->addWidget(title);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_hour = pickerBox(QStringLiteral("mealHourBox"), this);
    // The entry shown as 12 stores 0, so adding the period's 0 or 12 gives the 24-hour value: 12
    // AM is 0, 12 PM is 12 and 7 PM is 19.
    for (int hour = 1; hour <= 12; ++hour)
        m_hour->addItem(QString::number(hour), hour % 12);
    row->addWidget(m_hour, 1);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    AppTextStyles::semiBold(18).applyTo(colon);
    row->addWidget(colon);
    m_minute = pickerBox(QStringLiteral("mealMinuteBox"), this);
    for (int minute = 0; minute < 60; ++minute)
        m_minute->addItem(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')), minute);
    row->addWidget(m_minute, 1);
    m_period = pickerBox(QStringLiteral("mealPeriodBox"), this);
    m_period->addItem(QStringLiteral("AM"), 0);
    m_period->addItem(QStringLiteral("PM"), 12);
    row->addWidget(m_period, 1);
    column->addLayout(row);
    // Must follow the filling of the boxes, since it selects among their entries.
    setTime(start);

    const dialogparts::AnswerButtons answers = dialogparts::addAnswerButtons(
        this, column, l10n::tr("cancel"), l10n::tr("ok"), QStringLiteral("okButton"), "primary");
    m_ok = answers.accept;
    // An empty callback is allowed. The time is read on acceptance, so it reflects the last
    // selection.
    connect(this, &QDialog::accepted, this, [this, chosen = std::move(chosen)] {
        if (chosen)
            chosen(time());
    });
}

QTime MealTimePicker::time() const
{
    // The hour runs from 0 + 0 to 11 + 12 = 23, so a selection in each box always makes a valid
    // time.
    return QTime(m_hour->currentData().toInt() + m_period->currentData().toInt(), m_minute->currentData().toInt());
}

void MealTimePicker::setTime(QTime time)
{
    // An invalid start opens the picker at 12:00 AM.
    if (!time.isValid())
        time = QTime(0, 0);
    // For 15:20 this looks up 15 % 12 = 3, then takes minute entry 20 and PM. The minute works as
    // an index because the entries were added in order from 0.
    m_hour->setCurrentIndex(m_hour->findData(time.hour() % 12));
    m_minute->setCurrentIndex(time.minute());
    m_period->setCurrentIndex(time.hour() < 12 ? 0 : 1);
}

MealTimePicker *MealTimePicker::open(QTime start, std::function<void(QTime)> chosen, QWidget *host)
{
    // The host must not be null, as its window becomes the parent. The picker is deleted on
    // closing, so the returned pointer is good only until then.
    auto *picker = new MealTimePicker(start, std::move(chosen), host->window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    dialogparts::presentDismissible(picker, host);
    return picker;
}

}   // namespace settings
