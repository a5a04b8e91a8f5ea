#include "settings/view/setting_screen.h"

#include "localization/app_localizations.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

namespace settings {

namespace {

constexpr double kCardGap = 6;
constexpr double kRowGap = 4;

bool notPhone(double windowWidth)
{
    return !Responsive::isMobileWidth(windowWidth);
}

// The cards of the general section, in their order. Cards of screens that
// no module offers yet are left out by the registry check.
struct CardEntry {
    const char *titleKey;
    nav::Id opens;
    QWidget *(*screen)();
    bool (*shownAt)(double windowWidth);
};
// The cards of counter sales. The shop mode is not kept yet, so every shop
// counts as both counter and online.
bool counterMode(double)
{
    return true;
}

const CardEntry kGeneralCards[] = {
    {"setting_address_customization", nav::Id::AddressCustomizationSettings,
     []() -> QWidget * { return nav::registry().call<nav::Id::AddressCustomizationSettings>(); }, counterMode},
    {"setting_item_code", nav::Id::ItemCodeSettings,
     []() -> QWidget * { return nav::registry().call<nav::Id::ItemCodeSettings>(); }, counterMode},
    {"setting_non_discountable_items_categories", nav::Id::GroupDiscount,
     []() -> QWidget * { return nav::registry().call<nav::Id::GroupDiscount>(); }, counterMode},
    {"setting_add_reason", nav::Id::VoidReasons,
     []() -> QWidget * { return nav::registry().call<nav::Id::VoidReasons>(); }, counterMode},
    {"cfd_customer_display_settings", nav::Id::CfdSettings,
     []() -> QWidget * { return nav::registry().call<nav::Id::CfdSettings>(); }, notPhone},
};

// A card of the hub: the title on at most two lines and a forward arrow; a
// tap anywhere on it opens its screen.
class SettingCard : public QFrame {
public:
    SettingCard(const QString &title, QWidget *(*screen)(), QWidget *parent) : QFrame(parent), m_screen(screen)
    {
        setObjectName(QStringLiteral("settingCard"));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 12, 14);
        auto *label = new QLabel(title, this);
        label->setWordWrap(true);
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(label, 1);
        auto *arrow = new QLabel(this);
        arrow->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_right.svg"), QSize(18, 18),
                                   theme::color(theme::kGrey500), devicePixelRatioF()));
        row->addWidget(arrow);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            navigatorKey().push(m_screen());
    }

private:
    QWidget *(*m_screen)();
};

QWidget *sectionTitle(const QString &title, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 8, 0, 4);
    column->setSpacing(6);
    auto *label = new QLabel(title, holder);
    label->setProperty("role", QStringLiteral("accentTitle"));
    column->addWidget(label);
    column->addWidget(dialogparts::divider(holder));
    return holder;
}

}   // namespace

SettingScreen::~SettingScreen() = default;

SettingScreen::SettingScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("settings"), column, this);

    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroller);
    auto *sections = new QVBoxLayout(body);
    m_sections = sections;
    sections->setSpacing(8);
    sections->addWidget(sectionTitle(l10n::tr("setting_general_settings"), body));
    auto *grid = new WrapLayout(int(kCardGap), int(kRowGap));
    for (const CardEntry &entry : kGeneralCards) {
        if (!nav::registry().offers(entry.opens))
            continue;
        const QString key = QString::fromLatin1(entry.titleKey);
        m_cards.append({key, new SettingCard(l10n::tr(key), entry.screen, body), entry.shownAt});
        grid->addWidget(m_cards.last().widget);
    }
    sections->addLayout(grid);
    sections->addStretch(1);
    scroller->setWidget(body);
    column->addWidget(scroller, 1);
    relayout();
}

int SettingScreen::cardsPerRow(double windowWidth)
{
    if (windowWidth < 600)
        return 1;
    return windowWidth < 900 ? 2 : 3;
}

double SettingScreen::cardWidth(double windowWidth)
{
    const int perRow = cardsPerRow(windowWidth);
    const double margin = Responsive::isMobileWidth(windowWidth) ? 16 : 100;
    return (windowWidth - margin - (perRow - 1) * kCardGap) / perRow;
}

QStringList SettingScreen::shownCards() const
{
    QStringList shown;
    for (const Card &card : m_cards) {
        if (!card.widget->isHidden())
            shown.append(card.titleKey);
    }
    return shown;
}

void SettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void SettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void SettingScreen::relayout()
{
    const double width = Responsive::windowWidth(this);
    const bool phone = Responsive::isMobileWidth(width);
    m_appBars->showFor(phone);
    // Room for the scroll bar inside the margin the card width leaves.
    const int side = phone ? 0 : 40;
    m_sections->setContentsMargins(side, 12, side, 24);
    const int cardWidthPx = qMax(0, int(cardWidth(width)));
    for (const Card &card : std::as_const(m_cards)) {
        card.widget->setVisible(card.shownAt(width));
        card.widget->setFixedWidth(cardWidthPx);
    }
}

}   // namespace settings
