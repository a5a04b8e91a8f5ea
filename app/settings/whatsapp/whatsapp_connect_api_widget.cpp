/*
 * Builds the scrolling page on which a shop enters its WhatsApp API token, and keeps it in step
 * with the provider. The constructor creates the fixed content once; what varies, namely the
 * stored token line, the button's label and its busy state, is set in refresh() alone. Typing in
 * the field and the provider's changed() signal both lead there. connectToken() only starts the
 * save, whose effect reaches the page through changed(). The page refers to the provider without
 * owning it, so the provider must outlive it.
 */
#include "settings/whatsapp/whatsapp_connect_api_widget.h"

#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "settings/whatsapp/whatsapp_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>

namespace settings {

namespace {

// Wrapping is on for each label, so that long translations grow in height instead of widening the
// page. The caller still has to put the label into a layout.
QLabel *label(const QString &text, const TextStyle &style, QWidget *parent, Qt::Alignment align = Qt::AlignCenter)
{
    auto *shown = new QLabel(text, parent);
    shown->setWordWrap(true);
    shown->setAlignment(align);
    style.applyTo(shown);
    return shown;
}

// The icon comes from the widget style's standard set and is tinted in the brand colour at a size
// of 24. The tile belongs to `parent`, but its place and width are up to the caller's layout.
QWidget *featureTile(QStyle::StandardPixmap icon, const QString &title, const QString &caption, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setFrameShape(QFrame::StyledPanel);
    AppStyle::setLook(tile, "role", QStringLiteral("panel"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 10, 8, 10);
    auto *picture = new QLabel(tile);
    picture->setPixmap(dialogparts::tintedIcon(tile->style(), icon, theme::color(theme::kBrandTeal), 24));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addWidget(label(title, AppTextStyles::semiBold(13), tile));
    column->addWidget(label(caption, AppTextStyles::body(11, theme::color(theme::kGrey500)), tile));
    return tile;
}

}   // namespace

// With `closable` false no close button is created. With it true, a click merely emits
// closeRequested(), and whoever shows the page has to close it.
WhatsAppConnectApiWidget::WhatsAppConnectApiWidget(WhatsappProvider &whatsapp, bool closable, QWidget *parent)
    : QWidget(parent), m_whatsapp(whatsapp)
{
    setObjectName(QStringLiteral("WhatsAppConnectApiWidget"));
    AppStyle::paintWhite(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport, up to the maximum set below: at 400
    // pixels it fills the view, at 800 it stays 500 wide.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // As the bar is always present, the width left for the content does not depend on how tall the
    // content gets.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget(scroll);
    AppStyle::paintWhite(content);
    content->setMaximumWidth(500);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);
    if (closable) {
        QToolButton *close = dialogparts::circleCloseButton(content);
        connect(close, &QToolButton::clicked, this, &WhatsAppConnectApiWidget::closeRequested);
        column->addWidget(close, 0, Qt::AlignRight);
    }
    auto *icon = new QLabel(content);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/admin_dashboard/whatsapp_auto.svg"), QSize(56, 56), std::nullopt,
                              devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(
        label(l10n::tr("whatsapp_marketing_integrate_whatsapp_with_tablorix"), AppTextStyles::header(20), content));
    // The key stays whole on one line, so that a search for it finds it.
    // clang-format off
    const QString connectText = l10n::tr("whatsapp_marketing_connect_your_whatsapp_business_account_to_tablorix_for_automated_messaging_and_chatbot_capabilities");
    // clang-format on
    column->addWidget(label(connectText, AppTextStyles::body(14, theme::color(theme::kGrey500)), content));
    // Equal stretch shares the row evenly as long as no tile needs more. At the full 500 pixels,
    // the side margins of 20 leave 460, the two gaps of 12 leave 436, and each tile gets about
    // 145.
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(featureTile(QStyle::SP_MessageBoxInformation, l10n::tr("whatsapp_marketing_bulk"),
                                 l10n::tr("whatsapp_marketing_campaign_messaging"), content),
                     1);
    tiles->addWidget(featureTile(QStyle::SP_ComputerIcon, l10n::tr("whatsapp_marketing_chatbot"),
                                 l10n::tr("whatsapp_marketing_automation"), content),
                     1);
    tiles->addWidget(featureTile(QStyle::SP_DialogApplyButton, l10n::tr("whatsapp_marketing_verified"),
                                 l10n::tr("whatsapp_marketing_customer_support"), content),
                     1);
    column->addLayout(tiles);
    column->addWidget(label(l10n::tr("whatsapp_marketing_need_help_generating_an_api_token"),
                            AppTextStyles::semiBold(18), content, Qt::AlignLeft));
    column->addWidget(label(l10n::tr("whatsapp_marketing_watch_this_quick_tutorial_to_learn_the_steps"),
                            AppTextStyles::body(13, theme::color(theme::kGrey500)), content, Qt::AlignLeft));
    auto *link = new QPushButton(l10n::tr("whatsapp_marketing_how_to_generate_a_token"), content);
    link->setObjectName(QStringLiteral("linkButton"));
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QPushButton::clicked, this, &WhatsAppConnectApiWidget::launchTutorial);
    column->addWidget(link, 0, Qt::AlignLeft);
    column->addWidget(
        label(l10n::tr("whatsapp_marketing_api_access_token"), AppTextStyles::semiBold(14), content, Qt::AlignLeft));
    // Created empty, like the button's label further down; refresh() fills in both and decides
    // whether this line is visible.
    m_stored = label(QString(), AppTextStyles::body(13, theme::color(theme::kBrandTeal)), content, Qt::AlignLeft);
    m_stored->setObjectName(QStringLiteral("storedToken"));
    column->addWidget(m_stored);
    m_field = new QLineEdit(content);
    m_field->setObjectName(QStringLiteral("tokenField"));
    // Masks only the display: text() still returns the real characters, which refresh() and
    // connectToken() rely on.
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(l10n::tr("whatsapp_marketing_enter_your_api_key"));
    m_field->setMinimumHeight(38);
    column->addWidget(m_field);
    m_connect = new BusyButton(QString(), QStringLiteral("primary"), content);
    m_connect->setObjectName(QStringLiteral("connectTokenButton"));
    m_connect->setMinimumHeight(40);
    column->addWidget(m_connect);
    // Takes up spare height, so that the rows stay together at the top in a tall window.
    column->addStretch(1);
    // Qt wants the content's layout in place before setWidget(), so this comes after the column is
    // built. The scroll area then owns the content.
    scroll->setWidget(content);
    outer->addWidget(scroll);

