/*
 * Shows two pages, the list of bookings and the report of a single offer, both drawn from the
 * state that the provider holds. User input goes only to the provider; its changed signal then
 * brings refresh(), which reads the state back and updates the page. relayout() builds the widgets
 * for the narrow or wide form and ends with a refresh(), so a page is filled even before the first
 * signal. Each rebuild replaces the member pointers to the old widgets, and the old page is
 * deleted later by the event loop.
 */
#include "admin_module/real_time_offer/view/screen/real_time_offer_booking_screen.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace realtimeoffer {

using S = RealTimeOfferStrings;

namespace {

QString dashIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}   // namespace

// fit() belongs in this body and not in the base constructor: only here does the virtual call
// reach this class's relayout(), and m_offers, which that needs, is already set.
RealTimeOfferBookingScreen::RealTimeOfferBookingScreen(RealTimeOfferProvider &offers, QWidget *parent)
    : OfferScreenFrame(S::allBooking(), 1, true, parent), m_offers(offers)
{
    setObjectName(QStringLiteral("RealTimeOfferBookingScreen"));
    fit();
    // The reset of search and date waits for the event loop, so it runs after the connection below
    // is made and refresh() hears of it. With "this" as context, the call is dropped if the screen
    // is gone by then.
    QTimer::singleShot(0, this, [this] {
        m_offers.clearBookingSearch();
        m_offers.setSelectedBookingDate(appclock::now());
    });
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &RealTimeOfferBookingScreen::refresh);
}

// Gives 0 for the loader, 1 for the empty notice and 2 for the list, or -1 before the first
// layout.
int RealTimeOfferBookingScreen::shownState() const
{
    return m_states ? m_states->currentIndex() : -1;
}

