/*
 * Lists the shop's tax rates and hands the actions on them to dialogs, or to a further screen for
 * applying one. Both list forms, cards and table, are built once on the same provider, and their
 * signals end in the same slots, so an action works alike in either. Each changed signal runs
 * refresh(), which picks the visible page from the provider's state and m_phone. relayout() sets
 * m_phone and then calls refresh(), and the first showing queues the load.
 */
#include "admin_module/tax_module/screens/tax_screen.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/apply_tax/apply_tax_screen.h"
#include "admin_module/tax_module/screens/tax_screen_parts.h"
#include "admin_module/tax_module/widgets/add_tax_dialog.h"
#include "admin_module/tax_module/widgets/delete_tax_dialog.h"
#include "admin_module/tax_module/widgets/tax_empty_state.h"
#include "admin_module/tax_module/widgets/tax_list_mobile_view.h"
#include "admin_module/tax_module/widgets/tax_list_table.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/controls/elided_label.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace tax {

TaxScreen::TaxScreen(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_menuSync(menuSync)
{
    setObjectName(QStringLiteral("TaxScreen"));
    QVBoxLayout *column = screenparts::shellColumn(this);
    const QString title = l10n::tr("add_taxes");
    m_bars = std::make_unique<screenparts::Bars>(
        screenparts::addBars(column, CustomAdminAppbar::CloseScreen, title, title, this));

    m_body = new QStackedLayout;
    // Index 0 is the loader and index 1 the content, as refresh() and isLoaderShown() expect.
    m_body->addWidget(commonLoader(this));
    auto *content = new QWidget(this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);

    m_headerLine = new QWidget(content);
    m_headerLine->setObjectName(QStringLiteral("taxHeaderLine"));
    auto *header = new QHBoxLayout(m_headerLine);
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(16);
    m_title = new ElidedLabel(l10n::tr("configure_tax_settings_for_items"), m_headerLine);
    m_title->setObjectName(QStringLiteral("taxScreenTitle"));
    // Ignoring the label's preferred width lets a long title give way to the add button instead of
    // widening the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    m_add = screenparts::addButton(l10n::tr("add_taxes"), QStringLiteral("addTaxButton"), m_headerLine);
    connect(m_add, &QPushButton::clicked, this, &TaxScreen::openAdd);
    header->addWidget(m_add);
    contentColumn->addWidget(m_headerLine);

    m_lists = new QStackedLayout;
    m_empty = new TaxEmptyState(content);
    m_lists->addWidget(m_empty);
    // The refresh reaches the provider, never this screen, which the pull
    // may outlive.
    m_mobile = new TaxListMobileView(
        provider, [provider = &m_provider] { return provider->refreshStoreTaxes(); }, content);
    m_lists->addWidget(m_mobile);
    // The stack needs this holder as its page because it carries the table's margins; refresh()
    // must select it and not the table.
    m_tableHolder = new QWidget(content);
    auto *tableMargins = new QVBoxLayout(m_tableHolder);
    tableMargins->setContentsMargins(20, 0, 20, 20);
    m_table = new TaxListTable(provider, m_tableHolder);
    tableMargins->addWidget(m_table);
    m_lists->addWidget(m_tableHolder);
    contentColumn->addLayout(m_lists, 1);
    m_body->addWidget(content);
    column->addLayout(m_body, 1);

    m_floatingAdd = screenparts::floatingAddButton(l10n::tr("add_taxes"), QStringLiteral("floatingAddTaxButton"), this);
    connect(m_floatingAdd, &QPushButton::clicked, this, &TaxScreen::openAdd);

    connect(m_table, &TaxListTable::applyRequested, this, &TaxScreen::openApply);
    connect(m_table, &TaxListTable::editRequested, this, &TaxScreen::openEdit);
    connect(m_table, &TaxListTable::deleteRequested, this, &TaxScreen::openDelete);
    connect(m_mobile, &TaxListMobileView::applyRequested, this, &TaxScreen::openApply);
    connect(m_mobile, &TaxListMobileView::editRequested, this, &TaxScreen::openEdit);
    connect(m_mobile, &TaxListMobileView::deleteRequested, this, &TaxScreen::openDelete);
    connect(&m_provider, &TaxProvider::changed, this, &TaxScreen::refresh);
    relayout();
}

TaxScreen::~TaxScreen() = default;

QCoro::Task<> TaxScreen::loadTaxData()
{
    // Takes what it needs from the screen before the wait and touches no member after it, so the
    // screen may be destroyed while the load runs.
    TaxProvider *provider = &m_provider;
    auto loading = provider->refreshStoreTaxes();
    co_await std::move(loading);
}

bool TaxScreen::isLoaderShown() const
{
    return m_body->currentIndex() == 0;
}

QWidget *TaxScreen::shownList() const
{
    return m_lists->currentWidget();
}

void TaxScreen::refresh()
{
    m_body->setCurrentIndex(m_provider.isStoreTaxLoading() ? 0 : 1);
    // An empty list wins over the layout: no rates give the empty state at any width, while three
    // rates give the cards on a phone and the table's holder otherwise. The casts give the
    // branches one common type.
    QWidget *shown = m_provider.storeTaxes().isEmpty() ? static_cast<QWidget *>(m_empty)
                     : m_phone                         ? static_cast<QWidget *>(m_mobile)
                                                       : m_tableHolder;
    m_lists->setCurrentWidget(shown);
}

void TaxScreen::openAdd()
{
    AddTaxDialog::present(m_provider, m_menuSync, false, std::nullopt, this);
}

void TaxScreen::openEdit(const FoodShopTaxModel &tax)
{
    AddTaxDialog::present(m_provider, m_menuSync, true, tax, this);
}

void TaxScreen::openDelete(const FoodShopTaxModel &tax)
{
    DeleteTaxDialog::present(m_provider, m_menuSync, tax.foodShopTaxId.value_or(0), this);
}

void TaxScreen::openApply(const FoodShopTaxModel &tax)
{
    // Applying a rate opens a whole screen through the navigator rather than a dialog over this
    // one, so no parent is given here.
    navigatorKey().push(new ApplyTaxScreen(m_provider, m_menuSync, tax));
}

void TaxScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TaxScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    // Marks the load as queued before the timer runs, so this path loads once per screen however
    // often it is shown.
    m_opened = true;
    QTimer::singleShot(0, this, [this] { QCoro::connect(loadTaxData(), this, [] {}); });
}

void TaxScreen::relayout()
{
    const bool phone = Responsive::isMobile(this);
    // Has to be set before the refresh() below, which picks cards or table by it.
    m_phone = phone;
    m_bars->show(phone);
    m_headerLine->setVisible(!phone);
    // Set on every pass, since the window can cross the large-screen limit without the phone form
    // changing: 20 when large, 17 otherwise.
    TextStyle title = AppTextStyles::semiBold(Responsive::isLargeScreen(this) ? 20 : 17);
    title.font.setWeight(QFont::Bold);
    title.applyTo(m_title);
    m_floatingAdd->setVisible(phone);
    // No layout holds this button, so each resize must place it again.
    if (phone)
        screenparts::placeFloating(m_floatingAdd, this);
    refresh();
}

}   // namespace tax
