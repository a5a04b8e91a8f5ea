/*
 * Tells the user that a feature is found in the web admin panel and offers to open it there. The
 * constructor settles the address and builds the column; the button starts openAdminPanel(), a
 * coroutine that asks the platform channel to launch the address and accepts the dialog once the
 * answer is in. The round close button rejects it instead, so the result tells the caller which
 * way was taken.
 */
#include "shared/dialogs/redirect_admin_dialog.h"

#include "core/network/api_client.h"
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QUrl adminRoot()
{
    // Path, query and fragment are replaced while scheme, host and port stay: a base address with
    // the path /api/v1 ends up with the path "/".
    QUrl url = serverSettings().baseUrl(ApiEndpoint::Admin);
    url.setPath(QStringLiteral("/"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QVariantMap launchArguments(const QUrl &url)
{
    return QVariantMap{{QStringLiteral("url"), url.toString()}};
}

}   // namespace

// An empty address falls back to the root of the admin server.
RedirectAdminDialog::RedirectAdminDialog(QUrl adminPanel, QWidget *parent)
    : QDialog(parent), m_adminPanel(adminPanel.isEmpty() ? adminRoot() : std::move(adminPanel))
{
    setWindowTitle(l10n::tr("available_on_web_admin"));
    setMaximumWidth(theme::kRedirectDialogMaxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_close = dialogparts::circleCloseButton(this);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(m_close);
    layout->addLayout(top);

    auto *picture = new QLabel(this);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/admin_dashboard/go_to_admin.svg"),
                                 QSize(theme::kRedirectPictureSize, theme::kRedirectPictureSize)));
    picture->setFixedSize(theme::kRedirectPictureSize, theme::kRedirectPictureSize);
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    auto *title = new QLabel(l10n::tr("available_on_web_admin"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(20).applyTo(title);
    layout->addWidget(title);

    auto *text = new QLabel(l10n::tr("this_feature_is_not_available_in_the_pos_app") + QLatin1Char('\n')
                                + l10n::tr("you_can_manage_it_from_our_web_admin_panel"),
                            this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(14).applyTo(text);
    layout->addWidget(text);

    m_go = new QPushButton(l10n::tr("go_to_admin_panel"), this);
    m_go->setObjectName(QStringLiteral("goToAdminButton"));
    m_go->setProperty("variant", "primary");
    m_go->setFixedHeight(theme::kFullWidthButtonHeight);
    m_go->setAutoDefault(false);
    // The returned task is dropped: a QCoro task starts at once and runs on without its owner.
    connect(m_go, &QPushButton::clicked, this, [this] { openAdminPanel(); });
    layout->addWidget(m_go);
}

QCoro::Task<> RedirectAdminDialog::openAdminPanel()
{
    // The dialog can be destroyed while the launch is awaited, so it is reached through this
    // pointer afterwards.
    QPointer<RedirectAdminDialog> self(this);
    const platform::MethodChannel launcher(QString::fromLatin1(engine::channels::kUrlLauncher));
    const QString method = QString::fromLatin1("launch");
    const QVariantMap arguments = launchArguments(m_adminPanel);
    auto launching = launcher.invokeMethod(method, arguments);
    const engine::MethodResult result = co_await std::move(launching);
    // A failed launch is logged, and the dialog still closes as accepted.
    if (!result.isSuccess())
        qWarning().noquote() << "opening the web admin panel failed:" << result.errorMessage();
    if (self)
        self->accept();
}
