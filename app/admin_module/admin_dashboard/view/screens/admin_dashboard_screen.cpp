/*
 * Builds the administrator's home and keeps it matched to the window width, the language and the
 * update state. Construction builds an app bar over a scrolling page; later show and resize events
 * go through refreshForWidth(), which rebuilds everything when the phone/desktop choice flips and
 * the bar alone when the update state differs. A language change replaces the page. The first show
 * also queues the update check followed by the login guard, a coroutine that must survive the
 * screen's destruction. Escape, the back key and the mouse's back button all end in the same exit
 * confirmation.
 */
#include "admin_module/admin_dashboard/view/screens/admin_dashboard_screen.h"
#include "shared/dialogs/exit_confirmation_dialog.h"

#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_app_bar.h"
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_options.h"
#include "admin_module/admin_dashboard/view/widgets/restaurant_subdomain_widget.h"
#include "authentication/view/landing/landing_page.h"
#include "core/prefs/app_pref.h"
#include "core/update_checker/update_provider.h"
#include "shared/update_dialogs/update_dialog_presenter.h"
#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/navigation/navigator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMaxBodyWidth = 1500;

// One handler is shared by all screens of this class. It is returned by reference so that
// setExitHandler() can replace it, and while it is empty the exit dialog falls back to the
// navigation registry.
std::function<void(int)> &exitHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

}   // namespace

AdminDashboardScreen::AdminDashboardScreen(QWidget *parent)
    : AdminDashboardScreen(AdminDashboardContext::fromRegistry(), parent)
{
}

// m_links is filled in the body, not in the initialiser list: it is declared before
// m_linkSettings, so the list would build it from settings that are not constructed yet.
AdminDashboardScreen::AdminDashboardScreen(AdminDashboardContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_linkSettings(RestaurantLinkSettings::fromEnvironment())
{
    setObjectName(QStringLiteral("adminDashboardScreen"));
    markFollowsLanguage(this);
    // Without a focus policy the screen could not take focus by click or Tab, and keyPressEvent()
    // would miss Escape.
    setFocusPolicy(Qt::StrongFocus);
    // The links are fixed for the life of this screen.
    m_links =
        RestaurantLinks::build(AppPref::getShopSubDomain(), m_linkSettings.storefrontDomain, m_linkSettings.webHost);

    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("adminDashboardBody"));
    // The page is stretched to the viewport's width. As the horizontal scroll bar is off, content
    // that needs more width would be cut off with no bar to reach it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_root->addWidget(m_scroll, 1);

    // The page's texts are looked up while it is built, so a new language means a new page, not
    // relabelled widgets.
    if (m_context.chrome.language)
        connect(m_context.chrome.language, &LanguageProvider::changed, this, &AdminDashboardScreen::buildBody);
    build();
}

AdminDashboardScreen::~AdminDashboardScreen() = default;

void AdminDashboardScreen::setExitHandler(std::function<void(int)> handler)
{
    exitHandler() = std::move(handler);
}

void AdminDashboardScreen::build()
{
    // The layout choice is stored before either part is built, since both read m_isMobile;
    // refreshForWidth() later compares against this value.
    m_isMobile = Responsive::isMobile(this);
    m_built = true;
    buildAppBar();
    buildBody();
}

void AdminDashboardScreen::buildAppBar()
{
    // The update state is read as it is now, not followed.
    const QString latest = m_context.update ? m_context.update->latestVersion() : QString();
    const bool available = m_context.update && m_context.update->isUpdateAvailable();
    auto *bar = new AdminDashboardAppBar(m_isMobile, latest, available, m_context.chrome, m_context.update, this);
    // The wide bar, built before the screen knows its window, must not widen
    // a narrow window; the screen builds the narrow one once it does.
    bar->setSizePolicy(QSizePolicy::Ignored, bar->sizePolicy().verticalPolicy());
    // replaceWidget() only swaps the layout's item and hands back the old one; the old bar itself
    // stays alive as a child of the screen and needs its own delete. The first build has no bar to
    // swap, so it inserts at index 0, above the scroll area.
    if (m_appBar) {
        delete m_root->replaceWidget(m_appBar, bar);   // the old item is ours
        delete m_appBar;
    } else {
        m_root->insertWidget(0, bar);
    }
    m_appBar = bar;
}

