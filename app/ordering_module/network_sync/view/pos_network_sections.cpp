/*
 * Builds the sections of the local network page as widgets that share one PosNetworkProvider and
 * keep no network state of their own. Their refresh() methods read the provider, compare the
 * result with what was shown last and touch the widgets just when something differs. Nothing here
 * listens to the provider, so the owner must call refresh() after a change. Clicks travel the
 * other way, into provider calls; stopping the server, clearing the queue and removing a peer
 * first wait for a confirmation in a coroutine. The provider is held by reference and has to
 * outlive the widgets.
 */
#include "ordering_module/network_sync/view/pos_network_sections.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/lan_kit.h"
#include "print_module/service/print_page.h"
#include "shared/theme/app_style.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

namespace netsync {

namespace {

// Side of the code in pixels. The frame around it is 168 + 16 = 184 wide, and its margins of 8 on
// both sides leave exactly 168 again.
constexpr int kQrSide = 168;

// Puts `chip` in place of whatever the holder showed.
void replaceChip(QWidget *holder, QWidget *chip)
{
    // The cast is unchecked: the holder must come from chipHolder(), which gives it a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(holder->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so the two are disposed of
        // separately. The widget goes through deleteLater() in case an event for it is still being
        // handled.
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (chip) {
        chip->setParent(holder);
        row->addWidget(chip);
    }
    // An empty holder is hidden, so it takes no room in the row; passing a null chip is the way to
    // clear it.
    holder->setVisible(chip != nullptr);
}

// Starts with an empty row and no margins, so a chip placed in it by replaceChip() lines up as if
// it sat directly in the outer layout.
QWidget *chipHolder(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QString chipTextOf(const QWidget *holder)
{
    // isVisibleTo() asks whether the holder would show if its parent did, so the text can be read
    // before the window is on screen. A hidden holder gives an empty string.
    const auto *chip = holder->findChild<LanStatusChip *>();
    return chip && holder->isVisibleTo(holder->parentWidget()) ? chip->label() : QString();
}

QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// Looks up a translation and fills in every occurrence of the placeholder. The placeholder is
// passed with its braces, for example "{count}", and a text without it comes back unchanged.
QString replaced(const char *key, const char *placeholder, const QString &value)
{
    return l10n::tr(key).replace(QLatin1String(placeholder), value);
}

}   // namespace

// ---- banner ----

std::optional<LanWarning> lanWarningFor(const std::optional<QString> &duplicateMainIp,
                                        const std::optional<QString> &rejectionReason, bool signedInHere)
{
    // A second main device takes precedence over a refusal: with both a duplicate address and the
    // reason "noShop" set, the result is the amber duplicate warning with an empty second line.
    if (duplicateMainIp)
        return LanWarning{
            LanTone::amber, replaced("local_server_duplicate_main_warning", "{ip}", *duplicateMainIp), {}};
    if (!rejectionReason)
        return std::nullopt;
    // Not a refusal for good: it passes with the sign-in.
    if (*rejectionReason == QLatin1String("noShop"))
        return LanWarning{
            LanTone::amber,
            l10n::tr(signedInHere ? "local_server_rejected_no_shop_main" : "local_server_rejected_no_shop_here"),
            l10n::tr("local_server_rejected_no_shop_hint")};
    // Every reason other than "noShop" and "shopMismatch" ends up with the not-main text,
    // including codes this function does not know, so a refusal is never silently dropped.
    const char *key = *rejectionReason == QLatin1String("shopMismatch") ? "local_server_rejected_shop_mismatch"
                                                                        : "local_server_rejected_not_main";
    return LanWarning{LanTone::red, l10n::tr(key), l10n::tr("local_server_rejected_hint")};
}

// The two labels start empty and refresh() at the end fills or hides the banner, so it is in step
// with the provider as soon as it is built.
LanWarningBanner::LanWarningBanner(PosNetworkProvider &provider, QWidget *parent) : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("lanWarningBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_text = textLabel(QString(), LanStyles::get().bodyStrong, this);
    m_second = textLabel(QString(), LanStyles::get().meta, this);
    LanStyles::asMeta(m_second);
    column->addWidget(m_text);
    column->addWidget(m_second);
    row->addLayout(column, 1);
    refresh();
}

void LanWarningBanner::refresh()
{
    // The last argument tells whether this device has a shop. It decides which "noShop" text is
    // used, so a sign-in here can change the banner while the refusal reason stays the same.
    const std::optional<LanWarning> warning =
        lanWarningFor(m_provider.duplicateMainIp(), m_provider.rejectionReason(), !m_provider.shopId().isEmpty());
    // Most changes of the engine (the queue's) leave the warning as it was.
    if (m_refreshed && warning == m_shown)
        return;
    // Needed for the first pass: with no warning at the start, the value would equal the empty
    // m_shown, and the early return would leave the banner unhidden.
    m_refreshed = true;
    m_shown = warning;
    setVisible(warning.has_value());
    if (!warning)
        return;
    const QColor tone = lanToneColor(warning->tone);
    AppStyle::setLook(this, "tone", lanToneName(warning->tone));
    m_icon->setPixmap(lanGlyph(warning->tone == LanTone::amber ? LanGlyph::warning : LanGlyph::error, tone, 22));
    // Compared before setText() overwrites the old words. A change of tone or of the second line
    // alone is not announced; a new main line is.
    const bool changedText = m_text->text() != warning->text;
    m_text->setText(warning->text);
    m_second->setText(warning->secondLine);
    m_second->setVisible(!warning->secondLine.isEmpty());
    // Set ahead of the event below, because a screen reader asks for the name when it is notified.
    setAccessibleName(warning->text);
    // A live region: a new warning is read out.
    if (changedText && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The label keeps its last words while the banner is hidden, so visibility has to be checked to
// avoid reporting a warning that has passed.
QString LanWarningBanner::text() const
{
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

// ---- role card ----

namespace {

// Assembles a checkable button with its own layout of icon, texts, mark and spinner. The spinner
// is returned through the out parameter and belongs to the button, so the caller must not delete
// it. Icon and mark stay blank until styleOption() fills them.
QPushButton *roleOption(QWidget *parent, LanGlyph glyph, const char *title, const char *hint, ProgressSpinner **spinner)
{
    auto *option = new QPushButton(parent);
    option->setCheckable(true);
    option->setCursor(Qt::PointingHandCursor);
    option->setAccessibleName(l10n::tr(title));
    option->setMinimumHeight(72);
    // Kept on the button because styleOption() paints the glyph anew in teal or grey and has no
    // other way to know which one belongs here.
    option->setProperty("lanGlyph", int(glyph));
    auto *row = new QHBoxLayout(option);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *icon = new QLabel(option);
    icon->setObjectName(QStringLiteral("roleIcon"));
    // Labels lie on top of the button; letting the mouse through makes a click on the icon or text
    // count as a click on the option.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *heading = textLabel(l10n::tr(title), LanStyles::get().bodyStrong, option);
    auto *sub = textLabel(l10n::tr(hint), LanStyles::get().meta, option);
    LanStyles::asMeta(sub);
    for (QLabel *label : {heading, sub})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(heading);
    column->addWidget(sub);
    row->addLayout(column, 1);
    auto *mark = new QLabel(option);
    mark->setObjectName(QStringLiteral("roleMark"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(mark);
    *spinner = new ProgressSpinner(16, lanToneColor(LanTone::teal), option);
    (*spinner)->hide();
    row->addWidget(*spinner);
    return option;
}

// Expects a button from roleOption(): the child labels are looked up by object name and used
// without a null check, so renaming them there means renaming them here.
void styleOption(QPushButton *option, bool selected, bool busy, ProgressSpinner *spinner)
{
    const QColor teal = lanToneColor(LanTone::teal);
    const QColor grey = lanToneColor(LanTone::grey);
    option->setChecked(selected);
    option->setProperty("variant", "lanRoleOption");
    AppStyle::setLook(option, "selected", selected);
    const auto glyph = LanGlyph(option->property("lanGlyph").toInt());
    option->findChild<QLabel *>(QStringLiteral("roleIcon"))->setPixmap(lanGlyph(glyph, selected ? teal : grey, 28));
    auto *mark = option->findChild<QLabel *>(QStringLiteral("roleMark"));
    mark->setText(selected ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"));
    AppStyle::setLook(mark, "selected", selected);
    // The spinner takes the place of the mark on the selected option while the provider is
    // starting. The other option keeps its empty circle, so the two never show a spinner together.
    const bool spin = selected && busy;
    mark->setVisible(!spin);
    spinner->setVisible(spin);
}

}   // namespace

// The role is not known here, so the options are left unstyled; the owner has to call refresh()
// with the current role before the card is shown.
LanRoleCard::LanRoleCard(PosNetworkProvider &provider, std::function<void(LanRole)> onSelected, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_onSelected(std::move(onSelected))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new LanCard(16, this);
    outer->addWidget(card);
    card->content()->addWidget(textLabel(l10n::tr("local_server_role_title"), LanStyles::get().cardTitle, card));
    // The direction is picked once, at construction. A later change of window width does not
    // rearrange the options.
    auto *options = new QBoxLayout(Responsive::isMobile(parent ? parent : this) ? QBoxLayout::TopToBottom
                                                                                : QBoxLayout::LeftToRight);
    options->setSpacing(12);
    m_main =
        roleOption(card, LanGlyph::server, "local_server_role_main", "local_server_role_main_hint", &m_mainSpinner);
    m_main->setObjectName(QStringLiteral("roleMain"));
    m_terminal = roleOption(card, LanGlyph::terminal, "local_server_role_terminal", "local_server_role_terminal_hint",
                            &m_terminalSpinner);
    m_terminal->setObjectName(QStringLiteral("roleTerminal"));
    options->addWidget(m_main, 1);
    options->addWidget(m_terminal, 1);
    card->content()->addLayout(options);
    // A check state of its own would go stale; the screen decides it.
    connect(m_main, &QPushButton::clicked, this, [this] {
        // Undoes the toggle Qt made on the click. With the terminal selected, a click on main
        // checks main; this call restores the terminal, and then the callback reports main. The
        // selection moves when the owner answers with refresh(LanRole::main). While the provider
        // is starting, the click is undone and goes no further.
        refresh(m_selected);
        if (!m_provider.isStarting() && m_onSelected)
            m_onSelected(LanRole::main);
    });
    connect(m_terminal, &QPushButton::clicked, this, [this] {
        refresh(m_selected);
        if (!m_provider.isStarting() && m_onSelected)
            m_onSelected(LanRole::posTerminal);
    });
}

// Takes the selected role from the owner rather than from the provider, so the page can show a
// choice that is not in effect yet. A role other than main lights the terminal option.
void LanRoleCard::refresh(LanRole selected)
{
    m_selected = selected;
    const bool busy = m_provider.isStarting();
    const std::pair<LanRole, bool> state{selected, busy};
    // Even with nothing new to draw, the check marks must be set again, since a click may have
    // flipped them; just the costlier restyling is skipped.
    if (m_shownState == state) {
        // A click toggled the check state; the screen decides it.
        m_main->setChecked(selected == LanRole::main);
        m_terminal->setChecked(selected != LanRole::main);
        return;
    }
    m_shownState = state;
    styleOption(m_main, selected == LanRole::main, busy, m_mainSpinner);
    styleOption(m_terminal, selected != LanRole::main, busy, m_terminalSpinner);
}

QPushButton *LanRoleCard::option(LanRole role) const
{
    // Same rule as in refresh(): whatever is not main maps to the terminal option.
    return role == LanRole::main ? m_main : m_terminal;
}

// ---- device status ----

DeviceStatusCard::DeviceStatusCard(PosNetworkProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new LanCard(16, this);
    outer->addWidget(card);
    auto *row = new QHBoxLayout;
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *caption = textLabel(l10n::tr("local_server_local_ip_address"), LanStyles::get().label, card);
    LanStyles::asMeta(caption);
    column->addWidget(caption);
    m_address = new QLabel(card);
    m_address->setObjectName(QStringLiteral("localIpValue"));
    m_address->setFont(LanStyles::get().ipValue);
    // Lets the user select and copy the address with the mouse.
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_address);
    row->addLayout(column, 1);
    m_chipHolder = chipHolder(card);
    row->addWidget(m_chipHolder, 0, Qt::AlignTop);
    card->content()->addLayout(row);
    m_start = lanButton(l10n::tr("local_server_start_server"), LanStyles::get().primaryButton, card);
    m_start->setObjectName(QStringLiteral("startServer"));
    m_stop = lanButton(l10n::tr("local_server_stop_server"), LanStyles::get().destructiveButton, card);
    m_stop->setObjectName(QStringLiteral("stopServer"));
    m_stop->setIcon(QIcon(lanGlyph(LanGlyph::power, lanToneColor(LanTone::red))));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    card->content()->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, [this] { m_provider.startServer(); });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        // A coroutine lambda without captures: captures live in the lambda object, which is gone
        // once the click handler returns, while parameters are copied into the coroutine and
        // survive the wait.
        auto stop = [](QPointer<DeviceStatusCard> self, PosNetworkProvider *provider) -> QCoro::Task<> {
            const bool confirmed = co_await LanConfirmDialog::show(self, l10n::tr("local_server_stop_server_title"),
                                                                   l10n::tr("local_server_stop_server_message"),
                                                                   l10n::tr("local_server_stop_server"));
            // The pointer turns null if the card is destroyed while the question is open; in that
            // case the server is left running even after a yes.
            if (confirmed && self)
                co_await provider->stopServer();
        };
        // The task is not kept. A QCoro task starts at once and runs on to its end without an
        // owner.
        stop(QPointer<DeviceStatusCard>(this), &m_provider);
    });
    refresh();
}

void DeviceStatusCard::refresh()
{
    const QString ip = m_provider.service().localIp();
    // These three values decide everything the card shows. A new input to the drawing below must
    // be added here as well, or its changes would be skipped.
    const std::tuple<QString, bool, bool> state{ip, m_provider.isStarting(), m_provider.isRunning()};
    if (m_shownState == state)
        return;
    m_shownState = state;
    // An empty address means none is known yet, so a searching text with an ellipsis stands in for
    // it.
    m_address->setText(ip.isEmpty() ? l10n::tr("local_server_searching") + QStringLiteral("\u2026") : ip);
    LanStatusChip *chip = nullptr;
    // Starting is tested before running. If both are true, the chip is amber and the stop button
    // is visible but disabled.
    if (m_provider.isStarting())
        chip = new LanStatusChip(l10n::tr("local_server_starting"), {}, QStringLiteral("assets/syncmenuicon.svg"),
                                 LanTone::amber);
    else if (m_provider.isRunning())
        chip =
            new LanStatusChip(l10n::tr("local_server_live"), {}, QStringLiteral("assets/onServer.svg"), LanTone::green);
    else
        chip = new LanStatusChip(l10n::tr("local_server_offline"), {}, QStringLiteral("assets/offServer.svg"),
                                 LanTone::grey);
    replaceChip(m_chipHolder, chip);
    const bool running = m_provider.isRunning();
    const bool busy = m_provider.isStarting();
    // One of the two buttons is visible at a time, chosen by running alone; starting merely
    // disables them. So while a stopped server comes up, the start button stays in place, greyed
    // out and with the sync glyph.
    m_stop->setVisible(running);
    m_start->setVisible(!running);
    m_start->setEnabled(!busy);
    m_stop->setEnabled(!busy);
    m_start->setIcon(QIcon(lanGlyph(busy ? LanGlyph::sync : LanGlyph::power, Qt::white)));
}

QString DeviceStatusCard::addressText() const
{
    return m_address->text();
}

QString DeviceStatusCard::chipText() const
{
    return chipTextOf(m_chipHolder);
}

// ---- QR card ----

std::function<QStringList()> MainDeviceQrCard::listInterfaceIps = [] {
    // Held in a replaceable std::function, so the source of addresses can be swapped without
    // touching the card; loadInterfaceIps() copes with an empty one.
    QStringList ips;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback() || address.isLinkLocal())
            continue;
        ips.append(address.toString());
    }
    return ips;
};

// Builds the card in two steps: the stored address is shown at once, and the list of interface
// addresses follows from the event loop, so reading the interfaces does not hold up construction.
MainDeviceQrCard::MainDeviceQrCard(PosNetworkProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new LanCard(16, this);
    outer->addWidget(card);
    const bool phone = Responsive::isMobile(parent ? parent : this);
    auto *layout = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout->setSpacing(20);
    auto *square = new QFrame(card);
    square->setObjectName(QStringLiteral("qrSquare"));
    square->setFixedSize(kQrSide + 16, kQrSide + 16);
    auto *squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(8, 8, 8, 8);
    m_code = new QLabel(square);
    m_code->setObjectName(QStringLiteral("qrCode"));
    m_code->setFixedSize(kQrSide, kQrSide);
    squareLayout->addWidget(m_code, 0, Qt::AlignCenter);
    m_spinner = new ProgressSpinner(32, lanToneColor(LanTone::teal), square);
    squareLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addWidget(square, 0, phone ? Qt::AlignHCenter : Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(textLabel(l10n::tr("local_server_main_qr_title"), LanStyles::get().cardTitle, card));
    auto *hint = textLabel(l10n::tr("local_server_main_qr_hint"), LanStyles::get().meta, card);
    LanStyles::asMeta(hint);
    column->addWidget(hint);
    m_field = new LanInput(l10n::tr("local_server_advertised_ip"), QString(),
                           lanGlyph(LanGlyph::router, lanToneColor(LanTone::grey)), card);
    // Filled before textChanged is connected, so loading the stored address neither writes it back
    // nor runs refresh() on a half-built card.
    m_field->field()->setText(AppPref::getAdvertisedIp());
    m_choose = new QToolButton;
    m_choose->setObjectName(QStringLiteral("chooseIp"));
    m_choose->setToolTip(l10n::tr("local_server_choose_ip"));
    m_choose->setIcon(QIcon(lanGlyph(LanGlyph::dropDown, lanToneColor(LanTone::grey))));
    m_choose->setPopupMode(QToolButton::InstantPopup);
    m_choose->setMenu(new QMenu(m_choose));
    // Stays hidden until loadInterfaceIps() has found something to choose from.
    m_choose->hide();
    m_field->setSuffix(m_choose);
    column->addWidget(m_field);
    column->addStretch(1);
    layout->addLayout(column, 1);
    card->content()->addLayout(layout);
    // textChanged, unlike textEdited, also fires for setText(), so an address picked from the menu
    // takes the same path as a typed one. An emptied field is stored as empty, and the code falls
    // back to the service's address.
    connect(m_field->field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        AppPref::setAdvertisedIp(text.trimmed());
        refresh();
    });
    refresh();
    // After the card is up; a card removed meanwhile drops the result.
    QTimer::singleShot(0, this, &MainDeviceQrCard::loadInterfaceIps);
}

void MainDeviceQrCard::loadInterfaceIps()
{
    QStringList ips;
    // Reading the interfaces is a convenience: if it throws, the list counts as empty, the menu
    // button stays hidden and the address can still be typed.
    try {
        if (listInterfaceIps)
            ips = listInterfaceIps();
    } catch (...) {
        ips.clear();
    }
    m_interfaceIps = ips;
    QMenu *menu = m_choose->menu();
    menu->clear();
    // Captured by value, because the menu entries outlive this list.
    for (const QString &ip : std::as_const(ips))
        menu->addAction(ip, this, [this, ip] { setIp(ip); });
    m_choose->setVisible(!ips.isEmpty());
    // Fills in a default just when the field is blank. A stored or typed address wins, even if it
    // is not among the interfaces found.
    if (m_field->field()->text().trimmed().isEmpty() && !ips.isEmpty())
        setIp(ips.first());
    refresh();
}

void MainDeviceQrCard::setIp(const QString &ip)
{
    m_field->field()->setText(ip);
    // QLineEdit does not signal when the text is the same as before, so storing and redrawing are
    // done here too. After a real change this is a cheap repeat, as refresh() skips a text it has
    // already drawn.
    AppPref::setAdvertisedIp(ip);
    refresh();
}

// What is typed wins over the address the service reports, and it is passed on trimmed but not
// checked, so the code follows the field while it is being edited.
QString MainDeviceQrCard::advertisedIp() const
{
    const QString typed = m_field->field()->text().trimmed();
    return typed.isEmpty() ? m_provider.service().localIp() : typed;
}

QString MainDeviceQrCard::qrText() const
{
    // Without an address there is nothing to scan, and the empty result makes refresh() show the
    // spinner. A missing shop id does not prevent a code; it goes in as an empty string.
    const QString ip = advertisedIp();
    if (ip.isEmpty())
        return {};
    return MainDeviceAddress{ip, AppPref::getShopId().value_or(QString())}.toQr();
}

void MainDeviceQrCard::refresh()
{
    const QString text = qrText();
    // The drawn pixmap is kept while hidden, so if the same text comes back the old image is
    // simply shown again.
    m_spinner->setVisible(text.isEmpty());
    m_code->setVisible(!text.isEmpty());
    // Encoding is the costly part: only a new text is drawn again.
    if (text.isEmpty() || text == m_drawnText)
        return;
    // Recorded before encoding, so a text that cannot be encoded is tried once and not on every
    // refresh().
    m_drawnText = text;
    QImage modules;
    try {
        modules = printpage::qrModules(text, 1, 2);
    } catch (const std::exception &) {
        // Too long for a code: the square stays empty; the field shows why.
    }
    // Whole pixels per module keep the modules even.
    const int scale = modules.isNull() ? 1 : std::max(1, kQrSide / modules.width());
    m_code->setAlignment(Qt::AlignCenter);
    // FastTransformation copies pixels without smoothing, so the edges between modules stay sharp
    // for a scanner.
    m_code->setPixmap(QPixmap::fromImage(modules.scaled(modules.width() * scale, modules.height() * scale,
                                                        Qt::KeepAspectRatio, Qt::FastTransformation)));
    m_code->setAccessibleName(l10n::tr("local_server_main_qr_title") + QStringLiteral(": ") + advertisedIp());
}

// ---- connect form ----

ConnectMainForm::ConnectMainForm(PosNetworkProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new LanCard(16, this);
    outer->addWidget(card);
    auto *header = new QHBoxLayout;
    header->addWidget(textLabel(l10n::tr("local_server_connect_to_main"), LanStyles::get().cardTitle, card), 1);
    m_chipHolder = chipHolder(card);
    header->addWidget(m_chipHolder);
    card->content()->addLayout(header);
    m_field = new LanInput(l10n::tr("local_server_main_device_ip"), QStringLiteral("192.168.1.100"),
                           lanGlyph(LanGlyph::router, lanToneColor(LanTone::grey)), card);
    m_field->field()->setObjectName(QStringLiteral("mainDeviceIp"));
    m_field->field()->setText(m_provider.mainDeviceIp());
    // Restricts typing to digits and dots. It says nothing about the form of the address, which
    // connectToMain() checks on submit.
    m_field->field()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_field->field()));
    m_field->field()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    card->content()->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_connect = lanButton(l10n::tr("local_server_connect"), LanStyles::get().primaryButton, card);
    m_connect->setObjectName(QStringLiteral("connectMain"));
    m_connect->setMinimumWidth(140);
    // A layout inside the button centres the spinner on it; refresh() blanks the caption while the
    // spinner turns, so the two do not overlap.
    auto *busy = new QHBoxLayout(m_connect);
    m_spinner = new ProgressSpinner(20, Qt::white, m_connect);
    busy->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    buttons->addWidget(m_connect);
    card->content()->addLayout(buttons);
    connect(m_connect, &QPushButton::clicked, this, &ConnectMainForm::connectToMain);
    connect(m_field->field(), &QLineEdit::returnPressed, this, &ConnectMainForm::connectToMain);
    // textEdited reacts to the user's typing and not to setText(). The old error goes away with
    // the first correction instead of waiting for the next attempt.
    connect(m_field->field(), &QLineEdit::textEdited, this, [this] {
        if (m_field->errorText())
            m_field->setErrorText(std::nullopt);
    });
    refresh();
}

