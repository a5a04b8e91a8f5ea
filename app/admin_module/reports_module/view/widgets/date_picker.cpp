/*
 * Lays out one or two captioned date fields bound to the shared report filter, the number being
 * settled by the mode when the widget is built. Each field is kept twice, bare for callers and as
 * its captioned holder for sizing. The two lists are filled together, so the same index stands for
 * the same date in both.
 */
#include "admin_module/reports_module/view/widgets/date_picker.h"

#include "admin_module/reports_module/view/widgets/report_date_field.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "localization/app_localizations.h"

#include <QBoxLayout>

namespace reports {

DatePicker::DatePicker(ReportFilter &filter, CustomDatePickerMode mode, Qt::Orientation axis, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("reportDatePicker"));
    auto *layout = new QBoxLayout(axis == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const auto add = [&](const char *captionKey, ReportDateField::Bound bound) {
        auto *field = new ReportDateField(filter, bound);
        m_fields.append(field);
        QWidget *holder = fieldparts::captioned(l10n::tr(captionKey) + QStringLiteral(" :"), field, this);
        m_captioned.append(holder);
        layout->addWidget(holder);
    };
    if (mode == CustomDatePickerMode::single) {
        add("select_date", ReportDateField::Bound::SelectedDate);
    } else {
        add("from_date", ReportDateField::Bound::StartDate);
        add("to_date", ReportDateField::Bound::EndDate);
    }
}

void DatePicker::setFieldWidth(int width)
{
    // Widths go on the holders rather than the fields, so caption and field stay equally wide.
    for (QWidget *holder : std::as_const(m_captioned)) {
        if (width > 0)
            holder->setFixedWidth(width);
        else
            holder->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

}   // namespace reports
