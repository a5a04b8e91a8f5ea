/*
 * Shows the terminals in one table with two layouts: three columns per row, or a single painted
 * card. The buttons are not child widgets: TerminalDelegate paints them and reports matching
 * rectangles for presses. A press reaches the widget as a row and a control number, and either
 * fills the provider's form or opens the delete dialog. The provider's change signal drives
 * refresh, which hands the records to the model and picks the page. One flag, m_narrow, is read by
 * the widget, the view's callback and the delegate, so all three follow a layout switch together.
 */
#include "settings/kds_terminal/kds_terminal_list_widget.h"

#include "localization/app_localizations.h"
#include "settings/kds_terminal/delete_kds_terminal_dialog.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace settings {

namespace {

using TerminalModel = RecordTableModel<KdsTerminal>;

// The values follow the order of the model's columns and of kParts; the three have to change
// together.
enum Column { NameColumn = 0, EditColumn = 1, DeleteColumn = 2 };
// The values are the positions of the two buttons in the lists from cardButtons and controlsIn,
// and pressed compares against them.
enum Control { EditControl = 0, DeleteControl = 1 };

// One share per column. The caption band and the view take the same shares, so captions stay over
// their cells.
constexpr std::array<int, 3> kParts = {5, 1, 1};
constexpr int kButtonSize = 34;
constexpr int kButtonGap = 10;
// Used in the wide layout; kCardHeight takes its place in the narrow one.
constexpr int kRowHeight = 56;
constexpr int kCardHeight = 72;

// The buttons of a narrow card: side by side at its right end.
std::array<QRect, 2> cardButtons(const QRect &cell)
{
    // Worked out from the right edge inwards. On a card from x 0 to 299, delete starts at 299 - 12
    // - 34 = 253 and edit at 253 - 10 - 34 = 209, which leaves ten free pixels between them.
    // Painting, press handling and editRect or deleteRect share this result, so a button is
    // pressed where it is drawn.
    const QRect card = paintedrows::cardRect(cell);
    const int top = card.center().y() - kButtonSize / 2;
    const QRect remove(card.right() - 12 - kButtonSize, top, kButtonSize, kButtonSize);
    const QRect edit(remove.left() - kButtonGap - kButtonSize, top, kButtonSize, kButtonSize);
    return {edit, remove};
}

// A filled circle of `color` with a white icon.
void paintCircleButton(QPainter *painter, const QRect &rect, const QString &icon, QRgb color)
{
    // The pen, brush and antialiasing set here must not leak into what the caller draws next, such
    // as the separator line.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::color(color));
    painter->drawEllipse(rect);
    const QRect inner = paintedrows::centredIn(rect, 18, 18);
    // The icon is rendered for the device's pixel ratio, so it stays sharp on scaled screens.
    painter->drawPixmap(
        inner, svgPixmap(icon, inner.size(), theme::color(theme::kWhite), painter->device()->devicePixelRatioF()));
    painter->restore();
}

const QString kEditIcon = QStringLiteral("assets/settings/edit_outline.svg");
const QString kDeleteIcon = QStringLiteral("assets/settings/delete_outline.svg");

class TerminalDelegate : public paintedrows::PaintedDelegate {
public:
    TerminalDelegate(const bool &narrow, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_narrow(narrow)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the index comes straight from a TerminalModel; a proxy model
        // in between would break it.
        const auto *model = static_cast<const TerminalModel *>(index.model());
        const KdsTerminal &terminal = model->record(index.row());
        painter->save();
        const QFont font = AppTextStyles::body(14).font;
        painter->setFont(font);
        // A card paints the name and both buttons from one cell without looking at the column.
        // editRect and deleteRect rely on that cell being the one in NameColumn.
        if (m_narrow) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            const std::array<QRect, 2> buttons = cardButtons(option.rect);
            // The text starts 14 pixels inside the card and stops 10 before the edit button. With
            // the card at x 0 to 299 and edit at 209, the width is 209 - 0 - 24 = 185, so it
            // covers x 14 to 198.
            const QRect text(card.left() + 14, card.top(), buttons[0].left() - card.left() - 24, card.height());
            painter->setPen(theme::color(theme::kTextPrimary));
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(terminal.terminalName, Qt::ElideRight, text.width()));
            paintCircleButton(painter, buttons[0], kEditIcon, theme::kBrandTeal);
            paintCircleButton(painter, buttons[1], kDeleteIcon, theme::kFailureRed);
        } else {
            if (index.column() == NameColumn) {
                const QRect text = option.rect.adjusted(16, 0, -8, 0);
                painter->setPen(theme::color(theme::kTextPrimary));
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  QFontMetrics(font).elidedText(terminal.terminalName, Qt::ElideRight, text.width()));
            } else {
                const QRect button = paintedrows::centredIn(option.rect, kButtonSize, kButtonSize);
                if (index.column() == EditColumn)
                    paintCircleButton(painter, button, kEditIcon, theme::kBrandTeal);
                else
                    paintCircleButton(painter, button, kDeleteIcon, theme::kFailureRed);
            }
            // Each cell draws its own piece, and the pieces of a row join into one separator. The
            // last row goes without.
            if (index.row() + 1 < model->rowCount()) {
                painter->setPen(theme::color(theme::kGrey300));
                painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            }
        }
        painter->restore();
    }

