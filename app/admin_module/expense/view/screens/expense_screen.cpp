/*
 * Builds the expense page and keeps it in step with a shared ExpenseProvider, which holds the
 * mode, the form's values and the date range. The constructor creates the widgets of both modes at
 * once, and refresh() then shows one set and hides the other. A click on a mode or a date changes
 * the provider, whose changed signal leads back to refresh(), so the page keeps no mode of its
 * own. Width is handled apart from that by relayout(), on every show and resize. The destructor
 * still calls the provider, so the provider has to outlive the page.
 */
#include "admin_module/expense/view/screens/expense_screen.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/screens/manage_category_screen.h"
#include "admin_module/expense/view/widgets/expense_fields.h"
#include "admin_module/expense/view/widgets/expense_form.h"
#include "admin_module/expense/view/widgets/expense_table.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace expense {

namespace {

// A caption above an outlined date button.
QWidget *captioned(const QString &caption, QPushButton *button, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *label = new QLabel(caption, box);
    AppTextStyles::semiBold(13).applyTo(label);
    column->addWidget(label);
    // Adding the button to this layout makes `box` its parent in place of the one it was created
    // with, so it is hidden and deleted together with its caption.
    column->addWidget(button);
    return box;
}

// The button comes back without a text or a variant: refresh() sets the variant of both mode
// buttons and the text of the add button, whose wording depends on the mode.
QPushButton *modeButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(42);
    button->setMinimumWidth(140);
    return button;
}

// Switches a button between the two looks of the style sheet. Qt does not evaluate property
// selectors again when a dynamic property changes, so the style has to be taken off and put on
// again. The early return spares that work, as refresh() calls this on every change of the
// provider.
void setFilled(QPushButton *button, bool filled)
{
    const char *variant = filled ? "primary" : "outlined";
    if (button->property("variant").toString() == QLatin1String(variant))
        return;
    button->setProperty("variant", variant);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

}   // namespace

// Static, so that ManageCategoryScreen can build the same header without an ExpenseScreen at hand.
CustomMobileAppBar *ExpenseScreen::mobileBar(const QString &title, QWidget *parent)
{
    return CustomMobileAppBar::withHelpVideo(title, parent);
}

