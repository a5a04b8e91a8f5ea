/*
 * Shows the profile pages as a list of tiles and, when the window is wide, the selected page
 * beside it. The provider holds the selected index: a tap on a wide window writes it there, and
 * the provider's changed signal then leads to showPage and paintTiles. On a narrow window a tap
 * pushes a ProfilePageScreen instead and leaves the index alone. relayout switches between the two
 * forms and is run from the constructor and from every show and resize event, so it returns early
 * when the form is unchanged.
 */
#include "admin_module/profile/view/screen/profile_home_screen.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/utils/profile_pages.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace profile {

namespace {

constexpr int kSidebarWidth = 275;

QString tileStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:#0AA89E;color:white;border:none;border-radius:8px;"
                                     "text-align:left;padding:0 14px;font-size:16px;font-weight:500;}")
                    : QStringLiteral("QPushButton{background:white;color:black;border:1px solid #EEEEEE;"
                                     "border-radius:8px;text-align:left;padding:0 14px;font-size:16px;font-weight:500;}"
                                     "QPushButton:hover{background:#F2FBFA;}");
}

}   // namespace

ProfileHomeScreen::ProfileHomeScreen(ProfileProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ProfileHomeScreen"));
    const ProfileScreenTop top = addProfileScreenTop(this, l10n::tr("restaurant_profile_restaurant_profile"));
    QVBoxLayout *column = top.column;
    m_adminBar = top.adminBar;
    m_mobileBar = top.mobileBar;

    auto *body = new QHBoxLayout;
    m_body = body;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("profileSidebar"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(12, 12, 12, 12);
    tiles->setSpacing(8);
    const auto &pages = profileWidgets();
    // Tile i stands for entry i of profileWidgets(), and paintTiles, tapped and showPage all rely
    // on that shared order.
    for (int i = 0; i < int(pages.size()); ++i) {
        auto *tile = new QPushButton(l10n::tr(pages[std::size_t(i)].titleKey), list);
        tile->setObjectName(QStringLiteral("profileTile%1").arg(i));
        tile->setFixedHeight(52);
        tile->setIconSize(QSize(22, 22));
        tile->setCursor(Qt::PointingHandCursor);
        connect(tile, &QPushButton::clicked, this, [this, i] { tapped(i); });
        tiles->addWidget(tile);
        m_tiles.append(tile);
    }
    tiles->addStretch(1);
    scroll->setWidget(list);
    m_sidebar = scroll;
    body->addWidget(m_sidebar);
    m_divider = new QWidget(this);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    body->addWidget(m_divider);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_content, 1);
    column->addLayout(body, 1);

    // The content follows the chosen page alone.
    connect(&m_provider, &ProfileProvider::changed, this, [this] {
        // The signal also reports changes that leave the index alone; without the comparison each
        // of them would rebuild the page and lose what was typed in it.
        if (!m_narrow && m_provider.selectedIndex() != m_pageIndex) {
            showPage(m_provider.selectedIndex());
            paintTiles();
        }
    });
    relayout();
}

void ProfileHomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void ProfileHomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ProfileHomeScreen::relayout()
{
    const bool narrow = isNarrow(this);
    // m_narrow starts as false, so a window that is wide from the start would look unchanged;
    // m_laidOut lets that first pass through, and with it the first page gets built.
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    m_narrow = narrow;
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    m_divider->setVisible(!narrow);
    // Narrow: the list fills the window.
    m_body->setStretch(0, narrow ? 1 : 0);   // the sidebar
    // Item 1 of the row is the divider, so the page column is item 2.
    m_body->setStretch(2, narrow ? 0 : 1);   // the page beside it
    if (narrow) {
        // setFixedWidth below sets both limits to 275, so both have to be lifted before the list
        // can grow.
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
        // The page goes when the window turns narrow; going wide again builds a new one from the
        // provider's selected index.
        if (m_page) {
            m_page->deleteLater();
            m_page = nullptr;
            m_pageIndex = -1;
        }
    } else {
        m_sidebar->setFixedWidth(kSidebarWidth);
        showPage(m_provider.selectedIndex());
    }
    paintTiles();
}

void ProfileHomeScreen::showPage(int index)
{
    const auto &pages = profileWidgets();
    if (index < 0 || index >= int(pages.size()))
        index = 0;
    if (m_page) {
        // The old page lives on until the event loop runs again, so it is taken out of the column
        // first. It is not deleted on the spot, as it may be listening to the very signal that led
        // here.
        m_content->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = pages[std::size_t(index)].make(m_provider, this);
    m_pageIndex = index;
    m_content->addWidget(m_page, 1);
}

void ProfileHomeScreen::paintTiles()
{
    const auto &pages = profileWidgets();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const bool selected = !m_narrow && i == m_provider.selectedIndex();
        QPushButton *tile = m_tiles[i];
        tile->setStyleSheet(tileStyle(selected));
        tile->setIcon(QIcon(svgPixmap(QString::fromLatin1(pages[std::size_t(i)].icon), QSize(22, 22),
                                      QColor(selected ? Qt::white : QColor(theme::kBrandTeal)), devicePixelRatioF())));
        // The text is built afresh from the title, so the arrow of the narrow form neither piles
        // up nor stays behind on a wide window.
        tile->setText(l10n::tr(pages[std::size_t(i)].titleKey) + (m_narrow ? QStringLiteral("  \u203A") : QString()));
    }
}

void ProfileHomeScreen::tapped(int index)
{
    if (m_narrow) {
        navigatorKey().push(new ProfilePageScreen(m_provider, index));
        return;
    }
    m_provider.updateSelectedIndex(index);
}

ProfilePageScreen::ProfilePageScreen(ProfileProvider &provider, int index, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfilePageScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ProfilePage &entry = profileWidgets().at(std::size_t(index));
    column->addWidget(CustomMobileAppBar::withHelpVideo(l10n::tr(entry.titleKey), this));
    // Built from the same entry and provider as in the wide form, so both forms work on the same
    // state.
    m_page = entry.make(provider, this);
    column->addWidget(m_page, 1);
}

}   // namespace profile
