/*
 * Draws the screens for managing additional menus: a list of menus, a page for name and weekly
 * display times, a page for choosing items and prices, and a cancel dialog. The pages share one
 * AdditionalMenuProvider, passed along in MenuScreensContext, which holds the draft and the edit
 * mark. The list clears and sets up that provider before pushing the time page, whose Next loads
 * the catalogue and pushes the save page. A save that succeeds replaces that page with a fresh
 * list. Presses go to the provider, whose signals redraw the widgets; requests run as coroutines
 * that may outlive the page that started them.
 */
#include "admin_module/additional_menu/view/additional_menu_screens.h"

#include "admin_module/additional_menu/state/additional_menu_provider.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "settings/meal_slot/meal_time_picker.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/busy_delete_dialog.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace additionalmenu {

namespace {

// Shared by the whole process and read when a list screen starts its load, so a new value does not
// touch a timer that is already running.
std::chrono::milliseconds g_slowLoadAfter{10000};

// Shows the wide or the narrow bar as the window's width asks.
class BarSwitcher : public QObject {
public:
    // The screen is the parent, so the switcher lives as long as the widgets it points to. apply()
    // runs here as well, to give the bars a right state before the first resize or show event.
    BarSwitcher(QWidget *screen, QWidget *wide, QWidget *narrow)
        : QObject(screen), m_screen(screen), m_wide(wide), m_narrow(narrow)
    {
        screen->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        // The filter just watches. Returning true would swallow the event, and the screen's own
        // resizeEvent() would not run.
        return false;
    }

private:
    void apply()
    {
        const bool narrow = Responsive::isMobile(m_screen);
        m_wide->setVisible(!narrow);
        m_narrow->setVisible(narrow);
    }

    QWidget *m_screen;
    QWidget *m_wide;
    QWidget *m_narrow;
};

// The screen's column with its two app bars.
QVBoxLayout *screenColumn(QWidget *screen, const QString &wideTitle, const QString &narrowTitle, int backMode)
{
    // A child widget lets its parent show through unless it fills its own background.
    screen->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChromeContext chrome;
    // Without a registered context the wide bar gets a default-constructed one, so the screens can
    // be built before that service is set up.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *wide = new CustomAdminAppbar(backMode, wideTitle, chrome, screen);
    column->addWidget(wide);
    MobileAppBarOptions phone;
    phone.title = narrowTitle;
    auto *narrow = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), screen);
    column->addWidget(narrow);
    // Needs no stored pointer, because the screen owns the switcher as its QObject child.
    new BarSwitcher(screen, wide, narrow);
    return column;
}

QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Makes the content follow the viewport's width, so layouts stretch and long labels wrap. The
    // scroll area takes ownership of the content in setWidget().
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// A null sync is allowed and makes this a task that finishes without doing anything. The pointer
// is kept across the wait, so the provider has to live until the update is done.
QCoro::Task<> sendMenuChange(menusync::MenuSyncProvider *sync)
{
    if (sync)
        co_await sync->updateMenuChange();
}

QLabel *bold(const QString &text, QWidget *parent, int size = 16)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(size);
    label->setFont(font);
    return label;
}

// The buttons of the three screens: busy, a 20-pixel spinner in place of the label.
BusyButton *menuButton(const QString &label, const QString &variant, QWidget *parent)
{
    constexpr int kSpinnerSize = 20;
    auto *button = new BusyButton(label, variant, parent);
    button->setSpinnerSize(kSpinnerSize);
    return button;
}

// "07:05 PM" and "9:05 AM" read; "Select Time" and anything else does not.
std::optional<QTime> timeOfBox(const QString &text)
{
    // The C locale keeps the AM and PM texts the same whatever language the user runs. Trimming
    // and upper-casing come first, so " 9:05 am " becomes "9:05 AM", fails the two-digit form and
    // is read by the second one.
    for (const char *form : {"hh:mm AP", "h:mm AP"}) {
        const QTime time = QLocale::c().toTime(text.trimmed().toUpper(), QString::fromLatin1(form));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

}   // namespace

// ---------------------------------------------------------------- the list

void AdditionalMenuScreen::setSlowLoadAfter(std::chrono::milliseconds after)
{
    g_slowLoadAfter = after;
}

// Builds the widgets first, then applyWidth() before rebuild(), because makeRow() lays out its
// rows by m_narrow. The menus themselves are fetched after the constructor has returned.
AdditionalMenuScreen::AdditionalMenuScreen(MenuScreensContext context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AdditionalMenuScreen"));
    const QString title = l10n::tr("add_additional_menu");
    QVBoxLayout *column = screenColumn(this, title, title, CustomAdminAppbar::ToLanding);

    auto *body = new QWidget(this);
    auto *content = new QVBoxLayout(body);
    m_content = content;
    auto *header = new QHBoxLayout;
    header->addWidget(bold(l10n::tr("shop_menu"), body, 20));
    header->addStretch(1);
    auto *add = menuButton(QStringLiteral("+  ") + l10n::tr("add_additional_menu"), QStringLiteral("primary"), body);
    add->setObjectName(QStringLiteral("additionalMenuAdd"));
    // The shared draft is reset before the page is made, since the page's constructor reads the
    // edit mark, the name and the day rows. Pushing first would show what was left from an earlier
    // menu.
    connect(add, &QPushButton::clicked, this, [this] {
        m_context.menus->setSubmit(false);
        m_context.menus->clearAllData();
        m_context.menus->setIsEdit(false);
        navigatorKey().push(new AdditionalMenuTimePage(m_context));
    });
    header->addWidget(add);
    content->addLayout(header);

    // The column titles belong to the wide rows only.
    m_captions = new QWidget(body);
    auto *captionBlock = new QVBoxLayout(m_captions);
    captionBlock->setContentsMargins(0, 0, 0, 0);
    captionBlock->addWidget(dialogparts::divider(m_captions));
    auto *captions = new QHBoxLayout;
    for (const char *key : {"menu_name", "edit_menu", "available_for", "delete_menu"})
        captions->addWidget(bold(l10n::tr(key), m_captions, 14), 1);
    captionBlock->addLayout(captions);
    content->addWidget(m_captions);

    m_pages = new QStackedWidget(body);
    // The order of adding matters: rebuild() selects index 0 for the loader and index 1 for the
    // list.
    m_pages->addWidget(commonLoader(m_pages));
    auto *list = new QWidget(m_pages);
    m_rows = new QVBoxLayout(list);
    m_rows->setSpacing(10);
    // This stretch stays the last item of the layout and keeps the rows at the top. rebuild()
    // inserts in front of it and leaves it alone when it clears.
    m_rows->addStretch(1);
    m_pages->addWidget(scrolling(list, m_pages));
    content->addWidget(m_pages, 1);
    column->addWidget(body, 1);

    connect(m_context.menus, &AdditionalMenuProvider::changed, this, &AdditionalMenuScreen::rebuild);
    applyWidth();
    rebuild();
    // Runs on the next turn of the event loop, so signals sent by the load meet a finished screen.
    // With the screen as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // The timer and the completion callback share this flag, so neither depends on the other
        // still existing. With the default of 10 seconds, a load that ends after 3 sets it to
        // false and the timer then stays silent; a load still open at 10 shows the toast and goes
        // on loading.
        auto loading = std::make_shared<bool>(true);
        QTimer::singleShot(g_slowLoadAfter, this, [loading] {
            if (*loading)
                CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        });
        QCoro::connect(m_context.menus->fetchMenu(), this, [loading] { *loading = false; });
    });
}

