/*
 * Puts the address list behind a loader, with a save button below. The first show event schedules
 * the download, and the provider's changed signal runs refresh() to swap loader and list; the list
 * view follows the same signal by itself to rebuild its rows. Edits stay in the provider until the
 * button sends them.
 */
#include "settings/view/address_customize_screen.h"

#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/address_customize_list_view.h"
#include "settings/view/settings_app_bars.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

// Placed here because deleting the app bars through unique_ptr needs their full type, which the
// header need not know.
AddressCustomizeScreen::~AddressCustomizeScreen() = default;

AddressCustomizeScreen::AddressCustomizeScreen(SettingProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("AddressCustomizeScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_address_customization"), column, this);

    // Index 0 is the loader and index 1 the scrolling list; refresh() uses these numbers directly,
    // so the order of the two addWidget calls matters.
    m_body = new QStackedLayout;
    m_body->addWidget(commonLoader(this));
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so long labels wrap; with the horizontal bar off,
    // there would be no scroll bar to reach a wider row.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroller);
    auto *margins = new QVBoxLayout(holder);
    margins->setContentsMargins(16, 16, 16, 16);
    m_list = new AddressCustomizeListView(m_provider, Responsive::isMobile(this), holder);
    margins->addWidget(m_list);
    scroller->setWidget(holder);
    m_body->addWidget(scroller);
    column->addLayout(m_body, 1);

    // Outside the stack and the scroll area, so the button keeps its place while the list scrolls
    // or loads.
    auto *bottom = new QWidget(this);
    auto *bottomRow = new QVBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 8, 16, 12);
    m_save = new QPushButton(l10n::tr("setting_save"), bottom);
    m_save->setObjectName(QStringLiteral("addressSave"));
    m_save->setProperty("variant", QStringLiteral("primary"));
    m_save->setFixedHeight(50);
    // Always enabled: a second press while one upload runs sends again.
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The body is built at the moment of the click, so it carries the edits made up to then.
        QCoro::connect(m_provider.updateAddressConfiguration(m_provider.addressConfigurationBody()), this, [] {});
    });
    bottomRow->addWidget(m_save);
    column->addWidget(bottom);

    connect(&m_provider, &SettingProvider::changed, this, &AddressCustomizeScreen::refresh);
    refresh();
    relayout();
}

void AddressCustomizeScreen::refresh()
{
    m_body->setCurrentIndex(m_provider.isAddressLoading() ? 0 : 1);
}

void AddressCustomizeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AddressCustomizeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Fetching again on a later show could replace edits that have not been sent, so the download
    // is started once per screen.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, so the screen appears before the download.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.getAddressFromAPIAndStoreInHive(), this, [] {}); });
}

// Cheap to repeat on each resize, because setMobile() returns early when the value is the same.
void AddressCustomizeScreen::relayout()
{
    const bool phone = Responsive::isMobile(this);
    m_appBars->showFor(phone);
    m_list->setMobile(phone);
}

}   // namespace settings
