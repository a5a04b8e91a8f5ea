/*
 * Builds the page that turns credit sales on or off and saves that choice. The widgets hold no
 * settings of their own: the switch writes to the provider, the save button asks it to save, and
 * each part reads the provider again when it signals a change. That is why the page can be thrown
 * away and built anew when the window crosses between mobile and desktop. The constructor builds
 * the page first and only then queues the one download of the settings.
 */
#include "admin_module/credit_module/view/credit_setting_screen.h"

#include "admin_module/credit_module/controller/credit_settings_provider.h"
#include "admin_module/credit_module/view/credit_widgets.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace credit {

namespace {

QString textOf(const char *mobileKey, const char *desktopKey, bool mobile)
{
    return l10n::tr(mobile ? mobileKey : desktopKey);
}

// A title over its grey description, at the left of a row that ends in `trailing`.
QWidget *titledRow(const QString &title, const QString &description, QWidget *trailing, bool mobile, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(title, mobile ? 14 : 16, true, row));
    QLabel *grey = styledLabel(description, mobile ? 12 : 13, false, row);
    grey->setProperty("role", "hint");
    texts->addWidget(grey);
    line->addLayout(texts, 1);
    // `trailing` may be made without a parent; the row takes ownership of it here. A null pointer
    // gives a row of texts only.
    if (trailing) {
        trailing->setParent(row);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

// Installs the layout on the card, so call it once per card: a widget can hold only one layout.
QVBoxLayout *cardColumn(QFrame *card, bool mobile)
{
    auto *column = new QVBoxLayout(card);
    const int margin = mobile ? 12 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(10);
    return column;
}

// A bordered option tile named `name` and the column it lays its rows in.
QVBoxLayout *optionTileColumn(const char *name, bool mobile, QWidget *parent)
{
    // The caller gets the column, not the card, and reaches the card through the column's
    // parentWidget(), as enableCard does.
    auto *card = new QFrame(parent);
    card->setObjectName(QLatin1String(name));
    card->setProperty("role", "optionTile");
    return cardColumn(card, mobile);
}

}   // namespace

CreditSettingScreen::CreditSettingScreen(CreditSettingsProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("CreditSettingScreen"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This layout puts no size limits on the screen itself, whatever its content asks for.
    m_column->setSizeConstraint(QLayout::SetNoConstraint);
    rebuild(Responsive::isMobile(this));
    Responsive::followWindow(this, [this] { follow(); });
    // One download per opening, once the screen stands.
    QTimer::singleShot(0, this, [this] {
        // The zero timer runs from the event loop, after the constructor has returned, and is
        // dropped if the screen is destroyed first. The result is ignored because the banner reads
        // loading and cached from the provider.
        auto fetching = m_provider.fetchCreditSettings();
        QCoro::connect(std::move(fetching), this, [](bool) {});
    });
}

// Resizing within the same layout does nothing; only crossing between mobile and desktop rebuilds
// the page.
void CreditSettingScreen::follow()
{
    const bool mobile = Responsive::isMobile(this);
    if (mobile != m_mobile)
        rebuild(mobile);
}

void CreditSettingScreen::rebuild(bool mobile)
{
    // m_built lets the first call through even when `mobile` happens to equal the starting value
    // of m_mobile.
    if (m_built && mobile == m_mobile)
        return;
    m_built = true;
    m_mobile = mobile;
    // deleteLater leaves the old page alive until the event loop gets to it, so it is hidden at
    // once to keep both pages from showing together. Its connections to the provider use its own
    // widgets as context and end with them.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_column->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    const int margin = mobile ? 12 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(12);

    // Only the cards scroll; the banner and the save button are added below the scroll area and
    // stay in view.
    auto *scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *scrolled = new QWidget(scroll);
    scroll->setWidget(scrolled);
    auto *inner = new QVBoxLayout(scrolled);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);
    // The tax basis and the balance's visibility are kept as the server has
    // them but not offered: no report follows the basis and no bill or
    // receipt prints a balance, so neither switch would change anything.
    inner->addWidget(enableCard(scrolled));
    inner->addStretch(1);
    column->addWidget(scroll, 1);
    column->addWidget(syncBanner(m_content));

    m_save = new BusyButton(l10n::tr("credit_customer_save_setting"), QStringLiteral("primary"), m_content);
    m_save->setObjectName(QStringLiteral("creditSettingsSave"));
    m_save->setFixedHeight(theme::kFullWidthButtonHeight);
    AppTextStyles::semiBold(15).applyTo(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] {
        auto saving = m_provider.saveSettings();
        QCoro::connect(std::move(saving), this, [] {});
    });
    const auto showBusy = [save = QPointer<BusyButton>(m_save), this] {
        if (save)
            showSaving(save, m_provider.isSaving());
    };
    // The button is the context, so this connection goes away with it and rebuilding does not pile
    // up handlers.
    connect(&m_provider, &CreditSettingsProvider::changed, m_save, showBusy);
    // Run once by hand, because a page rebuilt while a save is under way must show it before the
    // next change signal comes.
    showBusy();
    column->addWidget(m_save);
}