ExpenseScreen::ExpenseScreen(ExpenseProvider &expenses, QWidget *parent) : QWidget(parent), m_expenses(expenses)
{
    setObjectName(QStringLiteral("ExpenseScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays default-constructed when no context is registered, so the page can be built without
    // one.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::ToLanding, l10n::tr("expense"), chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = mobileBar(l10n::tr("expense"), this);
    column->addWidget(m_mobileBar);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(16, 12, 16, 12);
    m_content->setSpacing(12);
    // A plain QBoxLayout rather than a QHBoxLayout, because relayout() turns its direction between
    // a row and a column.
    m_topRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_topRow->setSpacing(12);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(12);
    m_addMode = modeButton("addExpenseModeButton", this);
    // In edit mode this same button reads "edit_expense"; a click then drops the edit and leaves
    // an empty form in add mode.
    connect(m_addMode, &QPushButton::clicked, this, [this] {
        m_expenses.setSelectedExpenseType(QString::fromLatin1(kAddMode));
        m_expenses.clearAll();
    });
    modes->addWidget(m_addMode);
    m_viewMode = modeButton("viewExpenseModeButton", this);
    m_viewMode->setText(l10n::tr("view_expense"));
    // Every click asks for the list again, even when the page is already in view mode. The empty
    // callback is there because nothing has to follow the load here; refresh() listens to the
    // provider.
    connect(m_viewMode, &QPushButton::clicked, this, [this] {
        m_expenses.setSelectedExpenseType(QString::fromLatin1(kViewMode));
        QCoro::connect(m_expenses.viewAllExpense(), this, [] {});
    });
    modes->addWidget(m_viewMode);
    modes->addStretch(1);
    m_topRow->addLayout(modes, 1);

    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    actions->addStretch(1);
    // The form's actions and the range's actions sit side by side in one row, but refresh() shows
    // just one of them at a time, depending on the mode.
    m_formActions = new QWidget(m_actions);
    auto *formActions = new QHBoxLayout(m_formActions);
    formActions->setContentsMargins(0, 0, 0, 0);
    m_categories = new QPushButton(l10n::tr("manage_expense_category"), m_formActions);
    m_categories->setObjectName(QStringLiteral("manageExpenseCategoryButton"));
    m_categories->setProperty("variant", "outlined");
    m_categories->setMinimumHeight(42);
    connect(m_categories, &QPushButton::clicked, this,
            [this] { navigatorKey().push(new ManageCategoryScreen(m_expenses)); });
    formActions->addWidget(m_categories);
    actions->addWidget(m_formActions);
    m_rangeActions = new QWidget(m_actions);
    auto *range = new QHBoxLayout(m_rangeActions);
    range->setContentsMargins(0, 0, 0, 0);
    range->setSpacing(12);
    m_start = new QPushButton(m_rangeActions);
    m_start->setObjectName(QStringLiteral("expenseStartDateButton"));
    m_end = new QPushButton(m_rangeActions);
    m_end->setObjectName(QStringLiteral("expenseEndDateButton"));
    for (QPushButton *button : {m_start, m_end}) {
        button->setProperty("variant", "outlined");
        button->setMinimumSize(140, 40);
    }
    connect(m_start, &QPushButton::clicked, this, [this] { pickRangeDay(true); });
    connect(m_end, &QPushButton::clicked, this, [this] { pickRangeDay(false); });
    range->addWidget(captioned(l10n::tr("start_date"), m_start, m_rangeActions));
    range->addWidget(captioned(l10n::tr("end_date"), m_end, m_rangeActions));
    actions->addWidget(m_rangeActions);
    m_topRow->addWidget(m_actions);
    m_content->addLayout(m_topRow);

    m_mergeRow = new QWidget(this);
    auto *mergeLine = new QHBoxLayout(m_mergeRow);
    mergeLine->setContentsMargins(0, 0, 0, 0);
    mergeLine->addStretch(1);
    auto *mergeFrame = new QFrame(m_mergeRow);
    mergeFrame->setObjectName(QStringLiteral("mergeExpenseFrame"));
    mergeFrame->setFrameShape(QFrame::StyledPanel);
    auto *mergeBox = new QHBoxLayout(mergeFrame);
    mergeBox->setContentsMargins(12, 6, 12, 6);
    mergeBox->setSpacing(12);
    auto *mergeText = new QLabel(l10n::tr("merge_expenses_into_end_day"), mergeFrame);
    mergeText->setWordWrap(true);
    AppTextStyles::semiBold(14).applyTo(mergeText);
    mergeBox->addWidget(mergeText, 1);
    m_merge = new ToggleSwitch(mergeFrame);
    m_merge->setObjectName(QStringLiteral("mergeExpenseSwitch"));
    m_merge->setChecked(AppPref::getIsMergeExpense());
    // The preference is written asynchronously. Afterwards the switch is set from the stored value
    // and not from `on`, so it shows what was really kept. The QPointer covers the switch being
    // deleted before the write ends.
    connect(m_merge, &ToggleSwitch::clicked, this, [this](bool on) {
        QPointer<ToggleSwitch> toggle(m_merge);
        QCoro::connect(AppPref::setIsMergeExpense(on), this, [toggle] {
            if (toggle)
                toggle->setChecked(AppPref::getIsMergeExpense());
        });
    });
    mergeBox->addWidget(m_merge);
    mergeLine->addWidget(mergeFrame);
    m_content->addWidget(m_mergeRow);

    m_formArea = new QScrollArea(this);
    m_formArea->setObjectName(QStringLiteral("expenseFormArea"));
    m_formArea->setFrameShape(QFrame::NoFrame);
    m_formArea->setWidgetResizable(true);
    auto *formHolder = new QWidget(m_formArea);
    AppStyle::paintWhite(formHolder);
    m_formRow = new QHBoxLayout(formHolder);
    m_formRow->setContentsMargins(0, 0, 0, 0);
    // The form is item 0 of this row and the stretch after it item 1. relayout() addresses both by
    // index, so another item put before them would shift its stretch factors.
    m_form = new ExpenseForm(m_expenses, formHolder);
    m_formRow->addWidget(m_form);
    m_formRow->addStretch(1);
    m_formArea->setWidget(formHolder);
    m_content->addWidget(m_formArea, 1);
    m_table = new ExpenseTable(m_expenses, this);
    // Table and form area have the same stretch. Since refresh() hides one of them and a hidden
    // widget takes no room in a layout, the visible one fills the height.
    m_content->addWidget(m_table, 1);
    column->addLayout(m_content, 1);

    // Connecting delivers no signal for the current state, so the first layout and the first fill
    // are done by hand. Both touch nearly all the widgets above and have to come last.
    connect(&m_expenses, &ExpenseProvider::changed, this, &ExpenseScreen::refresh);
    relayout();
    refresh();
}

ExpenseScreen::~ExpenseScreen()
{
    // The provider is shared and lives on, so the typed values would otherwise still be there on
    // the next visit. The chosen date range is not part of what is cleared.
    m_expenses.clearAll(false);
}

void ExpenseScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width is read from the window, which may have been another one, or none yet, when the
    // constructor ran.
    relayout();
    // A page can be shown many times, for instance after another screen covered it; the categories
    // are loaded on the first time only.
    if (m_loaded)
        return;
    m_loaded = true;
    // After the first frame, so the categories are ready for the form.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_expenses.viewExpenseCategory(), this, [] {}); });
}

void ExpenseScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Adapts the page to the window's width. The header bars and the form's width are set on every
// call, because the form follows each resize; the direction of the top row changes only when the
// page crosses between narrow and wide.
void ExpenseScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    const int width = Responsive::windowWidth(this);
    // The form takes the width on phones and a 2.5th of the window otherwise.
    if (narrow) {
        // Undoes the setFixedWidth() of the wide layout, which pins minimum and maximum alike;
        // without this the form would keep its old width after the window shrinks.
        m_form->setMinimumWidth(0);
        m_form->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // A window 1200 wide gives a form of 480; one of 800 would give 320 and is raised to the
        // minimum of 360.
        m_form->setFixedWidth(std::max(360, int(width / 2.5)));
    }
    // Narrow gives the spare width to the form, wide gives it to the empty stretch and so keeps
    // the form at the left.
    m_formRow->setStretch(0, narrow ? 1 : 0);
    m_formRow->setStretch(1, narrow ? 0 : 1);
    // m_narrow starts as false, so a wide first pass looks unchanged; m_laidOut makes sure that
    // pass still goes through.
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    m_narrow = narrow;
    // The action buttons follow the mode buttons on wide windows, under them on phones.
    m_topRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Derives everything that depends on the provider from its present state, so it can run at any
// time and any number of times. Edit mode counts as not viewing: it shows the form like add mode
// and differs here only in the button's text.
void ExpenseScreen::refresh()
{
    const QString mode = m_expenses.selectedExpenseType();
    const bool viewing = mode == QLatin1String(kViewMode);
    m_addMode->setText(l10n::tr(mode == QLatin1String(kEditMode) ? "edit_expense" : "add_expense"));
    setFilled(m_addMode, !viewing);
    setFilled(m_viewMode, viewing);
    m_formActions->setVisible(!viewing);
    m_rangeActions->setVisible(viewing);
    m_mergeRow->setVisible(!viewing);
    m_formArea->setVisible(!viewing);
    m_table->setVisible(viewing);
    // The preference lives outside the provider, so it is compared again on each refresh and the
    // switch is touched only when the two differ.
    if (m_merge->isChecked() != AppPref::getIsMergeExpense())
        m_merge->setChecked(AppPref::getIsMergeExpense());
    // The formatter takes a date with a time, so midnight is filled in.
    const auto dayText = [](const QDate &day) { return AppUtils::formatDate(QDateTime(day, QTime(0, 0))); };
    m_start->setText(dayText(m_expenses.rangeStart()));
    m_end->setText(dayText(m_expenses.rangeEnd()));
}

void ExpenseScreen::pickRangeDay(bool start)
{
    // The callback captures the provider and not the page, so it does not rely on the page still
    // being there when a day is picked. The setters fetch the list themselves, which is why no
    // load follows here.
    ExpenseProvider *expenses = &m_expenses;
    pickExpenseDate(this, start ? m_expenses.rangeStart() : m_expenses.rangeEnd(), appclock::today(),
                    [expenses, start](QDate day) {
                        const QString text = day.toString(QString::fromLatin1(kRangePattern));
                        if (start)
                            expenses->setSelectedStartDate(text);
                        else
                            expenses->setSelectedEndDate(text);
                    });
}

}   // namespace expense
