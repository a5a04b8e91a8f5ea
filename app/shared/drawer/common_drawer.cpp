/*
 * Builds the side menu of a screen, shows it over a dimmed backdrop and leads from its entries to
 * other screens and dialogs. The constructor adds an entry only if the navigation registry offers
 * its target and the mode, login and context allow it. A tap usually emits closeRequested first
 * and then opens the target. The backdrop made by openOver() owns the drawer and answers that
 * signal by hiding at once and deleting itself later, so a handler may finish its work after the
 * emit. Functions handed on to run after closing carry copies of what they need.
 */
#include "shared/drawer/common_drawer.h"

#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/auto_size_text.h"
#include "shared/language/language_selection_screen.h"
#include "shared/navigation/navigator.h"
#include "shared/status/holder_status.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 26;
constexpr int kPanelWidth = 320;

// Teal and Red recolour an entry's picture, and Red colours its title too; Own passes no colour on
// and keeps the title black.
enum class Tint { Teal, Red, Own };

// One outlined entry of the drawer: the picture and a title that shrinks to fit.
class DrawerItem : public QAbstractButton {
public:
    DrawerItem(const QString &title, const QString &picture, Tint tint, int maxLines, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setText(title);
        // As narrow as the panel: a longer language's title shrinks or
        // takes a second line rather than pushing past the panel's edge.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts ask a widget for heightForWidth() only when its size policy carries this flag.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(14);
        // Stays empty for Tint::Own.
        std::optional<QColor> colour;
        if (tint == Tint::Teal)
            colour = theme::color(theme::kBrandTeal);
        else if (tint == Tint::Red)
            colour = theme::color(theme::kFailureRed);
        row->addWidget(chrome::pictureLabel(picture, kPictureSize, colour, this));
        m_title = new AutoSizeText(title, AppTextStyles::body(18).font, 12, maxLines, this);
        m_title->setColor(theme::color(tint == Tint::Red ? theme::kFailureRed : theme::kBlack));
        row->addWidget(m_title, 1);
        // Empty until a caller fills it through trailing(), as the printer group does with its
        // arrow.
        m_trailing = new QHBoxLayout;
        row->addLayout(m_trailing);
    }

    QHBoxLayout *trailing() const { return m_trailing; }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    // The row is asked what height it needs at this width, so the entry's height follows its
    // contents.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kBrandTeal), hasFocus() ? 2 : 1));
        painter.setBrush(isDown() ? theme::color(theme::kGrey100) : theme::color(theme::kWhite));
        // A pen is centred on its path, so moving the path in by half a pixel keeps a 1-pixel
        // outline whole and sharp: in a rect 300 wide it runs from 0.5 to 299.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    AutoSizeText *m_title;
    QHBoxLayout *m_trailing;
};

// A child row of the printer group: a teal dot, the title and an arrow or a check box.
class DrawerChild : public QAbstractButton {
public:
    DrawerChild(const QString &title, QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setText(title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 10, 8);
        row->setSpacing(10);
        auto *dot = new QLabel(this);
        dot->setFixedSize(8, 8);
        dot->setObjectName(QStringLiteral("drawerDot"));
        row->addWidget(dot);
        auto *label = new QLabel(title, this);
        label->setWordWrap(true);
        // Presses on the title fall through to the row, which is the actual button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The label's own width wish is ignored, so a long title wraps inside the row instead of
        // widening it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Limits the title to two lines: a line spacing of 20 allows 2 * 20 + 2 = 42 pixels, and a
        // third line does not fit.
        label->setMaximumHeight(2 * QFontMetrics(AppTextStyles::body(16).font).lineSpacing() + 2);
        AppTextStyles::body(16, theme::color(theme::kBlack)).applyTo(label);
        row->addWidget(label, 1);
        m_trailing = new QHBoxLayout;
        row->addLayout(m_trailing);
    }

    QHBoxLayout *trailing() const { return m_trailing; }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kGrey300), hasFocus() ? 2 : 1));
        painter.setBrush(isDown() ? theme::color(theme::kGrey100) : theme::color(theme::kWhite));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QHBoxLayout *m_trailing;
};

