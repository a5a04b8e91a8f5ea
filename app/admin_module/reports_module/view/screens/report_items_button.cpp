#include "admin_module/reports_module/view/screens/report_items_button.h"

#include "admin_module/reports_module/controller/order_item_detail.h"
#include "admin_module/reports_module/view/widgets/item_detail_dialog.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPointer>

namespace reports {

namespace {

constexpr int kSpinnerSize = 16;

}   // namespace

ReportItemsButton::ReportItemsButton(OrderItemDetail &items, QString orderId, QWidget *parent, QString labelKey)
    : QPushButton(parent), m_items(items), m_orderId(std::move(orderId)), m_labelKey(std::move(labelKey))
{
    setObjectName(QStringLiteral("reportItemsButton"));
    setProperty("variant", "primary");
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    AppTextStyles::body(13, theme::color(theme::kWhite)).applyTo(this);
    setMinimumHeight(30);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(kSpinnerSize, theme::color(theme::kWhite), this);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_spinner, 0, Qt::AlignCenter);
    const QString label = l10n::tr(m_labelKey);
    setMinimumWidth(std::max(fontMetrics().horizontalAdvance(label) + 24, kSpinnerSize + 24));
    connect(this, &QPushButton::clicked, this, [this] { open(); });
    connect(&m_items, &OrderItemDetail::changed, this, [this] { refresh(m_orderId); });
    refresh(m_orderId);
}

void ReportItemsButton::refresh(const QString &orderId)
{
    m_orderId = orderId;
    const bool loading = m_items.isLoading(m_orderId);
    setText(loading ? QString() : l10n::tr(m_labelKey));
    m_spinner->setVisible(loading);
}

bool ReportItemsButton::isSpinning() const
{
    return m_spinner->isVisibleTo(this);
}

QCoro::Task<> ReportItemsButton::open()
{
    if (m_items.isLoading(m_orderId))
        co_return;
    const QPointer<ReportItemsButton> self(this);
    OrderItemDetail &items = m_items;
    auto loading = items.fetch(m_orderId);
    co_await std::move(loading);
    // The screen may have gone, or be covered by another one, meanwhile.
    if (!self || !self->isVisible())
        co_return;
    ItemDetailDialog::open(self, items);
}

}   // namespace reports
