/*
 * Shows a restaurant link in a read-only box with buttons to copy, share and open it, and on the
 * desktop adds a button for the web admin panel beside the ordering link. The constructor works
 * out the addresses once and stores them in the click handlers. Opening and sharing go through
 * platform method channels in coroutines that do not use the panel, while copying works directly
 * on the clipboard. A failed launch is reported to the user in a toast; a failed share is only
 * logged.
 */
#include "admin_module/admin_dashboard/view/widgets/restaurant_subdomain_widget.h"

#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDesktopFieldWidth = 600;
constexpr int kActionSize = 35;
constexpr int kAdminButtonMinHeight = 50;

// One line of text, cut with an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
public:
    ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        // The ignored width lets the layout squeeze a long address instead of stretching the
        // panel; the tooltip still gives the full text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
    }
    QString shownText() const { return fontMetrics().elidedText(m_text, Qt::ElideRight, width()); }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_text), fontMetrics().height()); }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // An address reads left to right in every language ("127.0.0.1:18870/shop"
        // must not turn into "shop/127.0.0.1:18870"), on the side its caption
        // starts from.
        const int side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        // AlignAbsolute is needed because Qt otherwise mirrors left and right in a right-to-left
        // layout, which would undo the side chosen above.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignAbsolute | side | Qt::TextForceLeftToRight, shownText());
    }

private:
    QString m_text;
};

// The outlined, read-only box of the link; a click outside its buttons opens the link.
class LinkField : public QFrame {
public:
    LinkField(std::function<void()> onClick, QWidget *parent) : QFrame(parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releases on the labels and on the gaps between the buttons are passed up to this box by
        // Qt, so they open the link too; the buttons keep their own clicks. A release outside the
        // box is ignored.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// A white square holding an icon that runs its action on a tap.
QToolButton *actionButton(const QString &objectName, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kActionSize, kActionSize);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setProperty("variant", "linkAction");
    return button;
}

QIcon svgIcon(const QString &asset, std::optional<QColor> tint = std::nullopt)
{
    // Rendered at 40 x 40, twice the 20 x 20 at which the action buttons show it, so the picture
    // is scaled down, not up.
    return QIcon(svgPixmap(asset, QSize(40, 40), tint));
}

QIcon copyIcon(QWidget *widget)
{
    return widget->style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

QIcon eyeIcon()
{
    // An eye, drawn: the platform styles have none.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal = theme::color(theme::kBrandTeal);
    painter.setPen(QPen(teal, 3));
    QPainterPath outline;
    outline.moveTo(4, 20);
    // The control points lie beyond the curve: with ends at y 20 and control at y 4 the upper lid
    // peaks at 20/4 + 4/2 + 20/4 = 12, and the lower one reaches 28. The pupil of radius 5 fits
    // between them.
    outline.quadTo(20, 4, 36, 20);
    outline.quadTo(20, 36, 4, 20);
    painter.drawPath(outline);
    painter.setBrush(teal);
    painter.drawEllipse(QPointF(20, 20), 5, 5);
    return QIcon(pixmap);
}

QVariantMap launchArguments(const QString &address)
{
    return QVariantMap{{QStringLiteral("url"), address}};
}

QVariantMap shareArguments(const QString &text)
{
    // The anchor is a fixed rectangle; it does not follow the position of the share button.
    const QVariantMap anchor{{QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), 100},
                             {QStringLiteral("height"), 100}};
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("anchor"), anchor}};
}

QString failedToLaunch()
{
    return l10n::tr("admin_dashboard_failed_to_launch_url");
}

}   // namespace

