/*
 * Shows one date of the shared filter on a button and edits it in a modal calendar. The bound
 * given at construction picks the date: boundDate() reads it and store() writes it, so both
 * switches must cover the same cases. The button keeps no date of its own; its text is set only in
 * refresh(), which runs once at construction and then on each change the filter signals.
 */
#include "admin_module/reports_module/view/widgets/report_date_field.h"
#include "core/utils/app_clock.h"

#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "admin_module/reports_module/view/widgets/report_icons.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace reports {

namespace {
constexpr int kIconSize = 20;
constexpr int kIconInset = 12;
}   // namespace

ReportDateField::ReportDateField(ReportFilter &filter, Bound bound, QWidget *parent)
    : QPushButton(parent), m_filter(filter), m_bound(bound), m_today([] { return appclock::today(); })
{
    setObjectName(QStringLiteral("reportDateField"));
    setProperty("variant", "dropdownField");
    // Keeps Enter from pressing this button when it stands in a dialog.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(fieldparts::kFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTextStyles::body(15).applyTo(this);
    connect(this, &QPushButton::clicked, this, &ReportDateField::openCalendar);
    connect(&m_filter, &ReportFilter::changed, this, &ReportDateField::refresh);
    refresh();
}

QDate ReportDateField::lastDate() const
{
    // Asked anew on each call, so with the default clock a field kept past midnight offers the new
    // day.
    return m_today();
}

QDialog *ReportDateField::openCalendar()
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("reportCalendarDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("reportCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(firstDate(), lastDate());
    // Without a date the calendar opens on today, and a date outside the range is pulled to the
    // nearer end: 31 December 1999 opens on 1 January 2000. std::clamp needs its lower end not
    // above its upper one, so a today given to setToday() must not lie before 2000.
    calendar->setSelectedDate(std::clamp(boundDate().value_or(lastDate()), firstDate(), lastDate()));
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setProperty("variant", "accent");
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The dialog belongs to the window and can outlive this field; the pointer is then null and
    // the picked date is dropped.
    const QPointer<ReportDateField> self(this);
    connect(dialog, &QDialog::accepted, dialog, [self, calendar] {
        if (self)
            self->store(calendar->selectedDate());
    });
    // Returns at once, without waiting for the user, so the result can only arrive through the
    // accepted signal above.
    dialog->open();
    return dialog;
}

void ReportDateField::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // Centred in height and measured from the right edge: a field 200 wide and 50 high gets its
    // icon at x 168, y 15.
    const QRect icon(width() - kIconInset - kIconSize, (height() - kIconSize) / 2, kIconSize, kIconSize);
    icons::calendar(theme::color(theme::kBrandTeal)).paint(&painter, icon);
}

std::optional<QDate> ReportDateField::boundDate() const
{
    switch (m_bound) {
    case Bound::SelectedDate:
        return m_filter.selectedDate();
    case Bound::StartDate:
        return m_filter.startDate();
    case Bound::EndDate:
        return m_filter.endDate();
    }
    return std::nullopt;
}

void ReportDateField::store(const QDate &date)
{
    switch (m_bound) {
    case Bound::SelectedDate:
        m_filter.setSelectedDate(date);
        break;
    case Bound::StartDate:
        m_filter.setStartDate(date);
        break;
    case Bound::EndDate:
        m_filter.setEndDate(date);
        break;
    }
}

void ReportDateField::refresh()
{
    const QString shown = m_filter.formatDateOrPlaceholder(boundDate());
    if (shown != text())
        setText(shown);
}

}   // namespace reports
