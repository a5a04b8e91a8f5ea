/*
 * Shows table reservations by section, with filters, answers to requests and a printed list, as a
 * page of its own or inside the desk. The controls and the list's pages are made once in build;
 * arrange then moves the controls between rows as the section or the width changes. User input
 * goes to the reservation provider, whose change signal comes back to updateFromState, the one
 * place that picks what the list shows. The date field is the exception: its text is set and
 * cleared here and is not read back from the provider. Loading, picking a day and printing run as
 * coroutines.
 */
#include "online_order_module/view/screens/reservation_screen.h"
#include "core/utils/app_clock.h"

#include "core/di/service_registry.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/view/widgets/not_found_widget.h"
#include "online_order_module/view/widgets/reservation/reservation_card.h"
#include "online_order_module/view/widgets/reservation/reservation_cells.h"
#include "online_order_module/view/widgets/reservation/reservation_day_picker.h"
#include "online_order_module/view/widgets/reservation/reservation_table.h"
#include "print_module/controller/printer_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/custom_search_field.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace onlineorder {

namespace {

// Also the side of the square print button, from which the spinner's position is worked out.
constexpr int kControlHeight = theme::kSearchFieldHeight;
constexpr int kControlGap = 12;

// The order on screen, and the index shared with m_sections: button i stands for kSections[i].
// sectionButton looks a button up by the enum's own value, so this order has to match the enum's.
const ReservationSection kSections[] = {ReservationSection::newRequests, ReservationSection::all,
                                        ReservationSection::upcoming, ReservationSection::past};

// _getSectionTitle
QString sectionTitle(ReservationSection section, bool narrow)
{
    // The width changes the wording of the New requests title only; the other sections read the
    // same in both layouts.
    switch (section) {
    case ReservationSection::newRequests:
        return l10n::tr(narrow ? "online_order_new_reservation" : "online_order_reservation_new");
    case ReservationSection::all:
        return l10n::tr("online_order_reservation_all");
    case ReservationSection::upcoming:
        return l10n::tr("online_order_reservation_upcoming");
    case ReservationSection::past:
        return l10n::tr("online_order_reservation_past");
    }
    return {};
}

// The value is what the provider filters by and is not translated; the label key gives the text
// shown. Keeping them apart makes the filter independent of the language.
struct StatusChoice {
    const char *value;
    const char *labelKey;
};
const StatusChoice kStatusChoices[] = {
    {"All", "online_order_reservation_filter_all"},
    {"Accepted", "online_order_accepted"},
    {"Declined", "online_order_reservation_declined"},
    {"Pending", "online_order_pending"},
};

// The date formatter is called with a date and time, so a bare day is passed as its first minute.
QDateTime midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

}   // namespace

// Picks the day printed above the list: the selected date if there is one, else the day all
// reservations share, else today. Two bookings for the 3rd are headed with the 3rd; one for the
// 3rd and one for the 4th are headed with today's date, as is an empty list.
QString reservationPrintHeading(const QList<TableReservationModel> &printable, std::optional<QDate> selected,
                                const QDate &today)
{
    if (selected)
        return AppUtils::formatDate(midnight(*selected));
    if (!printable.isEmpty()) {
        const QString first = printable.first().reservationDate;
        // The dates are compared as text, so the same day written in two ways counts as two days
        // and the heading falls back to today.
        const bool oneDay = std::all_of(printable.begin(), printable.end(), [&first](const TableReservationModel &r) {
            return r.reservationDate == first;
        });
        if (oneDay)
            return AppUtils::formatDateString(first);
    }
    return AppUtils::formatDate(midnight(today));
}

// The reservation provider must be registered, since it is taken as a reference. The printer is
// optional and becomes null where there is none.
ReservationScreen::ReservationScreen(bool showAppBar, QWidget *parent)
    : ReservationScreen(getIt().get<ReservationProvider>(),
                        getIt().isRegistered<PrinterProvider>() ? &getIt().get<PrinterProvider>() : nullptr, showAppBar,
                        parent)
{
}

