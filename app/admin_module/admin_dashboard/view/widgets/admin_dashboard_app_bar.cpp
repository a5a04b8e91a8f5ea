/*
 * Lays out the home's top bar from values fixed at construction: the layout, the latest version
 * and whether an update is available. The screen replaces the bar when one of these changes. The
 * exception is the new-order alert, which follows the online orders through refreshAlert(). The
 * chrome and update objects are used, not owned, and a null one leaves its feature out or reduced.
 */
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_app_bar.h"

#include "core/sound/sound_player.h"
#include "shared/update_dialogs/soft_update_dialog.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/status/holder_status.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The pixel ratio comes from the parent, so the parent should already be on the right screen for a
// sharp picture.
QLabel *picture(const QString &asset, QSize size, QWidget *parent, std::optional<QColor> tint = std::nullopt)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size);
    label->setPixmap(svgPixmap(asset, size, tint, parent->devicePixelRatioF()));
    return label;
}

QFrame *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setProperty("role", "verticalDivider");
    return line;
}

}   // namespace

// The phone bar holds the logo and the admin mark; the desktop bar adds the update, new-order and
// help entries between them.
AdminDashboardAppBar::AdminDashboardAppBar(bool isMobile, const QString &latestVersion, bool isUpdateAvailable,
                                           const ChromeContext &chrome, UpdateProvider *update, QWidget *parent)
    : QFrame(parent), m_isMobile(isMobile), m_latestVersion(latestVersion), m_isUpdateAvailable(isUpdateAvailable),
      m_chrome(chrome), m_updateProvider(update)
{
    setObjectName(QStringLiteral("adminDashboardAppBar"));
    setFixedHeight(isMobile ? kPhoneHeight : kDesktopHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QColor black = theme::color(theme::kBlack);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(isMobile ? 12 : 20, 6, isMobile ? 12 : 20, 6);
    row->setSpacing(14);

    auto *logo = picture(QStringLiteral("assets/TablorixLogo.svg"), isMobile ? QSize(80, 30) : QSize(100, 40), this);
    logo->setObjectName(QStringLiteral("logo"));
    row->addWidget(logo);

    // No entry is made on phones, even with an update available.
    if (!isMobile && isUpdateAvailable) {
        auto *entry = new QToolButton(this);
        entry->setObjectName(QStringLiteral("softwareUpdateEntry"));
        entry->setAutoRaise(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Drawn at 48 and shown at 24, which keeps detail for displays at twice the scale.
        entry->setIcon(QIcon(svgPixmap(QStringLiteral("assets/softwareUpdate.svg"), QSize(48, 48))));
        entry->setIconSize(QSize(24, 24));
        entry->setText(l10n::tr("software_update"));
        // The provider is tested at click time, but its pointer was stored at construction, so the
        // object must outlive the bar.
        connect(entry, &QToolButton::clicked, this, [this] {
            if (m_updateProvider)
                SoftUpdateDialog::show(this, m_latestVersion, *m_updateProvider);
            else
                SoftUpdateDialog::show(this, m_latestVersion);
        });
        m_update = entry;
        row->addWidget(entry);
    }
    // Takes the spare width, pushing what follows to the right edge.
    row->addStretch(1);

    if (!isMobile) {
        // This entry comes before the first refreshAlert() call below, which works on
        // m_newOrderIcon.
        row->addWidget(chrome::newOrderEntry(m_chrome.onlineOrders, 44, m_newOrderIcon, this));
        row->addWidget(verticalDivider(this));

        // The divider is added inside this branch too, so a missing help entry does not leave two
        // dividers side by side.
        if (nav::registry().offers(nav::Id::SupportTicket)) {
            auto *help = new QToolButton(this);
            help->setObjectName(QStringLiteral("helpEntry"));
            help->setAutoRaise(true);
            help->setCursor(Qt::PointingHandCursor);
            help->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            help->setIcon(QIcon(svgPixmap(QStringLiteral("assets/support.svg"), QSize(48, 48))));
            help->setIconSize(QSize(24, 24));
            help->setText(l10n::tr("need_help"));
            connect(help, &QToolButton::clicked, this, [] { chrome::openOnTop<nav::Id::SupportTicket>(); });
            m_help = help;
            row->addWidget(help);
            row->addWidget(verticalDivider(this));
        }

        // The subscription covers later changes only; the direct call after it shows an alert that
        // was already active when the bar was built.
        if (m_chrome.onlineOrders)
            m_chrome.onlineOrders->onOnlineOrdersChanged(this, [this] { refreshAlert(); });
        refreshAlert();
    }

    auto *admin = new QWidget(this);
    admin->setObjectName(QStringLiteral("adminMark"));
    auto *adminRow = new QHBoxLayout(admin);
    adminRow->setContentsMargins(0, 0, 0, 0);
    adminRow->setSpacing(6);
    // The holder widget is the parent here, so the picture and the text are deleted together with
    // it.
    adminRow->addWidget(picture(QStringLiteral("assets/person_icon.svg"), QSize(24, 24), admin));
    auto *adminText = new QLabel(l10n::tr("admin"), admin);
    AppTextStyles::semiBold(15, black).applyTo(adminText);
    adminRow->addWidget(adminText);
    m_admin = admin;
    row->addWidget(admin);
}

// Does nothing without an icon. With no online orders object the first operand is false, so
// newOrderAlert() is not called and the alert is switched off.
void AdminDashboardAppBar::refreshAlert()
{
    if (m_newOrderIcon)
        m_newOrderIcon->setAlert(m_chrome.onlineOrders && m_chrome.onlineOrders->newOrderAlert());
}