// The default menu's row has the id 0. The result is null when no row carries the id, so callers
// have to test it.
QWidget *AdditionalMenuScreen::rowOf(int menuId) const
{
    return findChild<QWidget *>(QStringLiteral("additionalMenuRow_%1").arg(menuId));
}

// Resizes that stay on one side of the mobile limit do nothing more here. Crossing it changes the
// margins and the captions as well as the rows.
void AdditionalMenuScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Responsive::isMobile(this) != m_narrow) {
        applyWidth();
        m_built = false;   // the rows take the other layout
        rebuild();
    }
}

void AdditionalMenuScreen::applyWidth()
{
    m_narrow = Responsive::isMobile(this);
    m_captions->setVisible(!m_narrow);
    const int side = m_narrow ? 12 : 24;
    m_content->setContentsMargins(side, 16, side, 16);
}

// Runs on each changed signal from the provider. It keeps a copy of what it last drew and makes
// new rows just when the list, the default menu's state or the layout differs.
void AdditionalMenuScreen::rebuild()
{
    AdditionalMenuProvider &menus = *m_context.menus;
    // Comes before the early return, so the loader appears and goes away even when the list itself
    // has stayed the same.
    m_pages->setCurrentIndex(menus.isListLoading() ? 0 : 1);
    if (m_built && menus.menuList() == m_shown && menus.shouldDisableDefault() == m_shownDefault)
        return;
    m_built = true;
    m_shown = menus.menuList();
    m_shownDefault = menus.shouldDisableDefault();
    // Stops at one item to spare the trailing stretch. The widget goes through deleteLater()
    // because the rebuild may have been set off by a control in that same row, whose signal is
    // still being delivered. The layout item belongs to us after takeAt() and is deleted at once.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        if (QWidget *row = item->widget())
            row->deleteLater();
        delete item;
    }
    int at = 0;
    // The default menu is not part of menuList(), so its row is made by hand: id 0, online shown
    // as on, and the counter switch on when shouldDisableDefault() is true.
    m_rows->insertWidget(at++, makeRow(0, l10n::tr("default_menu"), true, m_shownDefault, true));
    // The flags are numbers, and a value other than 1 shows as off.
    for (const AdditionalMenuListItemModel &menu : m_shown)
        m_rows->insertWidget(at++, makeRow(menu.id, menu.menuName, menu.forOnline == 1, menu.forPos == 1, false));
}

