/*
 * Shows the link page editor's pages beside a side list on a wide window, and just the list on a
 * narrow one, where a tap pushes the page as its own screen. The selected index lives in the
 * provider, not in the widgets. On a wide window a tap changes that index, and the provider's
 * change signal then recolours the list and brings up the page. Pages are built on first visit and
 * kept, while narrow screens are built anew for each tap.
 */
#include "admin_module/bio_link/view/screen/bio_link_home_screen.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_item_provider.h"
#include "admin_module/bio_link/controller/bio_link_provider.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_widget.h"
#include "admin_module/bio_link/view/widget/career/biolink_career_widget.h"
#include "admin_module/bio_link/view/widget/career/biolink_job_application_widget.h"
#include "admin_module/bio_link/view/widget/faq/biolink_faq_widget.h"
#include "admin_module/bio_link/view/widget/feedback/biolink_feedback_widget.h"
#include "admin_module/bio_link/view/widget/item_section/bio_link_item_widget.h"
#include "admin_module/bio_link/view/widget/testimonials/bio_link_testimonials_widget.h"
#include "core/di/service_registry.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace biolink {

// The position in this list is the page's index everywhere: in makeBioLinkPage, in the side bar's
// buttons and in the page stack. A reordered or added entry needs the same change in
// makeBioLinkPage. The labels are translation keys, resolved where they are displayed.
const QList<BioLinkPageEntry> &bioLinkPages()
{
    static const QList<BioLinkPageEntry> kPages = {
        {QStringLiteral("bio_link_page_bio_link"), QStringLiteral("assets/bio_link/biolink.svg")},
        {QStringLiteral("bio_link_page_best_selling_item"), QStringLiteral("assets/bio_link/best_selling_item.svg")},
        {QStringLiteral("bio_link_page_recommend_items"), QStringLiteral("assets/bio_link/recommend_items.svg")},
        {QStringLiteral("bio_link_page_feedback"), QStringLiteral("assets/bio_link/feedback.svg")},
        {QStringLiteral("bio_link_page_testimonials"), QStringLiteral("assets/bio_link/testimonials.svg")},
        {QStringLiteral("bio_link_page_careers"), QStringLiteral("assets/bio_link/careers.svg")},
        {QStringLiteral("bio_link_page_manage_job_application"),
         QStringLiteral("assets/bio_link/manage_job_application.svg")},
        {QStringLiteral("bio_link_page_faq"), QStringLiteral("assets/bio_link/faq.svg")},
    };
    return kPages;
}

// An index outside 0 to 6 falls through to the FAQ page, so a new entry without its own case would
// show that page.
QWidget *makeBioLinkPage(int index, QWidget *parent)
{
    switch (index) {
    case 0:
        return new BioLinkSectionWidget(getIt().get<BioLinkProvider>(), parent);
    case 1:
        return new BioLinkItemWidget(getIt().get<BioLinkItemProvider>(), QStringLiteral("Best Selling"), parent);
    case 2:
        return new BioLinkItemWidget(getIt().get<BioLinkItemProvider>(), QStringLiteral("Recommend"), parent);
    case 3:
        return new BiolinkFeedbackWidget(getIt().get<BioLinkItemProvider>(), parent);
    case 4:
        return new BioLinkTestimonialsWidget(getIt().get<BioLinkTestimonialsProvider>(), parent);
    case 5:
        return new BiolinkCareerWidget(getIt().get<CareerProvider>(), parent);
    case 6:
        return new BiolinkJobApplicationWidget(getIt().get<CareerProvider>(), parent);
    default:
        return new BiolinkFaqWidget(getIt().get<FaqProvider>(), parent);
    }
}

// The buttons get their icons and colours from refresh, which is not called here; the home
// screen's fit does the first call.
BioLinkSideBar::BioLinkSideBar(BioLinkProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    for (int i = 0; i < bioLinkPages().size(); ++i) {
        auto *entry = new QPushButton(l10n::tr(bioLinkPages()[i].label), this);
        entry->setObjectName(QStringLiteral("bioLinkSideEntry%1").arg(i));
        entry->setMinimumHeight(48);
        entry->setIconSize(QSize(22, 22));
        entry->setCursor(Qt::PointingHandCursor);
        m_entries.append(entry);
        column->addWidget(entry);
    }
    column->addStretch(1);
    // Passes the last known width mode back in, so a provider change restyles the entries without
    // altering the layout.
    connect(&m_provider, &BioLinkProvider::changed, this, [this] { refresh(m_narrow); });
}

void BioLinkSideBar::refresh(bool narrow)
{
    m_narrow = narrow;
    for (int i = 0; i < m_entries.size(); ++i) {
        // On a narrow window no entry is highlighted, since no page is displayed beside the list.
        const bool selected = !narrow && i == m_provider.selectedIndex();
        QPushButton *entry = m_entries[i];
        entry->setIcon(QIcon(svgPixmap(bioLinkPages()[i].icon, QSize(22, 22), selected ? Qt::white : kBrandTeal)));
        entry->setText(l10n::tr(bioLinkPages()[i].label) + (narrow ? QStringLiteral("   ›") : QString()));
        entry->setStyleSheet(
            QStringLiteral("QPushButton{text-align:left;padding:0 14px;border-radius:10px;font-size:16px;"
                           "font-weight:500;border:1px solid #EEEEEE;background:%1;color:%2;}")
                .arg(selected ? kBrandTeal.name() : QStringLiteral("white"),
                     selected ? QStringLiteral("white") : QStringLiteral("black")));
        entry->setProperty("selected", selected);
    }
}