// The provider is kept as a reference and must outlive the screen. The signals are connected after
// build, because both handlers use widgets that it creates.
ReservationScreen::ReservationScreen(ReservationProvider &reservations, PrinterProvider *printer, bool showAppBar,
                                     QWidget *parent)
    : QWidget(parent), m_reservations(reservations), m_printer(printer), m_showAppBar(showAppBar)
{
    setObjectName(QStringLiteral("reservationScreen"));
    m_narrow = Responsive::isMobile(parent ? parent : this);
    build();
    arrange();
    updateFromState();
    connect(&m_reservations, &ReservationProvider::changed, this, &ReservationScreen::updateFromState);
    if (m_printer)
        connect(m_printer, &PrinterProvider::changed, this, &ReservationScreen::updatePrintButton);

    // After the first frame: the section and filters start afresh. Inside the
    // desk its tab switch loads the requests; opened on its own, the page
    // loads them here, or it would show whatever list was loaded last under
    // the New requests section.
    QTimer::singleShot(0, this, [this] {
        // The timer has the screen as its context, so a screen closed before the first pass of the
        // event loop resets and loads nothing.
        m_reservations.selectSection(ReservationSection::newRequests);
        m_reservations.clearFilters();
        if (m_showAppBar)
            QCoro::connect(m_reservations.fetchNewTableReservation(), this, [] {});
    });
}

ReservationScreen::~ReservationScreen() = default;

