/*
 * Shows the shop's void reasons in a table view whose entries and controls are painted by a
 * delegate rather than built as child widgets. The provider's changed signal refills the model and
 * picks the loader, empty or list page. A press comes back from the delegate as a row and a
 * control number, and becomes a provider call, a delete dialog or a request for the form.
 * Painting, hit testing and the rect getters share one set of geometry functions, so they agree on
 * where a control is. m_narrow selects between that geometry's two layouts, along with the visible
 * columns and the row height.
 */
#include "settings/void_reason/view/reason_list_widget.h"

#include "localization/app_localizations.h"
#include "settings/void_reason/view/void_reason_delete_dialog.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "localization/app_keys.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace settings {

namespace {

using Reason = shop::OfflineShopVoidReasonDataModel;
using ReasonModel = RecordTableModel<Reason>;

// The values follow the order of the columns given to the model. In the narrow layout only
// ReasonColumn stays visible, and its cell holds the whole card.
enum Column { ReasonColumn = 0, TypeColumn = 1, ActionColumn = 2 };
// The values follow the order of the rects returned by controlsIn, and pressed switches on them,
// so a new control has to be added in both places.
enum Control { EditControl = 0, SwitchControl = 1, DeleteControl = 2 };
// These are indexes into m_pages, so they must follow the order in which the constructor adds the
// pages. shownPage hands them out unchanged.
enum Page { LoaderPage = 0, EmptyPage = 1, ListPage = 2 };

constexpr int kIconSize = 35;
// The switch at 80 % of its usual 50 x 30.
constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 24;
constexpr int kControlGap = 8;
constexpr int kWideRowHeight = 56;
constexpr int kCardHeight = 96;

struct Controls {
    QRect edit;
    QRect toggle;
    QRect remove;
};

// The three controls in a row, centred on `area`'s middle height, starting
// at `left`.
Controls controlsFrom(int left, int middle)
{
    // With left 100 and middle 50, the edit icon starts at x 100, y 33, the switch at x 143, y 38,
    // and the delete icon at x 191, y 33.
    Controls controls;
    controls.edit = QRect(left, middle - kIconSize / 2, kIconSize, kIconSize);
    // QRect::right() is the last pixel inside the rect, hence the + 1 before the gap: 134 + 1 + 8
    // = 143 in the example above.
    controls.toggle =
        QRect(controls.edit.right() + 1 + kControlGap, middle - kSwitchHeight / 2, kSwitchWidth, kSwitchHeight);
    controls.remove = QRect(controls.toggle.right() + 1 + kControlGap, middle - kIconSize / 2, kIconSize, kIconSize);
    return controls;
}

// 2 * 35 + 40 + 2 * 8 = 126 pixels. This must stay equal to the span controlsFrom lays out, or the
// right-aligned and centred positions drift.
constexpr int kControlsWidth = 2 * kIconSize + kSwitchWidth + 2 * kControlGap;

// Places the controls of one entry inside its cell. On a card they end 12 pixels from the right
// edge and are centred at two thirds of the height, below the reason line; in the wide list they
// are centred in the action cell. A card with top 0 and height 90 puts their middle at 60.
Controls controlsOf(const QRect &cell, bool narrow)
{
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        return controlsFrom(card.right() - 12 - kControlsWidth, card.top() + card.height() * 2 / 3);
    }
    return controlsFrom(cell.center().x() - kControlsWidth / 2, cell.center().y());
}