// The dimmed backdrop that holds an open drawer over its screen.
class DrawerOverlay : public QWidget {
public:
    DrawerOverlay(QWidget *screen, CommonDrawer *drawer) : QWidget(screen), m_drawer(drawer)
    {
        // The overlay becomes the drawer's parent and so its owner: deleting the overlay deletes
        // the drawer with it.
        drawer->setParent(this);
        // The overlay is in no layout of the screen, so it has to watch the screen's resizes to
        // keep covering it.
        screen->installEventFilter(this);
        setGeometry(screen->rect());
        place();
        // Hiding takes effect at once, while deletion waits for the event loop. The signal comes
        // from the drawer's own methods, which go on using the drawer after the emit; deleting it
        // here directly would pull it from under them.
        connect(drawer, &CommonDrawer::closeRequested, this, [this] {
            hide();
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        }
        // The event is only observed: the base class returns false, so the screen still handles
        // its own resize.
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a press beside the panel closes the drawer. One on a blank part of the panel can
        // also arrive here, passed up from the drawer, and does nothing. Either way it ends here
        // and does not reach the screen below.
        if (!m_drawer->geometry().contains(event->position().toPoint()))
            emit m_drawer->closeRequested();
    }

private:
    void place()
    {
        // At most 85 % of the screen, capped at the panel width: a screen 360 wide gets 306, one
        // 1280 wide gets 320.
        const int width = qMin(kPanelWidth, int(this->width() * 0.85));
        // The panel sits at the left edge, or at the right one in right-to-left languages: at 1280
        // wide it then starts at 960.
        m_drawer->setGeometry(isRightToLeft() ? this->width() - width : 0, 0, width, height());
    }

    CommonDrawer *m_drawer;
};

}   // namespace