// Called once. The section buttons and filter controls get the screen as their first parent and no
// place in a layout; arrange puts them into rows.
void ReservationScreen::build()
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    for (ReservationSection section : kSections) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("reservationSection%1").arg(int(section)));
        button->setProperty("variant", "methodChip");
        button->setProperty("selected", false);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        button->setMinimumHeight(kControlHeight);
        // The section is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        connect(button, &QPushButton::clicked, this, [this, section] { pressSection(section); });
        m_sections.append(button);
    }

    m_search = new CustomSearchField(
        l10n::tr("online_order_reservation_search_hint"),
        [this](const QString &text) { m_reservations.setSearchText(text); }, this);
    m_search->setObjectName(QStringLiteral("reservationSearch"));

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("reservationDate"));
    // Typing is shut off, so the text comes from selectDate alone and is either a formatted day or
    // empty. The icon and its action rely on that to tell whether a date is set.
    m_date->setReadOnly(true);
    m_date->setPlaceholderText(l10n::tr("online_order_reservation_select_date_hint"));
    m_date->setMinimumHeight(kControlHeight);
    m_date->setCursor(Qt::PointingHandCursor);
    // A read-only field has no click signal, so eventFilter watches for the mouse release that
    // opens the picker.
    m_date->installEventFilter(this);
    m_dateAction = m_date->addAction(QIcon(), QLineEdit::TrailingPosition);
    // One icon with two jobs: it opens the picker while the field is empty and clears the date
    // once it is filled, in step with the picture updateDateIcon gives it.
    connect(m_dateAction, &QAction::triggered, this, [this] {
        if (m_date->text().isEmpty())
            QCoro::connect(selectDate(), this, [] {});
        else
            clearDate();
    });
    updateDateIcon();

    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("reservationStatusFilter"));
    m_status->setMinimumHeight(kControlHeight);
    for (const StatusChoice &choice : kStatusChoices)
        m_status->addItem(l10n::tr(choice.labelKey), QString::fromLatin1(choice.value));
    // This signal comes from the user's choice and not from setCurrentIndex, so the index that
    // updateFromState sets does not come back here as a new filter.
    connect(m_status, &QComboBox::activated, this,
            [this](int index) { m_reservations.setStatusFilter(m_status->itemData(index).toString()); });

    m_print = new QPushButton(this);
    m_print->setObjectName(QStringLiteral("reservationPrint"));
    m_print->setToolTip(l10n::tr("print"));
    m_print->setFixedSize(kControlHeight, kControlHeight);
    m_print->setIconSize(QSize(24, 24));
    m_print->setAutoDefault(false);
    m_print->setCursor(Qt::PointingHandCursor);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // A print that is running takes no second press.
        if (m_printer && m_printer->isReservationPrinting())
            return;
        // Connecting to an empty callback lets the task run without anyone waiting for it; the
        // other coroutines on this page are started the same way.
        QCoro::connect(printAcceptedReservations(), this, [] {});
    });
    // The spinner is a child of the button and lies over the place of its icon, centred by hand
    // because the button has no layout. A 20 pixel spinner in a 48 pixel button would sit at (48 -
    // 20) / 2 = 14 from the left and the top.
    m_printSpinner = new ProgressSpinner(theme::kButtonSpinnerSize, theme::color(theme::kBrandTeal), m_print);
    m_printSpinner->move((kControlHeight - theme::kButtonSpinnerSize) / 2,
                         (kControlHeight - theme::kButtonSpinnerSize) / 2);
    updatePrintButton();

    // Holds five pages, of which updateFromState shows one: the loader, the empty note, the error,
    // the table and the cards.
    m_list = new QStackedWidget(this);
    m_list->setObjectName(QStringLiteral("reservationList"));
    m_loader = commonLoader(m_list);
    m_list->addWidget(m_loader);
    // The title is a first value; updateFromState sets the one for the section before this page is
    // shown.
    m_notFound = new NotFoundWidget(l10n::tr("online_order_reservation_new"), m_list);
    m_list->addWidget(m_notFound);
    // A failed load with nothing to list: the reason and a retry.
    m_error = new QWidget(m_list);
    m_error->setObjectName(QStringLiteral("reservationError"));
    auto *errorColumn = new QVBoxLayout(m_error);
    errorColumn->addStretch(1);
    auto *errorIcon = new QLabel(QStringLiteral("!"), m_error);
    errorIcon->setProperty("role", "failureIcon");
    errorIcon->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorIcon);
    m_errorText = new QLabel(m_error);
    m_errorText->setObjectName(QStringLiteral("reservationErrorText"));
    m_errorText->setProperty("role", "emptyNote");
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    errorColumn->addWidget(m_errorText);
    m_retry = new QPushButton(l10n::tr("online_order_retry"), m_error);
    m_retry->setObjectName(QStringLiteral("reservationRetry"));
    m_retry->setProperty("variant", "retry");
    m_retry->setAutoDefault(false);
    m_retry->setCursor(Qt::PointingHandCursor);
    // The retry loads whatever section is selected when it is pressed, not the one whose load
    // failed.
    connect(m_retry, &QPushButton::clicked, this, &ReservationScreen::reload);
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_list->addWidget(m_error);

    // One model serves both the table and the cards, so the wide and the narrow view have the same
    // records.
    m_model = new ReservationTableModel(this);
    // Asks the provider each time it is called, so the views can tell which reservation has an
    // answer under way without keeping a copy of that state.
    const auto busy = [this](int id) { return m_reservations.isChangingReservationStatus(id); };
    // Both views report an answer in the same form, an id and a status, and the result returns by
    // way of the provider's change signal.
    const auto answer = [this](int id, int status) {
        QCoro::connect(m_reservations.changeReservationStatus(id, status), this, [] {});
    };
    m_table = new ReservationTable(m_model, busy, m_list);
    connect(m_table, &ReservationTable::answered, this, answer);
    m_list->addWidget(m_table);
    m_cards = new ReservationCard(m_model, busy, m_list);
    connect(m_cards, &ReservationCard::answered, this, answer);
    m_list->addWidget(m_cards);
}