    connect(m_field, &QLineEdit::textChanged, this, &WhatsAppConnectApiWidget::refresh);
    connect(m_connect, &QPushButton::clicked, this, &WhatsAppConnectApiWidget::connectToken);
    // With this widget as the receiver, Qt drops the connection when the page is destroyed, so a
    // longer-lived provider never calls into a deleted page.
    connect(&m_whatsapp, &WhatsappProvider::changed, this, &WhatsAppConnectApiWidget::refresh);
    // No signal has fired yet, so without this call the button would have no label and the token
    // line would be empty.
    refresh();
}

// Works everything out afresh from the provider and the field, so it can run at any time and in
// any order. It runs at each change of the text, hence the label turns to "connected" once the
// field matches the stored key and back as soon as it differs.
void WhatsAppConnectApiWidget::refresh()
{
    m_stored->setVisible(m_whatsapp.hasApiKey());
    // Shows only the tail that the provider gives, behind four dots. The text is set even when no
    // key is stored, as the line is hidden then.
    m_stored->setText(l10n::tr("whatsapp_marketing_api_connected") + QStringLiteral(" (•••• ") + m_whatsapp.apiKeyTail()
                      + QStringLiteral(")"));
    m_connect->setLabel(l10n::tr(m_whatsapp.isStoredApiKey(m_field->text()) ? "whatsapp_marketing_connected"
                                                                            : "whatsapp_marketing_validate_connect"));
    m_connect->setBusy(m_whatsapp.isSaving());
}

void WhatsAppConnectApiWidget::connectToken()
{
    // Ignores a click while a save is running, so that a second one is not started beside it.
    if (m_whatsapp.isSaving())
        return;
    // Blanks around a pasted token are cut off, and input of blanks alone counts as empty and gets
    // the toast instead of a save.
    const QString token = m_field->text().trimmed();
    if (token.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("whatsapp_marketing_please_enter_token"));
        return;
    }
    // The context is the provider and not this page, so the continuation does not hang on the page
    // staying open. It is empty because refresh() picks up the new state from changed().
    QCoro::connect(m_whatsapp.addApiKey(token), &m_whatsapp, [] {});
}

void WhatsAppConnectApiWidget::launchTutorial()
{
    const QUrl address = serverSettings().service(QStringLiteral("whatsapp_tutorial")).url;
    // Checked from left to right, so openUrl() is reached only with a usable address. It returns
    // false when the system could not open it, and that case ends in the same toast, with the
    // address appended.
    if (!address.isValid() || address.isEmpty() || !QDesktopServices::openUrl(address))
        CustomToast::showFailedCustomToast(l10n::tr("whatsapp_marketing_could_not_launch") + address.toString());
}

}   // namespace settings
