/*
 * Builds the batch part of an item's inventory form: a card that switches batch and expiry
 * tracking, and a tile that tells how far the opening stock is split into batches. Neither changes
 * its own display on a tap; the card passes the wish to the ItemInventoryController, whose signals
 * lead back to refresh(), which reads the controller again. The tile gets its wording and tone
 * from batchTileStatus() and its colour from batchToneColor(), so those rules stay apart from the
 * widgets. The card needs a live controller, while the tile also works with none.
 */
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"

#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "core/utils/date_text.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace manageitem {

namespace {

// Opaque ARGB values for the amber and green tones; batchToneColor() takes its red from the theme
// instead.
constexpr QRgb kBatchAmber = 0xFFD97706;
constexpr QRgb kBatchGreen = 0xFF15803D;

// The 18 px box of the expiry option; the option takes the taps.
class ExpiryCheckMark : public QWidget {
public:
    explicit ExpiryCheckMark(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Repaints only on a real change, so callers may pass the current state again at no cost.
    void setChecked(bool checked)
    {
        if (checked == m_checked)
            return;
        m_checked = checked;
        update();
    }
    bool isChecked() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor teal = theme::color(theme::kBrandTeal);
        painter.setPen(QPen(m_checked ? teal : theme::color(theme::kGrey500), 1.5));
        painter.setBrush(m_checked ? teal : theme::color(theme::kWhite));
        // The inset is half of the 1.5 px pen: the path runs from 0.75 to 17.25, so the stroke
        // covers 0 to 18 and is not clipped at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        if (!m_checked)
            return;
        painter.setPen(QPen(theme::color(theme::kWhite), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // These points are fixed for the 18 px box; a new size in the constructor needs new points
        // here.
        painter.drawPolyline(QPolygonF({QPointF(4.5, 9.5), QPointF(7.5, 12.5), QPointF(13.5, 5.5)}));
    }

private:
    bool m_checked = false;
};

// The expiry line: the whole row is one check box.
class ExpiryOptionRow : public QWidget {
public:
    ExpiryOptionRow(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(l10n::tr("managemenu_track_expiry_date"));
    }

protected:
    // Acts on release and only inside the row, so dragging off before letting go cancels the tap.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A handled key returns before the base class, which would ignore the event and let it
        // travel on to the parent.
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

QString batchTileQuantity(double value, const QString &unit)
{
    return ItemInventoryController::formatQuantity(value) + u' ' + unit;
}

}   // namespace

// Keeps `stock` by reference, so the controller must outlive the card. The child widgets have to
// exist before the closing refresh(), which writes to them without null checks.
BatchExpiryCard::BatchExpiryCard(ItemInventoryController &stock, QWidget *parent) : QWidget(parent), m_stock(stock)
{
    setObjectName(QStringLiteral("batchExpiryCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(this);
    card->setProperty("role", "itemLimitCard");
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto *title = new QLabel(l10n::tr("managemenu_batch_expiry_tracking"), card);
    title->setProperty("role", "itemLimitTitle");
    title->setWordWrap(true);
    titleRow->addWidget(title);
    titleRow->addWidget(new InventoryInfoTip(l10n::tr("managemenu_batch_expiry_tracking_tip"), card));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_hint = new QLabel(card);
    m_hint->setObjectName(QStringLiteral("batchTrackingHint"));
    m_hint->setProperty("role", "itemOptionText");
    m_hint->setWordWrap(true);
    texts->addWidget(m_hint);
    top->addLayout(texts, 1);
    m_switch = new managemenu::ManageMenuStatusSwitch(card);
    m_switch->setObjectName(QStringLiteral("batchTrackingSwitch"));
    m_switch->setAccessibleName(title->text());
    // Only forwards the requested value; refresh() sets the switch from what the controller then
    // reports, so a refused change is not recorded here as done.
    connect(m_switch, &managemenu::ManageMenuStatusSwitch::changeRequested, this,
            [this](bool value) { m_stock.setBatchTracking(value); });
    top->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_expiry = new QWidget(card);
    auto *expiryColumn = new QVBoxLayout(m_expiry);
    expiryColumn->setContentsMargins(0, 0, 0, 0);
    expiryColumn->setSpacing(2);
    // The flag is read at the moment of the tap, not when the card is built, so each tap flips the
    // controller's current state.
    auto *option = new ExpiryOptionRow([this] { m_stock.setExpiryTracking(!m_stock.isExpiryTracking()); }, m_expiry);
    option->setObjectName(QStringLiteral("expiryOption"));
    auto *optionRow = new QHBoxLayout(option);
    optionRow->setContentsMargins(0, 2, 0, 2);
    optionRow->setSpacing(8);
    m_expiryMark = new ExpiryCheckMark(option);
    optionRow->addWidget(m_expiryMark);
    auto *label = new QLabel(l10n::tr("managemenu_track_expiry_date"), option);
    label->setProperty("role", "itemFieldLabel");
    optionRow->addWidget(label);
    auto *optional = new QLabel(l10n::tr("managemenu_optional"), option);
    optional->setProperty("role", "hint");
    // The layout still puts its spacing of 8 between the two labels, so a spacer of 4 - 8 = -4
    // narrows that gap to 4 px.
    optionRow->addSpacing(4 - optionRow->spacing());
    optionRow->addWidget(optional);
    optionRow->addWidget(new InventoryInfoTip(l10n::tr("managemenu_track_expiry_date_tip"), option));
    optionRow->addStretch(1);
    expiryColumn->addWidget(option);
    m_expiryHint = new QLabel(m_expiry);
    m_expiryHint->setObjectName(QStringLiteral("expiryTrackingHint"));
    m_expiryHint->setProperty("role", "itemOptionText");
    m_expiryHint->setWordWrap(true);
    // Lines the hint up with the label above: 18 px of check mark plus 8 px of row spacing make
    // 26.
    m_expiryHint->setContentsMargins(26, 0, 0, 0);
    expiryColumn->addWidget(m_expiryHint);
    column->addWidget(m_expiry);

    connect(&stock, &ItemInventoryController::changed, this, &BatchExpiryCard::refresh);
    refresh();
}

// Remembers the pair of flags last shown and stops when neither has moved, as the controller may
// signal other changes. Before the first call m_shown must not equal a real pair, or the hints
// would stay empty.
void BatchExpiryCard::refresh()
{
    const std::pair<bool, bool> shown{m_stock.isBatchTracking(), m_stock.isExpiryTracking()};
    if (m_shown == shown)
        return;
    m_shown = shown;
    const auto [batch, expiry] = shown;
    m_switch->setValue(batch);
    m_hint->setText(l10n::tr(batch ? "managemenu_batch_tracking_on" : "managemenu_batch_tracking_off"));
    // Hides the option together with its hint; the mark and hint text are still updated below, so
    // they are right when the section reappears.
    m_expiry->setVisible(batch);
    // The cast holds because the constructor stores nothing but an ExpiryCheckMark in this member.
    static_cast<ExpiryCheckMark *>(m_expiryMark)->setChecked(expiry);
    m_expiryHint->setText(l10n::tr(expiry ? "managemenu_expiry_tracking_on" : "managemenu_expiry_tracking_off"));
}

// The checks run from least to most complete: no controller, stock that cannot be split, no
// batches, a mismatch, then all assigned. Each text relies on the earlier cases being ruled out,
// so keep the order.
BatchTileStatus batchTileStatus(const ItemInventoryController *stock, bool showExpiry)
{
    using Tone = BatchTileStatus::Tone;
    if (!stock)
        return {l10n::tr("managemenu_set_stock_first_for_batches"), Tone::amber};
    const std::optional<double> opening = stock->openingStock();
    if (!stock->canManageBatches()) {
        // A stock typed as 0 (or less) cannot be split; anything else still
        // waits for its units or its number.
        const bool waits = !opening || *opening > 0;
        // An empty field or a stock of 5 gives waits = true and asks for the stock first; a stock
        // of 0 gives false and the zero text.
        return {
            l10n::tr(waits ? "managemenu_set_stock_first_for_batches" : "managemenu_opening_stock_zero_for_batches"),
            Tone::amber};
    }
    const l10n::ManageMenuKeys keys;
    const QString unit = ItemInventoryController::shortLabel(stock->stockUnit());
    const double total = opening.value_or(0);
    const QList<InventoryBatch> &batches = stock->batches();
    if (batches.isEmpty())
        return {keys.noBatchesYet(batchTileQuantity(total, unit)), Tone::amber};
    const QString count =
        batches.size() == 1 ? l10n::tr("managemenu_one_batch") : keys.batchCount(QString::number(batches.size()));
    // The text names both amounts: with 7 batched against a stock of 10 it receives 7 and 10, each
    // with the unit.
    if (!stock->batchesMatchStock()) {
        return {
            keys.batchesNeedUpdate(batchTileQuantity(stock->batchedQuantity(), unit), batchTileQuantity(total, unit)),
            Tone::red};
    }
    QString text = keys.batchesAllAssigned(count, batchTileQuantity(total, unit));
    if (showExpiry) {
        std::optional<QDateTime> earliest;
        // Undated batches are skipped: 3 March, no date and 10 January give 10 January. If none
        // has a date, `earliest` stays empty and the text gets no expiry part.
        for (const InventoryBatch &batch : batches) {
            if (batch.expiryDate && (!earliest || *batch.expiryDate < *earliest))
                earliest = batch.expiryDate;
        }
        if (earliest)
            text +=
                QStringLiteral(" · ") + keys.earliestExpiry(DateText::format(*earliest, QStringLiteral("dd MMM yyyy")));
    }
    return {text, Tone::green};
}

QColor batchToneColor(BatchTileStatus::Tone tone)
{
    // Amber leaves the switch for the final return, which also gives a colour to a value outside
    // the enum.
    switch (tone) {
    case BatchTileStatus::Tone::green:
        return theme::color(kBatchGreen);
    case BatchTileStatus::Tone::red:
        return theme::color(theme::kFailureRed);
    case BatchTileStatus::Tone::amber:
        break;
    }
    return theme::color(kBatchAmber);
}

// `stock` may be null: no signal is connected then, and the tile keeps asking for stock with its
// button disabled.
BatchStockTile::BatchStockTile(ItemInventoryController *stock, const QString &title, bool showExpiry,
                               std::function<void()> onManage, QWidget *parent)
    : QWidget(parent), m_stock(stock), m_showExpiry(showExpiry)
{
    setObjectName(QStringLiteral("batchStockTile"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new InventoryCardFrame(this);
    outer->addWidget(m_frame);
    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new ElidedLabel(title, m_frame);
    name->setProperty("role", "itemOptionTitle");
    // The label may cut a long title short, so the tooltip carries it whole.
    name->setToolTip(title);
    texts->addWidget(name);
    m_status = new QLabel(m_frame);
    m_status->setObjectName(QStringLiteral("batchTileStatus"));
    m_status->setWordWrap(true);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);
    managemenu::ManageMenuButton::Look look;
    look.outlined = true;
    look.height = 38;
    look.fontSize = 13;
    m_manage = new managemenu::ManageMenuButton(l10n::tr("managemenu_manage_batches"), {}, look, m_frame);
    m_manage->setObjectName(QStringLiteral("manageBatchesButton"));
    // The lambda owns the moved callback, which may be empty; hence the test before the call.
    connect(m_manage, &QPushButton::clicked, this, [onManage = std::move(onManage)] {
        if (onManage)
            onManage();
    });
    row->addWidget(m_manage, 0, Qt::AlignVCenter);
    // The card follows `changed`, but the tile follows this signal, so an edit to the stock or its
    // batches must emit it for the tile to stay current.
    if (stock)
        connect(stock, &ItemInventoryController::stockFieldsChanged, this, &BatchStockTile::refresh);
    refresh();
}

void BatchStockTile::refresh()
{
    const BatchTileStatus status = batchTileStatus(m_stock.data(), m_showExpiry);
    const QColor tone = batchToneColor(status.tone);
    if (m_status->text() != status.text)
        m_status->setText(status.text);
    // Restyles the label only when its present text colour differs from the tone.
    if (m_status->palette().color(QPalette::WindowText) != tone)
        AppTextStyles::body(12, tone).applyTo(m_status);
    const bool mismatch = status.tone == BatchTileStatus::Tone::red;
    // A mismatch also shows on the frame, as a 1.5 px red border; other states have a 1 px grey
    // one.
    m_frame->setColors(theme::color(theme::kWhite), mismatch ? tone : theme::color(theme::kGrey300),
                       mismatch ? 1.5 : 1);
    // Tests the pointer before using it. The button depends on whether the stock can be split, not
    // on the tone, so it stays usable during a mismatch or with no batches yet.
    m_manage->setEnabled(m_stock && m_stock->canManageBatches());
}

}   // namespace manageitem
