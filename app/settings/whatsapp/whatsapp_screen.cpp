/*
 * Draws the WhatsApp settings from the state holder and sends the user's clicks back to it. Each
 * changed() signal runs refresh(), which picks the loader or the content, rewrites the cards and
 * builds the category sections anew, passing on which of them were open. The first show starts the
 * load; a switch asks the holder to flip its kind, and the flip comes back as changed(). The token
 * panel works on the same holder, so a newly stored token shows here through the same signal.
 */
#include "settings/whatsapp/whatsapp_screen.h"

#include "localization/app_localizations.h"
#include "settings/view/scroll_page.h"
#include "settings/view/settings_app_bars.h"
#include "settings/whatsapp/whatsapp_connect_api_widget.h"
#include "settings/whatsapp/whatsapp_provider.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QTransform>

namespace settings {

namespace {

// A summary card: an icon on a pale tile, a title and a one-line subtitle,
// and the token button where asked for.
QFrame *card(const QString &icon, QLabel **title, QLabel **subtitle, QPushButton **button, QWidget *parent)
{
    // The title and subtitle pointers receive new, still empty labels for the caller to fill, so
    // neither may be null. A null button pointer means a card without a button, as the message
    // count uses.
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    AppStyle::setLook(frame, "role", QStringLiteral("panel"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *picture = new QLabel(frame);
    picture->setPixmap(svgPixmap(icon, QSize(24, 24), theme::color(theme::kBrandTeal), frame->devicePixelRatioF()));
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    *title = new QLabel(frame);
    AppTextStyles::semiBold(16).applyTo(*title);
    texts->addWidget(*title);
    *subtitle = new QLabel(frame);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(*subtitle);
    texts->addWidget(*subtitle);
    row->addLayout(texts, 1);
    if (button) {
        *button = new QPushButton(l10n::tr("whatsapp_marketing_update_api"), frame);
        (*button)->setObjectName(QStringLiteral("updateTokenButton"));
        AppStyle::setLook(*button, "variant", QStringLiteral("cancelOutlined"));
        row->addWidget(*button);
    }
    return frame;
}

}   // namespace

WhatsappScreen::WhatsappScreen(WhatsappProvider &whatsapp, QWidget *parent) : QWidget(parent), m_whatsapp(whatsapp)
{
    setObjectName(QStringLiteral("WhatsappScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = std::make_unique<SettingsAppBars>(l10n::tr("whatsapp_marketing_whatsapp_automation"), column, this);

    const ScrollPage page = addScrollPage(column, this, 12);
    m_pages = page.pages;
    QWidget *body = page.body;
    QVBoxLayout *content = page.content;
    QLabel *countTitle = nullptr;
    content->addWidget(card(QStringLiteral("assets/Orders.svg"), &countTitle, &m_count, nullptr, body));
    countTitle->setText(l10n::tr("whatsapp_marketing_total_messages"));
    m_count->setObjectName(QStringLiteral("messageCount"));
    content->addWidget(
        card(QStringLiteral("assets/WebAdminPanelIcon.svg"), &m_tokenTitle, &m_tokenSubtitle, &m_updateToken, body));
    connect(m_updateToken, &QPushButton::clicked, this, &WhatsappScreen::openTokenPanel);

    auto *heading = new QLabel(l10n::tr("whatsapp_marketing_enable_notification_for_following_event"), body);
    heading->setWordWrap(true);
    AppTextStyles::semiBold(15).applyTo(heading);
    content->addWidget(heading);
    m_sections = new QVBoxLayout;
    m_sections->setSpacing(12);
    content->addLayout(m_sections);
    m_save = new QPushButton(l10n::tr("whatsapp_marketing_save_settings"), body);
    m_save->setObjectName(QStringLiteral("saveSettingsButton"));
    AppStyle::setLook(m_save, "variant", QStringLiteral("filled"));
    m_save->setMinimumHeight(40);
    // The holder is the context, not the screen, so a save may outlast the screen that started it.
    connect(m_save, &QPushButton::clicked, this,
            [this] { QCoro::connect(m_whatsapp.saveSettings(), &m_whatsapp, [] {}); });
    content->addWidget(m_save);
    content->addStretch(1);

    // The signal tells of later changes only, so the first call fills the widgets with what the
    // holder has now. Both need the labels, the sections layout and the pages made above.
    connect(&m_whatsapp, &WhatsappProvider::changed, this, &WhatsappScreen::refresh);
    refresh();
}

// Defaulted here, where SettingsAppBars is a complete type, because the unique_ptr must be able to
// delete it.
WhatsappScreen::~WhatsappScreen() = default;

// Page 0 is the loader and page 1 the content, the same numbers refresh() uses.
bool WhatsappScreen::isLoaderShown() const
{
    return m_pages->currentIndex() == 0;
}

void WhatsappScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_bars->showFor(Responsive::isMobile(this));
    // Show events can come again, for instance when a minimized window is restored; only the first
    // one of this object loads.
    if (m_loaded)
        return;
    m_loaded = true;
    // The holder may still hold an earlier visit's rows: they stay under the
    // loader until this visit's load has answered, so no switch is flipped on
    // rows the load then replaces.
    m_pages->setCurrentIndex(0);
    // Waits for the event loop because getAllData() emits changed() at once, which would rebuild
    // the sections inside the show event. With the screen as context, the call is dropped if the
    // screen is destroyed first.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_whatsapp.getAllData(), &m_whatsapp, [] {}); });
}

void WhatsappScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bars->showFor(Responsive::isMobile(this));
}

void WhatsappScreen::refresh()
{
    // saveSettings() raises the loading flag too, so the loader covers the switches until the
    // stored ones are loaded again.
    m_pages->setCurrentIndex(m_whatsapp.isLoading() ? 0 : 1);
    m_count->setText(QString::number(m_whatsapp.totalMessages()));
    const bool connected = m_whatsapp.hasApiKey();
    m_tokenTitle->setText(l10n::tr(connected ? "whatsapp_marketing_api_connected" : "whatsapp_marketing_connect_api"));
    m_tokenSubtitle->setText(
        l10n::tr(connected ? "whatsapp_marketing_your_whatsapp_business_account_is_successfully_linked"
                           : "whatsapp_marketing_link_your_whatsapp_business_token_to_start_sending_messages"));
    rebuildSections();
}

void WhatsappScreen::rebuildSections()
{
    // Which sections are open survives a switch's change.
    QStringList open;
    // Sections are matched by title. Headers from an earlier rebuild that still await deletion may
    // be found too; a title listed twice does no harm, as only contains() reads the list.
    for (auto *section : findChildren<QPushButton *>(QStringLiteral("categoryHeader")))
        if (section->isChecked())
            open.append(section->property("title").toString());
    // takeAt() hands over the layout item, so it is deleted here, but the widget must wait: a
    // switch's click leads straight through the holder to this method, and deleting the switch now
    // would destroy it while its own signal is being delivered.
    while (QLayoutItem *item = m_sections->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const NotificationCategory &category : m_whatsapp.categories()) {
        auto *box = new QFrame(this);
        box->setFrameShape(QFrame::StyledPanel);
        AppStyle::setLook(box, "role", QStringLiteral("panel"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(12, 6, 12, 6);
        auto *header = new QPushButton(box);
        header->setObjectName(QStringLiteral("categoryHeader"));
        // The text below has its ampersands doubled, "A & B" becoming "A && B", so the plain title
        // is kept here for the next rebuild to match.
        header->setProperty("title", category.title);
        // A "&" of a title is text, not a shortcut mark.
        header->setText(QString(category.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        header->setCheckable(true);
        header->setChecked(open.contains(category.title));
        header->setCursor(Qt::PointingHandCursor);
        header->setMinimumHeight(36);
        AppStyle::setLook(header, "variant", QStringLiteral("listRow"));
        AppTextStyles::semiBold(14).applyTo(header);
        // The right-pointing arrow turned by 90 degrees points down for an open section. The
        // header is also the connection's context, so the captured pointer is not used after the
        // header is gone.
        const auto chevron = [header](bool opened) {
            QPixmap arrow = svgPixmap(QStringLiteral("assets/chrome/chevron_right.svg"), QSize(18, 18),
                                      theme::color(theme::kGrey500), header->devicePixelRatioF());
            header->setIcon(opened ? arrow.transformed(QTransform().rotate(90)) : arrow);
        };
        // setChecked() ran before the connection was made, so the first arrow is set by hand; the
        // rows' first visibility below is set by hand for the same reason.
        chevron(header->isChecked());
        connect(header, &QPushButton::toggled, header, chevron);
        column->addWidget(header);
        auto *items = new QWidget(box);
        auto *list = new QVBoxLayout(items);
        list->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < category.items.size(); ++i) {
            const NotificationItem &item = category.items.at(i);
            if (i > 0)
                list->addWidget(dialogparts::divider(items));
            auto *line = new QHBoxLayout;
            auto *name = new QLabel(item.name, items);
            name->setWordWrap(true);
            line->addWidget(name, 1);
            auto *toggle = new ToggleSwitch(items);
            toggle->setObjectName(QStringLiteral("switch_") + item.notificationType);
            toggle->setChecked(item.isEnabled);
            // A copy, because the holder may replace its categories while this switch still
            // stands, and a captured reference to the item would dangle.
            const QString type = item.notificationType;
            // Drawn from the state holder only: the click asks it to flip.
            connect(toggle, &ToggleSwitch::clicked, this, [this, type] { m_whatsapp.toggleNotificationStatus(type); });
            line->addWidget(toggle);
            list->addLayout(line);
        }
        items->setVisible(header->isChecked());
        connect(header, &QPushButton::toggled, items, &QWidget::setVisible);
        column->addWidget(items);
        m_sections->addWidget(box);
    }
}

void WhatsappScreen::openTokenPanel()
{
    if (Responsive::isMobile(this)) {
        auto *page = new QWidget;
        AppStyle::paintWhite(page);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *bars = new SettingsAppBars(l10n::tr("whatsapp_marketing_connect_api"), column, page);
        // Fixed to the mobile form, since this page is made for narrow windows only.
        bars->showFor(true);
        column->addWidget(new WhatsAppConnectApiWidget(m_whatsapp, false, page), 1);
        // Ties the life of the bars to the page; nothing else here deletes them.
        QObject::connect(page, &QObject::destroyed, [bars] { delete bars; });
        navigatorKey().push(page);
        return;
    }
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("tokenDialog"));
    dialog->setModal(true);
    AppStyle::paintWhite(dialog);
    // In a window 600 high the dialog asks for 560, leaving 40 free; from a height of 760 up it
    // stays at 720.
    dialog->resize(540, std::min(720, window()->height() - 40));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto *panel = new WhatsAppConnectApiWidget(m_whatsapp, true, dialog);
    connect(panel, &WhatsAppConnectApiWidget::closeRequested, dialog, &QDialog::reject);
    column->addWidget(panel);
    // open() returns at once and no pointer is kept, so the dialog must free itself when closed,
    // which includes reject() from the panel's close button.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}   // namespace settings
