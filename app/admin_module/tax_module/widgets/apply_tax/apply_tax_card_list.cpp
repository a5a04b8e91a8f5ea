/*
 * Lists item groups or deals as a single column of painted cards and turns a tap on a card part
 * into a change of that card's record. setItemGroups() and setDeals() both replace all records of
 * the one model, so the last call decides what is shown. The model's signals lead to fitHeights(),
 * which gives each row the height its card asks for. Taps come back through the delegate to
 * activate(), which passes the provider and the tax from setTax() to the card.
 */
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card_list.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace tax {

namespace {

using CardModel = RecordTableModel<ApplyTaxCard>;

class CardDelegate : public paintedrows::PaintedDelegate {
public:
    using PaintedDelegate::PaintedDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds because the view is given the CardModel itself; putting a proxy model in
        // between would break it here and in controlsIn().
        static_cast<const CardModel *>(index.model())->record(index.row()).paint(painter, option.rect);
    }

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        return static_cast<const CardModel *>(index.model())->record(index.row()).partRects(cell);
    }
};

}   // namespace

ApplyTaxCardList::~ApplyTaxCardList() = default;

ApplyTaxCardList::ApplyTaxCardList(TaxProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_model = new CardModel(
        {{QString(), [](const ApplyTaxCard &card) { return card.key; }}},
        [](const ApplyTaxCard &card) { return card.key; }, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("applyTaxCards"));
    m_view->setModel(m_model);
    paintedrows::setUpView(m_view);
    m_view->setItemDelegate(new CardDelegate([this](int row, int part) { activate(row, part); }, m_view));
    column->addWidget(m_view);
    // The column follows the viewport rather than the widget, so the cards get narrower when a
    // scroll bar takes some of the width.
    paintedrows::onViewportResize(m_view, [this] { m_view->setColumnWidth(0, m_view->viewport()->width()); });
    // Connected before any records arrive, so that the first fill gets its heights too.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ApplyTaxCardList::fitHeights);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ApplyTaxCardList::fitHeights);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ApplyTaxCardList::fitHeights);
}

void ApplyTaxCardList::setItemGroups(const QList<QList<ItemTaxModel>> &groups)
{
    m_model->replaceRecords(itemCards(groups));
    m_view->viewport()->update();
}

void ApplyTaxCardList::setDeals(const QList<DealTaxModel> &deals)
{
    m_model->replaceRecords(dealCards(deals));
    m_view->viewport()->update();
}

int ApplyTaxCardList::cardCount() const
{
    return m_model->rowCount();
}

// Has no range check, unlike partRect(): row must lie between 0 and cardCount() - 1, and the
// reference must not be kept across a new fill.
const ApplyTaxCard &ApplyTaxCardList::card(int row) const
{
    return m_model->record(row);
}

QRect ApplyTaxCardList::partRect(int row, int part) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QList<QRect> parts = m_model->record(row).partRects(m_view->visualRect(m_model->index(row, 0)));
    return part >= 0 && part < parts.size() ? parts.at(part) : QRect();
}

QRect ApplyTaxCardList::tickRect(int row, int part) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->record(row).tickRect(m_view->visualRect(m_model->index(row, 0)), part);
}

void ApplyTaxCardList::fitHeights()
{
    QHeaderView *rows = m_view->verticalHeader();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int wanted = m_model->record(row).height();
        if (rows->sectionSize(row) != wanted)
            rows->resizeSection(row, wanted);
    }
}

void ApplyTaxCardList::activate(int row, int part)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy: the reload after the change replaces the cards.
    const ApplyTaxCard card = m_model->record(row);
    // The tax is read only now, at the tap, so setTax() needs no repaint but must come before the
    // first tap.
    card.toggle(part, m_provider, m_tax);
}

}   // namespace tax
