/*
 * Shows the report tiles in titled sections and opens a report when its tile is tapped. The
 * constructor creates every tile once; afterwards refresh only hides or shows them, and relayout
 * sizes, styles and places them. Resizes of the screen or of the scroll viewport lead to relayout,
 * while a filter change or a show event goes through refresh first. `m_laidOut`, `m_phone` and
 * `m_titlePixels` remember the last layout, so tiles are regridded and restyled only when
 * something relevant has changed.
 */
#include "admin_module/reports_module/view/hub/reports_screen.h"

#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace reports {

namespace {

constexpr int kSideMargin = 20;
constexpr int kTileRadius = 16;
constexpr int kTilePadding = 10;
constexpr double kSmallestTextPixels = 10;

// The hub's measures, taken from the window at every layout: fonts follow a
// block of one twenty-fifth of the window's width, and taller windows give
// flatter tiles.
struct SizeConfig {
    // For a wide window of 1000 by 800 pixels the block is 40, header and title are 40 / 16 * 6 =
    // 15 pixels, and the aspect ratio is 800 * 0.0017 = 1.36. On a phone 400 wide the block is 16,
    // giving a header of 16 and a title of 14. A wide layout at 500 would give 7.5, so the
    // smallest size of 10 applies.
    double screenHeight = 0;
    double blockSize = 0;

    static SizeConfig init(const QWidget *screen)
    {
        const QWidget *window = screen->window();
        double width = Responsive::windowWidth(screen);
        // Falls back to the screen's own width when no usable window width is known.
        if (width <= 0)
            width = screen->width();
        return {double(window ? window->height() : screen->height()), width / 25};
    }
    double tileAspectRatio() const { return qMax(0.5, screenHeight * 0.0017); }
    double headerPixels(bool phone) const { return qMax(kSmallestTextPixels, blockSize / 16 * (phone ? 16 : 6)); }
    double titlePixels(bool phone) const { return qMax(kSmallestTextPixels, blockSize / 16 * (phone ? 14 : 6)); }
};

// The text broken into at most two lines of `width`, the second cut with an
// ellipsis when more would follow.
QString twoLines(const QString &text, const QFont &font, int width)
{
    if (width <= 0)
        return text;
    // The layout serves only to find where the second line starts. Everything from there on, not
    // just what fits the second line, goes to elidedText, so the ellipsis appears exactly when
    // text is left over.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid())
        first.setLineWidth(width);
    QTextLine second = layout.createLine();
    if (second.isValid())
        second.setLineWidth(width);
    layout.endLayout();
    // No second line means the text fits on one, so it goes back unchanged and without a line
    // break.
    if (!second.isValid())
        return text;
    const QString rest = text.mid(second.textStart()).trimmed();
    return text.left(second.textStart()).trimmed() + QLatin1Char('\n')
           + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

}   // namespace

ReportTile::ReportTile(const ReportHubEntry &entry, QWidget *parent) : QAbstractButton(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("reportTile"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The whole title is kept apart from the label, whose text may be cut, and also serves as the
    // accessible name.
    m_fullTitle = entry.fixedTexts ? entry.title : l10n::tr(entry.title);
    setAccessibleName(m_fullTitle);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kTilePadding, kTilePadding, kTilePadding, kTilePadding);
    column->setSpacing(8);
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("reportTileIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_title = new QLabel(m_fullTitle, this);
    m_title->setObjectName(QStringLiteral("reportTileTitle"));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The title's own width is ignored, so a long title cannot ask for more room than the tile
    // gives it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_title);
    column->addStretch(1);
    // Taps on the picture and the title belong to the tile.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Gives the tile a complete first look; the screen's relayout replaces it with the measures of
    // the window.
    setLooks(false, 14);
}

void ReportTile::setLooks(bool phone, double titlePixels)
{
    const int iconHeight = phone ? 30 : 40;
    m_icon->setFixedSize(iconHeight, iconHeight);
    m_icon->setPixmap(svgPixmap(m_entry.icon, QSize(iconHeight, iconHeight), std::nullopt, devicePixelRatioF()));
    AppTextStyles::body(titlePixels, theme::color(theme::kTextPrimary)).applyTo(m_title);
    // Room for two lines whatever the title needs: with a line spacing of 17 that is 36 pixels.
    // One-line and two-line titles thus take the same height, and the icons of a row stay level.
    // The font must be applied before this and before elideTitle, as both measure with it.
    m_title->setFixedHeight(QFontMetrics(m_title->font()).lineSpacing() * 2 + 2);
    elideTitle();
}

void ReportTile::elideTitle()
{
    // Starts from the whole title each time, so words cut in a narrow tile return when it widens.
    // A tile 120 wide leaves 100 for the text.
    m_title->setText(twoLines(m_fullTitle, m_title->font(), width() - 2 * kTilePadding));
}

void ReportTile::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The line break depends on the width, which can change while the font, and so setLooks, does
    // not.
    elideTitle();
}

void ReportTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(underMouse() ? QPen(theme::color(theme::kBrandTeal), 1) : Qt::NoPen);
    painter.setBrush(theme::color(isDown() ? theme::kGrey100 : theme::kWhite));
    // The half-pixel inset keeps the one-pixel hover outline inside the widget instead of letting
    // its edge be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTileRadius, kTileRadius);
}