// The app bar and the controls of the window's width and the section; the
// fields keep their texts across a rebuild.
void ReservationScreen::arrange()
{
    const ReservationSection section = m_reservations.selectedSection();
    // updateFromState comes here on every change of the provider, also for each letter typed into
    // the search. Without this return the fields would be reparented each time, which hides them
    // and takes the focus from the search.
    if (m_arranged && m_arrangedSection == section && m_controls && m_controls->property("narrow") == m_narrow)
        return;
    // The app bar depends on the width alone, so a change of section keeps it and replaces just
    // the controls below.
    const bool narrowChanged = !m_arranged || !m_controls || m_controls->property("narrow") != m_narrow;
    m_arranged = true;
    m_arrangedSection = section;

    if (m_showAppBar && narrowChanged) {
        if (m_appBar) {
            m_appBar->hide();
            m_appBar->deleteLater();
        }
        if (m_narrow) {
            MobileAppBarOptions options;
            options.title = l10n::tr("online_order_reservation");
            m_appBar = new CustomMobileAppBar(options, {}, this);
        } else {
            ChromeContext chrome;
            if (getIt().isRegistered<ChromeContext>())
                chrome = getIt().get<ChromeContext>();
            m_appBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("online_order_reservation"),
                                             chrome, this);
        }
        m_appBar->setObjectName(QStringLiteral("reservationAppBar"));
        // The bar's preferred width is ignored, as otherwise it could keep the window too wide to
        // ever reach the narrow layout.
        m_appBar->setSizePolicy(QSizePolicy::Ignored, m_appBar->sizePolicy().verticalPolicy());
        m_column->insertWidget(0, m_appBar);
    }

    // The kept controls leave the old rows before those go.
    for (QPushButton *button : std::as_const(m_sections))
        button->setParent(this);
    for (QWidget *kept : {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_date),
                          static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_print)}) {
        kept->setParent(this);
        // Hidden until the end of this method, where the section decides which of them come back.
        // New requests brings back none, and the print button returns for All alone.
        kept->hide();
    }
    // Later: a press on a section button is still being delivered.
    if (m_controls) {
        // Deletion waits for the event loop, so the old row is hidden now or it would stay visible
        // beside the new one.
        m_controls->hide();
        m_controls->deleteLater();
    }
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("reservationControls"));
    // Records the width this row was built for; the check at the top compares it with the current
    // one.
    m_controls->setProperty("narrow", m_narrow);
    // The wide row must not hold the window wide: below the breakpoint the
    // narrow controls take over.
    m_controls->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // New requests has no filters, All has filters and the print button, and Upcoming and Past
    // have filters without it.
    const bool filters = section != ReservationSection::newRequests;
    const bool printable = section == ReservationSection::all;
    // On narrow windows the section buttons wrap onto more rows where the
    // width runs out; wide ones keep them on the filter row.
    QWidget *buttonBox = new QWidget(m_controls);
    QLayout *buttons = m_narrow ? static_cast<QLayout *>(new WrapLayout(8, 8, buttonBox))
                                : static_cast<QLayout *>(new QHBoxLayout(buttonBox));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    for (int i = 0; i < m_sections.size(); ++i) {
        QPushButton *button = m_sections.at(i);
        // Set on each pass because the New requests title depends on the width.
        button->setText(sectionTitle(kSections[i], m_narrow));
        button->setParent(buttonBox);
        buttons->addWidget(button);
        // Changing a widget's parent hides it, so every button has to be shown again.
        button->show();
    }
    // Three rows at most: the sections, the date beside the status, then the search with the print
    // button if there is one.
    if (m_narrow) {
        auto *column = new QVBoxLayout(m_controls);
        column->setContentsMargins(kControlGap, kControlGap, kControlGap, kControlGap);
        column->setSpacing(kControlGap);
        column->addWidget(buttonBox);
        if (filters) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(kControlGap);
            pair->addWidget(m_date, 1);
            pair->addWidget(m_status, 1);
            column->addLayout(pair);
            auto *searchRow = new QHBoxLayout;
            searchRow->setSpacing(kControlGap);
            searchRow->addWidget(m_search, 1);
            if (printable)
                searchRow->addWidget(m_print);
            column->addLayout(searchRow);
        }
    } else {
        auto *row = new QHBoxLayout(m_controls);
        row->setContentsMargins(kControlGap, kControlGap, kControlGap, kControlGap);
        row->setSpacing(kControlGap);
        row->addWidget(buttonBox, 0);
        if (filters) {
            // The search is twice as wide as each other field, except beside
            // the print button.
            row->addWidget(m_search, printable ? 1 : 2);
            // With 400 pixels to share, Upcoming and Past give 200 to the search and 100 to each
            // of the other two, as far as minimum widths allow. In All the three share evenly what
            // the print button leaves.
            row->addWidget(m_date, 1);
            row->addWidget(m_status, 1);
            if (printable)
                row->addWidget(m_print);
        } else {
            // Without filters the stretch takes the free width and keeps the section buttons on
            // the left.
            row->addStretch(1);
        }
    }
    // Showing comes after the last change of parent, since that change hides the widget again.
    if (filters) {
        m_search->setParent(m_controls);
        m_date->setParent(m_controls);
        m_status->setParent(m_controls);
        m_search->show();
        m_date->show();
        m_status->show();
        if (printable) {
            m_print->setParent(m_controls);
            m_print->show();
        }
    }
    // The controls go right below the app bar, or to the top when there is none. The list is added
    // on the first pass only and stays below them.
    m_column->insertWidget(m_appBar ? 1 : 0, m_controls);
    if (m_column->indexOf(m_list) < 0)
        m_column->addWidget(m_list, 1);
}