// Builds the page anew for the current width: cards in a scroll area when narrow, a table when
// wide. What must outlive the switch, such as the chosen tab and date, is held by the provider and
// not by these widgets.
void RealTimeOfferBookingScreen::relayout()
{
    if (m_page) {
        body()->removeWidget(m_page);
        // Deleted through the event loop, as this can run while an event of the old widgets is
        // still being handled.
        m_page->deleteLater();
    }
    m_page = new QWidget(this);
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    auto *chips = new QWidget;
    if (!isNarrow())
        chips->setFixedWidth(250);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    // The two tabs only set the filter index, 0 for active and 1 for redeemed. Which one looks
    // selected is decided in refresh(), so the look follows the provider and not the click.
    m_active = new RealTimeOfferFilledButton(
        S::active(), [this] { m_offers.setSelectedBookingFilterIndex(0); }, true, QString(), chips);
    m_active->setObjectName(QStringLiteral("bookingTabActive"));
    m_redeemed = new RealTimeOfferFilledButton(
        S::redeem(), [this] { m_offers.setSelectedBookingFilterIndex(1); }, false, QString(), chips);
    m_redeemed->setObjectName(QStringLiteral("bookingTabRedeemed"));
    chipRow->addWidget(m_active, 1);
    chipRow->addWidget(m_redeemed, 1);
    column->addWidget(new RealTimeOfferHeaderBg(chips, m_page));

    // The cast gives both branches of the conditional a common type; the two layout classes do not
    // convert to each other.
    QBoxLayout *filters = isNarrow() ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    filters->setContentsMargins(16, 0, 16, 0);
    m_search = new QLineEdit(m_page);
    m_search->setObjectName(QStringLiteral("bookingSearch"));
    m_search->setPlaceholderText(S::searchByNameAndMobileNo());
    m_search->setClearButtonEnabled(true);
    m_search->setFixedHeight(40);
    if (!isNarrow())
        m_search->setFixedWidth(350);
    // The field's clear button also ends up here with an empty text, which drops the search
    // instead of setting an empty query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_offers.clearBookingSearch();
        else
            m_offers.setBookingSearchQuery(text);
    });
    filters->addWidget(m_search);
    m_date = new QPushButton(m_page);
    m_date->setObjectName(QStringLiteral("bookingDate"));
    m_date->setFixedHeight(40);
    if (!isNarrow())
        m_date->setFixedWidth(200);
    m_date->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid #E0E0E0;border-radius:8px;"
                                         "text-align:left;padding:0 12px;}"));
    connect(m_date, &QPushButton::clicked, this, [this] {
        const QDateTime current = m_offers.selectedBookingDate();
        // The picker opens on the chosen day, or on today while none is set.
        const QDate initial = current.isValid() ? current.date() : appclock::today();
        const std::optional<QDate> picked = pickOfferDate(window(), initial, QDate(2000, 1, 1), QDate(2101, 1, 1));
        // Compared as full date-times: picking the same day again is ignored if the stored value
        // is at midnight, but a value with a time of day, such as the one set from the clock at
        // the start, counts as different.
        if (picked && QDateTime(*picked, QTime(0, 0)) != current)
            m_offers.setSelectedBookingDate(QDateTime(*picked, QTime(0, 0)));
    });
    filters->addWidget(m_date);
    if (!isNarrow())
        filters->addStretch(1);
    column->addLayout(filters);

    auto *statesHolder = new QWidget(m_page);
    // The order in which the pages are added is fixed: refresh() and shownState() use 0 for the
    // loader, 1 for the empty notice and 2 for the list or table.
    m_states = new QStackedLayout(statesHolder);
    m_states->addWidget(commonLoader(statesHolder));
    auto *empty = new QWidget(statesHolder);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto *inbox = offerLabel(QStringLiteral("\U0001F4E5"), QStringLiteral("font-size:40px;"), empty);
    inbox->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(inbox);
    auto *none = offerLabel(S::noBookingsFound(), QStringLiteral("color:#555A64;"), empty);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    m_states->addWidget(empty);
    if (isNarrow()) {
        auto *scroller = new QScrollArea(statesHolder);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        m_cardsHolder = new QWidget;
        m_cards = new QVBoxLayout(m_cardsHolder);
        m_cards->setContentsMargins(16, 0, 16, 0);
        m_cards->setSpacing(12);
        scroller->setWidget(m_cardsHolder);
        m_states->addWidget(scroller);
        // A null table marks the narrow form. refresh() must test this pointer and not m_cards,
        // which keeps its old value after a switch to the wide form.
        m_table = nullptr;
    } else {
        // The cells ask the provider each time they are read, so the columns need no rebuilding
        // when the bookings change. value() gives a default booking for a row past the end, which
        // matters if the list shrinks before the row count is updated.
        const auto bookings = [this] { return m_offers.filteredBookings(); };
        const auto claimedView = [this] { return m_offers.selectedBookingFilterIndex() == 0; };
        std::vector<RealTimeOfferTableColumn> columns;
        RealTimeOfferTableColumn offer{S::offer(), 1, Qt::AlignCenter,
                                       [bookings](int row) { return bookings().value(row).formattedDiscount(); }};
        offer.bold = true;
        columns.push_back(offer);
        columns.push_back(
            {S::name(), 2, Qt::AlignCenter, [bookings](int row) { return bookings().value(row).fullName(); }});
        columns.push_back(
            {S::mobileNo(), 2, Qt::AlignCenter, [bookings](int row) { return bookings().value(row).mobileNo; }});
        // The cell text follows the tab by itself, but the title is fixed when the column is made,
        // so refresh() sets it again. It does so by position, as index 3.
        columns.push_back({claimedView() ? S::claimedDate() : S::redeemedDate(), 2, Qt::AlignCenter,
                           [bookings, claimedView](int row) {
                               return claimedView() ? bookings().value(row).formattedClaimDate()
                                                    : bookings().value(row).formattedRedeemDate();
                           }});
        columns.push_back({S::arrivalTime(), 2, Qt::AlignCenter,
                           [bookings](int row) { return bookings().value(row).formattedArrivalTime(); }});
        columns.push_back({l10n::tr("real_time_offer_no_of_person"), 1, Qt::AlignCenter,
                           [bookings](int row) { return dashIfEmpty(bookings().value(row).partySize); }});
        // Text, colour and fill come from the selected tab alone and ignore the row, since the
        // list is already filtered by that tab.
        RealTimeOfferTableColumn status{S::status(), 2, Qt::AlignCenter,
                                        [claimedView](int) { return claimedView() ? S::claimed() : S::redeemed(); }};
        status.colour = [claimedView](int) -> std::optional<QColor> {
            return QColor::fromRgba(claimedView() ? kBrandTeal : kOfferGreen);
        };
        status.fill = [claimedView](int) -> std::optional<QColor> {
            return claimedView() ? QColor(10, 168, 158, 26) : QColor(0xE8, 0xF5, 0xE9);
        };
        columns.push_back(status);
        m_table = new RealTimeOfferDataTable(std::move(columns), 50, statesHolder);
        m_table->setObjectName(QStringLiteral("bookingTable"));
        auto *tableHolder = new QWidget(statesHolder);
        auto *tableColumn = new QVBoxLayout(tableHolder);
        tableColumn->setContentsMargins(16, 0, 16, 0);
        tableColumn->addWidget(m_table);
        m_states->addWidget(tableHolder);
    }
    column->addWidget(statesHolder, 1);
    body()->addWidget(m_page, 1);
    // Fills the new widgets at once; a change of width brings no signal from the provider.
    refresh();
}

