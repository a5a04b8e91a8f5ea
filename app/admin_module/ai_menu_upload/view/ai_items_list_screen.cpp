/*
 * Shows the scanned categories as cards and imports them on confirmation. The menu provider holds
 * the data: its change signal runs one follow step, which sets the button for a running or idle
 * import and then matches the cards to the provider's categories. To tell what changed, the screen
 * keeps the list it last drew and the button state it last showed. A confirmed import runs as a
 * coroutine that may outlast the screen, then moves on by the entry point the screen was opened
 * from.
 */
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/view/ai_image_custom_button.h"
#include "admin_module/ai_menu_upload/view/ai_menu_expansion_tile.h"
#include "authentication/onboarding/view/onboarding_setup_screen.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_style.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace aimenu {

namespace {

// clang-format off
constexpr char kEmptyListKey[] = "managemenu_no_menu_items_to_preview__scan_your_menu_files_first";
// clang-format on

// The scanned menu replaced the demonstration menu on the server: the
// counter has to fetch it again.
QCoro::Task<> markMenuReplaced()
{
    // Both flags are tried even if the first cannot be stored, and a failure is only logged: the
    // import itself has already succeeded by now.
    auto notDummy = AppPref::setIsDummyData(false);
    if (!co_await std::move(notDummy))
        qWarning() << "menu import: the demonstration-menu flag was not stored";
    auto update = AppPref::setIsUpdateMenu(true);
    if (!co_await std::move(update))
        qWarning() << "menu import: the menu-update flag was not stored";
}

}   // namespace

AiItemsListScreen::AiItemsListScreen(AiMenuEntryPoint entryPoint, QWidget *parent)
    : AiItemsListScreen(getIt().get<AIMenuProvider>(), entryPoint, parent)
{
}