CommonDrawer::CommonDrawer(bool reduced, const ChromeContext &context, QWidget *parent)
    : QFrame(parent), m_reduced(reduced), m_context(context)
{
    setObjectName(QStringLiteral("commonDrawer"));
    // Lets openOver() give the drawer itself the keyboard focus, which keyPressEvent() needs to
    // see Escape.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The content takes the width of the viewport. As the horizontal bar is off, whatever is wider
    // would be out of reach, which is why the entries' titles shrink or wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("drawerContent"));
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(12, 16, 12, 16);
    m_list->setSpacing(10);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    const nav::Registry &open = nav::registry();
    // Both flags are read once, while the entries are built; a change shows only in the next
    // drawer. A demo flag that was never stored counts as off.
    const bool demo = AppPref::getIsDemoMode().value_or(false);
    const bool admin = AppPref::getIsAdminLogin();

    // In demo mode home is the welcome dashboard, otherwise the admin dashboard and only for an
    // admin login. Staff outside demo mode get no home entry.
    if ((demo && open.offers(nav::Id::WelcomeDashboard)) || (!demo && admin && open.offers(nav::Id::AdminDashboard)))
        addItem(QStringLiteral("order_detail_home"), l10n::tr("order_detail_home"), QStringLiteral("home"),
                [this, demo] { goHome(demo); });
    // clearCart() uses the cart without a null test, so this condition must keep the entry away
    // when there is no cart.
    if (!m_reduced && m_context.cart && open.offers(nav::Id::ClearCartDialog))
        addItem(QStringLiteral("order_detail_clear_cart"), l10n::tr("order_detail_clear_cart"),
                QStringLiteral("clear_cart"), [this] { clearCart(); });
    // Added in reduced drawers too, whatever the registry offers; only its child rows depend on
    // that and on the context.
    addPrinterGroup();
    if (open.offers(nav::Id::WeightScaleSettings))
        addItem(QStringLiteral("weight_scale_setting"), l10n::tr("weight_scale_setting"),
                QStringLiteral("weight_scale"),
                [this] { closeThenOpen(nav::registry().get<nav::Id::WeightScaleSettings>()); });
    if (open.offers(nav::Id::Customization))
        addItem(QStringLiteral("order_detail_customization"), l10n::tr("order_detail_customization"),
                QStringLiteral("customization"), [this] {
                    // Copied out of the drawer so that the inner function needs no `this` once the
                    // drawer is closing.
                    const bool reducedForm = m_reduced;
                    closeThenOpen([reducedForm]() -> QWidget * {
                        // Looked up at the tap, not when the entry was built; an opener that is
                        // gone by then gives a null screen instead of a call to an empty function.
                        const auto opener = nav::registry().get<nav::Id::Customization>();
                        return opener ? opener(reducedForm) : nullptr;
                    });
                });
    if (!m_reduced) {
        // Makes one sync entry; `key` serves as object name and as translation key. The dialog
        // function is copied into the handler, as the parameter ends with this call. Without a
        // connectivity provider the tap counts as online and goes on to the dialog.
        auto syncEntry = [this](const QString &key, const QString &picture, std::function<void(QWidget *)> dialog) {
            addItem(key, l10n::tr(key), picture, [this, dialog] {
                // Offline the dialog is not shown: it could only fail.
                if (m_context.connectivity && !m_context.connectivity->isOnline()) {
                    emit closeRequested();
                    CustomToast::showFailedCustomToast(l10n::tr("order_detail_internet_error_sb"));
                    return;
                }
                closeThenRun(dialog);
            });
        };
        if (open.offers(nav::Id::SyncDialog))
            syncEntry(QStringLiteral("order_detail_sync_data"), QStringLiteral("sync"),
                      open.get<nav::Id::SyncDialog>());
        if (open.offers(nav::Id::SyncOrderDialog))
            syncEntry(QStringLiteral("order_detail_sync_orders"), QStringLiteral("sync_orders"),
                      open.get<nav::Id::SyncOrderDialog>());
        if (open.offers(nav::Id::SyncCustomers))
            addItem(QStringLiteral("order_detail_sync_customer_data"), l10n::tr("order_detail_sync_customer_data"),
                    QStringLiteral("sync_orders"), [this] {
                        // Closes first; the call after it goes through the global registry and
                        // needs nothing from the drawer.
                        emit closeRequested();
                        nav::registry().callIfOffered<nav::Id::SyncCustomers>();
                    });
        if (open.offers(nav::Id::ThemeAndFontSettings))
            addItem(QStringLiteral("order_detail_font_seting"), l10n::tr("order_detail_font_seting"),
                    QStringLiteral("font"), [this] {
                        emit closeRequested();
                        nav::registry().callIfOffered<nav::Id::ThemeAndFontSettings>();
                    });
    }
    if (open.offers(nav::Id::Reports))
        addItem(QStringLiteral("order_detail_reports"), l10n::tr("order_detail_reports"), QStringLiteral("reports"),
                [this] { closeThenOpen(nav::registry().get<nav::Id::Reports>()); });
    if (!m_reduced && open.offers(nav::Id::Expenses))
        addItem(QStringLiteral("order_detail_expense"), l10n::tr("order_detail_expense"), QStringLiteral("expense"),
                [this] { closeThenOpen(nav::registry().get<nav::Id::Expenses>()); });
    if (!m_reduced && open.offers(nav::Id::EndDay))
        addItem(QStringLiteral("order_detail_end_day"), l10n::tr("order_detail_end_day"), QStringLiteral("end_day"),
                [this] { closeThenOpen(nav::registry().get<nav::Id::EndDay>()); });
    if (open.offers(nav::Id::SupportTicket))
        addItem(QStringLiteral("order_detail_need_help"), l10n::tr("order_detail_need_help"),
                QStringLiteral("need_help"), [this] { closeThenOpen(nav::registry().get<nav::Id::SupportTicket>()); });
    // The object name has a capital L while the translation key has not, so entry() must be asked
    // for "Languages".
    if (m_context.language)
        addItem(QStringLiteral("Languages"), l10n::tr("languages"), QStringLiteral("language"), [this] {
            // The new screen gets its own copy of the context, taken while the drawer still
            // exists.
            const ChromeContext context = m_context;
            closeThenOpen([context] { return new LanguageSelectionScreen(false, context); });
        });
    if (!m_reduced && open.offers(nav::Id::PosNetworkSettings))
        addItem(QStringLiteral("order_detail_local_server"), l10n::tr("order_detail_local_server"),
                QStringLiteral("cable"), [this] { closeThenOpen(nav::registry().get<nav::Id::PosNetworkSettings>()); });
    // Demo mode has no log-out entry; its way out is the home entry, where goHome() resets the
    // login and demo flags.
    if (!demo && open.offers(nav::Id::LogOutDialog))
        addItem(QStringLiteral("order_detail_logout"), l10n::tr("order_detail_logout"), QStringLiteral("logout"),
                [this, admin] {
                    const auto dialog = nav::registry().get<nav::Id::LogOutDialog>();
                    // `admin` is the value read when the drawer was built.
                    const QString type = admin ? QStringLiteral("Admin") : QStringLiteral("Staff");
                    closeThenRun([dialog, type](QWidget *parent) {
                        if (dialog)
                            dialog(parent, type);
                    });
                });
    const QString version = AppPref::shownVersion();
    // Tapping the version only closes the drawer. The final 1 keeps the title to a single line, so
    // a long version shrinks instead of wrapping.
    addItem(
        QStringLiteral("version"), QStringLiteral("TablorixPOS : ") + version, QStringLiteral("windows"),
        [this] { emit closeRequested(); }, 1);
    // Takes up the spare height, so a short list stays at the top.
    m_list->addStretch(1);
}