protected:
    // These rectangles have to equal the ones paint uses, or presses would miss the visible
    // buttons.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        if (m_narrow) {
            const std::array<QRect, 2> buttons = cardButtons(cell);
            return {buttons[0], buttons[1]};
        }
        const QRect button = paintedrows::centredIn(cell, kButtonSize, kButtonSize);
        // The empty rectangle keeps the other button's place: delete stays at position 1 even in a
        // cell without an edit button. An empty rectangle contains no point, so it cannot be hit.
        if (index.column() == EditColumn)
            return {button, QRect()};
        if (index.column() == DeleteColumn)
            return {QRect(), button};
        return {};
    }

private:
    // A reference to the owner's flag, so a layout switch needs no call to the delegate. The flag
    // has to outlive the delegate; a temporary passed to the constructor would dangle.
    const bool &m_narrow;
};

// Gives both add buttons the same look. The object name tells them apart, and the caller connects
// the click.
QPushButton *addTerminalButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("+  ") + l10n::tr("setting_add_terminal"), parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("primary"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    return button;
}

}   // namespace

KdsTerminalListWidget::KdsTerminalListWidget(KdsTerminalProvider &terminals, QWidget *parent)
    : QWidget(parent), m_terminals(terminals)
{
    setObjectName(QStringLiteral("kdsTerminalListWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_narrowHeader = new QWidget(this);
    auto *header = new QHBoxLayout(m_narrowHeader);
    header->setContentsMargins(8, 0, 8, 0);
    auto *title = new QLabel(l10n::tr("setting_terminal_name"), m_narrowHeader);
    AppTextStyles::semiBold(16).applyTo(title);
    header->addWidget(title, 1);
    m_add = addTerminalButton(QStringLiteral("addTerminalButton"), m_narrowHeader);
    connect(m_add, &QPushButton::clicked, this, &KdsTerminalListWidget::addWanted);
    header->addWidget(m_add);
    column->addWidget(m_narrowHeader);

    // The edit and delete columns yield empty text because the delegate paints their cells itself.
    m_model = new TerminalModel(
        {
            {QStringLiteral("setting_terminal_name"),
             [](const KdsTerminal &terminal) { return terminal.terminalName; }},
            {QStringLiteral("edit"), [](const KdsTerminal &) { return QString(); }},
            {QStringLiteral("delete"), [](const KdsTerminal &) { return QString(); }},
        },
        [](const KdsTerminal &terminal) { return QString::number(terminal.terminalId); }, this);

    auto *listCard = new QFrame(this);
    listCard->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *cardColumn = new QVBoxLayout(listCard);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    m_captions = paintedrows::captionBand({{l10n::tr("setting_terminal_name"), kParts[0], Qt::AlignLeft},
                                           {l10n::tr("edit"), kParts[1], Qt::AlignCenter},
                                           {l10n::tr("delete"), kParts[2], Qt::AlignCenter}},
                                          listCard);
    cardColumn->addWidget(m_captions);

    // The callback reads m_narrow at the time it is called, so the view sees the current layout
    // and not the one at construction.
    m_view = paintedrows::listView(
        m_model, kParts, [this] { return m_narrow; }, listCard);
    m_view->setObjectName(QStringLiteral("kdsTerminalList"));
    m_view->setItemDelegate(new TerminalDelegate(
        m_narrow, [this](int row, int control) { pressed(row, control); }, m_view));

    auto *empty = new QWidget(listCard);
    empty->setObjectName(QStringLiteral("kdsTerminalEmptyState"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    auto *picture = new QLabel(empty);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/no_kds_found.svg"), QSize(120, 96), std::nullopt, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *none = new QLabel(l10n::tr("setting_no_terminal_found"), empty);
    none->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(15, theme::color(theme::kGrey500)).applyTo(none);
    emptyColumn->addWidget(none);
    m_emptyAdd = addTerminalButton(QStringLiteral("emptyAddTerminalButton"), empty);
    connect(m_emptyAdd, &QPushButton::clicked, this, &KdsTerminalListWidget::addWanted);
    emptyColumn->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);

    m_pages = paintedrows::listPages(m_view, empty, listCard);
    cardColumn->addLayout(m_pages, 1);
    column->addWidget(listCard, 1);

    // The provider emits this for form changes too, so refresh also runs when a name is set or a
    // category is toggled.
    connect(&m_terminals, &KdsTerminalProvider::changed, this, &KdsTerminalListWidget::refresh);
    // Both calls use widgets built above, among them the captions, the empty state's button, the
    // view and the pages, so they have to come last.
    setNarrow(false);
    refresh();
}

KdsTerminalListWidget::~KdsTerminalListWidget() = default;

// The flag is set first because the view's callback and the delegate read it. With wide screens
// both add buttons are hidden, one along with its header.
void KdsTerminalListWidget::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_narrowHeader->setVisible(narrow);
    paintedrows::fitCaptionBand(m_captions, narrow);
    m_emptyAdd->setVisible(narrow);
    paintedrows::showNarrow(m_view, kParts, narrow, kCardHeight, kRowHeight);
    // What the delegate draws depends on a flag the view knows nothing about, so the repaint is
    // asked for explicitly.
    m_view->viewport()->update();
}

void KdsTerminalListWidget::refresh()
{
    m_model->replaceRecords(m_terminals.terminals());
    // Loading is passed beside emptiness because an empty list during a load does not yet mean
    // that there are no terminals.
    paintedrows::showListPage(m_pages, m_terminals.isTerminalsLoading(), m_terminals.terminals().isEmpty());
}

int KdsTerminalListWidget::shownPage() const
{
    return m_pages->currentIndex();
}

void KdsTerminalListWidget::addWanted()
{
    // An edit left by the back arrow is not what "Add" opens; a half-typed
    // new terminal is.
    if (m_terminals.isEditing())
        m_terminals.clearKdsForm();
    emit formWanted();
}

void KdsTerminalListWidget::pressed(int row, int control)
{
    // Rejects a row that the model no longer has, for instance after a reload has shortened the
    // list.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy is needed: setKdsEditData emits the change signal, refresh then replaces the model's
    // records, and a reference into them could dangle.
    const KdsTerminal terminal = m_model->record(row);
    if (control == EditControl) {
        m_terminals.setKdsEditData(terminal);
        // On wide screens the form stands beside the list and no page has to open.
        if (m_narrow)
            emit formWanted();
    } else if (control == DeleteControl) {
        auto *dialog = new DeleteKdsTerminalDialog(m_terminals, terminal.terminalId, window());
        // Without this, each press on delete would leave a closed dialog alive until its parent
        // window goes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
    }
}

// Repeats the delegate's geometry: the first card button in the narrow layout, otherwise a button
// centred in the edit cell. A change to the painting has to be made here as well.
QRect KdsTerminalListWidget::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    if (m_narrow)
        return cardButtons(m_view->visualRect(m_model->index(row, NameColumn)))[0];
    return paintedrows::centredIn(m_view->visualRect(m_model->index(row, EditColumn)), kButtonSize, kButtonSize);
}

// The counterpart of editRect, taking the second card button or the delete cell.
QRect KdsTerminalListWidget::deleteRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    if (m_narrow)
        return cardButtons(m_view->visualRect(m_model->index(row, NameColumn)))[1];
    return paintedrows::centredIn(m_view->visualRect(m_model->index(row, DeleteColumn)), kButtonSize, kButtonSize);
}

}   // namespace settings