QWidget *AdditionalMenuScreen::makeRow(int id, const QString &name, bool online, bool counter, bool isDefault)
{
    // Made without a parent; insertWidget() in rebuild() gives it one. The controls are named
    // alike in each row, so look them up inside the row, not on the screen.
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("additionalMenuRow_%1").arg(id));
    row->setFrameShape(QFrame::StyledPanel);
    auto *label = new QLabel(name, row);
    label->setObjectName(QStringLiteral("menuName"));
    label->setWordWrap(true);
    if (m_narrow) {
        // A long name wraps within the row instead of widening it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Room for two lines and 2 spare pixels: with a line spacing of 16 the label is at most 34
        // high, and text beyond that is cut off.
        label->setMaximumHeight(2 * label->fontMetrics().lineSpacing() + 2);
    }

    auto *edit = new QToolButton(row);
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->setText(QStringLiteral("✎"));
    edit->setCursor(Qt::PointingHandCursor);
    // The default menu goes to the page registered under ManageMenu, and nothing happens if none
    // is registered. The other menus are edited in the time page.
    connect(edit, &QToolButton::clicked, this, [this, id, isDefault] {
        if (isDefault) {
            if (const auto manage = nav::registry().get<nav::Id::ManageMenu>())
                navigatorKey().push(manage());
            return;
        }
        // Clearing comes first, so it cannot wipe the id and the edit mark set after it. Both must
        // be in place before the page is built: its constructor picks the title by the mark, and
        // its deferred load needs the id.
        m_context.menus->clearAllData();
        m_context.menus->setMenuId(QString::number(id));
        m_context.menus->setIsEdit(true);
        navigatorKey().push(new AdditionalMenuTimePage(m_context));
    });

    auto *switches = new QHBoxLayout;
    // Captures by reference, which is fine because it is called within makeRow(). The click
    // handler inside outlives this method and so copies what it needs.
    const auto addSwitch = [&](const char *key, const char *objectName, bool on, const QString &type, bool enabled) {
        switches->addWidget(new QLabel(l10n::tr(key), row));
        auto *toggle = new ToggleSwitch(row);
        toggle->setObjectName(QString::fromLatin1(objectName));
        toggle->setChecked(on);
        toggle->setEnabled(enabled);
        // Here "on" is the state the row was built with and "value" the one the click asks for.
        // Take a row built with true and a click that brings false: the switch goes back to true,
        // 0 is sent, and the new state appears when a changed list rebuilds the row.
        connect(toggle, &ToggleSwitch::clicked, this, [this, id, type, toggle, on](bool value) {
            // The switch shows what the server holds: the reloaded list sets it.
            toggle->setChecked(on);
            switchMenu(id, type, value);
        });
        switches->addWidget(toggle);
        if (m_narrow)
            switches->addSpacing(16);
    };
    // The default menu's online switch is shown but cannot be pressed; its counter switch can.
    addSwitch("additional_menu_online", "onlineSwitch", online, QStringLiteral("oo"), !isDefault);
    addSwitch("additional_menu_counter", "counterSwitch", counter, QStringLiteral("pos"), true);

    // Stays null for the default menu, which gets no delete button. Both layouts below test for
    // that.
    QToolButton *remove = nullptr;
    if (!isDefault) {
        remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("deleteMenu"));
        remove->setText(QStringLiteral("🗑"));
        connect(remove, &QToolButton::clicked, this, [this, id] { confirmDelete(id); });
    }

    if (m_narrow) {
        // Narrow: the name with edit and delete at its right, the switches below.
        auto *lines = new QVBoxLayout(row);
        auto *top = new QHBoxLayout;
        top->addWidget(label, 1);
        top->addWidget(edit);
        if (remove)
            top->addWidget(remove);
        lines->addLayout(top);
        switches->addStretch(1);
        lines->addLayout(switches);
        return row;
    }
    auto *line = new QHBoxLayout(row);
    line->addWidget(label, 1);
    line->addWidget(edit, 1, Qt::AlignLeft);
    line->addLayout(switches, 1);
    if (remove)
        line->addWidget(remove, 1, Qt::AlignLeft);
    else
        line->addStretch(1);
    return row;
}

void AdditionalMenuScreen::switchMenu(int id, const QString &type, bool on)
{
    // The lambda captures nothing on purpose: the coroutine can outlive the lambda object, and
    // captures would die with it. Parameters are copied into the coroutine's frame and remain
    // valid across the waits.
    auto run = [](MenuScreensContext context, int id, QString type, bool on) -> QCoro::Task<> {
        co_await context.menus->updateMenuStatus(id, type, on ? 1 : 0);
        // Waits for the status update to finish, so the change is announced after the request and
        // not alongside it. The outcome of the update is not looked at here.
        co_await sendMenuChange(context.menuSync);
    };
    // The task starts running at once, and the context object limits just the callback. If the
    // screen goes away, the request still runs to its end.
    QCoro::connect(run(m_context, id, type, on), this, [] {});
}

void AdditionalMenuScreen::confirmDelete(int id)
{
    auto *dialog =
        new BusyDeleteDialog(l10n::tr("delete_menu"), l10n::tr("confirm_delete_menu"), QPixmap(), 400, window());
    dialog->setObjectName(QStringLiteral("additionalMenuDeleteDialog"));
    // The dialog is made on the heap and opened without blocking, so closing it has to free it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Read once, when the dialog opens, so it shows as busy if an earlier deletion is still under
    // way.
    dialog->setBusy(m_context.menus->isDeleting());
    // The dialog closes right after the request starts and does not wait for it. The coroutine
    // holds the context and the id by value, so it needs neither the dialog nor this screen.
    connect(dialog, &BusyDeleteDialog::deletePressed, this, [this, id, dialog] {
        auto run = [](MenuScreensContext context, QString menuId) -> QCoro::Task<> {
            co_await context.menus->deleteAdditionalMenu(menuId);
            co_await sendMenuChange(context.menuSync);
        };
        QCoro::connect(run(m_context, QString::number(id)), this, [] {});
        dialog->accept();
    });
    dialog->open();
}

// ---------------------------------------------------------------- step 1