// Paints an entry as one card or cell by cell, and tells the base class where its controls lie.
// The layout and the type names are asked for through callbacks at each use, so the delegate holds
// no copy that could go stale.
class ReasonDelegate : public paintedrows::PaintedDelegate {
public:
    ReasonDelegate(std::function<bool()> narrow, std::function<QString(const Reason &)> typeName, Pressed pressed,
                   QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_narrow(std::move(narrow)), m_typeName(std::move(typeName))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast relies on the view being set directly on a ReasonModel. A proxy model in
        // between would make it invalid.
        const auto *model = static_cast<const ReasonModel *>(index.model());
        const Reason &reason = model->record(index.row());
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The view goes on to paint other cells with the same painter, so the font and pen set
        // here are undone by the restore at the end.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(theme::color(theme::kTextPrimary));
        if (m_narrow()) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            // Set again so that the text colour does not depend on the pen paintCard leaves
            // behind.
            painter->setPen(theme::color(theme::kTextPrimary));
            const QFontMetrics metrics(option.font);
            // The reason line takes a third of the card, starting 8 pixels down. On a card of
            // height 90 it covers 8 to 37, clear of the icons at 43 to 77.
            const QRect first(card.left() + 12, card.top() + 8, card.width() - 24, card.height() / 3);
            painter->drawText(
                first, Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(l10n::fillTokens(l10n::tr("setting_reason_line"), {{"{reason}", reason.reason}}),
                                   Qt::ElideRight, first.width()));
            const Controls controls = controlsOf(option.rect, true);
            // The type line shares the controls' band. It starts 12 pixels into the card and stops
            // 8 pixels before the edit icon, which together make the 20 taken off the width.
            const QRect second(card.left() + 12, controls.edit.top(), controls.edit.left() - card.left() - 20,
                               controls.edit.height());
            painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(l10n::fillTokens(l10n::tr("setting_reason_type_line"),
                                                                  {{"{type}", m_typeName(reason)}}),
                                                 Qt::ElideRight, second.width()));
            paintControls(painter, controls, reason, ratio);
        } else if (index.column() == ActionColumn) {
            paintControls(painter, controlsOf(option.rect, false), reason, ratio);
        } else {
            // The inset equals the side margin of the caption band above the list.
            const QRect text = option.rect.adjusted(16, 0, -16, 0);
            const Qt::Alignment align =
                index.column() == TypeColumn ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
            painter->drawText(
                text, align,
                QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        }
        // The divider between entries of the wide list.
        if (!m_narrow()) {
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    // The rects that can be pressed in a cell. In the wide list only the action cell has them; a
    // card always does, as its single visible cell belongs to the reason column.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        if (!m_narrow() && index.column() != ActionColumn)
            return {};
        const Controls controls = controlsOf(cell, m_narrow());
        return {controls.edit, controls.toggle, controls.remove};
    }

private:
    static void paintControls(QPainter *painter, const Controls &controls, const Reason &reason, qreal ratio)
    {
        painter->drawPixmap(controls.edit, svgPixmap(QStringLiteral("assets/void_reason/edit_reason.svg"),
                                                     controls.edit.size(), std::nullopt, ratio));
        // Only status 1 is drawn as on; any other value is drawn as off.
        paintedrows::paintSwitch(painter, controls.toggle, reason.status == 1);
        painter->drawPixmap(controls.remove, svgPixmap(QStringLiteral("assets/void_reason/delete_reason.svg"),
                                                       controls.remove.size(), std::nullopt, ratio));
    }

    std::function<bool()> m_narrow;
    std::function<QString(const Reason &)> m_typeName;
};

QLabel *caption(const QString &text, Qt::Alignment align, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(align);
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

}   // namespace