// Shared by the button and the Return key. The text is parsed first; a failure puts an error on
// the field and leaves the provider untouched.
void ConnectMainForm::connectToMain()
{
    // The disabled button does not cover the Return key, which still arrives here while an attempt
    // is under way.
    if (m_provider.isStarting())
        return;
    const QString typed = m_field->field()->text().trimmed();
    const std::optional<MainDeviceAddress> parsed = MainDeviceAddress::parse(typed);
    if (!parsed) {
        m_field->setErrorText(l10n::tr("local_server_ip_invalid"));
        return;
    }
    m_field->setErrorText(std::nullopt);
    m_field->field()->clearFocus();
    // The address the check found, not the whole text: "192.168.1.10.5"
    // would otherwise send the device to a host that does not exist.
    m_provider.connectToMainDevice(parsed->ip);
}

void ConnectMainForm::refresh()
{
    const bool busy = m_provider.isStarting();
    // A main device may still have an address stored from its time as a terminal; it counts as
    // linked just when its role is not main.
    const bool linked = !m_provider.mainDeviceIp().isEmpty() && m_provider.role() != LanRole::main;
    // The connection flag is masked by linked, so a change of connection on an unlinked device
    // does not cause a redraw.
    const std::tuple<bool, bool, bool> state{busy, linked, linked && m_provider.isConnectedToMain()};
    if (m_shownState == state)
        return;
    m_shownState = state;
    m_connect->setEnabled(!busy);
    m_connect->setText(busy ? QString() : l10n::tr("local_server_connect"));
    m_spinner->setVisible(busy);
    // Stays null for a main device or without a stored address, which makes replaceChip() hide the
    // holder. Otherwise the chip is green when connected and amber for the time before that.
    LanStatusChip *chip = nullptr;
    if (!m_provider.mainDeviceIp().isEmpty() && m_provider.role() != LanRole::main) {
        chip = m_provider.isConnectedToMain()
                   ? new LanStatusChip(l10n::tr("local_server_connected_to_main"),
                                       lanGlyph(LanGlyph::check, lanToneColor(LanTone::green), 16), {}, LanTone::green)
                   : new LanStatusChip(l10n::tr("local_server_connecting_to_main"),
                                       lanGlyph(LanGlyph::sync, lanToneColor(LanTone::amber), 16), {}, LanTone::amber);
    }
    replaceChip(m_chipHolder, chip);
}