RestaurantSubdomainWidget::RestaurantSubdomainWidget(const QString &linkText, bool isMobile, bool isLinkPage,
                                                     const RestaurantLinkSettings &settings, QWidget *parent)
    : QFrame(parent), m_linkText(linkText), m_isLinkPage(isLinkPage), m_settings(settings)
{
    setObjectName(isLinkPage ? QStringLiteral("linkPagePanel") : QStringLiteral("orderingLinkPanel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The address is captured by value now, so the handlers keep the one the panel was built with.
    // They need no this, because launchUrl is static.
    auto *field = new LinkField([address = fullAddress()] { launchUrl(address); }, this);
    m_field = field;
    field->setObjectName(QStringLiteral("linkField"));
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(12, 4, 4, 4);
    fieldRow->setSpacing(8);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *label = new QLabel(
        isLinkPage ? l10n::tr("admin_dashboard_your_link_in_bio") : l10n::tr("share_your_restaurant_link"), field);
    label->setObjectName(QStringLiteral("linkLabel"));
    AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(label);
    texts->addWidget(label);
    auto *value = new ElidedLabel(linkText, field);
    value->setObjectName(QStringLiteral("linkValue"));
    AppTextStyles::body(15, theme::color(theme::kBlack)).applyTo(value);
    texts->addWidget(value);
    fieldRow->addLayout(texts, 1);

    auto *buttons = new QFrame(field);
    buttons->setObjectName(QStringLiteral("linkButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(6, 6, 6, 6);
    buttonRow->setSpacing(6);

    m_copy = actionButton(QStringLiteral("copyButton"), copyIcon(this), buttons);
    m_copy->setToolTip(l10n::tr("admin_dashboard_copy"));
    connect(m_copy, &QAbstractButton::clicked, this, &RestaurantSubdomainWidget::copyLink);
    buttonRow->addWidget(m_copy);

    m_share =
        actionButton(QStringLiteral("shareButton"), svgIcon(QStringLiteral("assets/ShareRestaurantIcon.svg")), buttons);
    m_share->setToolTip(l10n::tr("admin_dashboard_share"));
    connect(m_share, &QAbstractButton::clicked, this, [address = fullAddress()] { shareRestaurantLink(address); });
    buttonRow->addWidget(m_share);

    // Phones get the small eye icon, the desktop a captioned button. m_view holds either one, so
    // the connection below serves both.
    if (isMobile) {
        m_view = actionButton(QStringLiteral("viewPageButton"), eyeIcon(), buttons);
    } else {
        auto *view = new QPushButton(l10n::tr("view_page"), buttons);
        view->setObjectName(QStringLiteral("viewPageButton"));
        view->setCursor(Qt::PointingHandCursor);
        view->setFixedHeight(kActionSize);
        m_view = view;
    }
    connect(m_view, &QAbstractButton::clicked, this, [address = fullAddress()] { launchUrl(address); });
    buttonRow->addWidget(m_view);
    fieldRow->addWidget(buttons);

    // On phones the field takes the full width and the panel ends here, without the admin button.
    // On the desktop the field has a fixed width, and the stretch added last absorbs the remaining
    // room.
    if (isMobile) {
        row->addWidget(field, 1);
        return;
    }
    field->setFixedWidth(kDesktopFieldWidth);
    row->addWidget(field);
    if (!isLinkPage) {
        m_adminPanel = new QPushButton(svgIcon(QStringLiteral("assets/WebAdminPanelIcon.svg"), QColor(Qt::white)),
                                       l10n::tr("login_to_website_admin_panel"), this);
        m_adminPanel->setObjectName(QStringLiteral("adminPanelButton"));
        m_adminPanel->setCursor(Qt::PointingHandCursor);
        m_adminPanel->setMinimumHeight(kAdminButtonMinHeight);
        m_adminPanel->setIconSize(QSize(24, 24));
        m_adminPanel->setObjectName(QStringLiteral("adminPanelButton"));
        // The login address is read from the settings now, not at the click.
        connect(m_adminPanel, &QPushButton::clicked, this,
                [address = m_settings.adminLoginAddress()] { launchUrl(address); });
        row->addWidget(m_adminPanel);
    }
    row->addStretch(1);
}

QString RestaurantSubdomainWidget::fullAddress() const
{
    // The prefix is added unconditionally, so the link text has to come without a scheme.
    return QStringLiteral("https://") + m_linkText;
}

void RestaurantSubdomainWidget::copyLink()
{
    QGuiApplication::clipboard()->setText(m_linkText);
    // Which link it is comes from the panel, not from the text: the store
    // domain may well lie under the public web host.
    CustomToast::showCustomToast(m_isLinkPage ? l10n::tr("admin_dashboard_restaurant_bio_link_copied_to_clipboard")
                                              : l10n::tr("admin_dashboard_restaurant_link_copied_to_clipboard"));
}

// The address is taken by value because a coroutine keeps its parameters in its own frame, whereas
// a reference could outlive the handler that passed it. The handlers drop the returned task;
// QCoro::Task starts at once and the launch runs on without them.
QCoro::Task<> RestaurantSubdomainWidget::launchUrl(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Strict parsing rejects a malformed address instead of repairing it. The scheme needs its own
    // test, since QUrl accepts a relative address such as "shop/menu" as valid.
    if (!url.isValid() || url.scheme().isEmpty()) {
        const QString reason = url.isValid() ? QString::fromLatin1("no scheme") : url.errorString();
        CustomToast::showFailedCustomToast(failedToLaunch() + QString::fromLatin1(": ") + reason);
        co_return;
    }
    const platform::MethodChannel launcher(QString::fromLatin1(engine::channels::kUrlLauncher));
    const QString method = QString::fromLatin1("launch");
    const QVariantMap arguments = launchArguments(url.toString());
    // The channel, method and arguments are named locals, so they stay in the coroutine frame
    // until the reply has arrived.
    auto launching = launcher.invokeMethod(method, arguments);
    const engine::MethodResult result = co_await std::move(launching);
    // There are two ways to fail: the call itself returns an error, whose message is shown, or it
    // succeeds with a value that reads as false, which has no message to add.
    if (!result.isSuccess())
        CustomToast::showFailedCustomToast(failedToLaunch() + QString::fromLatin1(": ") + result.errorMessage());
    else if (!result.value().toBool())
        CustomToast::showFailedCustomToast(failedToLaunch());
}

QCoro::Task<> RestaurantSubdomainWidget::shareRestaurantLink(QString text)
{
    const platform::MethodChannel sharer(QString::fromLatin1(kShareChannel));
    const QString method = QString::fromLatin1("share");
    const QVariantMap arguments = shareArguments(text);
    auto sharing = sharer.invokeMethod(method, arguments);
    // As in launchUrl, the locals above live in the coroutine frame across this wait.
    const engine::MethodResult result = co_await std::move(sharing);
    // The user sees nothing of this failure, and the value of a successful reply is not looked at.
    if (!result.isSuccess())
        qWarning().noquote() << "sharing the restaurant link failed:" << result.errorMessage();
}
