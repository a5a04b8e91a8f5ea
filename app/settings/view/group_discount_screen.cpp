/*
 * Keeps the cards in step with the provider, which owns the excluded categories and items. A click
 * on a tick box writes straight to the provider; sync(), run on its changed signal, picks the
 * visible page, rebuilds the cards if the category ids differ and then copies the exclusions back
 * into the boxes. The screen itself holds no exclusions, just the widgets, the ids they were built
 * for and which cards are open. The load starts with the first show, and save() hands over to the
 * provider and turns its result into a toast.
 */
#include "settings/view/group_discount_screen.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "settings/group_discount/group_discount_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDebug>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace settings {

namespace {

// These are positions in m_pages, so they must match the order in which the constructor adds the
// loader, the scroll area and the empty state.
enum ExclusionPage { ExclusionLoaderPage = 0, ExclusionListPage = 1, ExclusionEmptyPage = 2 };

// Serves twice: translated as the title of both bars, and untranslated as the key of the phone
// bar's help video.
const QString kExclusionTitleKey = QStringLiteral("setting_non_discountable_items_categories");

QWidget *exclusionEmptyState(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("\u25A4"), holder);
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(96, 96);
    icon->setStyleSheet(QStringLiteral("background:#F5F5F5; border-radius:48px; font-size:40px; color:#9E9E9E;"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("setting_no_category_found"), holder);
    title->setStyleSheet(QStringLiteral("font-size:18px; font-weight:600;"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(l10n::tr("setting_please_add_categories_to_get_started"), holder);
    hint->setStyleSheet(QStringLiteral("color:#757575;"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    // With a stretch of 1 above and 2 below, the block sits above the middle: of 300 spare pixels,
    // 100 go over it and 200 under it.
    column->addStretch(2);
    return holder;
}

}   // namespace

GroupDiscountScreen::GroupDiscountScreen(GroupDiscountProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("GroupDiscountScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a registered context the admin bar gets a default-constructed one, so the screen can
    // be built before that service exists.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Both bars are created and share the column; showEvent() and resizeEvent() leave one of them
    // visible, depending on the width.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr(kExclusionTitleKey), chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = l10n::tr(kExclusionTitleKey);
    phone.showHelpVideo = true;
    phone.helpVideoKey = kExclusionTitleKey;
    m_mobileBar = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(m_mobileBar);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(commonLoader(m_pages));
    auto *scroller = new QScrollArea(m_pages);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPage = new QWidget(scroller);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(24, 16, 24, 16);
    m_list->setSpacing(12);
    scroller->setWidget(m_listPage);
    m_pages->addWidget(scroller);
    m_pages->addWidget(exclusionEmptyState(m_pages));
    column->addWidget(m_pages, 1);

    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 16, 12);
    m_save = new BusyButton(l10n::tr("save"), QStringLiteral("primary"), bar);
    m_save->setMinimumHeight(theme::kFullWidthButtonHeight);
    connect(m_save, &QPushButton::clicked, this, &GroupDiscountScreen::save);
    barRow->addWidget(m_save);
    column->addWidget(bar);

    connect(&m_provider, &GroupDiscountProvider::changed, this, &GroupDiscountScreen::sync);
    // The signal reports later changes only, so this first call shows what the provider already
    // holds.
    sync();
}

// Returns null for an id without a card, which includes the time before the first build. A rebuild
// deletes the boxes, so the pointer must not be kept across one.
QCheckBox *GroupDiscountScreen::categoryBox(int categoryId) const
{
    for (const CategoryRow &row : m_rows) {
        if (row.id == categoryId)
            return row.box;
    }
    return nullptr;
}

QCheckBox *GroupDiscountScreen::itemBox(int categoryId, int itemId) const
{
    for (const CategoryRow &row : m_rows) {
        // An unknown item in a known category also gives null, since value() falls back to a null
        // pointer.
        if (row.id == categoryId)
            return row.items.value(itemId);
    }
    return nullptr;
}

// The open state is remembered by id in m_expanded even when no card has that id yet;
// rebuildList() passes the remembered state back in here, which is how a card stays open across a
// rebuild.
void GroupDiscountScreen::setExpanded(int categoryId, bool expanded)
{
    if (expanded)
        m_expanded.insert(categoryId);
    else
        m_expanded.remove(categoryId);
    for (const CategoryRow &row : std::as_const(m_rows)) {
        if (row.id != categoryId)
            continue;
        row.body->setVisible(expanded);
        row.arrow->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
        // The open card's arrow in the brand teal, a closed one's in grey.
        row.arrow->setStyleSheet(expanded ? QStringLiteral("color:#0AA89E;") : QStringLiteral("color:#9E9E9E;"));
    }
}

void GroupDiscountScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const bool phone = Responsive::isMobile(this);
    m_adminBar->setVisible(!phone);
    m_mobileBar->setVisible(phone);
    // Showing the screen again after it was hidden must not start a second load.
    if (m_started)
        return;
    m_started = true;
    // After the first frame; until the load ends the screen shows what the
    // holder already has.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.getNoDiscountGroup(), this, [] {}); });
}

void GroupDiscountScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool phone = Responsive::isMobile(this);
    m_adminBar->setVisible(!phone);
    m_mobileBar->setVisible(phone);
}

// Loading is tested before emptiness, so a list that is still empty during the download shows the
// loader and not the empty state. The early returns leave the cards and m_builtIds alone, so the
// same catalogue can be shown again without a rebuild.
void GroupDiscountScreen::sync()
{
    // Set ahead of the early returns so that the button follows the saving state on whichever page
    // is shown.
    m_save->setBusy(m_provider.isSaving());
    if (m_provider.isLoading()) {
        m_pages->setCurrentIndex(ExclusionLoaderPage);
        return;
    }
    const QList<shop::ShopCategoryModel> &categories = m_provider.categoryList();
    if (categories.isEmpty()) {
        m_pages->setCurrentIndex(ExclusionEmptyPage);
        return;
    }
    // Ids in list order, repeats included, just as rebuildList() records them. Order counts: 3, 5
    // and 5, 3 are different catalogues and lead to a rebuild.
    QList<int> ids;
    for (const shop::ShopCategoryModel &category : categories)
        ids.append(category.id);
    // The rows are rebuilt only for another catalogue: a tick box must not
    // be deleted inside its own signal, and open cards stay open.
    if (ids != m_builtIds)
        rebuildList();
    // Runs after a possible rebuild because new boxes start unticked.
    syncTicks();
    m_pages->setCurrentIndex(ExclusionListPage);
}

void GroupDiscountScreen::rebuildList()
{
    // Empties the layout from the front: heading, cards and the closing stretch, which has no
    // widget. takeAt() hands over the layout item, so it is deleted here, while the widget goes
    // through deleteLater() and is hidden at once because it lives on until the event loop runs.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The rows point at the widgets just given up, so they are dropped before new ones are added.
    m_rows.clear();
    m_builtIds.clear();
    auto *heading =
        new QLabel(l10n::tr("setting_select_the_categories_and_items_where_discounts_should_not_apply"), m_listPage);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size:16px; font-weight:600;"));
    m_list->addWidget(heading);

    QSet<int> built;
    for (const shop::ShopCategoryModel &category : m_provider.categoryList()) {
        // Recorded before the duplicate check so that the list equals the one sync() builds. For
        // ids 4, 7, 4 it holds all three although two cards are made; without the repeat the
        // comparison would fail and rebuild on each change.
        m_builtIds.append(category.id);
        if (built.contains(category.id))
            continue;   // the first category of an id is the one listed in full
        built.insert(category.id);
        const int categoryId = category.id;
        auto *card = new QFrame(m_listPage);
        card->setObjectName(QStringLiteral("discountCategoryCard"));
        // The selector names the card, which keeps the border and background off the widgets
        // inside it.
        card->setStyleSheet(QStringLiteral("#discountCategoryCard { background:white; border:1px solid #E0E0E0; "
                                           "border-radius:16px; }"));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 8, 12, 8);
        auto *head = new QHBoxLayout;
        // A single ampersand in a button text marks a shortcut key and is not drawn, so "Fish &
        // Chips" is passed as "Fish && Chips". The replacement works on a copy because the model
        // is const.
        auto *box = new QCheckBox(QString(category.categoryName).replace(QLatin1Char('&'), QStringLiteral("&&")), card);
        box->setStyleSheet(QStringLiteral("font-size:16px; font-weight:600;"));
        // toggled also fires when code changes the box, which is why syncTicks() blocks signals
        // while it sets the ticks.
        connect(box, &QCheckBox::toggled, this,
                [this, categoryId](bool ticked) { m_provider.setDiscount(categoryId, ticked); });
        head->addWidget(box, 1);
        auto *arrow = new QToolButton(card);
        arrow->setAutoRaise(true);
        head->addWidget(arrow);
        cardColumn->addLayout(head);

        auto *body = new QFrame(card);
        body->setObjectName(QStringLiteral("discountItemPanel"));
        body->setStyleSheet(QStringLiteral(
            "#discountItemPanel { background:#F5F5F5; border-radius:12px; } QCheckBox { padding:6px; }"));
        auto *items = new QVBoxLayout(body);
        CategoryRow row{categoryId, box, body, arrow, {}};
        // A category without an item list is treated like one with an empty list: both show the
        // note below.
        const QList<shop::ShopItemModel> listed = category.items.value_or(QList<shop::ShopItemModel>{});
        if (listed.isEmpty()) {
            auto *none = new QLabel(l10n::tr("setting_no_items_in_this_category"), body);
            none->setAlignment(Qt::AlignCenter);
            items->addWidget(none);
        }
        for (const shop::ShopItemModel &item : listed) {
            const QString idText = QString::number(item.itemId);
            auto *itemBox = new QCheckBox(QString(item.itemName).replace(QLatin1Char('&'), QStringLiteral("&&")), body);
            connect(itemBox, &QCheckBox::toggled, this, [this, categoryId, idText](bool ticked) {
                // The provider takes the whole id list of a category, so the current one is
                // copied, changed and handed back. With "11" and "12" excluded, unticking 11
                // passes just "12"; with no entry yet, ticking 11 passes "11".
                const auto found = m_provider.discountMap().find(categoryId);
                QStringList ids = found == m_provider.discountMap().end() ? QStringList{} : found->second;
                if (ticked)
                    ids.append(idText);
                else
                    ids.removeOne(idText);
                qDebug() << "updated:" << ids;
                m_provider.setDiscountByItem(categoryId, ids);
            });
            items->addWidget(itemBox);
            row.items.insert(item.itemId, itemBox);
        }
        cardColumn->addWidget(body);
        // The next state comes from m_expanded and not from the panel's visibility, which is also
        // false while the whole screen is hidden.
        connect(arrow, &QToolButton::clicked, this,
                [this, categoryId] { setExpanded(categoryId, !m_expanded.contains(categoryId)); });
        m_list->addWidget(card);
        // The row must be in m_rows before setExpanded(), which looks it up there to set the panel
        // and the arrow.
        m_rows.append(row);
        setExpanded(categoryId, m_expanded.contains(categoryId));
    }
    // Takes up spare height so that a few cards stay at the top instead of spreading out.
    m_list->addStretch(1);
}

// A category is ticked when the map has an entry for it, whatever the entry lists; an item needs
// its id in that entry. With 4 mapped to "11", box 4 and item 11 are ticked, item 12 is not, and a
// category 7 without an entry has no ticks.
void GroupDiscountScreen::syncTicks()
{
    const std::map<int, QStringList> &excluded = m_provider.discountMap();
    for (const CategoryRow &row : std::as_const(m_rows)) {
        const auto entry = excluded.find(row.id);
        // Without the blockers setChecked() would emit toggled and write the provider's own state
        // back to it as if the user had clicked.
        const QSignalBlocker blockCategory(row.box);
        row.box->setChecked(entry != excluded.end());
        for (auto item = row.items.cbegin(); item != row.items.cend(); ++item) {
            const QSignalBlocker blockItem(item.value());
            item.value()->setChecked(entry != excluded.end() && entry->second.contains(QString::number(item.key())));
            item.value()->setStyleSheet(item.value()->isChecked() ? QStringLiteral("font-weight:600; color:#1A1A1A;")
                                                                  : QStringLiteral("color:#616161;"));
        }
    }
}

void GroupDiscountScreen::save()
{
    if (m_provider.isSaving())
        return;
    // The screen is the context of the callback, so the toasts are skipped if it is destroyed
    // before the save ends.
    QCoro::connect(m_provider.saveAllDiscounts(), this, [this](const QString &result) {
        if (result != GroupDiscountProvider::kFailed) {
            CustomToast::showCustomToast(l10n::tr("saved_successfully"));
            return;
        }
        // A save stops at its first refused category: the owner is told
        // which went through and whether the list now shows the server's.
        const GroupDiscountSaveReport &report = m_provider.lastSave();
        // The names fill the {categories} placeholder of the translated text, for example "Drinks,
        // Desserts". They are used only if something was saved; otherwise the shorter messages
        // below apply.
        const QString saved = m_provider.categoryNames(report.saved).join(QStringLiteral(", "));
        if (report.saved.isEmpty()) {
            CustomToast::showFailedCustomToast(
                l10n::tr(report.reloaded ? "setting_discount_not_saved_showing_server" : "setting_failed_to_save"));
            return;
        }
        CustomToast::showFailedCustomToast(l10n::tr(report.reloaded ? "setting_discount_saved_only_showing_server"
                                                                    : "setting_discount_saved_only_server_not_reached")
                                               .replace(QStringLiteral("{categories}"), saved));
    });
}

}   // namespace settings
