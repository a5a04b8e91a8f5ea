/*
 * Shows the credit area as one column: two app bars of which one is visible, a wrapping row of tab
 * chips, and the chosen tab's view. The constructor builds the bars and one chip per tab, then
 * lays them out and opens the first view; a chip tap later goes through changeTab() to the same
 * showTab(). The views come from the builder passed in, so nothing here knows their types. Chip
 * styling hangs on two shared values, the selected tab and the phone flag, and showChips() runs
 * again after either changes.
 */
#include "admin_module/credit_module/area/credit_screen.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/wrap_layout.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace credit {

namespace {

// Must keep the order of the enum's values: chips are appended in this order but looked up by
// int(tab), so a tab out of place would return another tab's chip.
constexpr TabEnum kTabs[] = {TabEnum::creditCustomer, TabEnum::customerLedger, TabEnum::receivePayment,
                             TabEnum::creditSetting};

}   // namespace

QString title(TabEnum tab)
{
    switch (tab) {
    case TabEnum::customerLedger:
        return l10n::tr("credit_customer_tab_customer_ledger");
    case TabEnum::receivePayment:
        return l10n::tr("credit_customer_tab_receive_payment");
    case TabEnum::creditSetting:
        return l10n::tr("credit_customer_tab_credit_setting");
    // The first tab shares the return after the switch, so a value outside the enum gets its title
    // too. With no default label, the compiler can still warn about a tab that has no case.
    case TabEnum::creditCustomer:
        break;
    }
    return l10n::tr("credit_customer_tab_credit_customers");
}

QString iconOf(TabEnum tab)
{
    switch (tab) {
    case TabEnum::customerLedger:
        return QStringLiteral("assets/credit_module/customer_ledger.svg");
    case TabEnum::receivePayment:
        return QStringLiteral("assets/credit_module/receive_payment.svg");
    case TabEnum::creditSetting:
        return QStringLiteral("assets/credit_module/credit_setting.svg");
    case TabEnum::creditCustomer:
        break;
    }
    return QStringLiteral("assets/credit_module/credit_customer.svg");
}

CreditScreen::CreditScreen(TabEnum initialTab, std::optional<int> customerId, QList<TabEnum> offered,
                           TabBuilder builder, QWidget *parent)
    : QWidget(parent), m_customerId(customerId), m_builder(std::move(builder)), m_selected(initialTab)
{
    setObjectName(QStringLiteral("CreditScreen"));
    AppStyle::paintWhite(this);
    // Set before the layout work below, since relayout() and showChips() both read it.
    m_mobile = Responsive::isMobile(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString heading = l10n::tr("credit_customer_credit_management");
    ChromeContext chrome;
    // Without a registered ChromeContext the bar gets a default-constructed one, so the screen can
    // be built before any is registered.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, heading, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = heading;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);

    m_body = new QVBoxLayout;
    column->addLayout(m_body, 1);
    // The chips wrap onto a second line where the window is too narrow.
    auto *chipRow = new QWidget(this);
    chipRow->setObjectName(QStringLiteral("creditTabChips"));
    auto *chips = new WrapLayout(8, 8, chipRow);
    for (const TabEnum tab : kTabs) {
        auto *chip = new QPushButton(title(tab), chipRow);
        chip->setObjectName(QStringLiteral("creditTab%1").arg(int(tab)));
        chip->setProperty("variant", "methodChip");
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, tab] { changeTab(tab); });
        // A tab that is not offered still gets a chip, only hidden. Leaving it out would shift the
        // later positions in m_chips, which are indexed by the tab's value.
        chip->setVisible(offered.contains(tab));
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    m_body->addWidget(chipRow);
    relayout();
    showTab();
}

QPushButton *CreditScreen::tabChip(TabEnum tab) const
{
    // value() gives null for an index out of range, whereas at() in showChips() requires every
    // chip to exist.
    return m_chips.value(int(tab));
}

void CreditScreen::changeTab(TabEnum tab)
{
    // There is no test for the same tab: tapping the selected chip drops its view and builds a new
    // one.
    m_selected = tab;
    showTab();
}

void CreditScreen::showTab()
{
    // The old view is hidden at once but deleted later by the event loop, so a view whose own
    // signal led here is not destroyed inside its handler. Clearing the pointer matters when the
    // builder returns none, as tabView() would otherwise point to a dying widget.
    if (m_tabView) {
        m_tabView->hide();
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    if (m_builder)
        m_tabView = m_builder(m_selected, m_customerId, this);
    if (m_tabView)
        m_body->addWidget(m_tabView, 1);
    showChips();
}

void CreditScreen::showChips()
{
    for (const TabEnum tab : kTabs) {
        QPushButton *chip = m_chips.at(int(tab));
        const bool selected = tab == m_selected;
        chip->setProperty("selected", selected);
        // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the chip
        // is polished again to pick up "selected".
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
        const int iconSize = m_mobile ? 16 : 20;
        chip->setIcon(QIcon(svgPixmap(iconOf(tab), QSize(iconSize, iconSize),
                                      selected ? QColor(Qt::white) : QColor(Qt::black), devicePixelRatioF())));
        chip->setIconSize(QSize(iconSize, iconSize));
        chip->setMinimumHeight(m_mobile ? 40 : 50);
        QFont font = chip->font();
        font.setPixelSize(m_mobile ? 13 : 15);
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        chip->setFont(font);
        // Measured last, because the size hint depends on the icon and font set above, and the
        // weight changes with the selection. A hint of 120 gives a minimum width of 136.
        chip->setMinimumWidth(chip->sizeHint().width() + 16);
    }
}

void CreditScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool mobile = Responsive::isMobile(this);
    // A resize that stays on the same side of the phone limit ends here, so dragging the window
    // does not redraw the icons at each step.
    if (mobile == m_mobile)
        return;
    m_mobile = mobile;
    relayout();
    // The tab's layout follows the window by itself; the chips change size.
    showChips();
}

void CreditScreen::relayout()
{
    m_adminBar->setVisible(!m_mobile);
    m_mobileBar->setVisible(m_mobile);
    // One inset serves as the outer margin and as the gap between the chips and the view.
    const int inset = m_mobile ? 12 : 16;
    m_body->setContentsMargins(inset, inset, inset, inset);
    m_body->setSpacing(inset);
}

}   // namespace credit