QWidget *CreditSettingScreen::enableCard(QWidget *parent)
{
    QVBoxLayout *column = optionTileColumn("creditEnableCard", m_mobile, parent);
    QWidget *card = column->parentWidget();
    m_enableCard = card;
    // Created without a parent; titledRow adopts it when it is placed in the row.
    m_enableSwitch = new ToggleSwitch;
    m_enableSwitch->setObjectName(QStringLiteral("creditEnableSwitch"));
    column->addWidget(
        titledRow(l10n::tr("credit_customer_enable_credit_sales"),
                  textOf("credit_customer_enable_credit_mobile", "credit_customer_enable_credit_desktop", m_mobile),
                  m_enableSwitch, m_mobile, card));
    connect(m_enableSwitch, &ToggleSwitch::clicked, this, [this](bool on) { m_provider.setEnabled(on); });
    // The card and the switch are captured by value, not read through the members. After a rebuild
    // the members point to the new widgets, while an old card waiting for deletion may still be
    // called and must update its own switch.
    const auto show = [card, toggle = m_enableSwitch, this] {
        toggle->setChecked(m_provider.isEnabled());
        AppStyle::setLook(card, "highlight", m_provider.isEnabled());
    };
    connect(&m_provider, &CreditSettingsProvider::changed, card, show);
    show();
    return card;
}

// One banner for three states: a spinner while the settings load, a warning icon with orange text
// while cached ones are in use, and hidden otherwise.
QWidget *CreditSettingScreen::syncBanner(QWidget *parent)
{
    m_banner = new QWidget(parent);
    m_banner->setObjectName(QStringLiteral("creditSettingsBanner"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_bannerSpinner = new ProgressSpinner(16, theme::color(theme::kGrey500), m_banner);
    m_bannerIcon = new QLabel(m_banner);
    m_bannerIcon->setPixmap(svgPixmap(QStringLiteral("assets/warning.svg"), QSize(18, 18),
                                      theme::color(theme::kBrandOrange), devicePixelRatioF()));
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setWordWrap(true);
    row->addWidget(m_bannerSpinner);
    row->addWidget(m_bannerIcon);
    row->addWidget(m_bannerText, 1);
    const auto show = [this] {
        const bool loading = m_provider.isLoading();
        // Loading wins over cached, so the spinner and the warning icon do not show together. If
        // both are true at the provider, the banner shows the syncing text until loading ends.
        const bool cached = !loading && m_provider.isCached();
        m_bannerSpinner->setVisible(loading);
        m_bannerIcon->setVisible(cached);
        m_bannerText->setText(loading  ? l10n::tr("credit_customer_syncing_settings")
                              : cached ? l10n::tr("credit_customer_using_cached_settings")
                                       : QString());
        AppTextStyles::body(13, theme::color(cached ? theme::kBrandOrange : theme::kGrey500)).applyTo(m_bannerText);
        m_banner->setVisible(loading || cached);
    };
    connect(&m_provider, &CreditSettingsProvider::changed, m_banner, show);
    show();
    return m_banner;
}

QString CreditSettingScreen::bannerText() const
{
    // isHidden() asks whether the banner itself was hidden, whereas isVisible() would also be
    // false while the screen is not yet on display. The text is thus available before the page is
    // shown, and a hidden banner gives an empty string.
    return m_banner && !m_banner->isHidden() ? m_bannerText->text() : QString();
}

}   // namespace credit
