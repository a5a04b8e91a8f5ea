/*
 * Builds the welcome screen's column from three building blocks: a row of tags that wraps, a
 * painted arrow and a tappable card. DashboardOptions creates its widgets once, for the wide and
 * the compact layout alike, and setCompact() then only shows, hides and resizes them, so a layout
 * change keeps the same widgets and connections. Clicks leave through the shared navigator or the
 * login provider. The language picker and the sign-up button depend on the registry; their
 * pointers may stay null, so setCompact() checks them before use.
 */
#include "authentication/view/dashboard/dashboard_screen.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login_view_support.h"
#include "shared/icons.h"
#include "shared/navigation/app_registry.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/login_widgets.h"
#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using loginview::styledLabel;
using loginview::svgLabel;

namespace {

// In the wide layout this is both the minimum and the maximum width of the sign-up button and the
// two cards, which pins them at exactly 400 pixels.
constexpr int kWideWidth = 400;
constexpr int kFooterMaxWidth = 450;

// Tags that wrap onto new lines when the row is full.
class WrapRow : public QWidget {
public:
    WrapRow(const QList<QWidget *> &items, int spacing, QWidget *parent)
        : QWidget(parent), m_items(items), m_spacing(spacing)
    {
        // The tags arrive without a parent. Adopting them here makes this row responsible for
        // deleting them and makes the positions set in arrange() relative to it.
        for (QWidget *item : items)
            item->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    // Only measures, so the surrounding layout can ask for the height at a trial width without
    // moving a tag.
    int heightForWidth(int width) const override { return arrange(width, false); }
    // No real width is known at this point, so the hint assumes 300 pixels and reports the height
    // the tags need at that width.
    QSize sizeHint() const override { return QSize(300, arrange(300, false)); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

private:
    // Splits the tags into lines and returns the total height; the tags are moved only when apply
    // is true. With width 300, spacing 8 and tags 120, 130 and 90 wide, the first two use 120 + 8
    // + 130 = 258, and 258 + 8 + 90 = 356 is too much, so the third wraps. The lines then start at
    // x = 21 and x = 105, and with tags 40 high the result is 40 + 8 + 40 = 88.
    int arrange(int width, bool apply) const
    {
        // Lines are centred: first measure, then place.
        QList<QList<QWidget *>> lines(1);
        int used = 0;
        for (QWidget *item : m_items) {
            const int w = item->sizeHint().width();
            // The check for an empty line lets a tag wider than the row stay on the line it opens;
            // without it such a tag would leave a blank line above itself.
            if (!lines.last().isEmpty() && used + m_spacing + w > width) {
                lines.append(QList<QWidget *>());
                used = 0;
            }
            used += (lines.last().isEmpty() ? 0 : m_spacing) + w;
            lines.last().append(item);
        }
        int y = 0;
        for (const auto &line : lines) {
            int lineWidth = 0, lineHeight = 0;
            for (QWidget *item : line) {
                lineWidth += item->sizeHint().width() + (lineWidth ? m_spacing : 0);
                lineHeight = qMax(lineHeight, item->sizeHint().height());
            }
            // A line wider than the row would get a negative offset, so it starts at the left edge
            // instead.
            int x = qMax(0, (width - lineWidth) / 2);
            for (QWidget *item : line) {
                // A tag wider than the row is cut to the row's width. It is alone on its line, so
                // the unclamped step of x below pushes no neighbour out of place.
                if (apply)
                    item->setGeometry(x, y, qMin(item->sizeHint().width(), width), lineHeight);
                x += item->sizeHint().width() + m_spacing;
            }
            y += lineHeight + m_spacing;
        }
        // Each line added a gap below itself, so the last gap is taken off again. With no tags
        // there is still one empty line, and the result is 0.
        return qMax(0, y - m_spacing);
    }

    QList<QWidget *> m_items;
    int m_spacing;
};

// The label is returned without a parent; the row it is passed to adopts it.
QLabel *pill(const char *key)
{
    auto *label = new QLabel(l10n::tr(key));
    label->setObjectName(QStringLiteral("dashboardPill"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(40);
    AppTextStyles::body(13).applyTo(label);
    return label;
}

// Draws the arrow at 48 pixels and scales it down smoothly to 24, so the 4-pixel pen ends up about
// 2 pixels thick. The shaft runs left to right and both strokes of the head meet its right end at
// (38, 24); followingDirection() gets the finished picture.
QPixmap arrowPixmap(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(10, 24), QPointF(38, 24));
    painter.drawLine(QPointF(26, 12), QPointF(38, 24));
    painter.drawLine(QPointF(26, 36), QPointF(38, 24));
    return followingDirection(pixmap.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}   // namespace

DashboardOptionCard::DashboardOptionCard(const QString &icon, const QString &title, const QString &subtitle, Tone tone,
                                         QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("dashboardOptionCard"));
    // The shared style selects on this property. A style sheet evaluates it when the widget is
    // polished, so a tone changed after that would need the widget polished again.
    setProperty("tone", tone == Tone::dark ? QStringLiteral("dark") : QStringLiteral("brand"));
    setCursor(Qt::PointingHandCursor);
    // One colour serves both the title and the arrow, so the two always match the tone.
    const QRgb color = tone == Tone::dark ? theme::kNearBlack : theme::kBrandTeal;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(svgLabel(icon, 48, 48, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The card's colour is the caller's: the title takes it from its palette.
    TextStyle titleStyle = AppTextStyles::header(18);
    titleStyle.color = theme::color(color);
    m_title = styledLabel(title, titleStyle, this, Qt::AlignLeft | Qt::AlignVCenter);
    m_subtitle = styledLabel(subtitle, AppTextStyles::light(14), this, Qt::AlignLeft | Qt::AlignVCenter);
    m_subtitle->setProperty("role", "hint");
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The stretch gives the texts the spare width, which keeps the arrow at the far end of the
    // card.
    row->addLayout(texts, 1);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(arrowPixmap(theme::color(color)));
    row->addWidget(arrow);
}

// DashboardOptions runs this for both cards at the end of its own constructor, so for them the
// sizes set here replace those of the card's constructor.
void DashboardOptionCard::setCompact(bool compact)
{
    AppTextStyles::header(compact ? 16 : 18).applyTo(m_title);
    AppTextStyles::light(compact ? 12 : 14).applyTo(m_subtitle);
}

// Counts as a click only when the left button is released inside the card. Qt sends the release to
// the widget that took the press, so dragging off the card before letting go cancels the click.
void DashboardOptionCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

DashboardOptions::DashboardOptions(bool compact, QWidget *parent) : QWidget(parent), m_compact(compact)
{
    setObjectName(QStringLiteral("dashboardOptions"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(14);
    const nav::Registry &registry = nav::registry();
    // This is a factory for the button and may be empty. It is called once for each header below,
    // because a widget can have only one parent and the two headers are separate widgets.
    const auto picker = registry.get<nav::Id::LanguagePickerButton>();

    // Compact header: logo centred, language picker at the end of the line.
    m_logoRow = new QWidget(this);
    auto *header = new QGridLayout(m_logoRow);
    header->setContentsMargins(0, 0, 0, 0);
    // Logo and picker share grid cell (0, 0), so the logo is centred on the full width. Side by
    // side in a row, the picker would push it off centre.
    header->addWidget(svgLabel(QStringLiteral("assets/pos_logo.svg"), 150, 50, m_logoRow), 0, 0, Qt::AlignCenter);
    if (picker)
        if (QWidget *button = picker(m_logoRow))
            header->addWidget(button, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_logoRow);
    // Without a factory m_widePicker stays null and the wide layout has no picker line.
    if (picker) {
        m_widePicker = new QWidget(this);
        auto *line = new QHBoxLayout(m_widePicker);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        if (QWidget *button = picker(m_widePicker))
            line->addWidget(button);
        column->addWidget(m_widePicker);
    }

    m_heroTitle = styledLabel(l10n::tr("dashboard_hero_title"), AppTextStyles::header(28), this);
    m_heroTitle->setObjectName(QStringLiteral("heroTitle"));
    column->addWidget(m_heroTitle);
    column->addWidget(styledLabel(l10n::tr("dashboard_hero_subtitle"),
                                  AppTextStyles::light(16, theme::color(theme::kGrey500)), this));

    m_pills = new WrapRow({pill("dashboard_pill_pos_billing"), pill("dashboard_pill_whatsapp_marketing"),
                           pill("dashboard_pill_direct_ordering")},
                          8, this);
    column->addWidget(m_pills);
    m_picture = new FittedPicture(QStringLiteral("assets/images/dashboard.png"), false, this);
    m_picture->setObjectName(QStringLiteral("dashboardPicture"));
    m_picture->setMinimumHeight(160);
    m_picture->setMaximumHeight(220);
    column->addWidget(m_picture);

    // The sign-up wizard is offered only once it exists.
    if (registry.offers(nav::Id::RestaurantOnboarding)) {
        m_getStarted = new QPushButton(l10n::tr("dashboard_get_started_free"), this);
        m_getStarted->setObjectName(QStringLiteral("getStartedButton"));
        m_getStarted->setProperty("variant", "primary");
        m_getStarted->setAutoDefault(false);
        AppTextStyles::semiBold(16).applyTo(m_getStarted);
        // The registry is asked again at the moment of the click, and a null wizard leaves the
        // user on this screen.
        connect(m_getStarted, &QPushButton::clicked, this, [] {
            if (QWidget *wizard = nav::registry().call<nav::Id::RestaurantOnboarding>())
                navigatorKey().push(wizard);
        });
        column->addWidget(m_getStarted, 0, Qt::AlignHCenter);
        m_noCard = styledLabel(l10n::tr("dashboard_no_card_needed"),
                               AppTextStyles::light(13, theme::color(theme::kGrey500)), this);
        column->addWidget(m_noCard);
    }

    m_login =
        new DashboardOptionCard(QStringLiteral("assets/authentication/login.svg"), l10n::tr("login"),
                                l10n::tr("dashboard_access_your_account"), DashboardOptionCard::Tone::brand, this);
    // A new login screen is created for each click and handed to the navigator.
    connect(m_login, &DashboardOptionCard::clicked, this, [] { navigatorKey().push(new RestaurantLoginScreen); });
    column->addWidget(m_login, 0, Qt::AlignHCenter);
    m_demo = new DashboardOptionCard(QStringLiteral("assets/authentication/watch_demo.svg"), l10n::tr("watch_demo"),
                                     l10n::tr("dashboard_see_how_it_works"), DashboardOptionCard::Tone::dark, this);
    // Unlike the login card, this one pushes no screen itself; it only calls the provider.
    connect(m_demo, &DashboardOptionCard::clicked, this, [] { loginview::loginProvider().demoLogin(); });
    column->addWidget(m_demo, 0, Qt::AlignHCenter);

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("dashboardFooter"));
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(8);
    const char *labels[] = {"dashboard_stat_restaurants_label", "dashboard_stat_rating_label",
                            "dashboard_stat_secure_cloud_pos_label", "dashboard_stat_support_label"};
    // Labels and icons are paired by position: labels[0] goes with auth1.svg and labels[3] with
    // auth4.svg. A further entry needs its numbered icon and a higher loop limit as well.
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QWidget(m_footer);
        auto *stack = new QVBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(svgLabel(QStringLiteral("assets/authentication/auth%1.svg").arg(i + 1), 42, 42, cell), 0,
                         Qt::AlignHCenter);
        stack->addWidget(styledLabel(l10n::tr(labels[i]), AppTextStyles::light(12), cell));
        // The same stretch for each cell divides the footer evenly, whatever the length of the
        // labels.
        footer->addWidget(cell, 1);
    }
    column->addWidget(m_footer, 0, Qt::AlignHCenter);
    // Has to come after the widgets are created, because it uses the members set above, and those
    // without a default value in the class are not valid pointers until then.
    setCompact(compact);

    // The language follows the device's IP location, at most once per run.
    if (LanguageProvider *language = loginview::languageProvider())
        language->autoDetectLanguageFromIP();
}

// Sets each size, limit, visibility and alignment for both modes, so it can be called repeatedly
// and nothing of the previous mode remains.
void DashboardOptions::setCompact(bool compact)
{
    m_compact = compact;
    layout()->setContentsMargins(compact ? 12 : 20, compact ? 16 : 24, compact ? 12 : 20, compact ? 16 : 24);
    m_logoRow->setVisible(compact);
    if (m_widePicker)
        m_widePicker->setVisible(!compact);
    AppTextStyles::header(compact ? 22 : 28).applyTo(m_heroTitle);
    m_pills->setVisible(compact);
    m_picture->setVisible(!compact);
    // QWIDGETSIZE_MAX is Qt's own default maximum, so using it lifts the 400-pixel limit of an
    // earlier wide layout.
    const int wide = compact ? QWIDGETSIZE_MAX : kWideWidth;
    if (m_getStarted) {
        m_getStarted->setFixedHeight(compact ? 48 : 54);
        m_getStarted->setMinimumWidth(compact ? 0 : kWideWidth);
        m_getStarted->setMaximumWidth(wide);
        m_getStarted->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    for (DashboardOptionCard *card : {m_login, m_demo}) {
        card->setCompact(compact);
        card->setMinimumWidth(compact ? 0 : kWideWidth);
        card->setMaximumWidth(wide);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Only the maximum is limited here, so the footer may still shrink below 450 pixels.
    m_footer->setMaximumWidth(compact ? QWIDGETSIZE_MAX : kFooterMaxWidth);
    m_footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The cast relies on the constructor having installed a QVBoxLayout on this widget.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // An empty alignment lets a widget fill the width of the column. If AlignHCenter stayed set in
    // the compact layout, the widgets would keep to their preferred width in spite of the
    // Expanding policy.
    const Qt::Alignment align = compact ? Qt::Alignment() : Qt::AlignHCenter;
    for (QWidget *widget : {static_cast<QWidget *>(m_login), static_cast<QWidget *>(m_demo), m_footer})
        column->setAlignment(widget, align);
    if (m_getStarted)
        column->setAlignment(m_getStarted, align);
}

// The form starts in the wide layout.
DashboardScreen::DashboardScreen(QWidget *parent)
    : AuthFormScreen(QStringLiteral("dashboardScreen"), new DashboardOptions(false), parent)
{
}
