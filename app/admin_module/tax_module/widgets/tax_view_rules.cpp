/*
 * Turns store taxes into what the lists and dialogs show, checks what is typed into the tax form,
 * and supplies the geometry and painting the views share. Taxes pass through rowsOf(), which gives
 * each one a key, and the model from rowModel() tells rows apart by that key through keyOf().
 * wrappedHeight() and wrappedText() lay text out with the same helper and round alike, so a height
 * measured without a line limit matches what is later painted. The functions hold no data between
 * calls.
 */
#include "admin_module/tax_module/widgets/tax_view_rules.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFontMetrics>
#include <QHash>
#include <QListView>
#include <QScrollBar>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace tax::rules {

// An empty optional compares unequal to 0, so an absent type takes the inclusive branch without a
// check of its own.
TaxType typeOf(std::optional<int> wireType)
{
    return wireType == 0 ? TaxType::exclusive : TaxType::inclusive;
}

QString typeText(const FoodShopTaxModel &tax)
{
    return typeOf(tax.taxType) == TaxType::exclusive ? QStringLiteral("Exclusive") : QStringLiteral("Inclusive");
}

QString realText(double value)
{
    // The fallback's 17 significant digits are enough to tell any two doubles apart, but it adds
    // no ".0" to a whole number.
    return textform::textOf(jsonutil::Json(value)).value_or(QString::number(value, 'g', 17));
}

QString percentageText(const FoodShopTaxModel &tax)
{
    return realText(tax.taxPercentage.value_or(0.0)) + QLatin1Char('%');
}

// The hint is a translation key, not the text itself. The keys are string literals, so the pointer
// in the result stays valid for good.
ApplyState applyStateOf(const TaxProvider &provider, const FoodShopTaxModel &tax)
{
    if (provider.canApplyTaxOfType(tax.taxType))
        return {true, "apply_to_items"};
    // While the store's type is unknown nothing may be applied: a tax of the
    // other type could end up beside the store's own.
    return {false, provider.isTaxTypeKnown() ? "other_type_of_tax_applied" : "store_tax_type_unknown"};
}

bool isPercentageInput(const QString &text)
{
    // "12", "12." and "12.50" pass, ".5" and "12.345" do not. The bare trailing point has to pass,
    // or "12.5" could not be typed key by key. There is no upper bound here: "250" passes and is
    // left to percentageError().
    static const QRegularExpression allowed(QStringLiteral("^[0-9]+\\.?[0-9]{0,2}$"));
    return text.trimmed().isEmpty() || allowed.match(text).hasMatch();
}

std::optional<QString> nameError(const QString &name)
{
    if (name.trimmed().isEmpty())
        return l10n::tr("enter_tax_name");
    return std::nullopt;
}

std::optional<QString> percentageError(const QString &percentage)
{
    if (percentage.trimmed().isEmpty())
        return l10n::tr("tax_enter_percentage_required");
    const std::optional<double> value = textform::decimalOfText(percentage);
    // Text that yields no number gets the same message as a negative one. This test must come
    // before the next, which reads the value.
    if (!value || *value < 0)
        return l10n::tr("tax_percentage_cant_be_negative");
    // The bound itself is refused: 99.99 passes, 100 does not.
    if (*value >= 100)
        return l10n::tr("tax_percentage_must_be_less_than_100");
    return std::nullopt;
}

// Ids 7, 7 and none give the keys "id:7", "id:7#1" and "at:2". The prefixes keep an id of 2 apart
// from a place of 2. Keys of repeated or missing ids depend on the order of the list, so they can
// pass to another tax when it changes.
QList<TaxRow> rowsOf(const QList<FoodShopTaxModel> &taxes)
{
    QList<TaxRow> rows;
    rows.reserve(taxes.size());
    QHash<int, int> seen;
    for (int position = 0; position < taxes.size(); ++position) {
        const FoodShopTaxModel &tax = taxes.at(position);
        QString key;
        if (tax.foodShopTaxId) {
            // A new id starts at 0 in the hash, and the count is raised after it is read, so the
            // first occurrence gets no suffix.
            const int repeat = seen[*tax.foodShopTaxId]++;
            key = QStringLiteral("id:%1").arg(*tax.foodShopTaxId);
            if (repeat > 0)
                key += QStringLiteral("#%1").arg(repeat);
        } else {
            key = QStringLiteral("at:%1").arg(position);
        }
        rows.append({position, key, tax});
    }
    return rows;
}

QString keyOf(const TaxRow &row)
{
    return row.key;
}

RecordTableModel<TaxRow> *rowModel(QObject *parent)
{
    return new RecordTableModel<TaxRow>(
        {
            {QStringLiteral("tax_name"), [](const TaxRow &row) { return row.tax.taxName.value_or(QString()); }},
        },
        &keyOf, parent);
}

void setUpList(QListView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalScrollBar()->setProperty("variant", "slimAccent");
    // Without tracking, move events arrive only while a button is held down, and a delegate could
    // not follow the pointer.
    view->setMouseTracking(true);
    // Both the viewport's own fill and the palette's base colour have to go for the box behind to
    // show through.
    view->viewport()->setAutoFillBackground(false);
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(clear);
}