CommonDrawer *CommonDrawer::openOver(QWidget *screen, bool reduced, const ChromeContext &context)
{
    // Created without a parent, then owned by the overlay. The returned pointer is for use while
    // the drawer is open: callers must not delete it, nor keep it after closeRequested.
    auto *drawer = new CommonDrawer(reduced, context);
    auto *overlay = new DrawerOverlay(screen, drawer);
    overlay->show();
    overlay->raise();
    // Without the focus, Escape would go to whatever had it on the screen below.
    drawer->setFocus();
    return drawer;
}

void CommonDrawer::keyPressEvent(QKeyEvent *event)
{
    // Also reached when an entry has the focus, since a key that a child leaves unhandled is
    // passed up to its parent. The drawer only asks to be closed; the overlay does the closing.
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

QStringList CommonDrawer::entryKeys() const
{
    // Top-level entries in the order they were added. The printer group counts as one, and its
    // child rows are not listed.
    QStringList keys;
    for (const QAbstractButton *entry : m_entries)
        keys.append(entry->objectName());
    return keys;
}

QAbstractButton *CommonDrawer::entry(const QString &key) const
{
    // The search goes through all levels, so it finds the printer group's child rows as well; an
    // unknown key gives null.
    return findChild<QAbstractButton *>(key);
}

bool CommonDrawer::printerGroupExpanded() const
{
    // isHidden() tells only whether the group itself was collapsed. isVisible() would also be
    // false whenever the drawer is not on screen.
    return m_printerChildren && !m_printerChildren->isHidden();
}

QAbstractButton *CommonDrawer::addItem(const QString &key, const QString &title, const QString &picture,
                                       std::function<void()> onTap, int maxLines)
{
    // The tint follows from the key, so renaming one of these two keys also changes the entry's
    // colour.
    Tint tint = Tint::Teal;
    if (key == QLatin1String("order_detail_logout"))
        tint = Tint::Red;
    else if (key == QLatin1String("weight_scale_setting"))
        tint = Tint::Own;
    auto *item = new DrawerItem(title, picture, tint, maxLines, this);
    item->setObjectName(key);
    // The connection keeps the handler, and the entry lives until the overlay's deferred deletion,
    // so the handler may close the drawer while it runs.
    connect(item, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    m_list->addWidget(item);
    m_entries.append(item);
    return item;
}

void CommonDrawer::addPrinterGroup()
{
    auto *group =
        new DrawerItem(l10n::tr("order_detail_printer_setting"), QStringLiteral("printer"), Tint::Teal, 2, this);
    group->setObjectName(QStringLiteral("order_detail_printer_setting"));
    auto *arrow = chrome::pictureLabel(QStringLiteral("chevron_down"), 20, theme::color(theme::kBrandTeal), group);
    group->trailing()->addWidget(arrow);
    m_list->addWidget(group);
    m_entries.append(group);

    // Must exist before the first addChild(), which makes it the parent of the rows.
    m_printerChildren = new QWidget(this);
    auto *children = new QVBoxLayout(m_printerChildren);
    children->setContentsMargins(16, 0, 0, 0);
    children->setSpacing(6);
    const nav::Registry &open = nav::registry();
    if (open.offers(nav::Id::PrinterSettings))
        addChild(children, QStringLiteral("printer_setting_add_printer"),
                 [this] { closeThenOpen(nav::registry().get<nav::Id::PrinterSettings>()); });
    if (open.offers(nav::Id::PrinterCustomization))
        addChild(children, QStringLiteral("printer_setting_customize_your_printer"),
                 [this] { closeThenOpen(nav::registry().get<nav::Id::PrinterCustomization>()); });
    if (open.offers(nav::Id::LabelPrinterDesign))
        addChild(children, QStringLiteral("printer_setting_label_printer_design"),
                 [this] { closeThenOpen(nav::registry().get<nav::Id::LabelPrinterDesign>()); });
    if (m_context.printer) {
        PrinterStatus *printer = m_context.printer;
        // The last argument makes addChild() create m_cashDrawerBox, which the registration below
        // needs.
        addChild(
            children, QStringLiteral("printer_setting_cash_drawer_setting"),
            [printer] {
                // A tap on the row beside the box asks for the opposite of the stored setting:
                // stored off requests on. The box is not touched here; it follows through the
                // change callback below.
                if (printer)
                    printer->toggleCashDrawer(!AppPref::getCashDrawerSetting());
            },
            true);
        // The box follows the stored setting, whoever changes it.
        m_context.printer->onPrintersChanged(m_cashDrawerBox, [this] {
            // setChecked() would otherwise emit toggled, and the handler from addChild() would
            // send the value just read back as a new request.
            const QSignalBlocker quiet(m_cashDrawerBox);
            m_cashDrawerBox->setChecked(AppPref::getCashDrawerSetting());
        });
    }
    m_printerChildren->hide();
    m_list->addWidget(m_printerChildren);
    connect(group, &QAbstractButton::clicked, this, [this, arrow] {
        // The new state is the reverse of the present one: hidden children are to be shown, and
        // the arrow turns down to match.
        const bool open = m_printerChildren->isHidden();
        m_printerChildren->setVisible(open);
        chrome::setPicture(arrow, open ? QStringLiteral("chevron_down") : QStringLiteral("chevron_right"), 20,
                           theme::color(theme::kBrandTeal));
    });
    // The group starts collapsed, while the arrow was created pointing down, so it is turned here
    // to agree.
    chrome::setPicture(arrow, QStringLiteral("chevron_right"), 20, theme::color(theme::kBrandTeal));
}

QAbstractButton *CommonDrawer::addChild(QVBoxLayout *into, const QString &key, std::function<void()> onTap,
                                        bool checkBox)
{
    auto *child = new DrawerChild(l10n::tr(key), m_printerChildren);
    child->setObjectName(key);
    if (checkBox) {
        // There is one member for the box, so only one row may ask for a check box; a second would
        // replace the pointer the change callback uses.
        m_cashDrawerBox = new QCheckBox(child);
        m_cashDrawerBox->setObjectName(QStringLiteral("cashDrawerCheckBox"));
        // Set before toggled is connected, so that showing the stored value does not trigger a
        // request.
        m_cashDrawerBox->setChecked(AppPref::getCashDrawerSetting());
        child->trailing()->addWidget(m_cashDrawerBox);
        PrinterStatus *printer = m_context.printer;
        // Handles a click on the box itself, which does not press the row; the row has its own
        // handler below.
        connect(m_cashDrawerBox, &QCheckBox::toggled, this, [printer](bool on) {
            if (printer)
                printer->toggleCashDrawer(on);
        });
    } else {
        child->trailing()->addWidget(
            chrome::pictureLabel(QStringLiteral("chevron_right"), 18, theme::color(theme::kBlack), child));
    }
    connect(child, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    into->addWidget(child);
    return child;
}

void CommonDrawer::closeThenOpen(const std::function<QWidget *()> &opener)
{
    // Held locally, so the function lasts through the closing even if the caller's one does not.
    const auto build = opener;
    // The overlay hides during this emit, so the drawer is out of sight before the next screen is
    // built.
    emit closeRequested();
    chrome::openOnTop(build);
}

void CommonDrawer::closeThenRun(const std::function<void(QWidget *)> &dialog)
{
    const auto show = dialog;
    // Found before closing, while the drawer is sure to be still in place in its window.
    QWidget *parent = dialogParent();
    emit closeRequested();
    // An empty function is allowed: the tap then only closes the drawer.
    if (show)
        show(parent);
}

QWidget *CommonDrawer::dialogParent() const
{
    if (QWidget *context = navigatorKey().context())
        return context;
    // For a drawer in an overlay this is the screen's top-level window, so a dialog parented to it
    // outlives the drawer.
    return window();
}

void CommonDrawer::clearCart()
{
    // An empty cart gets a message and no confirmation; the drawer stays open in this case too.
    if (!m_context.cart->hasAnyCartContent()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_cart_is_already_empty"));
        return;
    }
    // The confirmation stands over the drawer, which stays open.
    nav::registry().callIfOffered<nav::Id::ClearCartDialog>(window());
}

void CommonDrawer::goHome(bool demo)
{
    // `this` stays valid after the emit, thanks to the overlay's deferred deletion.
    emit closeRequested();
    if (demo) {
        // Leaving demo mode clears both flags before the dashboard is opened, so that code reading
        // them from then on, such as the next drawer, no longer sees demo mode.
        AppPref::setIsUserLogin(false);
        AppPref::setIsDemoMode(false);
        chrome::openAlone<nav::Id::WelcomeDashboard>();
    } else {
        chrome::openAlone<nav::Id::AdminDashboard>();
    }
}