AdditionalMenuTimePage::AdditionalMenuTimePage(MenuScreensContext context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    // The edit mark has to be set before this constructor runs, because the wide title depends on
    // it. The controls are created here without positions for the time title and the day rows;
    // arrange() builds those layouts.
    setObjectName(QStringLiteral("AdditionalMenuTimePage"));
    AdditionalMenuProvider &menus = *m_context.menus;
    QVBoxLayout *column = screenColumn(this, l10n::tr(menus.isEdit() ? "edit_menu" : "add_additional_menu"),
                                       l10n::tr("add_additional_menu"), CustomAdminAppbar::CloseScreen);
    // Index 0 is the loader and index 1 the form; the handler of changed below relies on that
    // order.
    auto *stack = new QStackedWidget(this);
    m_loader = commonLoader(stack);
    stack->addWidget(m_loader);
    m_form = new QWidget(stack);
    auto *form = new QVBoxLayout(m_form);
    m_formLayout = form;
    form->setSpacing(12);

    auto *title = new QHBoxLayout;
    title->addWidget(bold(l10n::tr("menu_information"), m_form, 20));
    title->addStretch(1);
    m_cancel = menuButton(l10n::tr("cancel"), QStringLiteral("outlined"), m_form);
    m_cancel->setObjectName(QStringLiteral("additionalMenuCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { AdditionalMenuCancelDialog::show(m_context, this); });
    title->addWidget(m_cancel);
    m_next = menuButton(l10n::tr("next"), QStringLiteral("primary"), m_form);
    m_next->setObjectName(QStringLiteral("additionalMenuNext"));
    connect(m_next, &QPushButton::clicked, this, &AdditionalMenuTimePage::onNext);
    title->addWidget(m_next);
    form->addLayout(title);
    form->addWidget(dialogparts::divider(m_form));

    form->addWidget(bold(l10n::tr("menu_name"), m_form, 14));
    m_name = new QLineEdit(menus.menuName(), m_form);
    m_name->setObjectName(QStringLiteral("menuNameField"));
    m_name->setPlaceholderText(l10n::tr("breakfast_lunch_dinner"));
    // textChanged also fires for setText(), so the name filled in after a load is written back to
    // the provider unchanged. That makes no loop, since no handler of the provider's signals here
    // writes to the field.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_context.menus->setMenuName(text); });
    form->addWidget(m_name);

    m_timeTitle = new QWidget(m_form);
    m_timeLabel = bold(l10n::tr("menu_display_time"), m_timeTitle, 14);
    m_applyToAll = new QPushButton(l10n::tr("apply_to_all"), m_timeTitle);
    m_applyToAll->setObjectName(QStringLiteral("applyToAll"));
    connect(m_applyToAll, &QPushButton::clicked, this, [this] { m_context.menus->applyToAll(); });
    form->addWidget(m_timeTitle);

    // The day rows stand further apart than the rest of the form.
    auto *days = new QVBoxLayout;
    days->setSpacing(20);
    const QIcon clock(
        svgPixmap(QStringLiteral("assets/clockIcon.svg"), QSize(18, 18), std::nullopt, devicePixelRatioF()));
    // Both button lists hold two entries a day, in the order they are made: start then end in
    // m_times, closed then all day in m_options. Day 3 therefore has its entries at 6 and 7.
    // arrange() and refreshDays() count on this, so the inner loops must keep their order.
    for (int day = 0; day < 7; ++day) {
        auto *row = new QWidget(m_form);
        row->setObjectName(QStringLiteral("dayRow_%1").arg(day));
        m_dayRows.append(row);
        auto *name = new QLabel(menus.dayRows()[day].dayName, row);
        name->setMinimumWidth(110);
        m_dayNames.append(name);
        m_dayTo.append(new QLabel(l10n::tr("to"), row));
        for (int which = 0; which < 2; ++which) {
            auto *box = new QPushButton(row);
            box->setObjectName(QStringLiteral("timeBox_%1_%2").arg(day).arg(which));
            box->setMinimumHeight(50);
            box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            box->setIcon(clock);
            box->setLayoutDirection(Qt::RightToLeft);   // the clock after the time
            connect(box, &QPushButton::clicked, this, [this, day, which] { pickTime(day, which == 0); });
            m_times.append(box);
        }
        for (const char *option : {kClosed, kAllDay}) {
            // This compares pointers, not text. It works because the loop takes its values from
            // these very constants.
            auto *radio = new QPushButton(QStringLiteral("○ ") + l10n::tr(option == kClosed ? "close" : "24_hrs"), row);
            radio->setObjectName(QStringLiteral("dayOption_%1_%2").arg(day).arg(QString::fromLatin1(option)));
            radio->setCheckable(true);
            radio->setFlat(true);
            // The empty optionals mean that this press supplies no times, just the option. Circle
            // and checked state are drawn by refreshDays() when the provider reports changed day
            // rows.
            connect(radio, &QPushButton::clicked, this, [this, day, option] {
                m_context.menus->updateDaySelection(day, std::nullopt, std::nullopt, QString::fromLatin1(option));
            });
            m_options.append(radio);
        }
        days->addWidget(row);
    }
    form->addLayout(days);
    form->addStretch(1);
    stack->addWidget(scrolling(m_form, stack));
    stack->setCurrentIndex(1);
    column->addWidget(stack, 1);

    connect(m_context.menus, &AdditionalMenuProvider::dayRowsChanged, this, &AdditionalMenuTimePage::refreshDays);
    connect(m_context.menus, &AdditionalMenuProvider::changed, this, [this, stack] {
        refreshBusy();
        // The loader takes the form's place only while a menu is being edited. When one is being
        // added the form stays up during the loads that Next starts.
        const bool loading =
            m_context.menus->isEdit() && (m_context.menus->isNameLoading() || m_context.menus->isTimingLoading());
        stack->setCurrentIndex(loading ? 0 : 1);
    });
    // arrange() comes first because the day rows have no layout until it has run. The window width
    // used here may be provisional, and resizeEvent() works the sizes out again.
    arrange(Responsive::isMobile(this));
    refreshDays();
    refreshBusy();
    // Clears the submit mark that a former press of Next may have left. A new menu has nothing
    // stored to load, so the work ends there.
    QTimer::singleShot(0, this, [this] {
        m_context.menus->setSubmit(false);
        if (!m_context.menus->isEdit() || !m_context.menus->menuId())
            return;
        // Takes the page as a QPointer, because the user can leave while the requests run. The
        // provider is a plain pointer and has to outlive them.
        auto load = [](QPointer<AdditionalMenuTimePage> page, AdditionalMenuProvider *menus,
                       QString id) -> QCoro::Task<> {
            co_await menus->getMenuTimeById(id);
            co_await menus->getMenuNameById(id);
            // The name field does not listen to the provider and must be filled by hand. The day
            // rows need no such step, as dayRowsChanged refreshes them.
            if (page)
                page->m_name->setText(menus->menuName());
        };
        QCoro::connect(load(this, m_context.menus, *m_context.menus->menuId()), this, [] {});
    });
}

void AdditionalMenuTimePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(Responsive::isMobile(this));
}

// Works in two parts: the widths follow the window on each call, while the layouts are rebuilt
// just when the mode changes. The controls themselves are kept, so text and focus are not lost to
// new widgets.
void AdditionalMenuTimePage::arrange(bool narrow)
{
    const int windowWidth = window()->width();
    // On wide screens 35 % of the window but at least 200: a window of 1200 gives 420, and one of
    // 500 gives 200 instead of 175.
    m_name->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : std::max(200, windowWidth * 35 / 100));
    // A time box is 40 % of the window wide on narrow screens, at most, and
    // 15 % on wide ones, inside its share of the row.
    for (QPushButton *box : std::as_const(m_times)) {
        if (narrow) {
            // Undoes the minimum that setFixedWidth() left behind from the wide layout; without
            // this a box could not shrink. The upper limit is at least 120, so a window of 360
            // gives 144 and one of 280 gives 120, not 112.
            box->setMinimumWidth(0);
            box->setMaximumWidth(std::max(120, windowWidth * 40 / 100));
        } else {
            box->setFixedWidth(windowWidth * 15 / 100);
        }
    }
    // m_arranged is empty until the first call, so that call builds the layouts in either mode.
    if (m_arranged && *m_arranged == narrow)
        return;
    m_arranged = narrow;
    const int side = narrow ? 12 : 24;
    m_formLayout->setContentsMargins(side, 16, side, 16);
    m_cancel->setVisible(!narrow);
    m_next->setLabel(narrow ? QStringLiteral("+ ") + l10n::tr("add_item") : l10n::tr("next"));

    // A widget takes a new layout only after its old one is gone. Deleting a layout leaves its
    // widgets alive, as they belong to the parent widget, and on the first call the pointer is
    // null, which delete accepts.
    delete m_timeTitle->layout();
    auto *timeTitle = new QHBoxLayout(m_timeTitle);
    timeTitle->setContentsMargins(0, 0, 0, 0);
    timeTitle->addWidget(m_timeLabel);
    if (narrow) {
        timeTitle->addStretch(1);
        timeTitle->addWidget(m_applyToAll);
    } else {
        timeTitle->addSpacing(24);
        timeTitle->addWidget(m_applyToAll);
        timeTitle->addStretch(1);
    }

    for (int day = 0; day < m_dayRows.size(); ++day) {
        QWidget *row = m_dayRows[day];
        QPushButton *start = m_times[day * 2];
        QPushButton *end = m_times[day * 2 + 1];
        QPushButton *close = m_options[day * 2];
        QPushButton *allDay = m_options[day * 2 + 1];
        // Removes the nested layouts along with the outer one, while labels and buttons stay
        // children of the row and are placed afresh below.
        delete row->layout();
        if (narrow) {
            // Two lines: the day with its options, then the two times centred.
            auto *lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 0, 0, 0);
            auto *top = new QHBoxLayout;
            top->addWidget(m_dayNames[day], 1);
            top->addWidget(close);
            top->addWidget(allDay);
            lines->addLayout(top);
            auto *times = new QHBoxLayout;
            // The outer stretches of 1 on either side of the two boxes with 4 keep the pair in the
            // middle.
            times->addStretch(1);
            times->addWidget(start, 4);
            times->addWidget(m_dayTo[day], 0, Qt::AlignCenter);
            times->addWidget(end, 4);
            times->addStretch(1);
            lines->addLayout(times);
        } else {
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            // The shares add up to 15, so each time box has 4/15 of the row. In a window of 1200
            // with margins of 24 that is about 307 of 1152 pixels, spacing aside, for a box of
            // 180. The box is narrower than its cell, which is why it needs an alignment.
            line->addWidget(m_dayNames[day], 2);
            // Absolute: the box's own right-to-left order (its clock after
            // the time) would turn a plain left into a right.
            line->addWidget(start, 4, Qt::AlignLeft | Qt::AlignAbsolute);
            line->addWidget(m_dayTo[day], 1, Qt::AlignCenter);
            line->addWidget(end, 4, Qt::AlignLeft | Qt::AlignAbsolute);
            line->addWidget(close, 2);
            line->addWidget(allDay, 2);
        }
    }
    // Lay the new rows out now, not on the next turn of the event loop: a
    // press that comes first must find each control where it is drawn.
    m_timeTitle->layout()->activate();
    for (QWidget *row : std::as_const(m_dayRows))
        row->layout()->activate();
    m_formLayout->activate();
}