std::array<QRect, 6> tableCells(const QRect &line)
{
    constexpr int kPadding = 16;
    constexpr int kGap = 16;
    constexpr int kNumberWidth = 56;
    constexpr int kParts[] = {4, 1, 2, 2, 3};
    constexpr int kAllParts = 12;
    const int inner = line.width() - 2 * kPadding;
    // Below a width of 168 nothing is left to share: the five cells get width 0 while the number
    // keeps its 56.
    const int shared = std::max(0, inner - kNumberWidth - 5 * kGap);
    std::array<QRect, 6> cells;
    int x = line.left() + kPadding;
    cells[0] = QRect(x, line.top(), kNumberWidth, line.height());
    x += kNumberWidth + kGap;
    int used = 0;
    for (int part = 0; part < 5; ++part) {
        const int width = part == 4 ? shared - used : shared * kParts[part] / kAllParts;
        cells[part + 1] = QRect(x, line.top(), width, line.height());
        x += width + kGap;
        used += width;
    }
    return cells;
}

QRect centredSquare(const QRect &area, int size)
{
    // QRect::center() rounds down for an even width, and the 1 makes up for it: in an area 64 wide
    // from 0 the centre is 31, so a square of 24 starts at 20 and leaves 20 on both sides.
    return QRect(area.center().x() - size / 2 + 1, area.center().y() - size / 2 + 1, size, size);
}

namespace paint {

void applyButton(QPainter *painter, const QRect &rect, bool enabled)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::color(enabled ? theme::kBrandTeal : theme::kMutedTeal));
    painter->drawRoundedRect(QRectF(rect), theme::kCornerRadius, theme::kCornerRadius);
    const QFont font = AppTextStyles::semiBold(14).font;
    painter->setFont(font);
    painter->setPen(theme::color(theme::kWhite));
    painter->drawText(rect, Qt::AlignCenter,
                      QFontMetrics(font).elidedText(l10n::tr("apply"), Qt::ElideRight, rect.width() - 8));
    painter->restore();
}

namespace {

// The lines are handles into the QTextLayout they came from and must not be used after it is gone,
// so the caller owns the layout and passes it in.
struct LaidOut {
    QList<QTextLine> lines;
    bool cut = false;
};

LaidOut layOut(QTextLayout &layout, int width, int maxLines)
{
    LaidOut out;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // One line more than allowed has been created by now, which proves that text is left over.
        // That line is not stored; it only sets the cut flag.
        if (maxLines > 0 && out.lines.size() == maxLines) {
            out.cut = true;
            break;
        }
        // The width comes first: it decides how much text the line takes, and its height is known
        // only afterwards.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        out.lines.append(line);
    }
    layout.endLayout();
    return out;
}

}   // namespace

// The rect's height matters only for centring; no line is dropped for lack of it. Callers limit
// the text through maxLines.
int wrappedText(QPainter *painter, const QRect &rect, const QString &text, const QFont &font, const QColor &color,
                int maxLines, Qt::Alignment vertical)
{
    if (text.isEmpty() || rect.width() <= 0)
        return 0;
    QTextLayout layout(text, font);
    const LaidOut laid = layOut(layout, rect.width(), maxLines);
    if (laid.lines.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    int height = 0;
    for (const QTextLine &line : laid.lines)
        height += int(std::ceil(line.height()));
    // Text taller than the rect starts at its top instead of above it, so the beginning stays in
    // view. With 40 of text in a rect of 64, the offset is 12.
    const int top = vertical & Qt::AlignVCenter ? rect.top() + std::max(0, (rect.height() - height) / 2) : rect.top();
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    for (int i = 0; i < laid.lines.size(); ++i) {
        const QTextLine &line = laid.lines.at(i);
        const QPointF at(rect.left(), top + line.position().y());
        if (laid.cut && i == laid.lines.size() - 1) {
            // Takes all the text from the start of the last line, not just what fitted on it, so
            // that it is too long for the width and elidedText() ends it with an ellipsis.
            const QString rest = text.mid(line.textStart());
            painter->drawText(QRectF(at, QSizeF(rect.width(), line.height())), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(rest, Qt::ElideRight, rect.width()));
        } else {
            line.draw(painter, at);
        }
    }
    painter->restore();
    return height;
}

int wrappedHeight(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    QTextLayout layout(text, font);
    const LaidOut laid = layOut(layout, width, 0);
    int height = 0;
    for (const QTextLine &line : laid.lines)
        height += int(std::ceil(line.height()));
    return height;
}

// The painter must be active, since its device supplies the pixel ratio that keeps the picture
// sharp on dense screens.
void picture(QPainter *painter, const QRect &rect, const QString &asset, std::optional<QColor> tint)
{
    painter->drawPixmap(rect, svgPixmap(asset, rect.size(), tint, painter->device()->devicePixelRatioF()));
}

}   // namespace paint

}   // namespace tax::rules