// Updates the tabs and the date button first, so they are right in each state, and then picks the
// loader, the empty notice or the list. Loading is tested before emptiness, so a list that is
// still on its way is not reported as having no bookings.
void RealTimeOfferBookingScreen::refresh()
{
    if (!m_page)
        return;
    const bool claimedView = m_offers.selectedBookingFilterIndex() == 0;
    m_active->setSelectedLook(claimedView);
    m_redeemed->setSelectedLook(!claimedView);
    const QDateTime day = m_offers.selectedBookingDate();
    m_date->setText((day.isValid() ? AppUtils::formatDate(day) : S::dateFilter()) + QStringLiteral("   \U0001F4C5"));
    if (m_offers.isBookingsLoading()) {
        m_states->setCurrentIndex(0);
        return;
    }
    const QList<OfferBookingModel> bookings = m_offers.filteredBookings();
    if (bookings.isEmpty()) {
        m_states->setCurrentIndex(1);
        return;
    }
    if (m_table) {
        // Works on a copy of the columns and hands it back whole. Index 3 is the claim or redeem
        // date column built in relayout(), so inserting a column before it means changing this
        // number.
        auto columns = m_table->tableModel().columns();
        columns[3].title = claimedView ? S::claimedDate() : S::redeemedDate();
        m_table->tableModel().setColumns(columns);
        // Only the number of rows is passed on; the column functions fetch the contents.
        m_table->setRows(int(bookings.size()));
    } else {
        // takeAt() hands over the layout item but not its widget, so both are deleted. The stretch
        // at the end is an item without a widget, hence the check.
        while (QLayoutItem *item = m_cards->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        for (const OfferBookingModel &booking : bookings) {
            auto *card = new QFrame(m_cardsHolder);
            card->setObjectName(QStringLiteral("bookingCard"));
            card->setStyleSheet(QStringLiteral("#bookingCard{background:white;border:1px solid #E0E0E0;"
                                               "border-radius:10px;}"));
            auto *cardColumn = new QVBoxLayout(card);
            auto *strip = new QHBoxLayout;
            strip->addWidget(offerLabel(booking.formattedDiscount(), QStringLiteral("font-weight:bold;"), card));
            strip->addStretch(1);
            strip->addWidget(
                offerLabel(S::person() + QStringLiteral(": ") + booking.formattedPartySize(), QString(), card));
            cardColumn->addLayout(strip);
            // Skips a line whose text is blank, so a missing name or number leaves no lone icon.
            const auto line = [card, cardColumn](const QString &icon, const QString &text) {
                if (text.trimmed().isEmpty())
                    return;
                cardColumn->addWidget(
                    offerLabel(icon + QStringLiteral("  ") + text, QStringLiteral("color:#333;"), card));
            };
            line(QStringLiteral("\U0001F464"), booking.fullName());
            line(QStringLiteral("\U0001F4DE"), booking.mobileNo);
            line(QStringLiteral("\U0001F4C5"),
                 claimedView ? S::claimedOn() + QStringLiteral(": ") + booking.formattedClaimDate()
                             : S::redeemedOn() + QStringLiteral(": ") + booking.formattedRedeemDate());
            // The label in front makes the text non-blank, so the check inside line() would not
            // catch a missing time and it is tested here.
            if (!booking.arrivalTime.isEmpty())
                line(QStringLiteral("\U0001F552"),
                     S::arrivalTime() + QStringLiteral(": ") + booking.formattedArrivalTime());
            auto *bar = offerLabel(claimedView ? S::claimed() : S::redeemed(),
                                   claimedView ? QStringLiteral("color:#0AA89E;background:rgba(10,168,158,0.1);"
                                                                "border:1px solid #0AA89E;border-radius:6px;")
                                               : QStringLiteral("color:#4CAF50;background:#E8F5E9;"
                                                                "border:1px solid #4CAF50;border-radius:6px;"),
                                   card);
            bar->setFixedHeight(38);
            bar->setAlignment(Qt::AlignCenter);
            cardColumn->addWidget(bar);
            m_cards->addWidget(card);
        }
        // Takes up the free height, so that a few cards stay at the top instead of being spread
        // out.
        m_cards->addStretch(1);
    }
    // Switched last, when the rows or cards are in place.
    m_states->setCurrentIndex(2);
}

void openBookings()
{
    navigatorKey().push(new RealTimeOfferBookingScreen(offerProvider()));
}

// Keeps its own copy of the offer, so the page does not depend on the caller's object living on.
// The copy is made in the initialiser list because fit() leads to relayout(), which reads it.
RealTimeOfferReportDetailsScreen::RealTimeOfferReportDetailsScreen(RealTimeOfferProvider &offers,
                                                                   const RealTimeOfferModel &offer, QWidget *parent)
    : OfferScreenFrame(S::offerReport(), 1, true, parent), m_offers(offers),
      m_offer(std::make_unique<RealTimeOfferModel>(offer))
{
    setObjectName(QStringLiteral("RealTimeOfferReportDetailsScreen"));
    fit();
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &RealTimeOfferReportDetailsScreen::refresh);
}