// Copies the provider's day rows onto the controls made in the constructor. It reads seven entries
// without a check, so the provider has to hold at least that many.
void AdditionalMenuTimePage::refreshDays()
{
    const auto &days = m_context.menus->dayRows();
    for (int day = 0; day < 7; ++day) {
        m_times[day * 2]->setText(days[day].startTime);
        m_times[day * 2 + 1]->setText(days[day].endTime);
        // With an availability that is neither of the two constants, both options show an open
        // circle and the times alone describe the day.
        const bool closed = days[day].availability == QLatin1String(kClosed);
        const bool allDay = days[day].availability == QLatin1String(kAllDay);
        QPushButton *close = m_options[day * 2];
        QPushButton *full = m_options[day * 2 + 1];
        close->setChecked(closed);
        full->setChecked(allDay);
        close->setText((closed ? QStringLiteral("● ") : QStringLiteral("○ ")) + l10n::tr("close"));
        full->setText((allDay ? QStringLiteral("● ") : QStringLiteral("○ ")) + l10n::tr("24_hrs"));
    }
}

// Next is busy while the menu or the catalogue is loading, since onNext() waits for both kinds of
// work.
void AdditionalMenuTimePage::refreshBusy()
{
    m_next->setBusy(m_context.menus->isEditBusy() || m_context.menus->isCatalogueBusy());
}