// Brings the whole page in line with the provider and may be called at any time after build.
// Arranging comes first, so that the buttons and filters updated next are already in the rows of
// the current section.
void ReservationScreen::updateFromState()
{
    arrange();
    const ReservationSection section = m_reservations.selectedSection();
    for (int i = 0; i < m_sections.size(); ++i)
        AppStyle::setLook(m_sections.at(i), "selected", kSections[i] == section);

    // Matches the stored value and not the label. This is how clearing the filters reaches the
    // box; a value that is not among the choices gives -1 and leaves the box alone.
    const int statusIndex = m_status->findData(m_reservations.statusFilter());
    if (statusIndex >= 0 && statusIndex != m_status->currentIndex())
        m_status->setCurrentIndex(statusIndex);

    // New requests are shown as loaded, whatever the filters hold.
    const bool requests = section == ReservationSection::newRequests;
    // The mode and the records are both set before either view refreshes, because the two views
    // read them from the model.
    m_model->setRequests(requests);
    const QList<TableReservationModel> shown =
        requests ? m_reservations.reservations() : m_reservations.filteredReservations();
    m_model->replaceRecords(shown);
    m_table->refresh();
    m_cards->refresh();

    // Loading comes before everything else, even when older records exist. The error needs an
    // empty list: if a reload fails while records are still there, they stay in view and the
    // failure is not shown on this page.
    if (m_reservations.isLoading()) {
        m_list->setCurrentWidget(m_loader);
    } else if (shown.isEmpty() && m_reservations.loadFailure()) {
        m_errorText->setText(*m_reservations.loadFailure());
        m_list->setCurrentWidget(m_error);
    } else if (shown.isEmpty()) {
        m_notFound->setTitle(l10n::tr(requests ? "online_order_reservation_new" : "online_order_reservation"));
        m_list->setCurrentWidget(m_notFound);
    } else {
        m_list->setCurrentWidget(m_narrow ? static_cast<QWidget *>(m_cards) : m_table);
    }
}

// The icon is taken away while printing because the spinner is drawn in its place. Without a
// printer the button looks ready, and pressing it tells the user that none was found.
void ReservationScreen::updatePrintButton()
{
    const bool printing = m_printer && m_printer->isReservationPrinting();
    m_print->setIcon(
        printing ? QIcon()
                 : reservationpaint::glyphIcon(reservationpaint::Glyph::print, theme::color(theme::kBrandTeal), 24));
    m_printSpinner->setVisible(printing);
}

// Reads the field's text, so it has to be called after each change of that text.
void ReservationScreen::updateDateIcon()
{
    m_dateAction->setIcon(reservationpaint::glyphIcon(m_date->text().isEmpty() ? reservationpaint::Glyph::calendar
                                                                               : reservationpaint::Glyph::close,
                                                      theme::color(theme::kGrey500), 20));
}

// The field is emptied before the icon is chosen, and the provider is told last, so its change
// signal finds the field already clear.
void ReservationScreen::clearDate()
{
    m_date->clear();
    updateDateIcon();
    m_reservations.setSelectedDate(std::nullopt);
}

// Null for a value beyond the last button.
QPushButton *ReservationScreen::sectionButton(ReservationSection section) const
{
    return m_sections.value(int(section));
}

// Like the other two questions of this kind, answered from the page in front, so it reflects the
// last updateFromState and not a load that has yet to be signalled.
bool ReservationScreen::showsLoader() const
{
    return m_list->currentWidget() == m_loader;
}