// Runs for each layout flip and language change. The new page is completed and the member pointers
// are reassigned before setWidget(), because the scroll area deletes the page it held, and with it
// the widgets those pointers named.
void AdminDashboardScreen::buildBody()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("adminDashboardPage"));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(m_isMobile ? 12 : 24, 16, m_isMobile ? 12 : 24, 24);
    auto *content = new QWidget(page);
    content->setObjectName(QStringLiteral("adminDashboardContent"));
    // The cap leaves the content centred on wide windows: a page 1800 wide has 1752 between its
    // margins, the content takes 1500, and 126 is left on either side.
    if (!m_isMobile)
        content->setMaximumWidth(kMaxBodyWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    outer->addWidget(content, 1, Qt::AlignTop);

    // Each layout creates just one of these two, so both are cleared first; otherwise the other
    // would still point into the page about to be deleted.
    m_welcome = nullptr;
    m_footer = nullptr;
    if (m_isMobile) {
        m_welcome = new QWidget(content);
        m_welcome->setObjectName(QStringLiteral("welcomeHeader"));
        auto *lines = new QVBoxLayout(m_welcome);
        lines->setContentsMargins(0, 0, 0, 0);
        auto *welcome = new QLabel(l10n::tr("welcome_admin"), m_welcome);
        welcome->setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(22, theme::color(theme::kBlack)).applyTo(welcome);
        lines->addWidget(welcome);
        // With no stored shop name the label stays, with empty text.
        auto *name = new QLabel(AppPref::getShopName().value_or(QString()), m_welcome);
        name->setObjectName(QStringLiteral("restaurantName"));
        name->setAlignment(Qt::AlignCenter);
        AppTextStyles::body(16, theme::color(theme::kBlack)).applyTo(name);
        lines->addWidget(name);
        column->addWidget(m_welcome);
    }

    m_orderingPanel = new RestaurantSubdomainWidget(m_links.orderingLink, m_isMobile, false, m_linkSettings, content);
    column->addWidget(m_orderingPanel);
    m_linkPagePanel = new RestaurantSubdomainWidget(m_links.linkPageLink, m_isMobile, true, m_linkSettings, content);
    column->addWidget(m_linkPagePanel);
    m_options = new AdminDashboardOptions(m_isMobile, m_context, content);
    column->addWidget(m_options);

    if (!m_isMobile) {
        m_footer = new QWidget(content);
        m_footer->setObjectName(QStringLiteral("versionFooter"));
        auto *line = new QHBoxLayout(m_footer);
        line->setContentsMargins(0, 16, 0, 0);
        line->setSpacing(8);
        line->addStretch(1);
        auto *windows = new QLabel(m_footer);
        windows->setFixedSize(20, 20);
        // Drawn at the screen's pixel ratio so that the 20 by 20 icon stays sharp on scaled
        // displays.
        windows->setPixmap(svgPixmap(QStringLiteral("assets/windows.svg"), QSize(20, 20),
                                     theme::color(theme::kBrandTeal), devicePixelRatioF()));
        line->addWidget(windows);
        auto *version = new QLabel(QStringLiteral("TablorixPOS : ") + AppPref::shownVersion(), m_footer);
        version->setObjectName(QStringLiteral("versionText"));
        AppTextStyles::semiBold(14, theme::color(theme::kBrandTeal)).applyTo(version);
        line->addWidget(version);
        line->addStretch(1);
        column->addWidget(m_footer);
    }
    column->addStretch(1);

    // The old page goes with the scroll area's widget.
    m_scroll->setWidget(page);
}