// Starts the fetch on the first showing only; the flag stops a page that is hidden and shown again
// from loading once more. An offer without an id has nothing to ask for and is skipped.
void RealTimeOfferReportDetailsScreen::showEvent(QShowEvent *event)
{
    OfferScreenFrame::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_offer->id)
        QTimer::singleShot(0, this,
                           [this] { QCoro::connect(m_offers.fetchHappyHourDetailsReport(*m_offer->id), this, [] {}); });
}

// Rebuilds header and report for the current width. The header is made only here, so its status
// reflects the clock at the time of the last layout, while refresh() replaces just the part below
// it.
void RealTimeOfferReportDetailsScreen::relayout()
{
    if (m_page) {
        body()->removeWidget(m_page);
        m_page->deleteLater();
        // The content goes down with the old page. Cleared here so that refresh() does not remove
        // and delete it a second time through the new area.
        m_content = nullptr;
    }
    m_page = new QWidget(this);
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const RealTimeOfferModel &offer = *m_offer;
    const bool ended = dates::isOfferEnded(offer);
    // An offer past its end is not live even if its status is still 1. The chip then reads as
    // ended; the inactive text is left for offers that have not ended but have another status.
    const bool live = !ended && offer.status == 1;
    auto *head = new QFrame(m_page);
    head->setObjectName(QStringLiteral("reportHeader"));
    head->setStyleSheet(QStringLiteral("#reportHeader{background:white;border:1px solid #E0E0E0;border-radius:10px;}"));
    auto *headLayout = new QGridLayout(head);
    // A missing discount is shown as 0%.
    const QString title = QString::number(offer.discount.value_or(0)) + QStringLiteral("% ") + S::offOnTotalBill();
    const QString range = QStringLiteral("\U0001F4C5 ") + offer.startDate + u' ' + S::to() + u' ' + offer.endDate;
    const QString times = QStringLiteral("\U0001F552 ") + offer.startTime + u' ' + S::to() + u' ' + offer.endTime;
    const QString chipText = live ? S::live() : (ended ? S::offerEnded() : S::inactive());
    auto *chip = offerLabel(QStringLiteral("\u25CF ") + chipText,
                            live ? QStringLiteral("color:#4CAF50;border:1px solid #4CAF50;border-radius:8px;"
                                                  "padding:2px 8px;background:rgba(76,175,80,0.1);")
                                 : QStringLiteral("color:#9E9E9E;border:1px solid #9E9E9E;border-radius:8px;"
                                                  "padding:2px 8px;background:rgba(158,158,158,0.1);"),
                            head);
    chip->setObjectName(QStringLiteral("reportStatus"));
    headLayout->addWidget(offerLabel(title, QStringLiteral("font-weight:600;"), head), 0, 0);
    if (isNarrow()) {
        headLayout->addWidget(chip, 0, 1, Qt::AlignRight);
        // The range and the times span both columns, so a long text does not push the chip out of
        // the first row.
        headLayout->addWidget(offerLabel(range, QString(), head), 1, 0, 1, 2);
        headLayout->addWidget(offerLabel(times, QString(), head), 2, 0, 1, 2);
    } else {
        headLayout->addWidget(offerLabel(range, QString(), head), 0, 1);
        headLayout->addWidget(offerLabel(times, QString(), head), 0, 2);
        // Column 3 stays empty and takes the spare width, which moves the chip to the right edge.
        headLayout->setColumnStretch(3, 1);
        headLayout->addWidget(chip, 0, 4);
    }
    column->addWidget(head);
    m_area = new QVBoxLayout;
    column->addLayout(m_area, 1);
    body()->addWidget(m_page, 1);
    refresh();
}

