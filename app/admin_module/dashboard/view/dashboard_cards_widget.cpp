/*
 * Shows the order summary as a grid of cards and keeps their texts current. The constructor builds
 * the grid once from the cards of an empty summary, which settles titles, icons and places. After
 * that, refresh runs cardsOf on the provider's summary and writes only the values and subtitles
 * into the labels it kept. The cards and both label lists share one order, so an index means the
 * same card in all three.
 */
#include "admin_module/dashboard/view/dashboard_cards_widget.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace dashboard {

namespace {

constexpr int kColumns = 4;
constexpr int kIconBox = 44;
constexpr int kIconSize = 24;

QString icon(const char *name)
{
    return QStringLiteral("assets/dashboard/") + QLatin1String(name);
}

QString orders(int count)
{
    return QString::number(count) + QLatin1Char(' ') + l10n::tr("dashboard_overview_orders");
}

}   // namespace

// The order matters beyond the layout: the constructor colours the card at index 6, the void
// orders, differently. Which cards have a subtitle must not depend on the summary, because the
// constructor decides the visibility of each subtitle label once and refresh changes only its
// text.
QList<DashboardCardModel> DashboardCardsWidget::cardsOf(const OrderSummaryModel &s)
{
    const auto money = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
    return {
        {l10n::tr("dashboard_overview_total_sales"), money(s.totalSalesAmount), icon("today_sales_icon.svg"), {}},
        {l10n::tr("dashboard_overview_take_away"), money(s.takeAwayOrdersAmount), icon("takeaway_icon.svg"),
         orders(s.takeAwayOrdersCount)},
        {l10n::tr("dashboard_overview_dine_in"), money(s.dineInOrdersAmount), icon("dinein_icon.svg"),
         orders(s.dineInOrdersCount)},
        {l10n::tr("dashboard_overview_delivery"), money(s.deliveryOrdersAmount), icon("delivery_icon.svg"),
         orders(s.deliveryOrdersCount)},
        {l10n::tr("dashboard_overview_total_order"), QString::number(s.totalOrders), icon("total_order_icon.svg"), {}},
        {l10n::tr("dashboard_overview_online_order"),
         QString::number(s.onlineOrders),
         icon("online_order_icon.svg"),
         {}},
        {l10n::tr("dashboard_overview_void_orders"), QString::number(s.voidOrders), icon("void_order_icon.svg"), {}},
        {l10n::tr("dashboard_overview_order_discount"), money(s.totalDiscountAmount), icon("discount_icon.svg"), {}},
    };
}

DashboardCardsWidget::DashboardCardsWidget(DashboardProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("dashboardCards"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Added first, so the loader has index 0 and the grid index 1; refresh and showsProgress rely
    // on these numbers.
    m_stack->addWidget(commonLoader());

    auto *grid = new QWidget;
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(16);
    cells->setVerticalSpacing(16);
    // An empty summary is enough here, since titles and icons do not depend on the figures.
    const QList<DashboardCardModel> cards = cardsOf({});
    for (int i = 0; i < cards.size(); ++i) {
        const DashboardCardModel &card = cards.at(i);
        auto *frame = new QFrame(grid);
        frame->setProperty("role", "panel");
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        auto *square = new QLabel(frame);
        square->setFixedSize(kIconBox, kIconBox);
        square->setAlignment(Qt::AlignCenter);
        // The void orders stand out in red; the others take the brand colour, faint.
        const bool isVoid = i == 6;
        QColor tint = theme::color(isVoid ? theme::kFailureRed : theme::kBrandTeal);
        // The icon is drawn while the tint is still opaque. Lowering the alpha first would fade
        // the icon along with its background.
        square->setPixmap(svgPixmap(card.icon, QSize(kIconSize, kIconSize), tint, devicePixelRatioF()));
        tint.setAlphaF(0.12);
        // A child widget does not paint its own Window colour by default, so without this the
        // faint square would not appear.
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, tint);
        square->setPalette(palette);
        column->addWidget(square);
        auto *title = new QLabel(card.title, frame);
        title->setObjectName(QStringLiteral("cardTitle"));
        title->setWordWrap(true);
        AppTextStyles::body(14, QColor(0, 0, 0, 150)).applyTo(title);
        column->addWidget(title);
        auto *value = new QLabel(card.value, frame);
        value->setObjectName(QStringLiteral("cardValue"));
        value->setWordWrap(true);
        AppTextStyles::semiBold(20, theme::color(theme::kBlack)).applyTo(value);
        column->addWidget(value);
        auto *subtitle = new QLabel(card.subtitle.value_or(QString()), frame);
        subtitle->setObjectName(QStringLiteral("cardSubtitle"));
        AppTextStyles::body(13, QColor(0, 0, 0, 140)).applyTo(subtitle);
        subtitle->setVisible(card.subtitle.has_value());
        column->addWidget(subtitle);
        column->addStretch(1);
        // Integer division gives the row and the remainder the column: card 6 lands in row 6 / 4 =
        // 1, column 6 % 4 = 2.
        cells->addWidget(frame, i / kColumns, i % kColumns);
        m_values << value;
        m_subtitles << subtitle;
    }
    // Equal stretch factors share the spare width evenly among the columns.
    for (int c = 0; c < kColumns; ++c)
        cells->setColumnStretch(c, 1);
    m_stack->addWidget(grid);

    // Connected first and then called once by hand, because the provider may already hold a
    // summary from an earlier visit, for which no new signal would come.
    connect(&m_provider, &DashboardProvider::changed, this, &DashboardCardsWidget::refresh);
    refresh();
}

bool DashboardCardsWidget::showsProgress() const
{
    return m_stack->currentIndex() == 0;
}

void DashboardCardsWidget::refresh()
{
    // Only a load with nothing to show hides the grid. During a reload the figures already held
    // stay in view until new ones arrive.
    const bool waiting = m_provider.isOrderSummaryLoading() && !m_provider.orderSummary();
    m_stack->setCurrentIndex(waiting ? 0 : 1);
    if (waiting)
        return;
    const QList<DashboardCardModel> cards = cardsOf(m_provider.orderSummary().value_or(OrderSummaryModel()));
    // Walks cards and labels side by side; the second bound keeps the index inside the label
    // lists, which have the same length.
    for (int i = 0; i < cards.size() && i < m_values.size(); ++i) {
        m_values.at(i)->setText(cards.at(i).value);
        m_subtitles.at(i)->setText(cards.at(i).subtitle.value_or(QString()));
    }
}

// Reads the labels themselves, so it also answers while the loader covers the grid.
QStringList DashboardCardsWidget::values() const
{
    QStringList texts;
    for (const QLabel *label : m_values)
        texts << label->text();
    return texts;
}

QStringList DashboardCardsWidget::subtitles() const
{
    QStringList texts;
    for (const QLabel *label : m_subtitles)
        texts << label->text();
    return texts;
}

}   // namespace dashboard