QString ConnectMainForm::linkText() const
{
    return chipTextOf(m_chipHolder);
}

// ---- pending events ----

PendingSyncAlert::PendingSyncAlert(PosNetworkProvider &provider, QWidget *parent) : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("pendingSyncAlert"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new LanSvgIcon(QStringLiteral("assets/syncmenuicon.svg"), lanToneColor(LanTone::amber), 24, this), 0,
                   Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->addWidget(textLabel(l10n::tr("local_server_pending_sync_title"), LanStyles::get().bodyStrong, this));
    m_message = textLabel(QString(), LanStyles::get().meta, this);
    LanStyles::asMeta(m_message);
    column->addWidget(m_message);
    row->addLayout(column, 1);
    QPushButton *clear = lanButton(l10n::tr("local_server_clear_pending"), LanStyles::get().destructiveButton, this);
    clear->setObjectName(QStringLiteral("clearPending"));
    QPushButton *now = lanButton(l10n::tr("local_server_sync_now"), LanStyles::get().primaryButton, this);
    now->setObjectName(QStringLiteral("syncNow"));
    now->setIcon(QIcon(svgPixmap(QStringLiteral("assets/syncmenuicon.svg"), QSize(18, 18), QColor(Qt::white))));
    row->addWidget(clear);
    row->addWidget(now);
    connect(now, &QPushButton::clicked, this, [this] { m_provider.processPendingEvents(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Takes its values as parameters for the same reason as the stop handler in
        // DeviceStatusCard: they must outlast the click handler.
        auto confirmClear = [](QPointer<PendingSyncAlert> self, PosNetworkProvider *provider) -> QCoro::Task<> {
            // Read once at the click; the number in the title does not follow the queue while the
            // question is open.
            const QString count = QString::number(provider->pendingEventCount());
            const bool confirmed = co_await LanConfirmDialog::show(
                self, replaced("local_server_clear_pending_title", "{count}", count),
                l10n::tr("local_server_clear_pending_message"), l10n::tr("local_server_clear_pending"));
            // If the alert is destroyed during the question, the pending events are kept.
            if (confirmed && self)
                provider->clearPendingSync();
        };
        confirmClear(QPointer<PendingSyncAlert>(this), &m_provider);
    });
    refresh();
}

void PendingSyncAlert::refresh()
{
    // The count is the one input here. Going from 3 to 0 hides the alert, and going back above 0
    // shows it with the new number.
    const int count = m_provider.pendingEventCount();
    if (m_shownCount == count)
        return;
    m_shownCount = count;
    setVisible(count > 0);
    m_message->setText(replaced("local_server_pending_sync_message", "{count}", QString::number(count)));
}

// ---- peers ----

namespace {

// Builds the path from the lower-case type, so "Windows" gives "assets/windows.svg". An unlisted
// type such as "Linux" gives an empty string, and the caller draws the general device glyph
// instead.
QString platformAsset(const QString &deviceType)
{
    const QString type = deviceType.toLower();
    if (type == QLatin1String("android") || type == QLatin1String("ios") || type == QLatin1String("windows"))
        return QStringLiteral("assets/") + type + QStringLiteral(".svg");
    return {};
}

// Falls back to the address, so a row and its tooltip have a title even for a peer without a name.
QString peerTitle(const PeerInfo &peer)
{
    const QString name = PeerDisplayName::displayName(peer);
    return name.isEmpty() ? peer.ip : name;
}

QString peerDetails(const PeerInfo &peer)
{
    QStringList parts;
    if (peer.role)
        parts.append(LanRoleLabel::label(peer.role));
    if (!peer.deviceType.isEmpty() && peer.deviceType != QLatin1String("Unknown"))
        parts.append(peer.deviceType);
    parts.append(peer.ip);
    return parts.join(QStringLiteral(" \u00B7 "));
}

LanStatusChip *peerChip(PeerStatus status)
{
    // There is no default case, so compilers can warn when a status is added. The failed chip is
    // built after the switch, which gives an unexpected value a chip as well.
    switch (status) {
    case PeerStatus::connecting:
        return new LanStatusChip(l10n::tr("local_server_status_connecting"),
                                 lanGlyph(LanGlyph::sync, lanToneColor(LanTone::amber), 16), {}, LanTone::amber);
    case PeerStatus::connected:
        return new LanStatusChip(l10n::tr("local_server_status_connected"),
                                 lanGlyph(LanGlyph::check, lanToneColor(LanTone::green), 16), {}, LanTone::green);
    case PeerStatus::failed:
        break;
    }
    return new LanStatusChip(l10n::tr("local_server_status_failed"),
                             lanGlyph(LanGlyph::brokenLink, lanToneColor(LanTone::red), 16), {}, LanTone::red);
}

// The peer is taken by value: the list may be rebuilt while the question is open, and a reference
// into it would dangle. The removal itself goes by address, not by the name shown in the title.
QCoro::Task<> confirmRemove(QPointer<QWidget> context, PosNetworkProvider *provider, PeerInfo peer)
{
    const QString display = PeerDisplayName::displayName(peer);
    const QString name = display.isEmpty() ? peer.ip : display;
    const bool confirmed = co_await LanConfirmDialog::show(
        context, replaced("local_server_remove_device_title", "{name}", name),
        l10n::tr("local_server_remove_device_message"), l10n::tr("local_server_remove_device"));
    // The context doubles as a sign of life: once that widget is destroyed, a yes no longer
    // removes anything.
    if (confirmed && context)
        co_await provider->removePeer(peer.ip);
}

}   // namespace

PeerListSection::PeerListSection(PosNetworkProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    refresh();
}

void PeerListSection::refresh()
{
    const QList<PeerInfo> peers = m_provider.peers();
    // The first pass must build even for an empty list, which would otherwise equal the initial
    // m_shown and leave the section blank without its hint.
    if (m_built && peers == m_shown)
        return;
    m_built = true;
    m_shown = peers;
    // Rebuilt as a whole instead of row by row. The old content is hidden at once so that it is
    // not seen beside the new one, and deleted later because one of its buttons may still be
    // handling a click.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    if (peers.isEmpty()) {
        auto *empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("emptyPeers"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(16, 28, 16, 28);
        auto *icon = new QLabel(empty);
        icon->setPixmap(lanGlyph(LanGlyph::devices, lanToneColor(LanTone::grey), 56));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *title = textLabel(l10n::tr("local_server_no_devices_connected_yet"), LanStyles::get().bodyStrong, empty);
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto *hint = textLabel(l10n::tr("local_server_no_devices_hint"), LanStyles::get().meta, empty);
        LanStyles::asMeta(hint);
        hint->setAlignment(Qt::AlignHCenter);
        column->addWidget(hint);
        m_content = empty;
        m_column->addWidget(empty);
        return;
    }
    auto *card = new LanCard(0, this);
    card->content()->setSpacing(0);
    bool first = true;
    for (const PeerInfo &peer : peers) {
        // Lines go between rows, not above the first: three peers get two lines.
        if (!first) {
            auto *line = new QFrame(card);
            line->setFixedHeight(1);
            line->setProperty("role", "lanRule");
            card->content()->addWidget(line);
        }
        first = false;
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("peerRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 10, 12, 10);
        layout->setSpacing(12);
        const QString asset = platformAsset(peer.deviceType);
        if (asset.isEmpty()) {
            auto *icon = new QLabel(row);
            icon->setPixmap(lanGlyph(LanGlyph::devices, lanToneColor(LanTone::grey), 24));
            layout->addWidget(icon);
        } else {
            layout->addWidget(new LanSvgIcon(asset, lanToneColor(LanTone::grey), 24, row));
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(row);
        title->setObjectName(QStringLiteral("peerTitle"));
        title->setFont(LanStyles::get().bodyStrong);
        // Cuts the title to 360 pixels, measured with the label's own font, which is why setFont()
        // comes first. The full title remains available in the tooltip.
        title->setText(QFontMetrics(title->font()).elidedText(peerTitle(peer), Qt::ElideRight, 360));
        title->setToolTip(peerTitle(peer));
        auto *details = new QLabel(peerDetails(peer), row);
        details->setObjectName(QStringLiteral("peerDetails"));
        LanStyles::asMeta(details);
        texts->addWidget(title);
        texts->addWidget(details);
        layout->addLayout(texts, 1);
        layout->addWidget(peerChip(peer.status));
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removePeer"));
        remove->setIcon(QIcon(lanGlyph(LanGlyph::bin, lanToneColor(LanTone::grey), 20)));
        remove->setToolTip(l10n::tr("local_server_remove_device") + QStringLiteral(": ") + peerTitle(peer));
        remove->setAutoRaise(true);
        layout->addWidget(remove);
        // The peer is copied into the handler, and the guard is the section rather than the row,
        // so a rebuild that removes the row while the question is open does not cancel the
        // removal.
        connect(remove, &QToolButton::clicked, this,
                [this, peer] { confirmRemove(QPointer<QWidget>(this), &m_provider, peer); });
        card->content()->addWidget(row);
    }
    m_content = card;
    m_column->addWidget(card);
}

// Composed from m_shown instead of the labels, so titles appear here in full even where the row
// shortens them. An empty list gives no rows, and the hint text is not included.
QStringList PeerListSection::rowTexts() const
{
    QStringList rows;
    for (const PeerInfo &peer : m_shown)
        rows.append(peerTitle(peer) + QStringLiteral(" | ") + peerDetails(peer));
    return rows;
}

}   // namespace netsync
