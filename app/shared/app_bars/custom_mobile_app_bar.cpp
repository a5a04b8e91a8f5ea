/*
 * Lays out a phone header in one grid row: the title across all columns, a back arrow at the left,
 * and the caller's actions plus an optional help button at the right. The options are moved into
 * the bar and read again at each click and each show, because they decide what the arrow does and
 * whether it appears. Help videos go through a callback, which may be empty.
 */
#include "shared/app_bars/custom_mobile_app_bar.h"

#include "shared/app_bars/chrome_pictures.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_text_styles.h"
#include "shared/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int kHelpPictureSize = 25;
}   // namespace

CustomMobileAppBar *CustomMobileAppBar::withHelpVideo(const QString &title, QWidget *parent)
{
    MobileAppBarOptions phone;
    phone.title = title;
    phone.showHelpVideo = true;
    return new CustomMobileAppBar(phone, registryVideoHelp(), parent);
}

std::function<void(const QString &)> CustomMobileAppBar::registryVideoHelp()
{
    // An empty function tells the constructor to leave the help button out. The filled one asks
    // the registry again at the click instead of keeping the opener.
    if (!nav::registry().offers(nav::Id::VideoHelp))
        return {};
    return [](const QString &key) { nav::registry().callIfOffered<nav::Id::VideoHelp>(key); };
}

CustomMobileAppBar::CustomMobileAppBar(MobileAppBarOptions options, std::function<void(const QString &)> videoHelp,
                                       QWidget *parent)
    : QFrame(parent), m_options(std::move(options))
{
    // The options argument has been moved from by now, so everything below must read m_options.
    setObjectName(QStringLiteral("customMobileAppBar"));
    setFixedHeight(chrome::kBarHeight);
    setStyleSheet(
        QStringLiteral("#customMobileAppBar { background: %1; border: none; border-bottom: 1px solid rgba(0,0,0,30); }")
            .arg(m_options.background.name(QColor::HexArgb)));
    // Title centred on the whole bar, buttons over it at both ends.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 8, 0);

    auto *title = new QLabel(m_options.title, this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::semiBold(18, m_options.foreground).applyTo(title);
    // Spanning all three columns centres the title on the bar, not on the gap between the buttons.
    // It is created first, so the buttons lie above it and still get their clicks where they
    // overlap.
    grid->addWidget(title, 0, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    m_backArrow = new QToolButton(this);
    m_backArrow->setObjectName(QStringLiteral("backArrow"));
    m_backArrow->setAutoRaise(true);
    m_backArrow->setCursor(Qt::PointingHandCursor);
    showBackArrowIcon(m_backArrow, chrome::picturePixmap(QStringLiteral("back_arrow"), 24, m_options.foreground));
    m_backArrow->setIconSize(QSize(24, 24));
    connect(m_backArrow, &QToolButton::clicked, this, [this] {
        if (m_options.onBack)
            m_options.onBack();
        else if (topScreenHolding(this))
            navigatorKey().pop();
    });
    grid->addWidget(m_backArrow, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto *end = new QHBoxLayout;
    end->setSpacing(4);
    for (QWidget *action : std::as_const(m_options.actions)) {
        if (!action)
            continue;
        action->setParent(this);
        end->addWidget(action);
    }
    if (m_options.showHelpVideo && videoHelp) {
        auto *help = new QToolButton(this);
        help->setObjectName(QStringLiteral("helpVideoButton"));
        help->setAutoRaise(true);
        help->setCursor(Qt::PointingHandCursor);
        help->setIcon(chrome::pictureIcon(QStringLiteral("video_help"), kHelpPictureSize, std::nullopt));
        help->setIconSize(QSize(kHelpPictureSize, kHelpPictureSize));
        // Without a key of its own the title is used: title "Stock" with no key asks for the video
        // "Stock". The lambda holds copies of key and callback.
        const QString key = m_options.helpVideoKey.isEmpty() ? m_options.title : m_options.helpVideoKey;
        connect(help, &QToolButton::clicked, this, [videoHelp, key] { videoHelp(key); });
        end->addWidget(help);
    }
    grid->addLayout(end, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    updateBackArrow();
}

void CustomMobileAppBar::showEvent(QShowEvent *event)
{
    // The constructor's check may run before the bar belongs to a screen on the navigator, so the
    // arrow is decided again at each show.
    updateBackArrow();
    QFrame::showEvent(event);
}

void CustomMobileAppBar::updateBackArrow()
{
    // A custom handler keeps the arrow visible at any depth. Without one, depth 1 hides it and
    // depth 2 shows it, provided this bar is in the top screen.
    if (m_options.onBack) {
        m_backArrow->setVisible(true);
        return;
    }
    // The toolkit's own arrow: only where a previous screen exists.
    m_backArrow->setVisible(topScreenHolding(this) && navigatorKey().depth() > 1);
}