void AdditionalMenuTimePage::pickTime(int day, bool start)
{
    const auto &row = m_context.menus->dayRows()[day];
    // The picker opens at the time the box shows. A box without a readable time, such as "Select
    // Time", starts it at the current time.
    const QTime from = timeOfBox(start ? row.startTime : row.endTime).value_or(QTime::currentTime());
    QPointer<AdditionalMenuTimePage> page(this);
    // Opens the picker with a callback for the chosen time. The callback checks the page before
    // using it, because the page may be gone by then.
    settings::MealTimePicker::open(
        from,
        [page, day, start](QTime chosen) {
            if (!page)
                return;
            // Uses the first form that timeOfBox() reads, in the same locale: 19:05 is stored as
            // "07:05 PM" and opens the picker at 19:05 the next time. Changing one of the two
            // means changing the other.
            const QString text = QLocale::c().toString(chosen, QStringLiteral("hh:mm AP"));
            // One end is passed and the other left empty, so a press on one box does not hand over
            // a value for its neighbour.
            if (start)
                page->m_context.menus->updateDaySelection(day, text, std::nullopt, std::nullopt);
            else
                page->m_context.menus->updateDaySelection(day, std::nullopt, text, std::nullopt);
        },
        this);
}

// Loads what the next page shows, checks this page's input and then moves on. A problem is
// therefore reported after the loads, not at the press.
void AdditionalMenuTimePage::onNext()
{
    auto run = [](QPointer<AdditionalMenuTimePage> page, MenuScreensContext context) -> QCoro::Task<> {
        AdditionalMenuProvider *menus = context.menus;
        menus->setSubmit(true);
        if (menus->isEdit()) {
            // Editing loads the data of the one menu by its id, with an empty id if none is set.
            // Adding reloads the menu list first and the catalogue after it.
            co_await menus->getMenuDataById(menus->menuId().value_or(QString()));
        } else {
            co_await menus->fetchMenu();
            co_await menus->fetchMenuData();
        }
        // The page may have been closed during the loads. Going on would put the save page on top
        // of whatever the user has opened since.
        if (!page)
            co_return;
        if (const std::optional<QString> problem = menus->timePageProblem()) {
            CustomToast::showFailedCustomToast(*problem);
            co_return;
        }
        // Pushed after the loads, because the save page's constructor draws the categories the
        // provider holds at that moment.
        navigatorKey().push(new AdditionalMenuSavePage(context));
    };
    QCoro::connect(run(this, m_context), this, [] {});
}

// ---------------------------------------------------------------- step 2

AdditionalMenuSavePage::AdditionalMenuSavePage(MenuScreensContext context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AdditionalMenuSavePage"));
    const QString title = l10n::tr("add_additional_menu");
    QVBoxLayout *column = screenColumn(this, title, title, CustomAdminAppbar::CloseScreen);
    auto *body = new QWidget(this);
    auto *content = new QVBoxLayout(body);
    m_content = content;
    auto *header = new QHBoxLayout;
    // Heading and save button start without text; refreshChecks(), called at the end of rebuild(),
    // fills them in for adding or editing.
    m_heading = bold(QString(), body, 20);
    m_heading->setWordWrap(true);
    header->addWidget(m_heading, 1);
    m_cancel = menuButton(l10n::tr("cancel"), QStringLiteral("outlined"), body);
    m_cancel->setObjectName(QStringLiteral("additionalMenuCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { AdditionalMenuCancelDialog::show(m_context, this); });
    header->addWidget(m_cancel);
    m_save = menuButton(QString(), QStringLiteral("primary"), body);
    m_save->setObjectName(QStringLiteral("additionalMenuSave"));
    connect(m_save, &QPushButton::clicked, this, &AdditionalMenuSavePage::onSave);
    header->addWidget(m_save);
    content->addLayout(header);
    content->addWidget(dialogparts::divider(body));
    auto *list = new QWidget(body);
    m_categories = new QVBoxLayout(list);
    m_categories->addStretch(1);
    content->addWidget(scrolling(list, body), 1);
    column->addWidget(body, 1);

    // New categories need new tiles, while the general signal just updates ticks and labels.
    // Keeping these apart leaves the price fields and the cursor in place while the user types.
    connect(m_context.menus, &AdditionalMenuProvider::categoriesChanged, this, &AdditionalMenuSavePage::rebuild);
    connect(m_context.menus, &AdditionalMenuProvider::changed, this, &AdditionalMenuSavePage::refreshChecks);
    // Has to be set before arrange() and rebuild(), as both take the size of the price fields from
    // it.
    m_narrow = Responsive::isMobile(this);
    arrange();
    rebuild();
}

void AdditionalMenuSavePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Responsive::isMobile(this) == m_narrow)
        return;
    // The early return above leaves just the case where the mode differs, so flipping the flag is
    // enough.
    m_narrow = !m_narrow;
    arrange();
}

QSize AdditionalMenuSavePage::priceFieldSize() const
{
    return m_narrow ? QSize(50, 25) : QSize(70, 30);
}

