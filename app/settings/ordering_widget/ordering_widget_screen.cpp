/*
 * Builds the settings page that hands the owner the embed code of the web ordering page, and keeps
 * it in step with the chosen platform and the window's width. The constructor makes the widgets
 * once; afterwards they are shown and hidden, not rebuilt. refresh() follows m_platform and runs
 * after a choice, while relayout() follows the width and runs on resizing and showing. The code is
 * not stored: embedCode() derives it again for the label and for the clipboard. Outside pages go
 * through m_openUrl, and e-mailing through a dialog.
 */
#include "settings/ordering_widget/ordering_widget_screen.h"

#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "settings/ordering_widget/email_dialog_widget.h"
#include "settings/view/settings_app_bars.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace settings {

namespace {

using Platform = OrderingWidgetProvider::Platform;

constexpr int kPlatformButtonWidth = 150;

// A platform choice: its picture over its caption; a click chooses it.
class PlatformButton : public QFrame {
public:
    PlatformButton(std::function<void()> clicked, QWidget *parent) : QFrame(parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
        setProperty("role", QStringLiteral("itemOptionCard"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release counts only for the left button and while still over the card, so a press
        // dragged off before letting go chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// Qt does not re-evaluate style sheet rules when a dynamic property changes, so the widget is
// unpolished and polished again by hand. An unset property reads as false, so a new card that is
// set to unselected returns early.
void setSelected(QWidget *widget, bool selected)
{
    if (widget->property("selected").toBool() == selected)
        return;
    widget->setProperty("selected", selected);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QPushButton *actionButton(const QString &objectName, const QString &picture, const QString &caption,
                          const char *variant, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", variant);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    // The variant is wrapped in QByteArray so that the text is compared, not two pointers. The
    // icon is coloured here once and does not follow the style sheet, so its tint must be picked
    // to suit the variant: white on "primary", teal on the others.
    const QColor tint = QByteArray(variant) == "primary" ? QColor(Qt::white) : theme::color(theme::kBrandTeal);
    button->setIcon(QIcon(svgPixmap(picture, QSize(20, 20), tint, button->devicePixelRatioF())));
    button->setIconSize(QSize(20, 20));
    return button;
}

// The platform's launcher, as the other outside links go.
void launch(const QUrl &url)
{
    // The lambda captures nothing and takes the page by value. A coroutine keeps its parameters in
    // its own frame, but captures live in the lambda object, which is gone once launch() returns
    // while the answer may still be out.
    const auto opening = [](QUrl page) -> QCoro::Task<> {
        const platform::MethodChannel launcher(QString::fromLatin1(engine::channels::kUrlLauncher));
        auto launching =
            launcher.invokeMethod(QStringLiteral("launch"), QVariantMap{{QStringLiteral("url"), page.toString()}});
        const engine::MethodResult result = co_await std::move(launching);
        if (!result.isSuccess())
            qWarning().noquote() << "opening a page failed:" << result.errorMessage();
    };
    // The task is not awaited; a QCoro coroutine runs on when its task is dropped. A failure is
    // therefore only logged, and the caller does not hear of it.
    auto started = opening(url);
    Q_UNUSED(started);
}

}   // namespace

// Defined here because the header only declares SettingsAppBars, and the unique_ptr needs the
// complete type to delete it.
OrderingWidgetScreen::~OrderingWidgetScreen() = default;

// An empty `openUrl` falls back to launch(). The provider is kept by reference and must outlive
// the screen. The sub-domain is read from the preferences once, so a later change shows only on a
// newly made screen.
OrderingWidgetScreen::OrderingWidgetScreen(OrderingWidgetProvider &provider, OrderingWidgetLinks links, OpenUrl openUrl,
                                           QWidget *parent)
    : QWidget(parent), m_provider(provider), m_links(std::move(links)),
      m_openUrl(openUrl ? std::move(openUrl) : OpenUrl(&launch)), m_subDomain(AppPref::getShopSubDomain())
{
    setObjectName(QStringLiteral("OrderingWidgetScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_ordering_widget"), column, this);

    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, so long texts wrap instead of running off
    // sideways, where no scroll bar is offered.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroller);
    m_page = new QVBoxLayout(page);
    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("orderingWidgetCard"));
    m_card->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *body = new QVBoxLayout(m_card);
    body->setContentsMargins(20, 18, 20, 20);
    body->setSpacing(12);

    auto *title = wrapped(l10n::tr("setting_start_online_ordering_on_your_website"), m_card);
    title->setProperty("role", QStringLiteral("title"));
    body->addWidget(title);
    auto *intro = wrapped(l10n::tr("setting_ordering_widget_intro"), m_card);
    AppTextStyles::semiBold(15).applyTo(intro);
    body->addWidget(intro);
    auto *steps = new QFrame(m_card);
    steps->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(14, 12, 14, 12);
    stepColumn->setSpacing(6);
    auto *follow = wrapped(l10n::tr("setting_follow_three_simple_steps"), steps);
    AppTextStyles::semiBold(14).applyTo(follow);
    stepColumn->addWidget(follow);
    for (const char *step :
         {"setting_ordering_widget_step1", "setting_ordering_widget_step2", "setting_ordering_widget_step3"})
        stepColumn->addWidget(wrapped(l10n::tr(step), steps));
    body->addWidget(steps);
    body->addWidget(wrapped(l10n::tr("setting_copy_code_instruction"), m_card));

    auto *platforms = new QHBoxLayout;
    platforms->setSpacing(12);
    m_anyButton = platformButton(Platform::AnyWebsite, QStringLiteral("assets/network_image.svg"),
                                 l10n::tr("setting_any_website"), m_card);
    m_anyButton->setObjectName(QStringLiteral("platformAnyWebsite"));
    m_wordPressButton = platformButton(Platform::WordPress, QStringLiteral("assets/wordpress_logo.svg"),
                                       l10n::tr("setting_wordpress"), m_card);
    m_wordPressButton->setObjectName(QStringLiteral("platformWordPress"));
    platforms->addWidget(m_anyButton);
    platforms->addWidget(m_wordPressButton);
    platforms->addStretch(1);
    body->addLayout(platforms);

    m_codeBox = new QFrame(m_card);
    m_codeBox->setObjectName(QStringLiteral("embedCodeBox"));
    m_codeBox->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *codeColumn = new QVBoxLayout(m_codeBox);
    codeColumn->setContentsMargins(14, 12, 14, 12);
    m_code = new QLabel(m_codeBox);
    m_code->setObjectName(QStringLiteral("embedCode"));
    m_code->setWordWrap(true);
    // The code is markup itself: with automatic format detection the label could take it for rich
    // text and render it instead of showing it.
    m_code->setTextFormat(Qt::PlainText);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_code->setMinimumHeight(60);
    codeColumn->addWidget(m_code);
    body->addWidget(m_codeBox);
    m_download = actionButton(QStringLiteral("downloadWordPressPlugin"), QStringLiteral("assets/download.svg"),
                              l10n::tr("setting_download_wordpress_plugin"), "outlined", m_card);
    connect(m_download, &QPushButton::clicked, this, [this] {
        // The links leave the plug-in page empty when no usable address is set; a click then opens
        // nothing.
        if (m_links.pluginPage.isValid() && !m_links.pluginPage.isEmpty())
            m_openUrl(m_links.pluginPage);
    });
    body->addWidget(m_download, 0, Qt::AlignLeft);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_email = actionButton(QStringLiteral("emailTheCode"), QStringLiteral("assets/emailIcon.svg"),
                           l10n::tr("setting_email_the_above_code"), "outlined", m_card);
    connect(m_email, &QPushButton::clicked, this, &OrderingWidgetScreen::openEmailDialog);
    m_copy = actionButton(QStringLiteral("copyTheCode"), QStringLiteral("assets/copyIcon.svg"),
                          l10n::tr("setting_copy_code"), "primary", m_card);
    connect(m_copy, &QPushButton::clicked, this, &OrderingWidgetScreen::copyCode);
    actions->addWidget(m_email);
    actions->addWidget(m_copy);
    actions->addStretch(1);
    body->addLayout(actions);

    m_page->addWidget(m_card);
    m_page->addStretch(1);
    scroller->setWidget(page);
    // The stretch gives the scrolling page all the spare height, which keeps the bottom bar at the
    // foot.
    column->addWidget(scroller, 1);

    // On phones the e-mail button runs along the foot of the screen.
    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName(QStringLiteral("orderingWidgetBottomBar"));
    auto *bar = new QVBoxLayout(m_bottomBar);
    bar->setContentsMargins(12, 8, 12, 12);
    // A second button for the same dialog, because m_email sits inside the scrolling card.
    // relayout() shows one of the two at a time.
    auto *barEmail = actionButton(QStringLiteral("emailTheCodeBar"), QStringLiteral("assets/emailIcon.svg"),
                                  l10n::tr("setting_email_the_above_code"), "primary", m_bottomBar);
    connect(barEmail, &QPushButton::clicked, this, &OrderingWidgetScreen::openEmailDialog);
    bar->addWidget(barEmail);
    column->addWidget(m_bottomBar);

    // Both calls use widgets made above, so they come last. The first puts the starting platform
    // into effect, the second the present width, which showEvent() measures again.
    refresh();
    relayout();
}

QFrame *OrderingWidgetScreen::platformButton(Platform platform, const QString &picture, const QString &caption,
                                             QWidget *parent)
{
    // The callback holds this screen, which owns the card through its parents, so the card cannot
    // outlive it. The picture and caption labels ignore mouse events, so a click on them reaches
    // the card.
    auto *button = new PlatformButton([this, platform] { choosePlatform(platform); }, parent);
    button->setFixedWidth(kPlatformButtonWidth);
    auto *column = new QVBoxLayout(button);
    column->setContentsMargins(10, 12, 10, 10);
    column->setSpacing(8);
    auto *icon = new QLabel(button);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(svgPixmap(picture, QSize(40, 40), theme::color(theme::kTextPrimary), devicePixelRatioF()));
    column->addWidget(icon);
    auto *label = new QLabel(caption, button);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    return button;
}

void OrderingWidgetScreen::choosePlatform(Platform platform)
{
    m_platform = platform;
    refresh();
}

std::optional<QString> OrderingWidgetScreen::embedCode() const
{
    return OrderingWidgetProvider::iframeCode(m_platform, m_subDomain, m_links.storefrontDomain);
}

// "Any web site" shows the code box and the copy button, WordPress the download button in their
// place. The e-mail button serves both and is left to relayout().
void OrderingWidgetScreen::refresh()
{
    const bool any = m_platform == Platform::AnyWebsite;
    setSelected(m_anyButton, any);
    setSelected(m_wordPressButton, !any);
    m_codeBox->setVisible(any);
    // Without a code the label is emptied, so no text of an earlier choice stays in it.
    m_code->setText(embedCode().value_or(QString()));
    m_download->setVisible(!any);
    m_copy->setVisible(any);
}

void OrderingWidgetScreen::copyCode()
{
    const std::optional<QString> code = embedCode();
    // With no code, as for a shop without a sub-domain, the clipboard keeps what it had and no
    // toast reports a copy.
    if (!code || code->isEmpty())
        return;
    QGuiApplication::clipboard()->setText(*code);
    CustomToast::showCustomToast(l10n::tr("setting_copy_code_to_clipboard"));
}

// Both e-mail buttons end here. The dialog is given the links and the sub-domain, but not the
// platform chosen on this screen.
void OrderingWidgetScreen::openEmailDialog()
{
    EmailDialogWidget::present(m_provider, m_links, m_subDomain, m_openUrl, this);
}

void OrderingWidgetScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void OrderingWidgetScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

// Phones get no outer margin and the e-mail button in the bottom bar; wider windows get 24 pixels
// all round and the button in the card.
void OrderingWidgetScreen::relayout()
{
    const bool phone = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_appBars->showFor(phone);
    const int margin = phone ? 0 : 24;
    m_page->setContentsMargins(margin, margin, margin, margin);
    m_email->setVisible(!phone);
    m_bottomBar->setVisible(phone);
}

}   // namespace settings
