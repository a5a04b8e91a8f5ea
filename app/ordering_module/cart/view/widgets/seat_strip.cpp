/*
 * Shows a scrolling row of chips for the buckets of a seat-wise table and passes taps on to the
 * cart. The strip holds no selection of its own: each change of the cart or of the dine-in
 * selection makes rebuild throw the chips away and create them again from the cart's answers. A
 * tap therefore shows its effect through the cart's changed signal, not by altering the chip. When
 * the cart refuses a selection or a removal, a toast tells the user why.
 */
#include "ordering_module/cart/view/widgets/seat_strip.h"

#include "localization/app_keys.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "shared/theme/app_style.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

SeatStrip::SeatStrip(CartProvider &cart, ordering::DineInSelection &dineIn, QWidget *parent)
    : QWidget(parent), m_cart(cart), m_dineIn(dineIn)
{
    setObjectName(QStringLiteral("seatStrip"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(42);
    auto *body = new QWidget(scroll);
    m_row = new QHBoxLayout(body);
    m_row->setContentsMargins(4, 2, 4, 2);
    m_row->setSpacing(6);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    // Whether the strip is shown depends on both objects, so a change of either rebuilds it; the
    // direct call below sets the first state.
    connect(&m_cart, &CartProvider::changed, this, &SeatStrip::rebuild);
    connect(&m_dineIn, &ordering::DineInSelection::changed, this, &SeatStrip::rebuild);
    rebuild();
}

void SeatStrip::rebuild()
{
    // A click on a chip can lead back here through the cart's changed signal, so the old chips
    // must outlive this call; the helper deletes them at the next turn.
    clearCartLayout(m_row);
    m_texts.clear();
    const QString table = m_cart.seatTableNo();
    // All three must hold: the cart has a seat table, the order is dine-in, and that table is the
    // one selected. Otherwise the strip hides and its list of texts stays empty.
    m_shown = !table.isEmpty() && m_cart.selectedMethod() == orders::OrderMethod::DineIn
              && table == m_dineIn.selectedTableNumber();
    setVisible(m_shown);
    if (!m_shown)
        return;
    // Beside the menu the strip is a band of its own; on a phone a plain row.
    const bool phone = Responsive::isMobile(this);
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, !phone);
    AppStyle::setLook(this, "band", !phone);

    // Builds one chip and records its text. Label "Seat 2" with count 3 gives a button "Seat 2
    // (3)"; a count of 0 adds no number. An empty onRemove means no remove button.
    const auto addChip = [this](const QString &label, int count, bool selected, bool placed, bool settled, bool add,
                                std::function<void()> onTap, std::function<void()> onRemove) {
        auto *chip = new QWidget;
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        QString text = (add ? QStringLiteral("+ ") : QString()) + label;
        if (count > 0)
            text += QStringLiteral(" (%1)").arg(count);
        auto *button = new QPushButton(text, chip);
        // The properties are set before the button is first shown, so style rules that select on
        // them apply without a repolish.
        button->setProperty("variant", "seatChip");
        button->setProperty("selected", selected);
        button->setProperty("placed", placed);
        button->setProperty("settled", settled);
        button->setProperty("add", add);
        connect(button, &QPushButton::clicked, this, std::move(onTap));
        row->addWidget(button);
        if (onRemove) {
            auto *remove = new QToolButton(chip);
            remove->setObjectName(QStringLiteral("removeSeat"));
            remove->setText(QStringLiteral("×"));
            connect(remove, &QToolButton::clicked, this, std::move(onRemove));
            row->addWidget(remove);
            // Added after the button took its text, so the mark appears only in chipTexts.
            text += QStringLiteral(" ×");
        }
        m_texts << text;
        m_row->addWidget(chip);
    };

    if (m_cart.isFullTableOffered()) {
        // std::nullopt is the key of the full table in the cart's per-seat queries.
        addChip(l10n::tr("order_detail_full_table"), m_cart.seatTotalItemCount(std::nullopt),
                m_cart.isFullTableSelected(), m_cart.isSeatPlaced(std::nullopt), m_cart.isSeatSettled(std::nullopt),
                false, [this] { select(std::nullopt); }, {});
    }
    if (m_cart.areSeatsOffered()) {
        addChip(l10n::tr("order_detail_seat"), 0, false, false, false, true, [this] { m_cart.addSeat(); }, {});
        const std::optional<int> active = m_cart.activeSeat();
        for (int seat : m_cart.seats()) {
            const bool settled = m_cart.isSeatSettled(seat);
            std::function<void()> onRemove;
            // Only seats above the cart's seat count can be removed: with a count of 4, seat 5
            // gets the button and seats 1 to 4 do not.
            if (seat > m_cart.seatCount())
                onRemove = [this, seat] { removeSeat(seat); };
            // A settled seat is not also marked placed, so the chip carries one of the two states.
            // An empty active seat equals no number, which leaves every seat chip unselected.
            addChip(
                l10n::fillTokens(l10n::tr("order_detail_seat_number"), {{"{number}", QString::number(seat)}}),
                m_cart.seatTotalItemCount(seat), active == seat, m_cart.isSeatPlaced(seat) && !settled, settled, false,
                [this, seat] { select(seat); }, std::move(onRemove));
        }
    }
    // Keeps the chips at the left; the stretch of the previous build went out with the other
    // layout items.
    m_row->addStretch();
}

// An empty seat selects the full table. A false answer leaves the chips as they are and only shows
// the toast.
void SeatStrip::select(std::optional<int> seat)
{
    const bool selected = seat ? m_cart.selectSeat(*seat) : m_cart.selectFullTable();
    if (!selected) {
        CustomToast::showDetailedFailedCustomToast(l10n::tr("order_detail_order_is_already_settled_please_change_the"));
    }
}

// The cart decides whether the seat may go; when it refuses, the toast names the seat whose items
// have to be removed first.
void SeatStrip::removeSeat(int seat)
{
    if (!m_cart.removeSeat(seat))
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("order_detail_remove_seat_items_first"), {{"{seat}", QString::number(seat)}}));
}