// Throws away the old content and builds the loader or the report anew. m_content is the one
// widget in m_area, and each path sets it before adding it, so the next call knows what to remove.
void RealTimeOfferReportDetailsScreen::refresh()
{
    if (!m_area)
        return;
    if (m_content) {
        m_area->removeWidget(m_content);
        m_content->deleteLater();
    }
    if (m_offers.isReportLoading()) {
        m_content = commonLoader(m_page);
        m_area->addWidget(m_content);
        return;
    }
    // Without a report the page is still drawn, with the values of a default one. The references
    // below point into this local copy and must not be captured by anything that outlives the
    // call.
    const HappyHourDetailsReportModel report = m_offers.detailsReport().value_or(HappyHourDetailsReportModel{});
    const HappyHourPerformanceModel &p = report.performance;
    const HappyHourRevenueModel &r = report.revenue;
    const auto money = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
    m_content = new QWidget(m_page);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Claims made against those allowed, for example "3/50".
    const QString claims = QString::number(p.claims) + u'/' + QString::number(p.totalAllowed);
    if (isNarrow()) {
        auto *band = new QWidget;
        auto *bandColumn = new QVBoxLayout(band);
        bandColumn->addWidget(offerLabel(S::performance(), QStringLiteral("font-weight:bold;"), band));
        auto *cells = new QHBoxLayout;
        cells->addWidget(new RealTimeOfferReportStatCell(S::claims(), claims, band));
        cells->addWidget(new RealTimeOfferReportStatCell(S::redeemed(), QString::number(p.redeemed), band));
        cells->addWidget(new RealTimeOfferReportStatCell(S::totalDiscount(), money(p.totalDiscount), band));
        bandColumn->addLayout(cells);
        bandColumn->addWidget(new RealTimeOfferContainer(S::salesGenerated(), p.netSales, band));
        bandColumn->addWidget(offerLabel(S::revenue(), QStringLiteral("font-weight:bold;"), band));
        auto *revenue = new QHBoxLayout;
        revenue->addWidget(new RealTimeOfferReportStatCell(S::grossSales(), money(r.grossSales), band));
        revenue->addWidget(new RealTimeOfferReportStatCell(S::discountGiven(), money(r.discountGiven), band));
        revenue->addWidget(new RealTimeOfferReportStatCell(S::averageOrder(), money(r.averageOrderValue), band));
        bandColumn->addLayout(revenue);
        bandColumn->addWidget(new RealTimeOfferContainer(S::netSales(), r.netSales, band));
        column->addWidget(new RealTimeOfferHeaderBg(band, m_content));
        // The notice stands in for the cards, as the loop below does nothing on an empty list.
        if (report.claimsTable.isEmpty()) {
            auto *none = offerLabel(S::noDataFound(), QStringLiteral("padding:24px;"), m_content);
            none->setAlignment(Qt::AlignCenter);
            column->addWidget(none);
        }
        for (const HappyHourClaimItemModel &claim : report.claimsTable) {
            auto *card = new QFrame(m_content);
            card->setObjectName(QStringLiteral("claimCard"));
            card->setStyleSheet(QStringLiteral("#claimCard{background:white;border:1px solid #E0E0E0;"
                                               "border-radius:10px;}"));
            auto *cardColumn = new QVBoxLayout(card);
            auto *top = new QHBoxLayout;
            auto *who = new QVBoxLayout;
            who->addWidget(offerLabel(dashIfEmpty(claim.customerName), QStringLiteral("font-weight:bold;"), card));
            // The number and the two times appear only when present, so the card grows with what
            // is known; the name alone falls back to a dash.
            if (!claim.mobile.isEmpty())
                who->addWidget(offerLabel(claim.mobile, QStringLiteral("color:#757575;font-size:11px;"), card));
            if (!claim.claimedAt.isEmpty())
                who->addWidget(offerLabel(S::claimedAt() + QStringLiteral(": ") + claim.claimedAt,
                                          QStringLiteral("color:#757575;font-size:11px;"), card));
            if (!claim.redeemedAt.isEmpty())
                who->addWidget(offerLabel(S::redeemedAt() + QStringLiteral(": ") + claim.redeemedAt,
                                          QStringLiteral("color:#757575;font-size:11px;"), card));
            top->addLayout(who, 1);
            // The order number is shown as a button without an action, and left out for a claim
            // without an order.
            if (!claim.orderId.isEmpty())
                top->addWidget(new RealTimeOfferOutlinedButton(QString(), u'#' + claim.orderId, {}, Qt::white,
                                                               Qt::black, std::nullopt, card));
            cardColumn->addLayout(top);
            auto *amounts = new QHBoxLayout;
            amounts->addWidget(offerLabel(S::orderValue() + QStringLiteral(" : ") + money(claim.orderValue),
                                          QStringLiteral("border:1px solid #0AA89E;border-radius:6px;padding:6px;"),
                                          card),
                               1);
            amounts->addWidget(offerLabel(S::discount() + QStringLiteral(" : ") + money(claim.discount),
                                          QStringLiteral("border:1px solid #0AA89E;border-radius:6px;padding:6px;"),
                                          card),
                               1);
            cardColumn->addLayout(amounts);
            column->addWidget(card);
        }
        column->addStretch(1);
        auto *scroller = new QScrollArea(m_page);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(m_content);
        // The scroll area has taken over the content as its child, so from here on m_content means
        // the outer widget. The next refresh() then removes the scroll area and the report goes
        // with it.
        m_content = scroller;
        m_area->addWidget(m_content, 1);
        return;
    }
    column->addWidget(offerLabel(S::performance(), QStringLiteral("font-weight:bold;"), m_content));
    auto *performance = new QHBoxLayout;
    // The wide form has room for more: the performance row also shows the orders, and the claims
    // go into a table instead of cards. Equal stretch factors share the row's width among the
    // cards.
    performance->addWidget(new RealTimeOfferStatCard(S::claims(), claims, m_content), 1);
    performance->addWidget(new RealTimeOfferStatCard(S::redeemed(), QString::number(p.redeemed), m_content), 1);
    performance->addWidget(new RealTimeOfferStatCard(S::orders(), QString::number(p.orders), m_content), 1);
    performance->addWidget(new RealTimeOfferStatCard(S::totalDiscount(), money(p.totalDiscount), m_content), 1);
    performance->addWidget(new RealTimeOfferStatCard(S::netSales(), money(p.netSales), m_content), 1);
    column->addLayout(performance);
    column->addWidget(offerLabel(S::revenue(), QStringLiteral("font-weight:bold;"), m_content));
    auto *revenue = new QHBoxLayout;
    revenue->addWidget(new RealTimeOfferStatCard(S::grossSales(), money(r.grossSales), m_content), 1);
    revenue->addWidget(new RealTimeOfferStatCard(S::discountGiven(), money(r.discountGiven), m_content), 1);
    revenue->addWidget(new RealTimeOfferStatCard(S::netSales(), money(r.netSales), m_content), 1);
    revenue->addWidget(new RealTimeOfferStatCard(S::averageOrderValue(), money(r.averageOrderValue), m_content), 1);
    column->addLayout(revenue);
    // The columns below capture this list by value because the table goes on calling them after
    // this function has returned and "report" is gone. QList shares its data, so the copies cost
    // little.
    const QList<HappyHourClaimItemModel> rows = report.claimsTable;
    // A missing text shows as a dash, while amounts go through the currency format and have no
    // such mark. value() keeps a row out of range from reading past the list.
    std::vector<RealTimeOfferTableColumn> columns = {
        {S::claimedAt(), 1, Qt::AlignCenter, [rows](int row) { return dashIfEmpty(rows.value(row).claimedAt); }},
        {S::mobile(), 1, Qt::AlignCenter, [rows](int row) { return dashIfEmpty(rows.value(row).mobile); }},
        {S::customer(), 1, Qt::AlignCenter, [rows](int row) { return dashIfEmpty(rows.value(row).customerName); }},
        {S::redeemedAt(), 1, Qt::AlignCenter, [rows](int row) { return dashIfEmpty(rows.value(row).redeemedAt); }},
        {S::orderId(), 1, Qt::AlignCenter, [rows](int row) { return dashIfEmpty(rows.value(row).orderId); }},
        {S::orderValue(), 1, Qt::AlignCenter, [rows, money](int row) { return money(rows.value(row).orderValue); }},
        {S::discount(), 1, Qt::AlignCenter, [rows, money](int row) { return money(rows.value(row).discount); }}};
    auto *table = new RealTimeOfferDataTable(std::move(columns), 50, m_content);
    table->setObjectName(QStringLiteral("claimsTable"));
    // Unlike the booking table, this one is built anew on each refresh, so the count and the
    // captured rows belong together.
    table->setRows(int(rows.size()));
    column->addWidget(table, 1);
    m_area->addWidget(m_content, 1);
}

void openReportDetails(const RealTimeOfferModel &offer)
{
    navigatorKey().push(new RealTimeOfferReportDetailsScreen(offerProvider(), offer));
}

}   // namespace realtimeoffer
