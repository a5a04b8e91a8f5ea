/*
 * Draws the store taxes as cards in a list view and turns presses on their painted controls into
 * signals. follow copies the provider's taxes into the model whenever the provider changes;
 * CardDelegate measures and paints the cards from there and reports presses to pressed. An event
 * filter on the viewport follows the mouse for the pull gesture, which ends in pullToRefresh.
 * Painting, tooltips, control areas and the public rectangles share cardGeometryOf, and
 * cellHeightOf has to add up to the same layout.
 */
#include "admin_module/tax_module/widgets/tax_list_mobile_view.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/tax_view_rules.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace tax {

namespace {

using CardModel = RecordTableModel<rules::TaxRow>;

// The values are positions in the list controlsIn returns, and pressed switches on them, so the
// two orders have to stay the same.
enum CardControl { CardApply = 0, CardEdit = 1, CardDelete = 2 };

constexpr int kSideMargin = 16;
constexpr int kListTop = 16;
// Room under the last card for the floating add button.
constexpr int kListBottom = 90;
constexpr int kCardGap = 12;
constexpr int kCardPadding = 16;
constexpr int kInfoHeight = 20;
constexpr int kCardButtonHeight = 40;
constexpr int kCardEditWidth = 84;
constexpr int kCardDeleteSize = 40;
constexpr int kCardRadius = 12;

QFont cardNameFont()
{
    QFont font = AppTextStyles::semiBold(16).font;
    font.setWeight(QFont::Bold);
    return font;
}

QFont cardInfoFont()
{
    return AppTextStyles::body(13).font;
}

// At least one line high, so a tax without a name keeps its place in the card.
int nameHeightOf(const rules::TaxRow &row, int nameWidth)
{
    const QFont font = cardNameFont();
    return std::max(QFontMetrics(font).height(),
                    rules::paint::wrappedHeight(row.tax.taxName.value_or(QString()), font, nameWidth));
}

struct CardGeometry {
    QRect card;
    QRect name;
    QRect info;
    int divider = 0;
    QRect apply;
    QRect edit;
    QRect remove;
};

// Lays a card out from top to bottom, then its buttons from right to left, with apply taking what
// is left. In a cell 360 wide starting at 0 the inner area runs from 32 to 327: delete starts at
// 288, edit at 200, and apply gets 160 from 32. The vertical gaps are repeated in cellHeightOf;
// changing them in one place alone cuts or stretches the cards.
CardGeometry cardGeometryOf(const QRect &cell, const rules::TaxRow &row, bool first, bool last)
{
    CardGeometry g;
    const int top = first ? kListTop : kCardGap / 2;
    const int bottom = last ? kListBottom : kCardGap / 2;
    g.card = cell.adjusted(kSideMargin, top, -kSideMargin, -bottom);
    const QRect inner = g.card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -10);
    g.name = QRect(inner.left(), inner.top(), inner.width(), nameHeightOf(row, inner.width()));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 6.
    g.info = QRect(inner.left(), g.name.bottom() + 1 + 6, inner.width(), kInfoHeight);
    g.divider = g.info.bottom() + 1 + 12;
    const int buttons = g.divider + 1 + 8;
    g.remove = QRect(inner.right() + 1 - kCardDeleteSize, buttons, kCardDeleteSize, kCardButtonHeight);
    g.edit = QRect(g.remove.left() - 4 - kCardEditWidth, buttons, kCardEditWidth, kCardButtonHeight);
    // A very narrow card leaves no room beside edit; the width then stops at 0 instead of turning
    // negative.
    g.apply = QRect(inner.left(), buttons, std::max(0, g.edit.left() - 8 - inner.left()), kCardButtonHeight);
    return g;
}

// The sum of cardGeometryOf's heights and gaps, with the name wrapped at the same inner width. A
// name 20 high makes a card of 133: a middle row takes 145 with its two half gaps, and a row that
// is both first and last takes 239 with 16 above and 90 below.
int cellHeightOf(const rules::TaxRow &row, int cellWidth, bool first, bool last)
{
    const int inner = cellWidth - 2 * kSideMargin - 2 * kCardPadding;
    const int card = kCardPadding + nameHeightOf(row, inner) + 6 + kInfoHeight + 12 + 1 + 8 + kCardButtonHeight + 10;
    return card + (first ? kListTop : kCardGap / 2) + (last ? kListBottom : kCardGap / 2);
}