AiItemsListScreen::AiItemsListScreen(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, QWidget *parent)
    : QWidget(parent), m_menu(menu), m_entryPoint(entryPoint)
{
    setObjectName(QStringLiteral("AiItemsListScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString title = l10n::tr("managemenu_ai_scan_menu_1");
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Back closes the review only; the scan and the edits stay in the holder.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(16);
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    m_heading = new QLabel(l10n::tr("managemenu_preview_items"), this);
    m_heading->setObjectName(QStringLiteral("aiPreviewTitle"));
    m_heading->setWordWrap(true);
    headerRow->addWidget(m_heading, 1);
    // Starts without an action and so disabled; the first follow below supplies one.
    m_import = new AiImageCustomButton(l10n::tr("managemenu_confirm___add_items"), {}, this);
    m_import->setObjectName(QStringLiteral("aiImportButton"));
    headerRow->addWidget(m_import);
    content->addLayout(headerRow);

    m_empty = new QLabel(l10n::tr(kEmptyListKey), this);
    m_empty->setObjectName(QStringLiteral("aiNoItemsText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(m_empty);
    // The note and the list take the same place with equal stretch; syncTiles shows exactly one of
    // them.
    content->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("aiCategoryList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(m_scroll);
    list->setAutoFillBackground(false);
    m_tilesLayout = new QVBoxLayout(list);
    m_tilesLayout->setContentsMargins(0, 0, 0, 0);
    m_tilesLayout->setSpacing(12);
    // The stretch stays last and keeps a few cards at the top; cards are inserted by index, before
    // it.
    m_tilesLayout->addStretch(1);
    m_scroll->setWidget(list);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->addWidget(m_scroll, 1);
    column->addLayout(content, 1);

    m_shownAdding = !m_menu.isAddingMenu();   // so the first follow sets the button
    follow();
    connect(&m_menu, &AIMenuProvider::changed, this, &AiItemsListScreen::follow);
    relayout();
}

void AiItemsListScreen::follow()
{
    const bool adding = m_menu.isAddingMenu();
    // Changes that leave the import state alone, such as a removed category, skip the button and
    // only sync the cards.
    if (adding != m_shownAdding) {
        m_shownAdding = adding;
        // No action while an import runs: the button shows disabled.
        m_import->setText(l10n::tr(adding ? "managemenu_adding_items" : "managemenu_confirm___add_items"));
        m_import->setOnPressed(adding ? std::function<void()>() : [this] { startImport(); });
        m_import->updateGeometry();
    }
    syncTiles();
}

// Brings the cards in line with the provider while reusing widgets, because a card holds its own
// fold and fields. A single removal is recognised first, then surplus cards are dropped from the
// end, and the rest are refreshed or created by position.
void AiItemsListScreen::syncTiles()
{
    const QList<MenuCategoryModel> &categories = m_menu.categories();
    // One category removed: its card goes and the cards after it move up
    // with their own fold and fields.
    if (categories.size() == m_shown.size() - 1 && m_tiles.size() == m_shown.size()) {
        // Finds the first position that differs, then checks that the rest is the old list shifted
        // by one. With A, B, C shown and B removed, gone stops at 1, C equals the old entry at 2,
        // and the card at 1 goes.
        int gone = 0;
        while (gone < categories.size() && categories.at(gone) == m_shown.at(gone))
            ++gone;
        bool restMatches = true;
        for (int index = gone; index < categories.size() && restMatches; ++index)
            restMatches = categories.at(index) == m_shown.at(index + 1);
        if (restMatches) {
            AiMenuExpansionTileWidget *tile = m_tiles.takeAt(gone);
            m_tilesLayout->removeWidget(tile);
            // Hidden at once, as the deferred deletion leaves the widget alive until the event
            // loop runs.
            tile->hide();
            // Later: its delete question may still be finishing.
            tile->deleteLater();
        }
    }
    // Surplus cards remain when several categories went at once, or when one went together with an
    // edit; an empty list clears them all.
    while (m_tiles.size() > categories.size()) {
        AiMenuExpansionTileWidget *tile = m_tiles.takeLast();
        m_tilesLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    for (int index = 0; index < categories.size(); ++index) {
        if (index < m_tiles.size()) {
            // Refreshed even when the category is unchanged: after a removal the cards behind it
            // have a new index.
            m_tiles.at(index)->refresh(categories.at(index), index);
            continue;
        }
        auto *tile = new AiMenuExpansionTileWidget(m_menu, categories.at(index), index, m_scroll->widget());
        m_tilesLayout->insertWidget(index, tile);
        m_tiles.append(tile);
    }
    // The next call compares with this copy, so it is taken only once the cards match it.
    m_shown = categories;
    m_empty->setVisible(categories.isEmpty());
    m_scroll->setVisible(!categories.isEmpty());
}

// The coroutine gets its screen as a guarded pointer, so closing the screen mid-import leaves it
// running, and its later checks on the screen fail.
void AiItemsListScreen::startImport()
{
    QCoro::connect(importMenu(this, &m_menu, m_entryPoint), this, [] {});
}

QCoro::Task<> AiItemsListScreen::importMenu(QPointer<AiItemsListScreen> screen, AIMenuProvider *menu,
                                            AiMenuEntryPoint entryPoint)
{
    Navigator &navigator = navigatorKey();
    auto adding = menu->addMenu();
    const bool added = co_await std::move(adding);
    // Refused: every edit stays on screen for another try.
    if (!added)
        co_return;
    menu->resetState();
    switch (entryPoint) {
    case AiMenuEntryPoint::admin: {
        auto marking = markMenuReplaced();
        co_await std::move(marking);
        // The user may have left or opened another screen while the calls ran; popping then would
        // close the wrong one.
        if (screen && navigator.current() == screen)
            navigator.pop();
        if (const nav::Function<nav::Id::ManageMenu> manageMenu = nav::registry().get<nav::Id::ManageMenu>())
            navigator.push(manageMenu());
        break;
    }
    case AiMenuEntryPoint::onboarding:
        // The sign-up ends on the setup screen, which logs the new shop in
        // with the menu just saved instead of the demo one.
        navigator.pushAndRemoveAll(new onboarding::OnboardingSetupScreen(false));
        break;
    case AiMenuEntryPoint::dummyMenuReplace: {
        auto marking = markMenuReplaced();
        co_await std::move(marking);
        // Opening the home screen clears the whole stack, this screen included, so a separate pop
        // is needed only when there is no home to open.
        if (const nav::Function<nav::Id::AdminDashboard> home = nav::registry().get<nav::Id::AdminDashboard>())
            navigator.pushAndRemoveAll(home());
        else if (screen && navigator.current() == screen)
            navigator.pop();
        break;
    }
    }
}

void AiItemsListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width before the first show need not be the final one, so the choice of bar is made
    // again here.
    relayout();
}

void AiItemsListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AiItemsListScreen::relayout()
{
    // One flag drives both bars, so exactly one of them is shown, and the heading drops from size
    // 22 to 18 with it.
    const bool narrow = Responsive::isMobile(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    AppTextStyles::semiBold(narrow ? 18 : 22, theme::color(theme::kBlack)).applyTo(m_heading);
}

}   // namespace aimenu
