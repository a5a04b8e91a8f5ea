/*
 * Shows the help videos as a searchable grid of cards, behind a loader while the catalogue is
 * coming. The provider's changed() signal drives it: first the page is switched, then, if loading
 * is over, rebuild() makes new cards from the built-in titles that match the search and fit() lays
 * them out in columns. Each card carries its link, looked up by screen key, and gets its picture
 * later through two asynchronous steps, the thumbnail address and the image. A click goes through
 * open() to the provider's showVideo().
 */
#include "admin_module/video_player/view/video_tutorial_screen.h"

#include "admin_module/video_player/video_provider.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace video {

namespace {

// Indexes into m_pages; they must follow the order of the addWidget() calls in the constructor.
enum Page { LoaderPage = 0, GridPage = 1 };

constexpr int kSpacing = 16;
constexpr int kSearchWidth = 300;

// The thumbnail area: light grey, the picture drawn to cover it, a dark
// round play button in the middle.
class Thumbnail : public QWidget {
public:
    explicit Thumbnail(QWidget *parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // The layout takes the height from here as the card is stretched; integer division rounds
    // down, so 320 gives 180 and 250 gives 140.
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {240, 135}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        painter.fillRect(rect(), QColor::fromRgba(theme::kGrey100));
        if (!m_picture.isNull()) {
            // Scaled to cover, then centred, with the overflow cut by the clip: a 400 x 400
            // picture on a 320 x 180 area becomes 320 x 320 and starts at y = -70.
            const QSize cover = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
            painter.drawImage(target, m_picture);
        }
        // 56 px, or half the height on low areas: 90 px high gives 45.
        const int diameter = std::min(56, height() / 2);
        const QRectF circle(rect().center() - QPointF(diameter / 2.0, diameter / 2.0), QSizeF(diameter, diameter));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawEllipse(circle);
        painter.setBrush(Qt::white);
        const QPointF c = circle.center();
        // With 56 px, r is 11.2: the triangle reaches 11.2 to the right of the centre and 7.84 to
        // the left, because its mass lies on the left and centring it by its box would look off.
        const double r = diameter / 5.0;
        painter.drawPolygon(QPolygonF({c + QPointF(-r * 0.7, -r), c + QPointF(-r * 0.7, r), c + QPointF(r, 0)}));
    }

private:
    QImage m_picture;
};

}   // namespace

// The screen keys have to come out equal to those of VideoProvider::screenKeyTable(), or the card
// finds no link; nullptr stands here too for the two fixed keys. Rows may share a screen key, as
// the two with printer_setting_customize_your_printer do, and then play the same video.
QList<TutorialItem> builtInTutorials()
{
    // clang-format off
    static const std::pair<const char *, const char *> keys[] = {
        {"video_login", "login"},
        {"video_how_to_manage_menu", "managemenu_manage_menu"},
        {"video_place_order", "order_detail_place_order"},
        {"video_configure_printer", "printer_setting_printer_settings"},
        {"video_how_to_manage_staff", "manage_staff"},
        {"video_how_to_add_tax_and_on_items", "tax_settings"},
        {"video_how_to_analyze_your_reports", "operationalReports"},
        {"video_how_to_add_and_view_expenses", "expense"},
        {"video_settings_and_customization", "settings"},
        {"video_end_of_day_settlement", "end_day_reports_end_of_day_settlement"},
        {"video_how_to_manage_online_orders", "online_order_online_order"},
        {"video_local_server", "order_detail_local_server"},
        {"video_need_help_support", "need_help"},
        {"video_printer_setting", "printer_setting_customize_your_printer"},
        {"video_font_and_theme_setting", "order_detail_font_and_theme_setting"},
        {"video_languages", nullptr},
        {"video_how_to_add_and_update_happy_hour_offers", "real_time_offer_real_time_offer"},
        {"video_how_to_manage_floor_table", "manage_table_title"},
        {"video_how_to_merge_table", "manage_table_merge_table"},
        {"video_restaurant_profile", "restaurant_profile_restaurant_profile"},
        {"video_how_to_create_coupon_code", "discount_coupon"},
        {"video_settle_and_print", "menu_screen_settle_print_bill"},
        {"video_how_to_settle_order", nullptr},
        {"video_how_to_manage_user_permission", "setting_user_permissions"},
        {"video_how_to_add_payment_methods", "setting_payment_methods"},
        {"video_online_order_notification_setting", "customization_settings_online_order_notification"},
        {"video_how_to_manage_kds_terminals", "setting_kds_terminal_settings"},
        {"video_how_to_change_password", "setting_change_password"},
        {"video_website_builder", "website_builder_title"},
        {"video_customize_your_printer", "printer_setting_customize_your_printer"},
        {"video_sync_data", "order_detail_sync_data"},
        {"video_split_bill", "menu_screen_split_bill"},
        {"video_address_customization", "setting_address_customization"},
    };
    // clang-format on
    QList<TutorialItem> items;
    for (const auto &[title, screen] : keys) {
        QString screenKey;
        if (screen)
            screenKey = l10n::tr(screen);
        else
            screenKey = QLatin1String(title) == QLatin1String("video_languages") ? QStringLiteral("Languages")
                                                                                 : QStringLiteral("OrderingPage");
        items.append({l10n::tr(title), screenKey});
    }
    return items;
}