class CardDelegate : public paintedrows::PaintedDelegate {
public:
    CardDelegate(const TaxProvider &provider, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_provider(provider)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked, so the view has to show the CardModel directly, without a proxy
        // model between.
        const auto *model = static_cast<const CardModel *>(index.model());
        // The viewport's width decides where the name wraps and so how high the card is; the
        // option's own rectangle serves when there is no widget.
        const int width =
            option.widget ? static_cast<const QListView *>(option.widget)->viewport()->width() : option.rect.width();
        return QSize(width, cellHeightOf(model->record(index.row()), width, index.row() == 0,
                                         index.row() + 1 == model->rowCount()));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = static_cast<const CardModel *>(index.model());
        const rules::TaxRow &row = model->record(index.row());
        const CardGeometry g = geometryOf(option.rect, index);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Slightly raised: a soft shadow under a white card.
        for (int step = 3; step > 0; --step) {
            QPainterPath ring;
            // The three layers reach 1.5, 1 and 0.5 pixels beyond the card and sit one pixel
            // lower. Where they overlap their faint black adds up, so the shadow fades outwards.
            ring.addRoundedRect(QRectF(g.card).adjusted(-step / 2.0, -step / 2.0 + 1, step / 2.0, step / 2.0 + 1),
                                kCardRadius, kCardRadius);
            painter->fillPath(ring, QColor(0, 0, 0, 12));
        }
        QPainterPath card;
        card.addRoundedRect(QRectF(g.card), kCardRadius, kCardRadius);
        painter->fillPath(card, theme::color(theme::kWhite));

        rules::paint::wrappedText(painter, g.name, row.tax.taxName.value_or(QString()), cardNameFont(),
                                  theme::color(theme::kTextPrimary), 0);
        const QFont info = cardInfoFont();
        painter->setFont(info);
        painter->setPen(theme::color(theme::kGrey500));
        const QString line = rules::percentageText(row.tax) + QStringLiteral("  •  ") + rules::typeText(row.tax);
        painter->drawText(g.info, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(info).elidedText(line, Qt::ElideRight, g.info.width()));
        // Without antialiasing the one-pixel divider stays sharp instead of spreading over two
        // rows.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(g.card.left() + kCardPadding, g.divider, g.card.right() - kCardPadding, g.divider);
        painter->setRenderHint(QPainter::Antialiasing);

        // The state is read from the provider while painting, so a change there shows only after a
        // repaint, which follow asks for.
        rules::paint::applyButton(painter, g.apply, rules::applyStateOf(m_provider, row.tax).enabled);
        const QColor teal = theme::color(theme::kBrandTeal);
        const QRect pencil(g.edit.left() + 8, g.edit.center().y() - 9, 18, 18);
        rules::paint::picture(painter, pencil, QStringLiteral("assets/tax/pencil.svg"), teal);
        const QFont editFont = AppTextStyles::semiBold(14).font;
        painter->setFont(editFont);
        painter->setPen(teal);
        // Takes what remains right of the pencil: with edit from 200 to 283 the pencil ends at 225
        // and the text gets 52 pixels from 232.
        const QRect editText(pencil.right() + 1 + 6, g.edit.top(), g.edit.right() - pencil.right() - 6,
                             g.edit.height());
        painter->drawText(editText, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(editFont).elidedText(l10n::tr("edit"), Qt::ElideRight, editText.width()));
        rules::paint::picture(painter, rules::centredSquare(g.remove, 24), QStringLiteral("assets/tax/delete.svg"),
                              theme::color(theme::kFailureRed));
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (!index.isValid() || event->type() != QEvent::ToolTip)
            return PaintedDelegate::helpEvent(event, view, option, index);
        // Delete is the one control drawn without a word, so it gets the tip; elsewhere on the
        // card a tip still showing is taken away.
        if (geometryOf(option.rect, index).remove.contains(event->pos()))
            QToolTip::showText(event->globalPos(), l10n::tr("delete"), view->viewport());
        else
            QToolTip::hideText();
        return true;
    }

    // Static, so that the view's applyRect, editRect and deleteRect can use it without a delegate
    // at hand.
    static CardGeometry geometryOf(const QRect &cell, const QModelIndex &index)
    {
        const auto *model = static_cast<const CardModel *>(index.model());
        return cardGeometryOf(cell, model->record(index.row()), index.row() == 0, index.row() + 1 == model->rowCount());
    }

protected:
    // In CardControl's order. Apply is listed even when it is disabled; pressed does the refusing.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        const CardGeometry g = geometryOf(cell, index);
        return {g.apply, g.edit, g.remove};
    }

private:
    const TaxProvider &m_provider;
};

}   // namespace

