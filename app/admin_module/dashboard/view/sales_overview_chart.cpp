#include "admin_module/dashboard/view/sales_overview_chart.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/dashboard/view/dashboard_format.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace dashboard {

namespace {

constexpr double kAspect = 4.5;
// Below this the bars and the value labels have no room (a narrow window).
constexpr int kMinChartHeight = 200;
// Value labels stand this far apart at least; fewer steps on a short chart.
constexpr int kStepHeight = 40;
constexpr int kMaxValueSteps = 5;
constexpr int kLabelGap = 8;
constexpr int kLabelMaxWidth = 120;
constexpr int kAnimationMs = 150;

// The axes take each label once: a repeated name gets invisible marks.
QStringList distinct(const QStringList &labels)
{
    QStringList unique;
    for (const QString &label : labels) {
        QString text = label;
        while (unique.contains(text))
            text += QChar(0x200B);
        unique << text;
    }
    return unique;
}

QString visible(QString label)
{
    label.remove(QChar(0x200B));
    return label;
}

}   // namespace

SalesOverviewChart::SalesOverviewChart(DashboardProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("salesOverviewChart"));
    setProperty("role", "panel");
    m_choices = {{l10n::tr("dashboard_overview_this_week"), DashboardProvider::kThisWeek},
                 {l10n::tr("dashboard_overview_month_wise"), DashboardProvider::kThisMonth},
                 {l10n::tr("dashboard_overview_year_wise"), DashboardProvider::kThisYear}};

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("dashboard_overview_sales_overview"), this);
    title->setWordWrap(true);
    AppTextStyles::semiBold(18, theme::color(theme::kBlack)).applyTo(title);
    header->addWidget(title, 1);
    for (const auto &[label, code] : std::as_const(m_choices)) {
        auto *button = new QPushButton(label, this);
        button->setProperty("variant", "floorChip");
        button->setProperty("periodCode", code);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, code = code] { m_provider.setSelectedFilter(code); });
        header->addWidget(button);
        m_buttons << button;
    }
    column->addLayout(header);

    m_area = new QWidget(this);
    m_stack = new QStackedLayout(m_area);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(commonLoader());
    auto *empty = new QLabel(l10n::tr("no_data_available"));
    empty->setObjectName(QStringLiteral("chartEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(empty);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(0, 24, 0, 0));
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(kAnimationMs);
    m_series = new QBarSeries;
    m_set = new QBarSet(QString());
    m_set->setColor(theme::color(theme::kBrandTeal));
    m_set->setBorderColor(theme::color(theme::kBrandTeal));
    m_series->append(m_set);
    m_chart->addSeries(m_series);

    m_days = new QBarCategoryAxis;
    m_days->setGridLineVisible(false);
    m_days->setLinePen(QPen(QColor(0, 0, 0, 90), 1));
    m_chart->addAxis(m_days, Qt::AlignBottom);
    m_series->attachAxis(m_days);
    m_values = new QCategoryAxis;
    m_values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_values->setLineVisible(false);
    QPen grid(QColor(158, 158, 158, 128), 1);
    grid.setDashPattern({5, 5});
    grid.setCosmetic(true);
    m_values->setGridLinePen(grid);
    m_chart->addAxis(m_values, Qt::AlignLeft);
    m_series->attachAxis(m_values);

    m_view = new QChartView(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setInteractive(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(m_view);
    column->addWidget(m_area);

    connect(m_chart, &QChart::plotAreaChanged, this, &SalesOverviewChart::layoutBars);
    connect(&m_provider, &DashboardProvider::changed, this, &SalesOverviewChart::refresh);
    refresh();
}

SalesOverviewChart::~SalesOverviewChart() = default;

SalesOverviewChart::Shown SalesOverviewChart::shown() const
{
    switch (m_stack->currentIndex()) {
    case 0:
        return Shown::Progress;
    case 1:
        return Shown::Empty;
    default:
        return Shown::Chart;
    }
}

QString SalesOverviewChart::highlighted() const
{
    for (const QPushButton *button : m_buttons)
        if (button->property("selected").toBool())
            return button->property("periodCode").toString();
    return {};
}

QPushButton *SalesOverviewChart::choiceButton(const QString &code) const
{
    for (QPushButton *button : m_buttons)
        if (button->property("periodCode").toString() == code)
            return button;
    return nullptr;
}

QStringList SalesOverviewChart::dayLabels() const
{
    QStringList labels;
    for (const QString &label : m_days->categories())
        labels << visible(label);
    return labels;
}

QStringList SalesOverviewChart::valueAxisLabels() const
{
    QStringList labels;
    for (const QString &label : m_values->categoriesLabels())
        labels << visible(label);
    return labels;
}

int SalesOverviewChart::barWidthPixels() const
{
    return barWidthFor(m_provider.selectedFilter());
}

void SalesOverviewChart::refresh()
{
    for (QPushButton *button : std::as_const(m_buttons))
        AppStyle::setLook(button, "selected", button->property("periodCode").toString() == m_provider.selectedFilter());

    const auto &points = m_provider.orderOverviewList();
    if (m_provider.isOrderOverviewLoading()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (points.isEmpty()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    QStringList days;
    QList<qreal> values;
    double largest = 0;
    m_barTexts.clear();
    for (const auto &point : points) {
        days << point.dayName;
        values << point.totalSales;
        largest = std::max(largest, point.totalSales);
        m_barTexts << (point.totalSales != 0 ? CurrencyFormatter::toCurrency(point.totalSales) : QString());
    }
    m_barValues = values;
    m_axisTop = valueAxisTop(largest);

    m_set->remove(0, m_set->count());
    m_set->append(values);
    m_days->setCategories(distinct(days));
    m_days->setRange(m_days->categories().constFirst(), m_days->categories().constLast());
    setValueAxis();
    m_stack->setCurrentIndex(2);
    layoutBars();
}

void SalesOverviewChart::setValueAxis()
{
    const int steps = std::clamp(m_area->height() / kStepHeight, 2, kMaxValueSteps);
    for (const QString &label : m_values->categoriesLabels())
        m_values->remove(label);
    m_values->setStartValue(0);
    QStringList labels;
    for (int k = 0; k <= steps; ++k)
        labels << formatAxisLabel(m_axisTop * k / steps);
    labels = distinct(labels);
    for (int k = 0; k <= steps; ++k)
        m_values->append(labels.at(k), m_axisTop * k / steps);
    m_values->setRange(0, m_axisTop);
}

void SalesOverviewChart::layoutBars()
{
    // The width in pixels is fixed by the period: the series takes it as a
    // share of a day's column.
    const QRectF plot = m_chart->plotArea();
    const int count = int(m_barValues.size());
    if (count > 0 && plot.width() > 0)
        m_series->setBarWidth(std::clamp(barWidthPixels() / (plot.width() / count), 0.01, 1.0));

    while (m_barLabels.size() > count)
        delete m_barLabels.takeLast();
    QFont font = AppTextStyles::body(11).font;
    const QFontMetrics metrics(font);
    for (int i = 0; i < count; ++i) {
        if (i >= m_barLabels.size()) {
            auto *label = new QGraphicsSimpleTextItem(m_chart);
            label->setFont(font);
            label->setBrush(QColor(0, 0, 0, 200));
            m_barLabels << label;
        }
        QGraphicsSimpleTextItem *label = m_barLabels.at(i);
        const QString text = metrics.elidedText(m_barTexts.value(i), Qt::ElideRight, kLabelMaxWidth);
        label->setText(text);
        label->setVisible(!text.isEmpty());
        const QPointF top = m_chart->mapToPosition(QPointF(i, m_barValues.at(i)), m_series);
        const QRectF box = label->boundingRect();
        label->setPos(top.x() - box.width() / 2, top.y() - kLabelGap - box.height());
    }
}

void SalesOverviewChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int inner = width() - 32;
    if (inner <= 0)
        return;
    const int height = std::max(kMinChartHeight, int(inner / kAspect));
    if (height == m_area->height())
        return;
    m_area->setFixedHeight(height);
    // Smaller axis texts on a narrow window, so that the names still fit.
    QFont axisFont = AppTextStyles::body(Responsive::isMobile(this) ? 9 : 12).font;
    m_days->setLabelsFont(axisFont);
    m_values->setLabelsFont(axisFont);
    if (!m_barValues.isEmpty())
        setValueAxis();
}

}   // namespace dashboard
