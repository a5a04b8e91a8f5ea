/*
 * Builds the fields that the current period needs, with a get-data button after them, and checks
 * the dates before a load. A new period, or a window that crosses the phone limit, throws the
 * whole content away and builds it again in rebuild(); other window changes only set new widths in
 * fitWidths(). The fields are held by guarded pointers, which turn null when the content is
 * deleted, so code here must test them before use.
 */
#include "admin_module/reports_module/view/widgets/report_filter_panel.h"

#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/months_drop_down.h"
#include "admin_module/reports_module/view/widgets/report_filter_item.h"
#include "admin_module/reports_module/view/widgets/years_drop_down.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QEvent>

namespace reports {

namespace {

constexpr double kWideFraction = 0.3;
constexpr double kMobileFraction = 0.9;
// Lines the button up with the fields under their captions.
constexpr int kButtonDrop = 24;
constexpr int kPanelSpacing = 16;

}   // namespace

ReportFilterPanel::ReportFilterPanel(ReportFilter &reportFilter, const QString &filter, GetData getData,
                                     QWidget *parent)
    : QWidget(parent), m_reportFilter(reportFilter), m_filter(filter), m_getData(std::move(getData))
{
    setObjectName(QStringLiteral("reportFilterPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stops the layout from putting a minimum size on the panel, in keeping with the zero width of
    // minimumSizeHint().
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    rebuild();
    // The direction of the line and the place of the button are fixed when the content is built,
    // so crossing the phone limit needs a rebuild, not just new widths.
    Responsive::followWindow(this, [this] {
        if (Responsive::isMobile(this) != m_builtMobile)
            rebuild();
        else
            fitWidths();
    });
}

QSize ReportFilterPanel::minimumSizeHint() const
{
    return QSize(0, QWidget::minimumSizeHint().height());
}

void ReportFilterPanel::setFilter(const QString &filter)
{
    // The bar calls this on each change of the filter, not only of its period. Rebuilding for the
    // same period would delete the fields while the user is working with them.
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
}

QCoro::Task<> ReportFilterPanel::getData()
{
    if (!m_getData)
        co_return;
    // Only these two periods can lack a date; "Custom" needs both ends, so a start date alone
    // still stops here.
    if (m_filter == QLatin1String(period::kDayWise) || m_filter == QLatin1String(period::kCustom)) {
        const bool ready = m_filter == QLatin1String(period::kDayWise)
                               ? m_reportFilter.selectedDate().has_value()
                               : m_reportFilter.startDate().has_value() && m_reportFilter.endDate().has_value();
        if (!ready) {
            CustomToast::showFailedCustomToast(l10n::tr(
                m_filter == QLatin1String(period::kDayWise) ? "please_select_date" : "please_select_both_dates"));
            co_return;
        }
        // Started, not awaited: the table's loader shows the wait.
        m_getData();
        co_return;
    }
    // The local copy lives in the coroutine's frame, so the callback and what it captured stay
    // alive until the load ends, even if the panel is deleted meanwhile.
    GetData load = m_getData;
    auto loading = load();
    co_await std::move(loading);
}

void ReportFilterPanel::rebuild()
{
    // Takes the old fields and button with it, which also clears their pointers. On the first run
    // there is no content, and deleting null does nothing.
    delete m_content.data();
    const bool mobile = Responsive::isMobile(this);
    m_builtMobile = mobile;
    const bool months = m_filter == QLatin1String(period::kMonthWise);
    // "Month Wise" needs a year as well, so it sets both flags and gets two drop-downs.
    const bool years = months || m_filter == QLatin1String(period::kYearWise);
    const bool dayWise = m_filter == QLatin1String(period::kDayWise);
    const bool custom = m_filter == QLatin1String(period::kCustom);
    if (!years && !dayWise && !custom) {
        setVisible(false);
        return;
    }

    auto *content = new QWidget(this);
    m_content = content;
    auto *line = new QBoxLayout(mobile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kPanelSpacing);
    // On phones no alignment is given, so an item may fill its cell; in a row each keeps its own
    // height at the top.
    const Qt::Alignment place = mobile ? Qt::Alignment() : Qt::AlignTop;
    if (months) {
        m_months = new MonthsDropDown(m_reportFilter, content);
        line->addWidget(m_months, 0, place);
    }
    if (years) {
        m_years = new YearsDropDown(m_reportFilter, content);
        line->addWidget(m_years, 0, place);
    }
    if (dayWise || custom) {
        m_dates = new DatePicker(m_reportFilter, dayWise ? CustomDatePickerMode::single : CustomDatePickerMode::range,
                                 mobile ? Qt::Vertical : Qt::Horizontal, content);
        line->addWidget(m_dates, 0, place);
    }
    m_button = new GetDataButtonWidget([this]() { return getData(); });
    if (mobile) {
        m_button->setParent(content);
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->addWidget(m_button);
    } else {
        auto *dropped = new QWidget(content);
        auto *holder = new QVBoxLayout(dropped);
        holder->setContentsMargins(0, kButtonDrop, 0, 0);
        m_button->setParent(dropped);
        holder->addWidget(m_button);
        line->addWidget(dropped, 0, Qt::AlignTop);
        line->addStretch(1);
    }
    layout()->addWidget(content);
    fitWidths();
    setVisible(true);
}

void ReportFilterPanel::fitWidths()
{
    const double window = Responsive::windowWidth(this);
    if (window <= 0)
        return;
    // The fraction follows the layout that was built: a window of 1000 gives fields of 300 in the
    // row, and one of 400 gives 360 in the column.
    const int width = int(window * (m_builtMobile ? kMobileFraction : kWideFraction));
    if (m_months)
        m_months->setFixedWidth(width);
    if (m_years)
        m_years->setFixedWidth(width);
    if (m_dates)
        m_dates->setFieldWidth(width);
}

}   // namespace reports
