/*
 * Searches customer offers and lists them in a table with an apply button per row. Typed text goes
 * straight to the offer provider, and its changed signal brings refresh(), which shows either the
 * table or a message according to the search state. The section applies nothing itself: a click
 * passes the row's offer to the callback given at construction.
 */
#include "ordering_module/checkout/view/widgets/real_time_offer_section.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"

#include "shared/theme/app_style.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps a missing value visible as a dash instead of a blank cell.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}   // namespace

RealTimeOfferSection::RealTimeOfferSection(CustomerOfferProvider &offers, bool isMobile, ApplyAction apply,
                                           QWidget *parent)
    : QWidget(parent), m_offers(offers), m_isMobile(isMobile), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("realTimeOfferSection"));
    auto *column = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("offerSearchField"));
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(
        l10n::tr(isMobile ? "Settle_print_search_by_mobile_name" : "Settle_print_search_offer_customer"));
    column->addWidget(m_search);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("offerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("offerTable"));
    m_table->setHorizontalHeaderLabels({l10n::tr("customer_name"), l10n::tr("Settle_print_mobile_no"),
                                        l10n::tr("Settle_print_offer"), l10n::tr("status"), l10n::tr("action")});
    m_table->verticalHeader()->hide();
    // refresh() computes the table's height from kRowHeight, so the real row height has to be the
    // same constant.
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->horizontalHeader()->setFixedHeight(50);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Has to follow the call that stretches all sections, which would otherwise override it. The
    // action column keeps its 130 pixels and the other four share the rest.
    m_table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Fixed);
    m_table->setColumnWidth(4, 130);
    column->addWidget(m_table);
    // Every edit is forwarded at once, including the one made by the clear button; there is no
    // delay on this side.
    connect(m_search, &QLineEdit::textChanged, &offers, &CustomerOfferProvider::onKeywordChanged);
    connect(&offers, &CustomerOfferProvider::changed, this, &RealTimeOfferSection::refresh);
    refresh();
}

QString RealTimeOfferSection::statusLabel(const CustomerOfferModel &offer)
{
    switch (offer.status) {
    case CustomerOfferStatus::claimed:
        return l10n::tr("real_time_offer_claimed");
    case CustomerOfferStatus::redeemed:
        return l10n::tr("Settle_print_status_redeemed");
    case CustomerOfferStatus::expired:
        return l10n::tr("real_time_offer_expired");
    case CustomerOfferStatus::notActiveYet:
        return l10n::tr("Settle_print_status_not_active_yet");
    // An unknown status leaves the switch and falls back to the offer's own status text, or a dash
    // when that is empty. With no default case, a compiler can warn when an enumerator is added
    // but not handled.
    case CustomerOfferStatus::unknown:
        break;
    }
    return orDash(offer.statusText);
}

QColor RealTimeOfferSection::statusColour(CustomerOfferStatus status)
{
    switch (status) {
    case CustomerOfferStatus::claimed:
        return QColor(0x1E9E5A);
    case CustomerOfferStatus::redeemed:
        return QColor(0x2D7FF9);
    case CustomerOfferStatus::expired:
        return QColor(0xC0392B);
    case CustomerOfferStatus::notActiveYet:
        return QColor(0xE08600);
    case CustomerOfferStatus::unknown:
        break;
    }
    // Neutral grey for a status that has no colour of its own.
    return QColor(0x808895);
}

void RealTimeOfferSection::refresh()
{
    const CustomerOfferSearchState state = m_offers.state();
    const QList<CustomerOfferModel> &offers = m_offers.offers();
    // The table needs both a successful search and at least one offer. An empty success shows the
    // message instead, and so do idle, loading and error.
    const bool showList = state == CustomerOfferSearchState::success && !offers.isEmpty();
    m_table->setVisible(showList);
    m_message->setVisible(!showList);
    AppStyle::setLook(m_message, "failed", state == CustomerOfferSearchState::error);
    switch (state) {
    case CustomerOfferSearchState::idle:
        m_message->setText(l10n::tr("Settle_print_type_customer_name_or_mobile"));
        break;
    case CustomerOfferSearchState::loading:
        m_message->setText(QStringLiteral("…"));
        break;
    case CustomerOfferSearchState::success:
        // Also set when offers were found, which does no harm because the label is hidden then.
        m_message->setText(l10n::tr("Settle_print_no_offers_found"));
        break;
    case CustomerOfferSearchState::error:
        // The provider's own error text comes first; the general message stands in only when it
        // has none.
        m_message->setText(m_offers.error().value_or(l10n::tr("something_went_wrong_please_try_again")));
        break;
    }
    // Rows beyond the new count are dropped together with their items and buttons. Those that
    // remain are refilled below, and the table takes ownership of each item and cell widget it is
    // given.
    m_table->setRowCount(int(offers.size()));
    for (int row = 0; row < offers.size(); ++row) {
        const CustomerOfferModel &offer = offers.at(row);
        m_table->setItem(row, 0, new QTableWidgetItem(orDash(offer.customerName)));
        m_table->setItem(row, 1, new QTableWidgetItem(orDash(offer.mobile)));
        m_table->setItem(row, 2, new QTableWidgetItem(offer.offerLabel()));
        QString status = statusLabel(offer);
        // The optional message goes on a second line of the same cell, below the status label and
        // in the same colour.
        if (!offer.statusMessage.isEmpty())
            status += QLatin1Char('\n') + offer.statusMessage;
        auto *statusItem = new QTableWidgetItem(status);
        statusItem->setForeground(statusColour(offer.status));
        m_table->setItem(row, 3, statusItem);
        auto *apply = new QPushButton(l10n::tr("apply"), m_table);
        apply->setObjectName(QStringLiteral("offerApplyButton"));
        apply->setEnabled(offer.isApplicable());
        // The offer is copied into the handler, since the reference points into the provider's
        // list, which may have changed by the time of a click. An empty callback makes the click
        // do nothing.
        connect(apply, &QPushButton::clicked, this, [this, offer] {
            if (m_apply)
                m_apply(offer);
        });
        m_table->setCellWidget(row, 4, apply);
    }
    // The height covers at least one row and at most kMaxShownRows; longer lists scroll inside the
    // table. Two offers give 50 for the header, twice kRowHeight and 2 more, so the 50 has to
    // match the header height fixed in the constructor.
    const int rows = std::clamp(int(offers.size()), 1, kMaxShownRows);
    m_table->setFixedHeight(50 + rows * kRowHeight + 2);
}