ReasonListWidget::ReasonListWidget(VoidReasonProvider &reasons, QWidget *parent) : QWidget(parent), m_reasons(reasons)
{
    setObjectName(QStringLiteral("reasonListWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Both caption rows are built once and setNarrow shows one of them, so a change of layout
    // rebuilds no widgets.
    m_narrowCaption = new QWidget(this);
    auto *narrowRow = new QHBoxLayout(m_narrowCaption);
    narrowRow->setContentsMargins(12, 10, 12, 10);
    narrowRow->addWidget(caption(l10n::tr("setting_reason_list"), Qt::AlignLeft | Qt::AlignVCenter, m_narrowCaption),
                         1);
    auto *add = new QPushButton(l10n::tr("setting_add"), m_narrowCaption);
    add->setObjectName(QStringLiteral("addReasonButton"));
    add->setProperty("variant", "primary");
    add->setIcon(svgPixmap(QStringLiteral("assets/void_reason/add_reason.svg"), QSize(16, 16), QColor(Qt::white),
                           devicePixelRatioF()));
    connect(add, &QPushButton::clicked, this, [this] {
        // Drops an edit still held by the provider, so that the form page opens empty and in
        // adding mode.
        m_reasons.setEditingMode(false);
        emit formWanted();
    });
    narrowRow->addWidget(add);
    column->addWidget(m_narrowCaption);

    m_wideCaption = new QWidget(this);
    auto *wideColumn = new QVBoxLayout(m_wideCaption);
    wideColumn->setContentsMargins(0, 0, 0, 0);
    wideColumn->setSpacing(0);
    auto *band = new QWidget(m_wideCaption);
    paintedrows::tintAsCaptionBand(band);
    auto *captions = new QHBoxLayout(band);
    captions->setContentsMargins(16, 12, 16, 12);
    // The stretch factors 2, 2 and 1 match the shares in resizeColumns. Change them together, or
    // the headings no longer stand over their columns.
    captions->addWidget(caption(l10n::tr("setting_reason"), Qt::AlignLeft | Qt::AlignVCenter, band), 2);
    captions->addWidget(caption(l10n::tr("setting_type"), Qt::AlignCenter, band), 2);
    captions->addWidget(caption(l10n::tr("setting_action"), Qt::AlignCenter, band), 1);
    wideColumn->addWidget(band);
    wideColumn->addWidget(dialogparts::divider(m_wideCaption));
    column->addWidget(m_wideCaption);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(commonLoader(m_pages));
    auto *empty = new QWidget(m_pages);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto *picture = new QLabel(empty);
    picture->setObjectName(QStringLiteral("emptyReasonPicture"));
    picture->setPixmap(svgPixmap(QStringLiteral("assets/void_reason/empty_reason.svg"), QSize(111, 89), std::nullopt,
                                 devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *none = new QLabel(l10n::tr("setting_no_reason_added"), empty);
    none->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(15).applyTo(none);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    m_pages->addWidget(empty);

    // The columns are listed in the order of the Column values. A record holds only the id of its
    // type, so the name is looked up on each call; the action column has no text because the
    // delegate paints its controls.
    m_model = new ReasonModel(
        {
            {QStringLiteral("setting_reason"), [](const Reason &reason) { return reason.reason; }},
            {QStringLiteral("setting_type"),
             [this](const Reason &reason) { return m_reasons.reasonTypeName(reason.reasonId); },
             {},
             Qt::AlignCenter},
            {QStringLiteral("setting_action"), [](const Reason &) { return QString(); }},
        },
        [](const Reason &reason) { return QString::number(reason.id); }, this);
    m_view = new QTableView(m_pages);
    m_view->setObjectName(QStringLiteral("reasonListView"));
    m_view->setModel(m_model);
    paintedrows::setUpView(m_view);
    // With the bar always there, the viewport width that resizeColumns divides does not depend on
    // how many rows are listed.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setItemDelegate(new ReasonDelegate(
        [this] { return m_narrow; }, [this](const Reason &reason) { return m_reasons.reasonTypeName(reason.reasonId); },
        [this](int row, int control) { pressed(row, control); }, m_view));
    paintedrows::onViewportResize(m_view, [this] { resizeColumns(); });
    m_pages->addWidget(m_view);
    column->addWidget(m_pages, 1);

    connect(&m_reasons, &VoidReasonProvider::changed, this, &ReasonListWidget::refresh);
    // Has to follow the building of the captions, the model and the view, all of which it touches
    // directly or through resizeColumns.
    setNarrow(false);
    refresh();
}

ReasonListWidget::~ReasonListWidget() = default;

void ReasonListWidget::setNarrow(bool narrow)
{
    // Stored first, because resizeColumns below and the delegate at the next paint read it.
    m_narrow = narrow;
    m_narrowCaption->setVisible(narrow);
    m_wideCaption->setVisible(!narrow);
    m_view->setColumnHidden(TypeColumn, narrow);
    m_view->setColumnHidden(ActionColumn, narrow);
    m_view->verticalHeader()->setDefaultSectionSize(narrow ? kCardHeight : kWideRowHeight);
    resizeColumns();
    // The same records are now painted differently, which the model does not signal, so the
    // repaint is requested here.
    m_view->viewport()->update();
}

void ReasonListWidget::refresh()
{
    m_model->replaceRecords(m_reasons.shopVoidReasons());
    // The type names follow the reason types, read when painted.
    m_view->viewport()->update();
    // Loading is tested first, so a list that is still empty while it loads shows the loader and
    // not the empty picture. A reload after a change shows the loader too.
    m_pages->setCurrentIndex(m_reasons.isLoading()                   ? LoaderPage
                             : m_reasons.shopVoidReasons().isEmpty() ? EmptyPage
                                                                     : ListPage);
}

int ReasonListWidget::shownPage() const
{
    return m_pages->currentIndex();
}

void ReasonListWidget::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because the provider calls below can emit changed at once, and refresh then replaces
    // the model's records.
    const Reason reason = m_model->record(row);
    switch (control) {
    case EditControl:
        m_reasons.setEditingMode(true, reason.id, reason.reason, reason.reasonId);
        // In the wide layout the form beside the list already follows the provider; only the
        // narrow one needs a page opened. The edit state is set first, so the new form finds it.
        if (m_narrow)
            emit formWanted();
        break;
    case SwitchControl: {
        // The switch shows the stored status until the reload says otherwise.
        auto switching = m_reasons.updateShopVoidReasonStatus(reason.id, reason.status == 1 ? 0 : 1);
        // Nothing is left to do at the end, since the provider reloads the list and emits changed
        // itself.
        QCoro::connect(std::move(switching), &m_reasons, [] {});
        break;
    }
    case DeleteControl: {
        auto *dialog = new VoidReasonDeleteDialog(window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        VoidReasonProvider *reasons = &m_reasons;
        const int id = reason.id;
        // The lambda copies the id and is bound to the provider, not to this list. The answer
        // therefore deletes the reason that was pressed, even if the rows have changed or the list
        // is gone by then.
        connect(dialog, &QDialog::accepted, reasons, [reasons, id] {
            auto deleting = reasons->deleteShopVoidReason(id);
            QCoro::connect(std::move(deleting), reasons, [] {});
        });
        dialogparts::presentDismissible(dialog, this);
        break;
    }
    default:
        break;
    }
}

QRect ReasonListWidget::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // Uses the cell the controls are painted in: the reason cell for a card, otherwise the action
    // cell. The action column is hidden in the narrow layout, so its cell would give no usable
    // rect there.
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? ReasonColumn : ActionColumn)), m_narrow).edit;
}

QRect ReasonListWidget::switchRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? ReasonColumn : ActionColumn)), m_narrow).toggle;
}

QRect ReasonListWidget::deleteRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? ReasonColumn : ActionColumn)), m_narrow).remove;
}

void ReasonListWidget::resizeColumns()
{
    const int width = m_view->viewport()->width();
    if (m_narrow) {
        // The other two columns are hidden, so the card's column takes the full width.
        m_view->setColumnWidth(ReasonColumn, width);
        return;
    }
    // The caption's proportions: two, two and one parts.
    const int part = width / 5;
    m_view->setColumnWidth(ReasonColumn, 2 * part);
    m_view->setColumnWidth(TypeColumn, 2 * part);
    // The last column takes what the division leaves over, so no strip stays uncovered: a width of
    // 503 gives 200, 200 and 103.
    m_view->setColumnWidth(ActionColumn, width - 4 * part);
}

}   // namespace settings
