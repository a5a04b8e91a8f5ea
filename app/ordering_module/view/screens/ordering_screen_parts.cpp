/*
 * Builds the phone layout's tab bar and cart bar, and the prompt to sync the menu. None of them
 * changes a page itself: each gets a callback in its constructor, calls it on a click if it is
 * set, and leaves the rest to its owner. The tab highlight moves only through setSelected(), while
 * the cart bar follows the cart's changed signal and rewrites its total when the sum differs.
 * Child widgets, effect and animations have Qt parents, so they go with their widget.
 */
#include "ordering_module/view/screens/ordering_screen_parts.h"

#include "ordering_module/cart/cart_provider.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

MenuTabBar::MenuTabBar(int selected, const QList<bool> &offered, std::function<void(int)> onSelect, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("menuTabBar"));
    setFixedHeight(60);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    // Fixed names of the tabs, as the phone layout shows them.
    const QStringList labels{QStringLiteral("Menu"), QStringLiteral("Orders"), QStringLiteral("Tables")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *tab = new QPushButton(labels.at(i), this);
        tab->setObjectName(QStringLiteral("menuTab%1").arg(i));
        tab->setCheckable(true);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // An `offered` list shorter than the labels hides the tabs it has no entry for. The button
        // is still created, so an index into m_tabs stays equal to the tab number.
        tab->setVisible(offered.value(i, false));
        connect(tab, &QPushButton::clicked, this, [this, i, onSelect] {
            // A checkable button has already toggled itself when clicked arrives, so the old
            // highlight is put back first and the owner moves it by calling setSelected(). With
            // tab 0 selected, a press on tab 1 checks it, this line unchecks it again, and
            // onSelect gets 1.
            setSelected(m_selected);
            if (onSelect)
                onSelect(i);
        });
        row->addWidget(tab);
        m_tabs << tab;
    }
    setSelected(selected);
}

void MenuTabBar::setSelected(int index)
{
    m_selected = index;
    // setChecked() does not emit clicked, so this cannot call onSelect again. An index outside the
    // list leaves no tab checked.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setChecked(i == index);
}

ViewCartButton::ViewCartButton(CartProvider &cart, std::function<void()> onOpen, QWidget *parent)
    : QFrame(parent), m_cart(cart), m_total(new QLabel(this)),
      m_pill(new QPushButton(l10n::tr("order_detail_view_cart"), this)), m_glow(new QGraphicsOpacityEffect(this)),
      m_pulse(new QSequentialAnimationGroup(this))
{
    setObjectName(QStringLiteral("viewCartButton"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    auto *glow = new QFrame(this);
    glow->setObjectName(QStringLiteral("viewCartGlow"));
    glow->setGraphicsEffect(m_glow);
    auto *glowLayout = new QVBoxLayout(glow);
    glowLayout->setContentsMargins(3, 3, 3, 3);
    auto *bar = new QFrame(glow);
    bar->setObjectName(QStringLiteral("viewCartBar"));
    auto *row = new QHBoxLayout(bar);
    m_total->setObjectName(QStringLiteral("viewCartTotal"));
    row->addWidget(m_total, 1);
    m_pill->setObjectName(QStringLiteral("viewCartPill"));
    m_pill->setIcon(QIcon(svgPixmap(QStringLiteral("assets/forward.svg"), QSize(16, 16))));
    // The right-to-left direction puts the icon after the text.
    m_pill->setLayoutDirection(Qt::RightToLeft);
    connect(m_pill, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    row->addWidget(m_pill);
    glowLayout->addWidget(bar);
    outer->addWidget(glow);

    // The second step ends at the opacity where the first begins, so the endless loop has no jump:
    // 0.4 up to 1.0 in 800 ms, then back to 0.4 in another 800 ms.
    for (auto [from, to] : {std::pair{0.4, 1.0}, std::pair{1.0, 0.4}}) {
        auto *step = new QPropertyAnimation(m_glow, "opacity", m_pulse);
        step->setDuration(800);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setEasingCurve(QEasingCurve::InOutCubic);
        m_pulse->addAnimation(step);
    }
    m_pulse->setLoopCount(-1);
    m_pulse->start();

    connect(&m_cart, &CartProvider::changed, this, &ViewCartButton::refresh);
    refresh();
}

void ViewCartButton::refresh()
{
    const double amount = m_cart.subTotal() + m_cart.dealSubTotal();
    // m_shownAmount starts at -1, so an empty cart with a sum of 0 still gets its text from the
    // constructor's call. Later changes that leave the sum as it was do not touch the label.
    if (amount == m_shownAmount)
        return;
    m_shownAmount = amount;
    m_total->setText(l10n::tr("order_detail_total") + QStringLiteral(": ") + CurrencyFormatter::toCurrency(amount));
}

QString ViewCartButton::totalText() const
{
    return m_total->text();
}

UpdateMenuDialog::UpdateMenuDialog(std::function<void()> openSync, QWidget *parent)
    : QDialog(parent), m_sync(new QPushButton(l10n::tr("order_detail_sync_now"), this))
{
    setObjectName(QStringLiteral("updateMenuDialog"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *column = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/updateIcon.svg"), QSize(96, 96)));
    column->addWidget(picture);
    auto *title = new QLabel(l10n::tr("order_detail_new_menu_update") + QLatin1Char('!'), this);
    title->setAlignment(Qt::AlignCenter);
    title->setObjectName(QStringLiteral("updateMenuTitle"));
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("order_detail_please_sync_to_get_the_latest_items"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    m_sync->setObjectName(QStringLiteral("syncNowButton"));
    column->addWidget(m_sync);
    connect(m_sync, &QPushButton::clicked, this, [this, openSync = std::move(openSync)] {
        // reject() is overridden to do nothing, so Esc and a close request leave the prompt open;
        // done() closes it without passing through there. It runs before openSync, so the prompt
        // is already hidden when the sync opens.
        done(QDialog::Accepted);
        if (openSync)
            openSync();
    });
}