BioLinkHomeScreen::BioLinkHomeScreen(BioLinkProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("BioLinkHomeScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#BioLinkHomeScreen{background:white;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Falls back to a default context when none is registered.
    const ChromeContext chrome = getIt().isRegistered<ChromeContext>() ? getIt().get<ChromeContext>() : ChromeContext{};
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("bio_link_bio_link"), chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = CustomMobileAppBar::withHelpVideo(l10n::tr("bio_link_bio_link"), this);
    column->addWidget(m_mobileBar);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    m_sideBar = new BioLinkSideBar(provider, scroller);
    scroller->setWidget(m_sideBar);
    scroller->setObjectName(QStringLiteral("bioLinkSideScroller"));
    row->addWidget(scroller);
    m_divider = divider(this, true);
    row->addWidget(m_divider);
    m_pages = new QStackedWidget(this);
    // Empty placeholders keep stack positions equal to page indices until open builds the real
    // pages; a null in m_made marks a page not yet built.
    for (int i = 0; i < bioLinkPages().size(); ++i) {
        m_made.append(nullptr);
        m_pages->addWidget(new QWidget(m_pages));
    }
    row->addWidget(m_pages, 1);
    column->addLayout(row, 1);
    for (int i = 0; i < m_sideBar->entries().size(); ++i)
        connect(m_sideBar->entries()[i], &QPushButton::clicked, this, [this, i] { open(i); });
    // Ignored while narrow, because open would then push a new screen at every provider change.
    connect(&m_provider, &BioLinkProvider::changed, this, [this] {
        if (!m_narrow)
            open(m_provider.selectedIndex());
    });
    Responsive::followWindow(this, [this] { fit(); });
}

// Null on a narrow window, for a page not yet built, and for an index out of range.
QWidget *BioLinkHomeScreen::shownPage() const
{
    return m_narrow ? nullptr : m_made.value(m_provider.selectedIndex());
}

void BioLinkHomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fit();
    if (m_loadedCategories)
        return;
    // Set before the load starts, so a failed load is not repeated when the screen is shown again.
    m_loadedCategories = true;
    // Once, after the first frame: both featured lists choose from it.
    QTimer::singleShot(0, this, [] {
        // The provider comes in as a parameter, not a capture: the coroutine keeps its own copy of
        // a parameter, while captures would die with the lambda when the timer callback returns.
        auto loading = [](BioLinkItemProvider *items) -> QCoro::Task<> {
            try {
                auto reading = items->getCategoryListWithItem();
                co_await std::move(reading);
            } catch (const std::exception &error) {
                qWarning().noquote() << "getCategoryListWithItem failed:" << error.what();
            }
        };
        auto running = loading(&getIt().get<BioLinkItemProvider>());
        // Dropping the task does not cancel the coroutine, which runs on by itself; that is why
        // errors are caught inside it.
        Q_UNUSED(running);
    });
}

void BioLinkHomeScreen::fit()
{
    // Must come first, as open reads m_narrow to choose between pushing and switching.
    m_narrow = Responsive::isMobile(this);
    m_adminBar->setVisible(!m_narrow);
    m_mobileBar->setVisible(m_narrow);
    m_pages->setVisible(!m_narrow);
    m_divider->setVisible(!m_narrow);
    // Two parents up is the scroll area, since it puts its widget inside a viewport. Equal minimum
    // and maximum fix the list at 275 when wide; when narrow it may fill the row.
    m_sideBar->parentWidget()->parentWidget()->setMaximumWidth(m_narrow ? QWIDGETSIZE_MAX : 275);
    m_sideBar->parentWidget()->parentWidget()->setMinimumWidth(m_narrow ? 0 : 275);
    m_sideBar->refresh(m_narrow);
    if (!m_narrow)
        open(m_provider.selectedIndex());
}

// On a wide window this takes two passes. With page 0 selected, a tap on 3 only updates the
// provider and returns; its changed signal calls open(3) again, and now that the indices match,
// page 3 is built if needed and shown.
void BioLinkHomeScreen::open(int index)
{
    if (m_narrow) {
        // A page of its own, made anew each time.
        auto *screen = makeBioLinkPage(index, nullptr);
        navigatorKey().push(screen);
        return;
    }
    if (index != m_provider.selectedIndex()) {
        m_provider.updateSelectedIndex(index);
        return;
    }
    if (!m_made[index]) {
        QWidget *placeholder = m_pages->widget(index);
        m_made[index] = makeBioLinkPage(index, m_pages);
        // Inserting at 3 pushes the placeholder to 4, and removing it moves the later pages back
        // to their own indices. The stack does not delete a removed widget, hence the deleteLater.
        m_pages->insertWidget(index, m_made[index]);
        m_pages->removeWidget(placeholder);
        placeholder->deleteLater();
    }
    // Checked after the swap, because removing a placeholder that was current makes a neighbour
    // current.
    if (m_pages->currentIndex() != index)
        m_pages->setCurrentIndex(index);
}

}   // namespace biolink