void AdminDashboardScreen::refreshForWidth()
{
    // A full build also reads the update state again, so nothing is left to compare after it.
    if (Responsive::isMobile(this) != m_isMobile) {
        build();
        return;
    }
    // A rebuild shows the update state as it is now.
    const QString latest = m_context.update ? m_context.update->latestVersion() : QString();
    const bool available = m_context.update && m_context.update->isUpdateAvailable();
    // This runs on each resize, so the bar is replaced only when the version or the availability
    // differs from what it was built with.
    if (m_appBar && (m_appBar->latestVersion() != latest || m_appBar->isUpdateAvailable() != available))
        buildAppBar();
}

// Show events come again whenever the screen reappears, so the flag keeps the checks to one run.
// The timer has the screen as its context and does not fire if the screen is destroyed first.
void AdminDashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshForWidth();
    if (!m_firstFrameScheduled) {
        m_firstFrameScheduled = true;
        // After the first frame has been drawn.
        QTimer::singleShot(0, this, [this] { runFirstFrameChecks(); });
    }
}

void AdminDashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built)
        refreshForWidth();
}

// After a co_await the screen may be gone, so the code uses only locals from there on and reaches
// the screen through the QPointer. The copied functions live in the coroutine's frame, which also
// keeps their captures alive while their tasks run. An injected check takes the place of the
// default one.
QCoro::Task<> AdminDashboardScreen::runFirstFrameChecks()
{
    QPointer<AdminDashboardScreen> self(this);
    // Copies: the screen may be gone while a check is awaited.
    const auto checkForUpdate = m_context.checkForUpdate;
    const auto checkLoginStatus = m_context.checkLoginStatus;
    UpdateProvider *update = m_context.update;

    if (UpdateDialogPresenter::isStillShown(self)) {
        if (checkForUpdate) {
            QWidget *screen = self;
            auto checking = checkForUpdate(screen);
            co_await std::move(checking);
        } else if (update) {
            QWidget *screen = self;
            auto checking = update->checkForWindowsUpdate(screen);
            co_await std::move(checking);
        }
        // Asked again because the update check may have taken long enough for the screen to go.
        // The login guard runs only for an admin login.
        if (UpdateDialogPresenter::isStillShown(self) && AppPref::getIsAdminLogin()) {
            QWidget *screen = self;
            if (checkLoginStatus) {
                auto checking = checkLoginStatus(screen);
                co_await std::move(checking);
            } else {
                auto checking = CheckUserLoggedInStatus::checkUserLoggedInStatus(screen);
                co_await std::move(checking);
            }
        }
    }
    // Reached also when the checks were skipped. The flag is set before the signal so that a
    // listener asking firstFrameChecksDone() gets true.
    if (self) {
        self->m_checksDone = true;
        emit self->firstFrameChecksFinished();
    }
}

void AdminDashboardScreen::onBackButtonPressed()
{
    if (m_exitDialog && m_exitDialog->isVisible())
        return;
    const ExitConfirmationDialog::Texts texts{
        l10n::tr("confirm_exit"), l10n::tr("are_you_sure_you_want_to_close_the_app"), l10n::tr("no"), l10n::tr("yes")};
    auto *dialog = new ExitConfirmationDialog(
        texts,
        [] {
            // Tried in order: the handler that was set, the registry's exit action, then a plain
            // end of the event loop.
            if (exitHandler())
                exitHandler()(0);
            else if (const auto exitApp = nav::registry().get<nav::Id::ExitApp>())
                exitApp();   // the preferences written and the boxes closed first
            else
                QCoreApplication::exit(0);
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_exitDialog = dialog;
    m_exitAnswer.reset();
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // An accepted result is recorded as false, the "no" answer; other results leave the value
        // empty, as reset above.
        if (result == QDialog::Accepted)
            m_exitAnswer = false;
        // Cleared at once, so a new back request need not wait for the dialog to be deleted.
        m_exitDialog = nullptr;
    });
    // open() returns immediately, so the result arrives through the finished signal.
    dialog->open();
}

void AdminDashboardScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        onBackButtonPressed();
        // Accepting stops the key from travelling on to the parent; other keys go to QWidget,
        // which lets them pass.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AdminDashboardScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        onBackButtonPressed();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