// The holders are copied, but the copy still refers to the same shared filter, so what `prepare`
// sets through it reaches the other users of that filter. Both bars, the scroll area and the
// sections must exist before refresh runs at the end, because relayout uses them all.
ReportsScreen::ReportsScreen(const ReportHolders &holders, QWidget *parent)
    : QWidget(parent), m_holders(std::make_unique<const ReportHolders>(holders))
{
    setObjectName(QStringLiteral("ReportsScreen"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, theme::color(theme::kShellBackground));
    setPalette(ground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString title = l10n::tr("operationalReports");
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_wideBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_wideBar);
    MobileAppBarOptions options;
    options.title = title;
    options.showHelpVideo = true;
    options.helpVideoKey = title;
    m_phoneBar = new CustomMobileAppBar(options, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(m_phoneBar);

    auto *scroll = m_scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The viewport can change width without the screen doing so, for instance when the vertical
    // scroll bar appears, so its resizes are watched separately.
    scroll->viewport()->installEventFilter(this);
    auto *page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    m_sections = new QVBoxLayout(page);
    m_sections->setContentsMargins(kSideMargin, kSideMargin, kSideMargin, kSideMargin);
    m_sections->setSpacing(12);
    column->addWidget(scroll, 1);

    for (const ReportHubEntry &entry : reportHubEntries()) {
        // Compares the untranslated section key, stored as a property on the header, because the
        // label itself shows the translated text.
        if (m_sectionList.isEmpty() || m_sectionList.last().header->property("section").toString() != entry.section) {
            Section section;
            section.header = new QLabel(entry.fixedTexts ? entry.section : l10n::tr(entry.section), page);
            section.header->setObjectName(QStringLiteral("reportSectionHeader"));
            section.header->setProperty("section", entry.section);
            section.grid = new QWidget(page);
            section.layout = new QGridLayout(section.grid);
            section.layout->setContentsMargins(0, 0, 0, 8);
            section.layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_sections->addWidget(section.header);
            m_sections->addWidget(section.grid);
            m_sectionList.append(section);
        }
        auto *tile = new ReportTile(entry, m_sectionList.last().grid);
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { handleReportTap(tile->entry()); });
        m_sectionList.last().tiles.append(tile);
    }
    m_sections->addStretch(1);

    connect(&m_holders->filter, &ReportFilter::changed, this, &ReportsScreen::refresh);
    refresh();
}

// Defined here, where ReportHolders is a complete type, as the unique_ptr needs that to delete it.
ReportsScreen::~ReportsScreen() = default;

QList<ReportTile *> ReportsScreen::shownTiles() const
{
    QList<ReportTile *> shown;
    // isVisibleTo asks whether a tile would show if the screen did, so the result is right even
    // before the screen is on display.
    for (const Section &section : m_sectionList)
        for (ReportTile *tile : section.tiles)
            if (tile->isVisibleTo(this))
                shown.append(tile);
    return shown;
}

QList<QLabel *> ReportsScreen::shownHeaders() const
{
    QList<QLabel *> shown;
    for (const Section &section : m_sectionList)
        if (section.header->isVisibleTo(this))
            shown.append(section.header);
    return shown;
}

void ReportsScreen::handleReportTap(const ReportHubEntry &entry)
{
    // Tiles the login may not open are still shown, since refresh does not ask for permissions;
    // the tap is answered with a message instead.
    if (!mayOpenReport(entry)) {
        CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
        return;
    }
    // The tile is gone once its screen is; a tap that beat the refresh opens nothing.
    if (!nav::registry().offers(entry.screen))
        return;
    // Must come after both checks, because it changes shared state, and before openScreen, so the
    // new screen is built on the prepared filter and reports.
    entry.prepare(*m_holders);
    navigatorKey().push(entry.openScreen());
}

// Which tiles there are: the shop's currency and the offered screens may
// have changed since the last look.
void ReportsScreen::refresh()
{
    const bool rupeeShop = isRupeeShop();
    bool changed = false;
    for (Section &section : m_sectionList) {
        bool any = false;
        for (ReportTile *tile : section.tiles) {
            const ReportHubEntry &entry = tile->entry();
            const bool shown = nav::registry().offers(entry.screen) && (!entry.rupeeShopsOnly || rupeeShop);
            // Visibility is asked relative to the grid, so a section hidden as a whole does not
            // distort the comparison with the tile's own state.
            changed = changed || tile->isVisibleTo(section.grid) != shown;
            tile->setHidden(!shown);
            any = any || shown;
        }
        section.header->setHidden(!any);
        section.grid->setHidden(!any);
    }
    // A tile that came or went shifts the ones after it, so relayout is made to place them all
    // again.
    if (changed)
        m_laidOut = false;
    relayout();
}

void ReportsScreen::relayout()
{
    const SizeConfig size = SizeConfig::init(this);
    const bool phone = Responsive::isMobile(this);
    m_wideBar->setVisible(!phone);
    m_phoneBar->setVisible(phone);
    const double titlePixels = size.titlePixels(phone);
    // Worked out before the remembered values are overwritten just below; afterwards the
    // comparison would find no difference. It spares the tiles a new icon rendering on every
    // resize step that leaves the look as it was.
    const bool restyle = !m_laidOut || phone != m_phone || titlePixels != m_titlePixels;
    m_titlePixels = titlePixels;
    if (!m_laidOut || phone != m_phone) {
        m_laidOut = true;
        m_phone = phone;
        for (Section &section : m_sectionList)
            placeTiles(section);
    }
    TextStyle header = AppTextStyles::semiBold(size.headerPixels(phone), theme::color(theme::kTextPrimary));
    const int across = phone ? 10 : 20;
    // Every tile as wide as a full row's, so a short row lines up with the rows above.
    const int viewWidth = qMax(0, m_scroll->viewport()->width() - 2 * kSideMargin);
    // With four columns, 20 between them and a view of 1060, a tile is (1060 - 60) / 4 = 250 wide;
    // at a window height of 800 it is int(250 / 1.36) = 183 high. The lower bound of 1 covers
    // views too narrow for the gaps alone.
    const int tileWidth = qMax(1, (viewWidth - across * (columns() - 1)) / columns());
    const int tileHeight = qMax(1, int(tileWidth / size.tileAspectRatio()));
    for (Section &section : m_sectionList) {
        header.applyTo(section.header);
        section.layout->setHorizontalSpacing(across);
        section.layout->setVerticalSpacing(phone ? 10 : 30);
        for (ReportTile *tile : section.tiles) {
            tile->setFixedSize(tileWidth, tileHeight);
            if (restyle)
                tile->setLooks(phone, titlePixels);
        }
    }
}

void ReportsScreen::placeTiles(Section &section)
{
    // Takes the tiles out of the grid without deleting them; the grid widget stays their parent.
    for (ReportTile *tile : section.tiles)
        section.layout->removeWidget(tile);
    int at = 0;
    for (ReportTile *tile : section.tiles) {
        // Relies on refresh having set the hidden flags already. Hidden tiles use up no cell, so
        // no gaps appear: with four columns the sixth shown tile has `at` 5 and lands in row 1,
        // column 1.
        if (!tile->isVisibleTo(section.grid))
            continue;
        section.layout->addWidget(tile, at / columns(), at % columns());
        ++at;
    }
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool ReportsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    // Passed on rather than consumed, so the scroll area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ReportsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No signal connected here reports a changed currency or set of offered screens, so both are
    // looked up again whenever the hub is shown.
    refresh();
}

}   // namespace reports