// Narrow: no Cancel (the bar's back arrow leaves), smaller price fields.
void AdditionalMenuSavePage::arrange()
{
    const int side = m_narrow ? 12 : 24;
    m_content->setContentsMargins(side, 16, side, 16);
    m_cancel->setVisible(!m_narrow);
    // The price fields are found by the prefix of their object name, so a renamed field would keep
    // its old size.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        if (field->objectName().startsWith(QLatin1String("price_")))
            field->setFixedSize(priceFieldSize());
}

// An item without sizes has its field under the size id -1, so item 12 is found with
// priceField(12, -1). The result is null if there is no such field.
QLineEdit *AdditionalMenuSavePage::priceField(int itemId, int sizeId) const
{
    return findChild<QLineEdit *>(QStringLiteral("price_%1_%2").arg(itemId).arg(sizeId));
}

// Makes one tile per shown category, with its items and their sizes inside. Prices are read from
// the provider when a field is made; after that the field writes to the provider and is not
// written to.
void AdditionalMenuSavePage::rebuild()
{
    while (m_categories->count() > 1) {
        QLayoutItem *item = m_categories->takeAt(0);
        if (QWidget *tile = item->widget())
            tile->deleteLater();
        delete item;
    }
    AdditionalMenuProvider *menus = m_context.menus;
    // A decimal number without a sign; the state holder checks it again on Save.
    static const QRegularExpression priceForm(QStringLiteral("^\\d*\\.?\\d*$"));
    // The start text goes in before the signal is connected, so filling a field does not report a
    // change to the provider.
    const auto priceBox = [this](QWidget *parent, const QString &name, const QString &start,
                                 std::function<void(const QString &)> changed) {
        auto *field = new QLineEdit(start, parent);
        field->setObjectName(name);
        // Lets through ".5" and "12.50" and refuses "-1" and "1.2.3". An empty field and a lone
        // "." pass too, which is why this form alone does not prove that there is a number.
        field->setValidator(new QRegularExpressionValidator(priceForm, field));
        field->setFixedSize(priceFieldSize());
        connect(field, &QLineEdit::textChanged, this, std::move(changed));
        return field;
    };
    int at = 0;
    for (const AdditionalMenuCategoryModel &category : menus->shownCategories()) {
        auto *tile = new QFrame;
        tile->setFrameShape(QFrame::StyledPanel);
        auto *tileColumn = new QVBoxLayout(tile);
        auto *head = new QHBoxLayout;
        // A check box takes a single & as the mark of a shortcut key, so "Fish & Chips" is passed
        // as "Fish && Chips" to show one. The name is copied first because replace() changes the
        // string it is called on.
        auto *check =
            new QCheckBox(QString(category.categoryName).replace(QLatin1Char('&'), QStringLiteral("&&")), tile);
        check->setObjectName(QStringLiteral("category_%1").arg(category.categoryId));
        const int categoryId = category.categoryId;
        // The handlers keep their own copy, as the category reference does not last beyond this
        // loop. QList shares its data, so the copies cost little.
        const QList<AdditionalMenuItemModel> items = category.items;
        // clicked fires for the user's presses but not for setChecked(). With toggled instead,
        // refreshChecks() would send its own updates back to the provider as choices.
        connect(check, &QCheckBox::clicked, this,
                [menus, categoryId, items] { menus->toggleCategory(categoryId, items); });
        head->addWidget(check);
        head->addWidget(new QLabel(l10n::tr("additional_menu_items_count").arg(items.size()), tile));
        head->addStretch(1);
        auto *expand = new QToolButton(tile);
        expand->setObjectName(QStringLiteral("expand_%1").arg(categoryId));
        expand->setArrowType(Qt::DownArrow);
        head->addWidget(expand);
        tileColumn->addLayout(head);
        auto *itemsBox = new QWidget(tile);
        auto *itemsColumn = new QVBoxLayout(itemsBox);
        // Tiles start closed, so a rebuild also closes those the user had opened.
        itemsBox->setVisible(false);
        connect(expand, &QToolButton::clicked, itemsBox, [itemsBox] { itemsBox->setVisible(!itemsBox->isVisible()); });
        for (const AdditionalMenuItemModel &item : items) {
            auto *line = new QHBoxLayout;
            auto *itemCheck =
                new QCheckBox(QString(item.itemName).replace(QLatin1Char('&'), QStringLiteral("&&")), itemsBox);
            itemCheck->setObjectName(QStringLiteral("item_%1").arg(item.itemId));
            const int itemId = item.itemId;
            connect(itemCheck, &QCheckBox::clicked, this,
                    [menus, itemId, categoryId, items] { menus->toggleItem(itemId, categoryId, items); });
            line->addWidget(itemCheck, 1);
            // 0 gives the item a price of its own, and 1 gives it a line for each size instead.
            // With another value the item has its check box and no price field.
            if (item.isSizeAvailable == 0) {
                line->addWidget(new QLabel(l10n::tr("additional_menu_price"), itemsBox));
                // The -1 fills the place of the size id: item 12 becomes "price_12_-1", the form
                // that priceField() looks for.
                line->addWidget(priceBox(itemsBox, QStringLiteral("price_%1_-1").arg(itemId),
                                         menus->itemPrice(itemId).value_or(QString()),
                                         [menus, itemId](const QString &text) { menus->setPrice(itemId, text); }));
            }
            itemsColumn->addLayout(line);
            if (item.isSizeAvailable != 1)
                continue;
            for (const AdditionalMenuSizeModel &size : item.sizes) {
                auto *sizeLine = new QHBoxLayout;
                sizeLine->addSpacing(32);
                auto *sizeCheck = new QCheckBox(size.sizeName, itemsBox);
                sizeCheck->setObjectName(QStringLiteral("size_%1_%2").arg(itemId).arg(size.sizeId));
                const int sizeId = size.sizeId;
                connect(sizeCheck, &QCheckBox::clicked, this, [menus, itemId, sizeId, categoryId, items] {
                    menus->toggleSize(itemId, sizeId, categoryId, items);
                });
                sizeLine->addWidget(sizeCheck, 1);
                sizeLine->addWidget(new QLabel(l10n::tr("additional_menu_price"), itemsBox));
                sizeLine->addWidget(
                    priceBox(itemsBox, QStringLiteral("price_%1_%2").arg(itemId).arg(sizeId),
                             menus->sizePrice(itemId, sizeId).value_or(QString()),
                             [menus, itemId, sizeId](const QString &text) { menus->setPrice(itemId, sizeId, text); }));
                itemsColumn->addLayout(sizeLine);
            }
        }
        tileColumn->addWidget(itemsBox);
        m_categories->insertWidget(at++, tile);
    }
    refreshChecks();
}