TaxListMobileView::TaxListMobileView(TaxProvider &provider, Refresh onPull, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_refresh(std::move(onPull))
{
    setObjectName(QStringLiteral("taxListMobileView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_model = rules::rowModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("taxCardList"));
    m_view->setModel(m_model);
    rules::setUpList(m_view);
    // Card heights follow the width, as their names wrap.
    m_view->setResizeMode(QListView::Adjust);
    // The view does not take ownership of a delegate, so the view is also passed as its parent.
    m_view->setItemDelegate(new CardDelegate(
        provider, [this](int row, int control) { pressed(row, control); }, m_view));
    // Mouse events in a scrolling view arrive at its viewport, so that is the object to watch.
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view);
    // Kept out of the layout: showPull places it by hand over the list.
    m_pullMark = new ProgressSpinner(theme::kButtonSpinnerSize + 5, theme::color(theme::kBrandTeal), this);
    m_pullMark->hide();

    connect(&m_provider, &TaxProvider::changed, this, &TaxListMobileView::follow);
    follow();
}

TaxListMobileView::~TaxListMobileView() = default;

int TaxListMobileView::rowCount() const
{
    return m_model->rowCount();
}

void TaxListMobileView::follow()
{
    // Has to be read before the records are replaced, while the model still has the old count.
    // Going from 3 taxes to 4, the third card drops its 90 below to 6, and its cell needs
    // measuring again.
    const bool lastChanges = m_model->rowCount() != m_provider.storeTaxes().size();
    m_model->replaceRecords(rules::rowsOf(m_provider.storeTaxes()));
    // The first and last cards carry the list's margins: a row that became
    // or stopped being the last needs its height again.
    if (lastChanges)
        m_view->doItemsLayout();
    m_view->viewport()->update();
}

void TaxListMobileView::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, since a slot may change the provider, and follow would then replace the records
    // under a reference.
    const FoodShopTaxModel tax = m_model->record(row).tax;
    switch (control) {
    case CardApply:
        // Checked again at the press, because the delegate lists the apply area whatever its
        // state.
        if (rules::applyStateOf(m_provider, tax).enabled)
            emit applyRequested(tax);
        break;
    case CardEdit:
        emit editRequested(tax);
        break;
    case CardDelete:
        emit deleteRequested(tax);
        break;
    default:
        break;
    }
}

// In the viewport's coordinates, as visualRect gives them; an empty rectangle for a row that does
// not exist.
QRect TaxListMobileView::applyRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QModelIndex index = m_model->index(row, 0);
    return CardDelegate::geometryOf(m_view->visualRect(index), index).apply;
}

QRect TaxListMobileView::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QModelIndex index = m_model->index(row, 0);
    return CardDelegate::geometryOf(m_view->visualRect(index), index).edit;
}

QRect TaxListMobileView::deleteRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QModelIndex index = m_model->index(row, 0);
    return CardDelegate::geometryOf(m_view->visualRect(index), index).remove;
}

QCoro::Task<> TaxListMobileView::pullToRefresh()
{
    // One refresh at a time, and none without an action.
    if (m_refreshing || !m_refresh)
        co_return;
    m_refreshing = true;
    // With m_refreshing set, a distance of 0 shows the spinner at its waiting place.
    showPull(0);
    QPointer<TaxListMobileView> self(this);
    // The copy lives in the coroutine's frame, so the action and what it captured outlast the wait
    // even if the view and m_refresh are destroyed meanwhile.
    const Refresh refresh = m_refresh;
    auto refreshing = refresh();
    co_await std::move(refreshing);
    // The view may have been deleted during the wait; its members must not be touched then.
    if (!self)
        co_return;
    m_refreshing = false;
    showPull(0);
}

// Follows a left-button pull from press to release. Except for the release that starts a refresh,
// events go on to the view, so scrolling and card presses keep working.
bool TaxListMobileView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressY = int(mouse->position().y());
        m_pulled = 0;
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // An empty m_pressY means no left press was seen, and a running refresh keeps its spinner
        // where it is.
        if (!m_pressY || !(mouse->buttons() & Qt::LeftButton) || m_refreshing)
            break;
        const QScrollBar *bar = m_view->verticalScrollBar();
        const int distance = int(mouse->position().y()) - *m_pressY;
        // Only a pull that starts with the list at its top.
        if (bar->value() > bar->minimum() || distance <= 0) {
            showPull(0);
            break;
        }
        showPull(distance);
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Read first, as the showPull(0) below and the one in pullToRefresh set m_pulled back. A
        // last move of 72 is enough, 71 is not.
        const bool pulledEnough = m_pulled >= kPullDistance;
        m_pressY.reset();
        if (pulledEnough && !m_refreshing) {
            // pullToRefresh clears its own state, so there is nothing left for the callback to do.
            // Returning true keeps this release from the view.
            QCoro::connect(pullToRefresh(), this, [] {});
            return true;
        }
        showPull(0);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Also records the distance that the release is judged by, so showPull(0) cancels a pull. The
// spinner appears beyond 18 pixels and moves at half the pull, at 20 for a pull of 40 and no lower
// than 36; during a refresh it rests at 12.
void TaxListMobileView::showPull(int distance)
{
    m_pulled = distance;
    const bool shown = m_refreshing || distance > kPullDistance / 4;
    if (shown) {
        const QSize size = m_pullMark->sizeHint();
        const int y = m_refreshing ? 12 : std::min(distance, kPullDistance) / 2;
        m_pullMark->setGeometry((width() - size.width()) / 2, y, size.width(), size.height());
        m_pullMark->raise();
    }
    m_pullMark->setVisible(shown);
}

}   // namespace tax
