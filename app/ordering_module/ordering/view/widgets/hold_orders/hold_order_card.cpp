/*
 * Shows the held orders as a scrolling list of real widgets, one card laid over each model row.
 * The delegate paints nothing and just reserves the height; the model's insert, reset and change
 * signals lead to placeCards, which builds the cards from the records. A press on a card's button
 * looks up the record's index again and leaves as recallRequested or deleteRequested, so the list
 * itself changes no order.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_card.h"

#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_action_button.h"
#include "localization/app_keys.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "localization/app_localizations.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ordering {

namespace {

// A row is 168 + 10 = 178 high: the card and the gap under it, which placeCards leaves as a bottom
// margin.
constexpr int kCardHeight = 168;
constexpr int kCardGap = 10;

// The cards are widgets of their own; the list only makes room for them.
class CardSpaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The default painting would draw the model's cell underneath the card widget.
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, kCardHeight + kCardGap};
    }
};

QLabel *cardLabel(const QString &text, QWidget *parent, const TextStyle &style)
{
    auto *label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

}   // namespace

HoldOrderCard::HoldOrderCard(HoldOrderTableModel *model, QWidget *parent) : QListView(parent), m_model(model)
{
    setObjectName(QStringLiteral("holdOrderCards"));
    setModel(model);
    setItemDelegate(new CardSpaceDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Connected after setModel so that the view's own slots run first. On a reset the view drops
    // its old index widgets, and the new cards must be placed after that or they would go too.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { placeCards(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { placeCards(0, m_model->rowCount() - 1); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        // A row that moved up keeps its card; only what it shows is renewed.
        placeCards(from.row(), to.row());
    });
    // Rows that the model already holds send no signal, so they get their cards here. With an
    // empty model the range is 0 to -1 and the loop does not run.
    placeCards(0, m_model->rowCount() - 1);
}

// Builds a new card for each row from `first` to `last`, both included. When setIndexWidget gives
// a row another widget Qt deletes the former one, so a changed row is built anew.
void HoldOrderCard::placeCards(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        // A persistent index follows its row when others above it come or go, and turns invalid
        // when its own row is removed. A plain row number kept by the buttons could end up at
        // another order.
        const QPersistentModelIndex cell(m_model->index(row, 0));
        const HoldOrderTableRow &shown = m_model->record(row);
        auto *space = new QWidget(viewport());
        auto *outer = new QVBoxLayout(space);
        outer->setContentsMargins(0, 0, 0, kCardGap);
        auto *card = new QFrame(space);
        card->setObjectName(QStringLiteral("holdOrderCard"));
        outer->addWidget(card);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(6);

        auto *top = new QHBoxLayout;
        top->addWidget(cardLabel(shown.time, card, AppTextStyles::body(13, theme::color(theme::kGrey500))), 1);
        auto *tag = cardLabel(shown.orderType, card, AppTextStyles::body(12));
        tag->setObjectName(QStringLiteral("holdOrderType"));
        top->addWidget(tag);
        column->addLayout(top);
        auto *line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setProperty("role", "hairline");
        column->addWidget(line);
        auto *name =
            cardLabel(l10n::fillTokens(l10n::tr("order_detail_hold_customer_name"), {{"{name}", shown.customer}}), card,
                      AppTextStyles::semiBold(15));
        name->setObjectName(QStringLiteral("holdCustomer"));
        column->addWidget(name);
        auto *mobile =
            cardLabel(l10n::fillTokens(l10n::tr("order_detail_hold_customer_mobile"), {{"{mobile}", shown.mobile}}),
                      card, AppTextStyles::body(13));
        mobile->setObjectName(QStringLiteral("holdMobile"));
        column->addWidget(mobile);

        auto *bottom = new QHBoxLayout;
        auto *total = cardLabel(shown.total, card, AppTextStyles::semiBold(16, theme::color(theme::kBrandTeal)));
        total->setObjectName(QStringLiteral("holdTotal"));
        bottom->addWidget(total, 1);
        // The signals carry the index stored in the record, read at the press; a card whose row is
        // gone gives -1, which the pair ignores.
        bottom->addWidget(holdOrderActionPair(
            l10n::tr("order_detail_recall"), l10n::tr("order_detail_delete"),
            [this, cell] { return cell.isValid() ? m_model->record(cell.row()).index : -1; },
            [this](int index) { emit recallRequested(index); }, [this](int index) { emit deleteRequested(index); },
            card));
        column->addLayout(bottom);
        // The view takes ownership of `space`, and the card goes with it as its child.
        setIndexWidget(cell, space);
    }
}

}   // namespace ordering
