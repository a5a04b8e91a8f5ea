/*
 * Lays out a screen with two app bars, a header and a stack of three pages, and keeps the stack in
 * step with the provider held in the services. The provider's changed signal leads to follow(),
 * which compares the provider with the copies kept here, refills the list when they differ and
 * picks the page. The first show starts load(), which asks the provider to fetch and hands nothing
 * back, so its results reach the view through follow(). Width is handled apart from data:
 * relayout() runs on construction, show and resize and switches between the narrow and wide forms.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_screen.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_header_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_item_list.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_style.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace aiglintfold {

namespace {

constexpr int kBodyMargin = 16;

}   // namespace

AiGlintfoldScreen::AiGlintfoldScreen(GlintfoldServices services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("AiGlintfoldScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString title = QStringLiteral("AI Glintfold");
    ChromeContext chrome;
    // A default context stands in when none is registered, so the bar can be built either way.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);

    // The bottom margin is 0, so the list area runs down to the screen's edge.
    auto *body = m_body = new QVBoxLayout;
    body->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, 0);
    body->setSpacing(kBodyMargin);
    m_header = new AiGlintfoldHeaderWidget(*m_services.tool, this);
    body->addWidget(m_header);

    auto *area = new QWidget(this);
    m_pages = new QStackedLayout(area);
    m_loader = commonLoader(area);
    m_pages->addWidget(m_loader);
    m_empty = new QLabel(l10n::tr("no_items_found"), area);
    m_empty->setObjectName(QStringLiteral("aiGlintfoldNoItems"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(16, theme::color(theme::kGrey500)).applyTo(m_empty);
    m_pages->addWidget(m_empty);
    m_list = new AiGlintfoldItemList(m_services, area);
    m_pages->addWidget(m_list);
    body->addWidget(area, 1);
    column->addLayout(body, 1);

    connect(m_services.tool, &AiGlintfoldProvider::changed, this, &AiGlintfoldScreen::follow);
    // These copies already match the provider when follow() runs below, so it finds no difference
    // and would not fill the list. That is why showItems() is called here directly.
    m_shownItems = m_services.tool->filteredItems();
    m_shownLoading = m_services.tool->isLoading();
    m_list->showItems(m_shownItems);
    follow();
    relayout();
}

QWidget *AiGlintfoldScreen::shownPage() const
{
    return m_pages->currentWidget();
}

void AiGlintfoldScreen::follow()
{
    const AiGlintfoldProvider &tool = *m_services.tool;
    // Only the list and the loading flag concern the list area, not the
    // photo's progress that the other views follow.
    if (tool.isLoading() != m_shownLoading || tool.filteredItems() != m_shownItems) {
        m_shownLoading = tool.isLoading();
        m_shownItems = tool.filteredItems();
        m_list->showItems(m_shownItems);
    }
    // Loading is tested before emptiness, so a list that is still empty during a fetch shows the
    // loader and not the text for no items.
    if (m_shownLoading)
        m_pages->setCurrentWidget(m_loader);
    else if (m_shownItems.isEmpty())
        m_pages->setCurrentWidget(m_empty);
    else
        m_pages->setCurrentWidget(m_list);
}

void AiGlintfoldScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    // A widget gets a show event again after being hidden, so this flag limits loading to one run
    // for each screen object.
    m_opened = true;
    // After the first frame, which shows the lists of the last visit.
    QTimer::singleShot(0, this, [tool = m_services.tool] {
        // The timer is dropped if the screen goes first. Once started, load() works on the
        // provider pointer alone, so it does not need the screen, but the provider must outlive
        // it. Letting go of the task does not cancel it.
        auto loading = load(tool);
        Q_UNUSED(loading);
    });
}

QCoro::Task<> AiGlintfoldScreen::load(AiGlintfoldProvider *tool)
{
    const std::optional<QString> shop = AppPref::isOpen() ? AppPref::getShopId() : std::nullopt;
    // Without a usable shop id nothing is reset or fetched, and the provider keeps the items and
    // filters it had.
    if (!shop || shop->trimmed().isEmpty())
        co_return;
    tool->resetFilters();
    // Both tasks start when called, before either is awaited, so the two fetches can overlap.
    // Awaiting the first on this line would put them one after the other.
    auto items = tool->fetchItemData(*shop);
    auto categories = tool->fetchCategoryData(*shop);
    co_await std::move(items);
    co_await std::move(categories);
}

void AiGlintfoldScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AiGlintfoldScreen::relayout()
{
    const bool narrow = views::isNarrow(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    m_header->setNarrow(narrow);
    // Side by side the fields keep to the start of the row.
    m_body->setAlignment(m_header, narrow ? Qt::Alignment() : Qt::AlignLeft);
    m_list->setNarrow(narrow);
}

}   // namespace aiglintfold