// Reads the provider's state into the heading, the save button and the check boxes. It leaves the
// price fields alone, so it can run while one is being edited.
void AdditionalMenuSavePage::refreshChecks()
{
    AdditionalMenuProvider *menus = m_context.menus;
    m_heading->setText(l10n::tr(menus->isEdit() ? "edit_menu" : "set_items_for_menu") + QStringLiteral(": ")
                       + menus->menuName());
    m_save->setText(l10n::tr(menus->isEdit() ? "update" : "save"));
    // The page's own mark covers the whole save, including stretches in which the provider reports
    // neither kind of work.
    m_save->setBusy(m_saving || menus->isCatalogueBusy() || menus->isEditBusy());
    for (const AdditionalMenuCategoryModel &category : menus->shownCategories()) {
        // The provider's list may already hold entries for which no tile has been made yet, so a
        // box that is not found is skipped.
        if (auto *box = findChild<QCheckBox *>(QStringLiteral("category_%1").arg(category.categoryId)))
            box->setChecked(menus->isCategoryChosen(category.categoryId));
        for (const AdditionalMenuItemModel &item : category.items) {
            if (auto *box = findChild<QCheckBox *>(QStringLiteral("item_%1").arg(item.itemId)))
                box->setChecked(menus->isItemChosen(item.itemId));
            for (const AdditionalMenuSizeModel &size : item.sizes)
                if (auto *box = findChild<QCheckBox *>(QStringLiteral("size_%1_%2").arg(item.itemId).arg(size.sizeId)))
                    box->setChecked(menus->isSizeChosen(item.itemId, size.sizeId));
        }
    }
}

void AdditionalMenuSavePage::onSave()
{
    // Stops a second press from sending the same menu twice while the first save is running.
    if (m_saving)
        return;
    if (!m_context.menus->anyCategoryChosen()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_select_at_least_one_category"));
        return;
    }
    auto run = [](QPointer<AdditionalMenuSavePage> page, MenuScreensContext context) -> QCoro::Task<> {
        // Used without a test because the task runs at once, before its first wait, while this
        // page surely exists. After the wait the pointer has to be tested.
        page->m_saving = true;
        page->refreshChecks();
        const bool editing = context.menus->isEdit();
        const MenuSaveResult result =
            editing ? co_await context.menus->updateMenu() : co_await context.menus->saveMenu();
        // On a result other than Saved the page stays open with its button released, so the user
        // can try again. On Saved a new list takes its place and fetches the menus itself.
        if (page) {
            page->m_saving = false;
            page->refreshChecks();
            if (result == MenuSaveResult::Saved)
                navigatorKey().pushReplacement(new AdditionalMenuScreen(context));
        }
        // Runs whatever the result was and even if the page is gone, so it uses the copied context
        // and not a member of the page.
        co_await sendMenuChange(context.menuSync);
    };
    QCoro::connect(run(this, m_context), this, [] {});
}

// ---------------------------------------------------------------- cancel

AdditionalMenuCancelDialog::AdditionalMenuCancelDialog(MenuScreensContext context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("additionalMenuCancelDialog"));
    setModal(true);
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    auto *icon = new QLabel(QStringLiteral("⚠"), this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color:#E53935;background:#FDECEA;border-radius:28px;font-size:28px;"));
    // Half of 56 is the border radius of 28 set above, which makes the background a circle. Change
    // the two together.
    icon->setFixedSize(56, 56);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = bold(l10n::tr("cancel_changes_title"), this, 18);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("cancel_changes_message"), this);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    auto *no = menuButton(l10n::tr("additional_menu_no"), QStringLiteral("outlined"), this);
    no->setObjectName(QStringLiteral("cancelNo"));
    // Closes the dialog and leaves the draft as it is.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    auto *yes = menuButton(l10n::tr("additional_menu_yes"), QStringLiteral("danger"), this);
    yes->setObjectName(QStringLiteral("cancelYes"));
    // Drops the draft, closes the dialog and pushes a new list on top. The context is copied
    // because the constructor's parameter is gone by the time of the press. Closing deletes the
    // dialog later, from the event loop, so the handler can finish after accept().
    connect(yes, &QPushButton::clicked, this, [this, context] {
        context.menus->clearAllData();
        accept();
        navigatorKey().push(new AdditionalMenuScreen(context));
    });
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
}

// The dialog belongs to the host's window and not to the page, and it frees itself on closing.
// open() returns at once, so the caller cannot read an answer here; the Yes button does the work.
void AdditionalMenuCancelDialog::show(MenuScreensContext context, QWidget *host)
{
    auto *dialog = new AdditionalMenuCancelDialog(context, host->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}   // namespace additionalmenu
