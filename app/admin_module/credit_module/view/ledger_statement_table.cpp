/*
 * Shows the lines of a ledger as a seven-column table on wide windows and as cards on narrow ones,
 * both painted by one delegate over one model. Lines come in through setEntries(); the filter
 * controls write the choice to the provider, and its changed signal leads back to showFilter().
 * setNarrow() switches the layout through m_narrow, which the delegate reads by reference. Both
 * setEntries() and setNarrow() end in fitView(), as the height depends on the number of lines and
 * the height of each. Column positions tie kParts, statementColumns(), the captions and
 * paintCell() together, so moving a column means changing all four.
 */
#include "admin_module/credit_module/view/ledger_statement_table.h"

#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/controller/ledger_statement.h"
#include "admin_module/credit_module/view/customer_ledger_look.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace credit {

namespace {

using ledgerlook::kDarkGrey;
using ledgerlook::teal;

using Model = RecordTableModel<LedgerItemModel>;

// Relative widths of the columns, in table order. The caption band and the view are given the same
// numbers, which keeps each caption over its column.
constexpr std::array<int, 7> kParts{2, 2, 2, 1, 2, 2, 2};
// Taken off the bottom of a card's cell, so kCardHeight has to include it.
constexpr int kCardGap = 8;
constexpr QRgb kPaleGreen = 0xFFE8F5E9;
constexpr QRgb kPaleRed = 0xFFFDECEA;

// The fonts every row shares, built once.
struct StatementFonts {
    QFont body = AppTextStyles::body(13).font;
    QFont bold = AppTextStyles::semiBold(13).font;
    QFont small = AppTextStyles::body(11).font;
    QFont pill = AppTextStyles::semiBold(11).font;
};

const StatementFonts &fonts()
{
    // A function-local static is built on the first call, not at program start, when no
    // application object stands yet to serve fonts.
    static const StatementFonts shared;
    return shared;
}

// Seventeen significant digits tell any two different doubles apart: 0.3 gives
// 0.29999999999999999, while 0.1 + 0.2 gives 0.30000000000000004. A missing date leaves its field
// empty but keeps the separator, so the other fields hold their places. Two lines alike in all
// seven fields get the same key.
QString key(const LedgerItemModel &entry)
{
    // Lines carry no id: what they record tells them apart.
    return QStringList{entry.orderNumber,
                       entry.type,
                       entry.date ? entry.date->toString(Qt::ISODateWithMs) : QString(),
                       QString::number(entry.debit, 'g', 17),
                       QString::number(entry.receivePayment, 'g', 17),
                       QString::number(entry.balance, 'g', 17),
                       QString::number(entry.cashierId)}
        .join(QLatin1Char('|'));
}

// The order here is the column number that paintCell() switches on.
QList<Model::Column> statementColumns()
{
    QList<Model::Column> columns;
    const auto add = [&columns](const char *header, std::function<QString(const LedgerItemModel &)> text) {
        Model::Column column;
        column.headerKey = QString::fromLatin1(header);
        column.text = std::move(text);
        column.alignment = Qt::AlignCenter;
        columns.append(column);
    };
    add("date", [](const LedgerItemModel &e) { return ledgerRowTexts(e).date; });
    add("order_type", [](const LedgerItemModel &e) { return ledgerRowTexts(e).orderType; });
    add("credit_customer_type", [](const LedgerItemModel &e) { return ledgerRowTexts(e).type; });
    add("credit_customer_debit", [](const LedgerItemModel &e) { return ledgerRowTexts(e).debit; });
    add("credit_customer_receive_payment", [](const LedgerItemModel &e) { return ledgerRowTexts(e).received; });
    add("credit_customer_balance", [](const LedgerItemModel &e) { return ledgerRowTexts(e).balance; });
    add("credit_customer_by", [](const LedgerItemModel &e) { return ledgerRowTexts(e).by; });
    // The type pill's colours, for the view and for anyone reading the model.
    columns[2].roleData = [](const LedgerItemModel &e, int role) -> QVariant {
        // Takes the colours from the same function as the painted pill, so the model and the
        // picture agree. Other roles get an empty QVariant.
        const LedgerTypeColours colours = ledgerTypeColours(e.isPaymentReceived());
        if (role == Qt::ForegroundRole)
            return colours.text;
        if (role == Qt::BackgroundRole)
            return colours.fill;
        return {};
    };
    return columns;
}

void drawPill(QPainter *painter, const QRect &area, const QString &text, bool isPayment, Qt::Alignment align)
{
    const LedgerTypeColours colours = ledgerTypeColours(isPayment);
    const QFontMetrics metrics(fonts().pill);
    // The text begins 20 pixels in and stops 6 before the end, which uses 26 of the 30 added and
    // leaves 4 to spare: a text 60 wide gets a pill of 90 with room for 64. In a narrower area the
    // pill shrinks to fit and the text is elided.
    const int width = std::min(area.width(), metrics.horizontalAdvance(text) + 30);
    const int height = metrics.height() + 8;
    // Centred unless the right flag is set; a left alignment is not treated apart.
    int left = area.left() + (area.width() - width) / 2;
    if (align & Qt::AlignRight)
        left = area.right() - width;
    const QRect pill(left, area.top() + (area.height() - height) / 2, width, height);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.fill);
    // A radius of half the height makes the ends full half circles.
    painter->drawRoundedRect(pill, height / 2.0, height / 2.0);
    painter->setBrush(colours.text);
    // The dot spans 9 to 15 pixels from the left edge, clear of the text that starts at 20.
    painter->drawEllipse(QPoint(pill.left() + 12, pill.center().y() + 1), 3, 3);
    painter->setPen(colours.text);
    painter->setFont(fonts().pill);
    painter->drawText(pill.adjusted(20, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      metrics.elidedText(text, Qt::ElideRight, pill.width() - 26));
}

void drawText(QPainter *painter, const QRect &area, const QString &text, const QFont &font, const QColor &color,
              Qt::Alignment align)
{
    painter->setFont(font);
    painter->setPen(color);
    // Elided to the width of the area, so a long text does not run into the next cell or box.
    painter->drawText(area, align, QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}

// An amount box of a card: a small caption over the amount, on a tint.
void drawAmountBox(QPainter *painter, const QRect &box, const QString &caption, const QString &amount,
                   const QColor &fill, const QColor &color)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, theme::kCornerRadius, theme::kCornerRadius);
    // The padded box is halved, caption above and amount below. For the 48 pixel box of a card, 36
    // remain inside and each text gets 18.
    const QRect inner = box.adjusted(10, 6, -10, -6);
    drawText(painter, inner.adjusted(0, 0, 0, -inner.height() / 2), caption, fonts().small, theme::color(kDarkGrey),
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, inner.adjusted(0, inner.height() / 2, 0, 0), amount, fonts().bold, color,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// Paints the statement lines: a cell of the table, or a whole card.
class StatementDelegate : public QStyledItemDelegate {
public:
    // Both arguments are kept by reference and must outlive the delegate. This way a change of
    // layout is seen at the next paint without the delegate being told.
    StatementDelegate(const Model &model, const bool &narrow, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_narrow(narrow)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A row beyond the model's records has nothing to read, so it is left unpainted.
        if (index.row() >= m_model.rowCount())
            return;
        const LedgerRowTexts texts = ledgerRowTexts(m_model.record(index.row()));
        // The view uses one painter for many cells; without the restore below, this cell's pen,
        // brush, font and antialiasing would carry over to the next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The card branch ignores the column and fills the rectangle it is given, so the narrow
        // layout has to offer one cell per line, or the card would be painted once for each
        // column.
        if (m_narrow)
            paintCard(painter, option.rect, texts);
        else
            paintCell(painter, option.rect, index.column(), texts);
        painter->restore();
    }

private:
    void paintCell(QPainter *painter, const QRect &cell, int column, const LedgerRowTexts &texts) const
    {
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        // The last column, number 6, gets no line at its right: 6 + 1 is not below 7.
        if (column + 1 < int(kParts.size()))
            painter->drawLine(cell.topRight(), cell.bottomRight());
        const QRect inner = cell.adjusted(8, 0, -8, 0);
        const QColor black = theme::color(theme::kTextPrimary);
        switch (column) {
        case 1:
            if (texts.isPayment) {
                drawText(painter, inner, texts.orderType, fonts().bold, black, Qt::AlignCenter);
            } else {
                // The order type sits at the bottom of the upper part and the label at the top of
                // the lower one, so they meet just below the middle. With an inner height of 56
                // the first area is 30 high and the second starts at 30.
                drawText(painter, inner.adjusted(0, 0, 0, -inner.height() / 2 + 2), texts.orderType, fonts().bold,
                         black, Qt::AlignHCenter | Qt::AlignBottom);
                drawText(painter, inner.adjusted(0, inner.height() / 2 + 2, 0, 0), texts.orderLabel, fonts().small,
                         theme::color(theme::kGrey500), Qt::AlignHCenter | Qt::AlignTop);
            }
            break;
        case 2:
            drawPill(painter, inner, texts.type, texts.isPayment, Qt::AlignCenter);
            break;
        // The plain text columns: 0, 3, 4 and 5 are named, and the one left over, 6, shows who
        // made the line.
        default: {
            const QString *text = column == 0   ? &texts.date
                                  : column == 3 ? &texts.debit
                                  : column == 4 ? &texts.received
                                  : column == 5 ? &texts.balance
                                                : &texts.by;
            drawText(painter, inner, *text, fonts().body, black, Qt::AlignCenter);
        }
        }
    }

    // Works downwards with fixed steps. From a cell top of 0 the top row starts at 10, the divider
    // lies at 55, the amount boxes run from 63 to 111, and the last line starts at 117. That line
    // gets what is left, the cell height less 136, so kCardHeight must stay well above 136, and a
    // change to any step here moves that limit.
    void paintCard(QPainter *painter, const QRect &cell, const LedgerRowTexts &texts) const
    {
        const QRect card = cell.adjusted(0, 0, 0, -kCardGap);
        paintedrows::paintCard(painter, card);
        const QRect inner = card.adjusted(12, 10, -12, -10);
        const QColor black = theme::color(theme::kTextPrimary);
        const QColor grey = theme::color(theme::kGrey500);
        // Top row: order type and label at the left, date over the pill at the right.
        const int topHeight = 40;
        const QRect top(inner.left(), inner.top(), inner.width(), topHeight);
        const QRect left = top.adjusted(0, 0, -top.width() / 2, 0);
        const QRect right = top.adjusted(top.width() / 2, 0, 0, 0);
        // A payment has its type centred over the full 40 pixels; other lines split them into 20
        // for the type and 20 for the label.
        if (texts.isPayment) {
            drawText(painter, left, texts.orderType, fonts().bold, black, Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            drawText(painter, left.adjusted(0, 0, 0, -topHeight / 2), texts.orderType, fonts().bold, black,
                     Qt::AlignLeft | Qt::AlignVCenter);
            drawText(painter, left.adjusted(0, topHeight / 2, 0, 0), texts.orderLabel, fonts().small, grey,
                     Qt::AlignLeft | Qt::AlignVCenter);
        }
        drawText(painter, right.adjusted(0, 0, 0, -topHeight / 2), texts.date, fonts().small, grey,
                 Qt::AlignRight | Qt::AlignVCenter);
        // Right alignment puts the pill under the date, in the lower half of the top row.
        drawPill(painter, right.adjusted(0, topHeight / 2, 0, 0), texts.type, texts.isPayment, Qt::AlignRight);
        // Divider.
        const int dividerY = top.bottom() + 6;
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(inner.left(), dividerY, inner.right(), dividerY);
        // Amount boxes.
        const int boxTop = dividerY + 8;
        const int boxHeight = 48;
        // Two boxes with 8 pixels between them. The second takes the rest of the width, so an odd
        // pixel is not lost: at 301 wide they are 146 and 147.
        const int half = (inner.width() - 8) / 2;
        const LedgerTypeColours colours = ledgerTypeColours(texts.isPayment);
        // The first box changes with the kind of line: caption, tint and text colour follow
        // isPayment, while the balance box beside it stays teal.
        drawAmountBox(painter, QRect(inner.left(), boxTop, half, boxHeight),
                      l10n::tr(texts.isPayment ? "credit_customer_received" : "credit_customer_debit"), texts.amount,
                      colours.fill, colours.text);
        drawAmountBox(painter, QRect(inner.left() + half + 8, boxTop, inner.width() - half - 8, boxHeight),
                      l10n::tr("credit_customer_balance"), texts.balance, CustomColors::liteFrom(teal()), teal());
        // Who made the line.
        const QRect by(inner.left(), boxTop + boxHeight + 6, inner.width(), inner.bottom() - boxTop - boxHeight - 6);
        painter->setPen(QPen(grey, 1.4));
        painter->setBrush(Qt::NoBrush);
        // A small figure: a circle for the head and the upper half of an ellipse for the
        // shoulders, 180 degrees in Qt's sixteenths. The name starts 18 pixels in, to its right.
        const QPoint head(by.left() + 6, by.center().y() - 3);
        painter->drawEllipse(head, 3, 3);
        painter->drawArc(QRect(by.left() + 1, by.center().y() + 1, 10, 8), 0, 180 * 16);
        drawText(painter, by.adjusted(18, 0, 0, 0), texts.by, fonts().small, theme::color(kDarkGrey),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }

    const Model &m_model;
    const bool &m_narrow;
};

// A funnel, for the narrow filter button.
QIcon filterIcon(const QColor &color)
{
    QPixmap pixmap(QSize(36, 36));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath funnel;
    // A rim 20 pixels wide narrows to a spout of 4, whose foot is cut at a slant from 27 up to 25.
    funnel.moveTo(8, 10);
    funnel.lineTo(28, 10);
    funnel.lineTo(20, 19);
    funnel.lineTo(20, 27);
    funnel.lineTo(16, 25);
    funnel.lineTo(16, 19);
    funnel.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(funnel);
    return QIcon(pixmap);
}

}   // namespace

// The one source of the type colours: the model's roles, the pill and the first amount box of a
// card all ask here.
LedgerTypeColours ledgerTypeColours(bool isPayment)
{
    if (isPayment)
        return {theme::color(kPaleGreen), theme::color(theme::kSuccessGreen)};
    return {theme::color(kPaleRed), theme::color(theme::kFailureRed)};
}

CustomerFilterButton::CustomerFilterButton(const QString &title, std::function<void()> onTap, bool selected,
                                           QWidget *parent)
    : QPushButton(title, parent)
{
    setObjectName(QStringLiteral("CustomerFilterButton"));
    setMinimumHeight(45);
    setCursor(Qt::PointingHandCursor);
    setProperty("variant", "customerFilter");
    setSelected(selected);
    // The callback is moved into the connection, which owns it from then on. An empty one is
    // allowed, and the press then does nothing.
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void CustomerFilterButton::setSelected(bool selected)
{
    m_selected = selected;
    // Filled teal while selected, white with a grey outline otherwise.
    QPalette looks = palette();
    // The palette and the style sheet below both carry the state, so a change of colour has to be
    // made in both.
    looks.setColor(QPalette::Button, selected ? teal() : theme::color(theme::kWhite));
    looks.setColor(QPalette::ButtonText, selected ? theme::color(theme::kWhite) : theme::color(kDarkGrey));
    setPalette(looks);
    // Both looks share the border width, radius and side padding, so the frame does not shift when
    // the selection does; the text alone grows heavier. The single argument fills both places
    // marked %1.
    setStyleSheet(selected
                      ? QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1;"
                                       " border-radius: 8px; padding: 0 16px; font-weight: 600; }")
                            .arg(teal().name())
                      : QStringLiteral("QPushButton { background: white; color: #616161; border: 1px solid #e0e0e0;"
                                       " border-radius: 8px; padding: 0 16px; }"));
}

LedgerStatementTable::LedgerStatementTable(CreditLedgerProvider &provider, bool narrow, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_narrow(narrow), m_shownFilter(provider.filter())
{
    setObjectName(QStringLiteral("LedgerStatementTable"));
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    m_headerRow = new QHBoxLayout(header);
    m_headerRow->setContentsMargins(16, 10, 12, 10);
    auto *title = new QLabel(l10n::tr("credit_customer_ledger_statement"), header);
    title->setObjectName(QStringLiteral("statementTitle"));
    // The stretch of 1 pushes the filter control, added later, to the right edge.
    m_headerRow->addWidget(title, 1);
    column->addWidget(header);

    QList<paintedrows::Caption> captions;
    // Must follow the order of statementColumns() and be as long as kParts, which the loop below
    // reads by the same index.
    const QList<QString> keys{"date",
                              "order_type",
                              "credit_customer_type",
                              "credit_customer_debit",
                              "credit_customer_receive_payment",
                              "credit_customer_balance",
                              "credit_customer_by"};
    for (int i = 0; i < keys.size(); ++i)
        captions.append({l10n::tr(keys.at(i)), kParts[i], Qt::AlignCenter});
    m_band = paintedrows::captionBand(captions, this);
    m_band->setMinimumHeight(44);
    column->addWidget(m_band);

    m_model = new Model(statementColumns(), &key, this);
    m_view = new QTableView(this);
    paintedrows::setUpView(m_view);
    m_view->setModel(m_model);
    // Has to be the member m_narrow and not the constructor's parameter: the delegate keeps a
    // reference, and the parameter is gone once the constructor returns.
    m_view->setItemDelegate(new StatementDelegate(*m_model, m_narrow, m_view));
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen scrolls; the list is as tall as its lines.
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_view->viewport()->setAutoFillBackground(false);
    // Column widths are shared out again whenever the viewport changes size. The lambda reads
    // m_narrow at that moment, so it follows later switches of layout.
    paintedrows::onViewportResize(m_view, [this] { paintedrows::spreadColumns(m_view, kParts, m_narrow); });
    column->addWidget(m_view);

    m_empty = new QLabel(l10n::tr("credit_customer_no_ledger_activity"), this);
    m_empty->setObjectName(QStringLiteral("noLedgerActivity"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 32, 0, 32);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_empty);
    column->addWidget(m_empty);

    // Comes before setNarrow(), which uses the filter menu and buttons at once, as well as the
    // band, view, model and empty label made above.
    buildFilterControl();
    setNarrow(narrow);
    // The signal also fires for changes other than the filter; comparing with m_shownFilter avoids
    // restyling the controls for those. The lines themselves are not fetched here but come through
    // setEntries().
    connect(&m_provider, &CreditLedgerProvider::changed, this, [this] {
        if (m_provider.filter() != m_shownFilter)
            showFilter();
    });
}

LedgerStatementTable::~LedgerStatementTable() = default;

void LedgerStatementTable::buildFilterControl()
{
    // Both controls stand; the layout shows one.
    m_filterHost = new QWidget(this);
    auto *row = new QHBoxLayout(m_filterHost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_filterMenu = new QToolButton(m_filterHost);
    m_filterMenu->setObjectName(QStringLiteral("ledgerFilterMenu"));
    m_filterMenu->setFixedSize(36, 36);
    m_filterMenu->setIconSize(QSize(28, 28));
    m_filterMenu->setCursor(Qt::PointingHandCursor);
    connect(m_filterMenu, &QToolButton::clicked, this, [this] {
        // Built anew for each click, so the tick and the bold text mark the filter in force at
        // that moment. It can live on the stack because exec() returns only after the menu has
        // closed.
        QMenu menu(this);
        for (const LedgerFilterEnum value : kLedgerFilters) {
            const bool current = value == m_provider.filter();
            QAction *action =
                menu.addAction((current ? QStringLiteral("✓  ") : QStringLiteral("     ")) + title(value));
            if (current) {
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
            }
            // The choice goes to the provider alone; the look of the controls changes when the
            // provider's signal comes back.
            connect(action, &QAction::triggered, this, [this, value] { m_provider.setFilter(value); });
        }
        // Opens at the lower left corner of the button.
        menu.exec(m_filterMenu->mapToGlobal(QPoint(0, m_filterMenu->height())));
    });
    row->addWidget(m_filterMenu);
    // Buttons are appended in the order of kLedgerFilters, and showFilter() relies on that to
    // match each button to its filter by index.
    for (const LedgerFilterEnum value : kLedgerFilters) {
        auto *button = new CustomerFilterButton(
            title(value), [this, value] { m_provider.setFilter(value); }, value == m_provider.filter(), m_filterHost);
        m_filterButtons.append(button);
        row->addWidget(button);
    }
    m_headerRow->addWidget(m_filterHost, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Gives the menu button its first icon and frame, which it lacks until now.
    showFilter();
}

void LedgerStatementTable::showFilter()
{
    // Recorded first, as the loop and the tint below read it and the changed handler compares
    // against it.
    m_shownFilter = m_provider.filter();
    for (int i = 0; i < m_filterButtons.size(); ++i)
        m_filterButtons.at(i)->setSelected(kLedgerFilters[i] == m_shownFilter);
    if (m_filterMenu) {
        // On narrow windows the filter's name is not on show, so the funnel's colour tells whether
        // one is active: teal on a light teal ground for a filter, grey on white for all activity.
        const bool filtered = m_shownFilter != LedgerFilterEnum::allActivity;
        const QColor tint = filtered ? teal() : theme::color(theme::kGrey500);
        m_filterMenu->setIcon(filterIcon(tint));
        m_filterMenu->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: %2; }")
                .arg(tint.name(), filtered ? CustomColors::liteFrom(teal()).name() : QStringLiteral("white")));
    }
}

void LedgerStatementTable::setEntries(const QList<LedgerItemModel> &entries)
{
    // The records go in before the view is fitted, because fitView() counts the model's rows.
    m_model->replaceRecords(entries);
    fitView();
}

void LedgerStatementTable::setNarrow(bool narrow)
{
    // Set before anything else, since the delegate paints by it and fitView() picks the row height
    // from it.
    m_narrow = narrow;
    m_filterMenu->setVisible(narrow);
    for (CustomerFilterButton *button : std::as_const(m_filterButtons))
        button->setVisible(!narrow);
    // Looked up by the object name given in the constructor; the two names must stay the same, as
    // the result is used without a check.
    auto *title = findChild<QLabel *>(QStringLiteral("statementTitle"));
    AppTextStyles::semiBold(narrow ? 15 : 16).applyTo(title);
    m_band->setVisible(!narrow);
    paintedrows::showNarrow(m_view, kParts, narrow, kCardHeight, kRowHeight);
    // The cards stand apart on the screen's ground; the table is one framed box.
    setProperty("role", narrow ? "" : "panel");
    AppStyle::setLook(this, "role", narrow ? QString() : QStringLiteral("panel"));
    // The same number of lines needs another height once rows become cards or cards become rows.
    fitView();
}

void LedgerStatementTable::fitView()
{
    const int rows = m_model->rowCount();
    // With its own scroll bar off, the view would cut off lines if it were any shorter. No lines
    // give a height of 0, and the view then gives way to the empty label.
    m_view->setFixedHeight(rows * (m_narrow ? kCardHeight : kRowHeight));
    m_view->setVisible(rows > 0);
    m_empty->setVisible(rows == 0);
}

}   // namespace credit