QList<TutorialItem> matchingTutorials(const QList<TutorialItem> &items, const QString &query)
{
    // The query is trimmed and both sides are lower-cased, so " LOGIN " finds each title
    // containing "login"; a blank query keeps the whole list. The order is unchanged.
    const QString wanted = query.trimmed().toLower();
    QList<TutorialItem> kept;
    for (const TutorialItem &item : items)
        if (wanted.isEmpty() || item.title.toLower().contains(wanted))
            kept.append(item);
    return kept;
}

TutorialCard::TutorialCard(TutorialItem item, QString link, QWidget *parent)
    : QFrame(parent), m_item(std::move(item)), m_link(std::move(link))
{
    setObjectName(QStringLiteral("tutorialCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *picture = new Thumbnail(this);
    // Kept under a general type because Thumbnail is known only in this file; setThumbnail() casts
    // back and relies on this assignment.
    m_picture = picture;
    column->addWidget(picture);
    auto *title = new QLabel(m_item.title, this);
    title->setObjectName(QStringLiteral("tutorialTitle"));
    title->setWordWrap(true);
    AppTextStyles::semiBold(14).applyTo(title);
    // At most two lines.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    column->addStretch(1);
}

void TutorialCard::setThumbnail(const QImage &picture)
{
    static_cast<Thumbnail *>(m_picture)->setPicture(picture);
}

void TutorialCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Counts as a click only if the button is let go over the card; dragging off it cancels, as
    // with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

VideoTutorialScreen::VideoTutorialScreen(VideoProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_items(builtInTutorials())
{
    setObjectName(QStringLiteral("videoTutorialScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = l10n::tr("video_tutorial_title");
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *wide = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    wide->setObjectName(QStringLiteral("tutorialWideBar"));
    auto *narrow = CustomMobileAppBar::withHelpVideo(title, this);
    narrow->setObjectName(QStringLiteral("tutorialNarrowBar"));
    column->addWidget(wide);
    column->addWidget(narrow);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(commonLoader(m_pages));
    auto *scroll = new QScrollArea(m_pages);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 20, 20, 20);
    bodyColumn->setSpacing(16);
    auto *heading = new QLabel(l10n::tr("video_master_your_pos_system"), body);
    AppTextStyles::semiBold(20).applyTo(heading);
    bodyColumn->addWidget(heading);
    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("tutorialSearch"));
    m_search->setPlaceholderText(l10n::tr("video_search_label"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(QIcon(svgPixmap(QStringLiteral("assets/search.svg"), QSize(18, 18),
                                        QColor::fromRgba(theme::kGrey500), devicePixelRatioF())),
                        QLineEdit::LeadingPosition);
    bodyColumn->addWidget(m_search);
    m_grid = new QGridLayout;
    m_grid->setSpacing(kSpacing);
    bodyColumn->addLayout(m_grid);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    m_pages->addWidget(scroll);
    column->addWidget(m_pages, 1);

    // The grid follows through the provider's notice, as its other listeners do.
    connect(m_search, &QLineEdit::textChanged, this, [this] { emit m_provider.changed(); });
    // Connected before the rebuild slot and so run before it, as Qt calls slots in the order of
    // connection. Typing arrives here too; other listeners of changed() must therefore check
    // isLoading() rather than take the signal as the end of a load.
    connect(&m_provider, &VideoProvider::changed, this,
            [this] { m_pages->setCurrentIndex(m_provider.isLoading() ? LoaderPage : GridPage); });
    // The links follow a new catalogue.
    connect(&m_provider, &VideoProvider::changed, this, [this] {
        // The signal at the start of a load is passed over; the old cards stay behind the loader
        // until the closing one.
        if (!m_provider.isLoading())
            rebuild();
    });
    Responsive::followWindow(this, [this, wide, narrow] {
        m_narrow = Responsive::isMobile(this);
        wide->setVisible(!m_narrow);
        narrow->setVisible(m_narrow);
        // QWIDGETSIZE_MAX lifts the 300 px limit, so the field can take the full width on phones.
        m_search->setMaximumWidth(m_narrow ? QWIDGETSIZE_MAX : kSearchWidth);
        fit();
    });
    // Set by hand, as the provider may be idle, or already loading and have sent its signal before
    // the connections existed.
    m_pages->setCurrentIndex(m_provider.isLoading() ? LoaderPage : GridPage);
    rebuild();
}

bool VideoTutorialScreen::isLoaderShown() const
{
    return m_pages->currentIndex() == LoaderPage;
}

void VideoTutorialScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the screen is re-shown; the flag limits the fetch to the
    // first.
    if (m_started)
        return;
    m_started = true;
    // After the first frame: the catalogue afresh.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.fetchVideos(), this, [] {}); });
}

void VideoTutorialScreen::rebuild()
{
    // The cards go at once, and Qt takes deleted widgets out of the grid by itself. rebuild() must
    // therefore not be reached from a card's own event handler.
    qDeleteAll(m_cards);
    m_cards.clear();
    const bool narrow = Responsive::isMobile(this);
    NetworkImageCache *pictures = getIt().find<NetworkImageCache>();
    for (const TutorialItem &item : matchingTutorials(m_items, m_search->text())) {
        const QString link = m_provider.getVideoIdBySection(item.screenKey, narrow).value_or(QString());
        auto *card = new TutorialCard(item, link, this);
        connect(card, &TutorialCard::clicked, this, [this, card] { open(card); });
        m_cards.append(card);
        if (link.isEmpty() || !pictures)
            continue;
        // The card may be deleted by the next rebuild while either answer is on its way. As the
        // context it drops the first, and the guard covers the image step. Repeated rebuilds, one
        // for each typed letter, are cheap for known links, whose address comes from the
        // provider's cache.
        const QPointer<TutorialCard> guard(card);
        QCoro::connect(m_provider.getThumbnailUrl(link), card,
                       [guard, pictures](const std::optional<QString> &address) {
                           if (!guard || !address)
                               return;
                           pictures->load(QUrl(*address), guard, [guard](const QImage &picture) {
                               if (guard && !picture.isNull())
                                   guard->setThumbnail(picture);
                           });
                       });
    }
    // No real column count is 0, so fit() cannot take its early return and the new cards do get
    // their places.
    m_columns = 0;
    fit();
}

void VideoTutorialScreen::fit()
{
    const double width = Responsive::windowWidth(this);
    // A width of exactly 1200 still gives 3 columns.
    const int columns = Responsive::isMobile(this) ? 1 : (width > 1200 ? 4 : 3);
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (TutorialCard *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // Filled row by row: with 3 columns, card 5 goes to row 1, column 2, all counted from 0.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), i / columns, i % columns);
    // All four columns are set, as a former wider layout leaves its stretch behind: going from 4
    // to 3 columns, column 3 must fall to 0 or it would keep an empty quarter.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void VideoTutorialScreen::open(const TutorialCard *card)
{
    // The link was settled in rebuild(), so it is not looked up by screen key again.
    if (card->link().isEmpty()) {
        CustomToast::showToast(l10n::tr("video_is_coming_soon"));
        return;
    }
    m_provider.showVideo(card->link());
}

}   // namespace video