bool ReservationScreen::showsError() const
{
    return m_list->currentWidget() == m_error;
}

// Keeps the last failure's text after the error page has gone, so ask showsError first.
QString ReservationScreen::errorText() const
{
    return m_errorText->text();
}

bool ReservationScreen::showsNotFound() const
{
    return m_list->currentWidget() == m_notFound;
}

// The section is selected first because reload chooses its request by it. The search and date
// fields are emptied by hand, as updateFromState does not write to them; the status box follows
// from clearFilters.
void ReservationScreen::pressSection(ReservationSection section)
{
    m_reservations.selectSection(section);
    m_search->clear();
    m_date->clear();
    updateDateIcon();
    m_reservations.clearFilters();
    reload();
}

// All, Upcoming and Past share one request for the reservations of every status; New requests has
// its own.
void ReservationScreen::reload()
{
    auto loading = m_reservations.selectedSection() == ReservationSection::newRequests
                       ? m_reservations.fetchNewTableReservation()
                       : m_reservations.fetchReservationReportWithAllStatus();
    QCoro::connect(std::move(loading), this, [] {});
}

// Leaves the field and the filter as they were when the user cancels. The picker opens on the date
// already chosen, or on today.
QCoro::Task<> ReservationScreen::selectDate()
{
    // The screen can be closed while the picker is open, and the coroutine would then resume
    // without it. This pointer turns null in that case.
    QPointer<ReservationScreen> self(this);
    const QDate initial = m_reservations.selectedDate().value_or(appclock::today());
    std::optional<QDate> day;
    // A set askDay takes the place of the dialog. It is copied first, so the function being
    // awaited does not depend on the member staying as it is.
    if (askDay) {
        const auto ask = askDay;
        auto asking = ask(initial);
        day = co_await std::move(asking);
    } else {
        // Turns the closed dialog into a day, or into nothing unless it was accepted.
        const auto chosen = [](const ReservationDayPicker &picker) -> std::optional<QDate> {
            if (picker.result() != QDialog::Accepted)
                return std::nullopt;
            return picker.chosen();
        };
        auto asking = askDialog(new ReservationDayPicker(initial, this), chosen);
        day = co_await std::move(asking);
    }
    // Must come before any member is used again after the wait.
    if (!self || !day)
        co_return;
    m_date->setText(AppUtils::formatDate(midnight(*day)));
    updateDateIcon();
    m_reservations.setSelectedDate(*day);
}

// The empty list is reported before a missing printer, so with neither the user hears that there
// is nothing to print.
QCoro::Task<> ReservationScreen::printAcceptedReservations()
{
    const QList<TableReservationModel> printable = m_reservations.printableReservations();
    if (printable.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_no_accepted_reservations_to_print"));
        co_return;
    }
    if (!m_printer) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    // The heading is made from the same list that is printed, so the two agree even if the
    // provider's records change during printing.
    const QString heading = reservationPrintHeading(printable, m_reservations.selectedDate(), appclock::today());
    QPointer<PrinterProvider> printer = m_printer;
    auto printing = printer->printTableReservations(print::ReservationLines(printable), heading);
    // Nothing of the screen is used after this wait, so there is no check here like the one in
    // selectDate.
    co_await std::move(printing);
}

void ReservationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = Responsive::isMobile(this);
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // Done at once and not through a timer as on the desk: the controls are moved, not deleted,
    // and the old row goes later. The same call also switches between table and cards.
    updateFromState();
}

void ReservationScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width class may date from the constructor, when the parent had not reached its final
    // size, so it is measured again on showing.
    const bool narrow = Responsive::isMobile(this);
    if (narrow != m_narrow) {
        m_narrow = narrow;
        updateFromState();
    }
}

bool ReservationScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the field alone. Its trailing icon is a widget of its own, so a press there reaches
    // the icon's action and does not open the picker from here as well.
    if (watched == m_date && event->type() == QEvent::MouseButtonRelease) {
        QCoro::connect(selectDate(), this, [] {});
        // The release ends here and the field itself does not get it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}   // namespace onlineorder
