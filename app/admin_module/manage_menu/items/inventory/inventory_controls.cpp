/*
 * Builds the stock part of an item form: text fields, unit pickers, helper lines and a conversion
 * summary, set in a grid that reflows with the width. The form and stock controllers hold the
 * values; typing or picking writes to them, and their signals bring the widgets back to read the
 * present state. Those refresh steps compare what they would show with what they showed last and
 * stop when nothing differs. The fields are replaced as a whole only when the set that applies
 * changes, so a field in use otherwise keeps its focus. The wording comes from functions that read
 * the stock controller and keep no state.
 */
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "admin_module/manage_menu/shared/formatters/decimal_input_formatter.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/wrap_layout.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

namespace manageitem {

namespace {

// Column count, item width and item positions are all worked out from this one gap. If one of them
// used another value, the last column would overrun the grid or leave a hole.
constexpr int kGridGap = 16;
constexpr int kGridRowGap = 14;
constexpr QRgb kReadOnlyText = 0xFF555A64;
// Pixels; both the limit at which a message starts to wrap and the width it then wraps to.
constexpr int kTipWidth = 280;

// Amounts and quantities keep at most six decimals.
const managemenu::DecimalInputFormatter kStockDecimals(6);

// The rows of InventoryResponsiveGrid. Each child keeps its own height and
// sits at the top of its row; hidden children take no place.
class InventoryGridLayout : public QLayout {
public:
    // Passing the parent to QLayout installs this as that widget's layout. Both numbers must be at
    // least 1, which InventoryResponsiveGrid sees to before it calls.
    InventoryGridLayout(int maxColumns, int minItemWidth, QWidget *parent)
        : QLayout(parent), m_maxColumns(maxColumns), m_minItemWidth(minItemWidth)
    {
        // arrange() fills the whole rectangle and never reads the margins, so they are set to what
        // it really does.
        setContentsMargins(0, 0, 0, 0);
    }
    ~InventoryGridLayout() override
    {
        // A layout owns its items, so they are deleted here; takeAt() returns null once the list
        // is empty and ends the loop. The widgets themselves belong to the parent widget and are
        // not touched.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QList::value() gives null for an index out of range, which is how QLayout callers notice the
    // end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // The item leaves the list and the caller becomes its owner.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arrangement that setGeometry() applies, so the height asked for and
    // the height used cannot drift apart.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // The width at which the full number of columns fits at minimum size: 4 columns of 200
        // give 4 * 200 + 3 * 16 = 848.
        const int width = m_maxColumns * m_minItemWidth + kGridGap * (m_maxColumns - 1);
        return {width, heightForWidth(width)};
    }
    // The height the present width needs, so that a layout that does not
    // ask for the height at a width still leaves the rows their room.
    QSize minimumSize() const override { return {0, heightForWidth(m_width > 0 ? m_width : sizeHint().width())}; }
    void setGeometry(const QRect &rect) override
    {
        // Compared before m_width is overwritten on the next line.
        const bool widthChanged = rect.width() != m_width;
        m_width = rect.width();
        QLayout::setGeometry(rect);
        arrange(rect, true);
        // minimumSize() depends on m_width, so a new width makes the sizes already reported stale.
        // Doing this on every call would ask for a new layout pass from within each pass.
        if (widthChanged)
            invalidate();
    }

private:
    // Walks the visible children row by row and returns the total height, without the offset of
    // rect. With apply false nothing is moved, which lets the size queries use it too.
    int arrange(const QRect &rect, bool apply) const
    {
        const int columns = InventoryResponsiveGrid::columnsFor(rect.width(), m_maxColumns, m_minItemWidth);
        const int itemWidth = InventoryResponsiveGrid::itemWidthFor(rect.width(), columns);
        int y = rect.y();
        int column = 0;
        int rowHeight = 0;
        bool any = false;
        for (QLayoutItem *item : m_items) {
            // A hidden widget's item reports itself empty. Skipping it before the column is
            // counted lets the later children move up into its place.
            if (item->isEmpty())
                continue;
            // The row is closed when a further visible child turns up, not when its last column is
            // filled, so a full last row adds no gap below itself.
            if (column == columns) {
                y += rowHeight + kGridRowGap;
                column = 0;
                rowHeight = 0;
            }
            // Wrapping text grows taller in a narrow column, so the height is asked for at the
            // real item width; the item's minimum height still counts as the lower limit.
            const int height =
                qMax(item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height(),
                     item->minimumSize().height());
            if (apply)
                item->setGeometry(QRect(rect.x() + column * (itemWidth + kGridGap), y, itemWidth, height));
            rowHeight = qMax(rowHeight, height);
            ++column;
            any = true;
        }
        // y began at rect.y(), which is taken off again. Rows of 60 and 80 starting at y 10 give y
        // = 10 + 60 + 14 = 84 and a result of 84 + 80 - 10 = 154. Without a visible child the grid
        // needs no height.
        return any ? y + rowHeight - rect.y() : 0;
    }

    QList<QLayoutItem *> m_items;
    int m_maxColumns;
    int m_minItemWidth;
    // The width last given by setGeometry(); while it is 0, minimumSize() falls back on the width
    // of sizeHint().
    int m_width = 0;
};

// A line edit with a prefix and a suffix drawn inside its outline.
class AffixLineEdit : public QLineEdit {
public:
    explicit AffixLineEdit(QWidget *parent) : QLineEdit(parent) {}

    // Sets one affix, creating its label on first use. An empty text hides the label and gives its
    // room back to the typed text.
    void setAffix(bool prefix, const QString &text)
    {
        // A reference to the pointer, so that the label created below is stored in the right
        // member.
        QLabel *&label = prefix ? m_prefix : m_suffix;
        if (!label) {
            label = new QLabel(this);
            label->setProperty("role", "hint");
            // A click on the affix must reach the line edit beneath it and put the cursor there.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setObjectName(prefix ? QStringLiteral("fieldPrefix") : QStringLiteral("fieldSuffix"));
        }
        // Visibility is asked relative to this field: isVisible() would also be false while the
        // whole form is off screen, and the comparison would then fail for an affix that has not
        // changed.
        if (label->text() == text && label->isVisibleTo(this) == !text.isEmpty())
            return;
        label->setText(text);
        label->setVisible(!text.isEmpty());
        place();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        // The suffix hangs on the width and both labels are centred on the height, so a new size
        // moves them.
        place();
    }

private:
    // Puts the labels at the inner edges and keeps the typed text clear of them. In a field 200
    // wide, a prefix 20 wide gives a left margin of 22, and a suffix 30 wide sits at x = 200 - 9 -
    // 30 = 161 with a right margin of 34.
    void place()
    {
        // The style's own padding stays; the affixes add to it.
        constexpr int inset = 9;
        int left = 0;
        int right = 0;
        if (m_prefix && !m_prefix->text().isEmpty()) {
            m_prefix->adjustSize();
            left = m_prefix->width() + 2;
            m_prefix->move(inset, (height() - m_prefix->height()) / 2);
        }
        if (m_suffix && !m_suffix->text().isEmpty()) {
            m_suffix->adjustSize();
            right = m_suffix->width() + 4;
            m_suffix->move(width() - inset - m_suffix->width(), (height() - m_suffix->height()) / 2);
        }
        // Also called with zeros, which removes the room an earlier affix took.
        setTextMargins(left, 0, right, 0);
    }

    QLabel *m_prefix = nullptr;
    QLabel *m_suffix = nullptr;
};

// The unit's code, its name when it has none.
QString codeOrName(const ItemUnitModel &unit)
{
    return unit.unitCode.isEmpty() ? unit.unitName : unit.unitCode;
}

// A unit named Kilogram with the code kg reads "Kilogram (kg)"; without a code the name stands
// alone.
QString unitEntryText(const ItemUnitModel &unit)
{
    return unit.unitCode.isEmpty() ? unit.unitName : unit.unitName + QStringLiteral(" (") + unit.unitCode + u')';
}

// Shows `text` in `label` and the label only while the text is not empty;
// nothing happens when both are as they were.
void showHelperLine(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
    if (label->isVisibleTo(label->parentWidget()) != !text.isEmpty())
        label->setVisible(!text.isEmpty());
}

// What one unit picker shows besides the form's unit list.
struct UnitPickerState {
    // The placeholder while no unit is selected; the loading text takes its place during a load.
    QString hint;
    std::optional<ItemUnitModel> value;
    // The unit to list first. It is moved, not added: a unit the form does not offer stays out of
    // the list.
    std::optional<ItemUnitModel> leading;
    // False disables the box, for a choice that has to wait for another one.
    bool choosable = true;

    bool operator==(const UnitPickerState &) const = default;
};

// A drop-down over the form's inventory units. The first time it is on
// screen it asks the form to load them; the two pickers share that load.
class InventoryUnitPicker : public QWidget {
public:
    // The picker does not keep the choice itself: a pick goes out through onChanged, and what the
    // box selects is read back through state on each refresh. Both controllers are watched, as the
    // form supplies the unit list and its loading flag and the stock supplies the chosen units.
    InventoryUnitPicker(ItemFormController &form, ItemInventoryController &stock, const QString &label,
                        std::function<UnitPickerState()> state,
                        std::function<void(const std::optional<ItemUnitModel> &)> onChanged, QWidget *parent)
        : QWidget(parent), m_form(form), m_state(std::move(state)), m_onChanged(std::move(onChanged))
    {
        QVBoxLayout *column = managemenu::field::labelledColumn(this, label);
        m_box = new QComboBox(this);
        m_box->setMinimumHeight(42);
        m_box->setAccessibleName(label);
        // Long unit names are cut rather than widening the column.
        m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_box->setMinimumContentsLength(6);
        m_box->view()->setTextElideMode(Qt::ElideRight);
        column->addWidget(m_box);
        column->addStretch(1);
        // activated comes from the user's choice, not from setCurrentIndex(), so refresh() cannot
        // set off onChanged. The index is used directly on m_entries, which must therefore keep
        // the order of the box's rows.
        connect(m_box, &QComboBox::activated, this, [this](int index) {
            if (index >= 0 && index < m_entries.size() && m_onChanged)
                m_onChanged(m_entries.at(index));
        });
        connect(&form, &ItemFormController::changed, this, &InventoryUnitPicker::refresh);
        connect(&stock, &ItemInventoryController::changed, this, &InventoryUnitPicker::refresh);
        refresh();
    }

    QComboBox *box() const { return m_box; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_askedForUnits)
            return;
        m_askedForUnits = true;
        // Runs from the event loop, once the show event is over. With this as the context Qt drops
        // the call if the picker is deleted first, as can happen when InventoryStockFields
        // replaces its grid.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible())
                return;
            auto loading = m_form.loadInventoryUnitsIfNeeded();
            Q_UNUSED(loading);
        });
    }

private:
    // Brings the box in line with the form's units and the state callback, touching it only if one
    // of them differs from the last refresh.
    void refresh()
    {
        const UnitPickerState state = m_state();
        const bool loading = m_form.isLoadingInventoryUnits();
        QList<ItemUnitModel> entries = m_form.inventoryUnits();
        // With kg, g and box in the list and box leading, the rows become box, kg, g.
        if (state.leading && entries.contains(*state.leading)) {
            entries.removeAll(*state.leading);
            entries.prepend(*state.leading);
        }
        // m_shown makes the first call go through even when the state equals the default one;
        // otherwise the placeholder and the enabled flag would never be set.
        if (m_shown && m_shownState == state && m_shownLoading == loading && m_entries == entries)
            return;
        m_shown = true;
        m_shownState = state;
        m_shownLoading = loading;
        // Clearing, filling and selecting make the box report index changes; they are held back so
        // that a refresh does not look like a new choice to a listener.
        const QSignalBlocker quiet(m_box);
        // m_entries and the rows are replaced together, because the activated handler looks up one
        // by the index of the other.
        if (entries != m_entries) {
            m_entries = entries;
            m_box->clear();
            for (const ItemUnitModel &unit : std::as_const(m_entries))
                m_box->addItem(unitEntryText(unit));
        }
        m_box->setPlaceholderText(loading ? l10n::tr("managemenu_loading_units") : state.hint);
        // No value, or a value missing from the list, gives -1 and shows the placeholder. The
        // value stays with the controller, so a refresh after the units have arrived selects it.
        m_box->setCurrentIndex(state.value ? int(m_entries.indexOf(*state.value)) : -1);
        // A picker without an onChanged callback stays disabled, since a pick would have nowhere
        // to go.
        m_box->setEnabled(m_onChanged && state.choosable && !loading);
    }

    ItemFormController &m_form;
    std::function<UnitPickerState()> m_state;
    std::function<void(const std::optional<ItemUnitModel> &)> m_onChanged;
    QComboBox *m_box;
    QList<ItemUnitModel> m_entries;
    UnitPickerState m_shownState;
    bool m_shownLoading = false;
    bool m_shown = false;
    bool m_askedForUnits = false;
};

// A stock field whose affixes, lock and helper line follow the record: each
// is set again only when its text changes.
class StockFieldWithLine : public QWidget {
public:
    // All that can change about the field apart from its text, gathered in one value so that a
    // single comparison decides whether to touch the widgets.
    struct Look {
        QString prefix;
        QString suffix;
        bool readOnly = false;
        QString helper;   // empty: no helper line

        bool operator==(const Look &) const = default;
    };

    // look is called on each stockFieldsChanged and must stay callable as long as this widget
    // lives. The helper's object name is built from name: conversionField gets
    // conversionFieldHelper.
    StockFieldWithLine(ItemInventoryController &stock, FormText &text, const QString &label, const QString &hint,
                       const QString &name, std::function<Look()> look, QWidget *parent)
        : QWidget(parent), m_look(std::move(look))
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_field = new InventoryTextField(text, label, InventoryTextField::Kind::number, this);
        m_field->setHint(hint);
        m_field->lineEdit()->setObjectName(name);
        column->addWidget(m_field);
        m_helper = new InventoryHelperText(QString(), this);
        m_helper->setObjectName(name + QStringLiteral("Helper"));
        // Qt shows a child that was never hidden explicitly along with its parent, and
        // showHelperLine() leaves a line alone that already counts as hidden. Without this call an
        // empty line could appear and take up height.
        m_helper->hide();
        column->addWidget(m_helper);
        connect(&stock, &ItemInventoryController::stockFieldsChanged, this, &StockFieldWithLine::refresh);
        refresh();
    }

private:
    void refresh()
    {
        const Look look = m_look();
        // m_shown is empty until the first refresh, which therefore always applies its look.
        if (m_shown && look == *m_shown)
            return;
        m_field->setPrefix(look.prefix);
        m_field->setSuffix(look.suffix);
        m_field->setReadOnly(look.readOnly);
        showHelperLine(m_helper, look.helper);
        m_shown = look;
    }

    std::function<Look()> m_look;
    InventoryTextField *m_field;
    QLabel *m_helper;
    std::optional<Look> m_shown;
};

// The SKU: a code field whose hint is made from the item name as typed.
class StockSkuField : public QWidget {
public:
    StockSkuField(ItemFormController &form, ItemInventoryController &stock, QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *field =
            new InventoryTextField(stock.skuText(), l10n::tr("managemenu_sku"), InventoryTextField::Kind::code, this);
        field->lineEdit()->setObjectName(QStringLiteral("skuField"));
        column->addWidget(field);
        column->addWidget(new InventoryHelperText(l10n::tr("managemenu_sku_helper"), this));
        const auto hint = [field](const QString &name) { field->setHint(inventorytext::skuPlaceholder(name)); };
        // The name feeds only the placeholder; the SKU text itself is not written. With field as
        // the context the connection ends when the field is destroyed.
        connect(&form.nameText(), &FormText::textChanged, field, hint);
        // The signal reports later changes only, so a name already there is applied by hand.
        hint(form.nameText().text());
    }
};

}   // namespace

QString inventoryRequiredLabel(const char *key)
{
    return l10n::tr(key) + QStringLiteral("*");
}

// The space parts the currency from the amount. Without a shop currency the result is empty, and
// the field then shows no prefix and reserves no room for one.
QString inventoryCurrencyPrefix()
{
    const std::optional<QString> currency = AppPref::getShopCurrency();
    return currency && !currency->isEmpty() ? *currency + QStringLiteral(" ") : QString();
}

InventoryResponsiveGrid::InventoryResponsiveGrid(int maxColumns, int minItemWidth, QWidget *parent) : QWidget(parent)
{
    // The limits keep the layout's numbers positive, whatever the caller passes. The layout
    // becomes this widget's own, which addWidget() relies on.
    new InventoryGridLayout(qMax(1, maxColumns), qMax(1, minItemWidth), this);
}

void InventoryResponsiveGrid::addWidget(QWidget *child)
{
    layout()->addWidget(child);
}

// n columns need n * minItemWidth + (n - 1) * gap; adding one gap to the width turns that into a
// plain division. With a minimum of 200, a width of 848 gives 864 / 216 = 4 columns and 847 gives
// 3. A grid narrower than one item still gets one column.
int InventoryResponsiveGrid::columnsFor(int width, int maxColumns, int minItemWidth)
{
    return qBound(1, (width + kGridGap) / (minItemWidth + kGridGap), qMax(1, maxColumns));
}

// Shares out what the gaps leave. The division drops the remainder: at 850 with 4 columns each
// item gets 802 / 4 = 200, and 2 pixels stay free at the right.
int InventoryResponsiveGrid::itemWidthFor(int width, int columns)
{
    return (width - kGridGap * (columns - 1)) / qMax(1, columns);
}

InventoryHelperText::InventoryHelperText(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setProperty("role", "itemOptionText");
    // Wrapping makes the height depend on the width, which is why the grid asks its items for
    // their height at the column width.
    setWordWrap(true);
    setContentsMargins(4, 4, 0, 0);
}

InventoryInfoTip::InventoryInfoTip(const QString &message, QWidget *parent) : QWidget(parent), m_message(message)
{
    setFixedSize(16, 16);
    setCursor(Qt::PointingHandCursor);
    setToolTip(message);
    setAccessibleName(message);
    setObjectName(QStringLiteral("inventoryInfoTip"));
}

void InventoryInfoTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = theme::color(theme::kGrey500);
    painter.setPen(QPen(ink, 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(7.1, 3.6, 1.8, 1.8));
    painter.drawRoundedRect(QRectF(7.2, 6.6, 1.6, 5.8), 0.8, 0.8);
}

void InventoryInfoTip::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Long messages wrap at the tip's width; short ones keep their own.
    QString shown = m_message.toHtmlEscaped();
    // The width is measured on the plain message, as escaped characters would count for more than
    // they show. The message is put in by the last arg() call, so a percent mark with a digit
    // inside it is not taken for a placeholder.
    if (fontMetrics().horizontalAdvance(m_message) > kTipWidth)
        shown = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kTipWidth).arg(shown);
    // QToolTip wants global coordinates; the point is the middle of the icon's lower edge. The tip
    // goes away after 4000 milliseconds.
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), shown, this, {}, 4000);
}

// Both widgets become children of this one and are destroyed with it. helper may be null, field
// may not.
InventoryFieldWithHelper::InventoryFieldWithHelper(QWidget *field, QWidget *helper, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    field->setParent(this);
    column->addWidget(field);
    if (helper) {
        helper->setParent(this);
        column->addWidget(helper);
    }
}

InventoryCardFrame::InventoryCardFrame(QWidget *parent) : QFrame(parent)
{
    m_fill = theme::color(theme::kWhite);
    m_border = theme::color(theme::kGrey300);
}

// Compares before storing, so callers can pass their colours on every refresh without causing a
// repaint.
void InventoryCardFrame::setColors(const QColor &fill, const QColor &border, double borderWidth)
{
    if (fill == m_fill && border == m_border && borderWidth == m_borderWidth)
        return;
    m_fill = fill;
    m_border = border;
    m_borderWidth = borderWidth;
    update();
}

void InventoryCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, m_borderWidth));
    painter.setBrush(m_fill);
    // A pen draws half its width to either side of the path, so the path moves in by that half; a
    // border of 2 is inset by 1 and stays whole inside the widget.
    const double inset = m_borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

// The order matters: upper case comes first because the last pattern drops lower case letters, and
// blanks become dashes before that pattern would delete them. A run of blanks gives one dash: "ab
// c#1" turns into "AB  C#1", then "AB-C#1", then "AB-C1".
QString SkuInputFormatter::format(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression others(QStringLiteral("[^A-Z0-9_-]"));
    QString formatted = text.toUpper();
    formatted.replace(blanks, QStringLiteral("-"));
    formatted.remove(others);
    return formatted;
}

// Corrects the input instead of refusing it: the line edit takes back both the changed text and
// the position. When the text had to change, the cursor goes to its end, a position that exists
// even if characters were dropped; otherwise it stays put.
QValidator::State SkuInputFormatter::validate(QString &input, int &pos) const
{
    const QString formatted = format(input);
    if (formatted != input) {
        input = formatted;
        pos = int(formatted.size());
    }
    return Acceptable;
}

// Ties a line edit to a FormText in both directions: edits are written to the text, and changes
// made elsewhere are shown in the line.
InventoryTextField::InventoryTextField(FormText &text, const QString &label, Kind kind, QWidget *parent)
    : QWidget(parent), m_text(&text), m_kind(kind), m_error(new QLabel(this))
{
    QVBoxLayout *column = managemenu::field::labelledColumn(this, label);
    m_line = new AffixLineEdit(this);
    m_line->setText(text.text());
    m_line->setMinimumHeight(42);
    m_line->setAccessibleName(label);
    managemenu::field::setFace(m_line);
    // A hint for on-screen keyboards; it does not limit what can be typed. The decimal formatter
    // does that on each edit.
    if (kind == Kind::number)
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (kind == Kind::code)
        m_line->setValidator(new SkuInputFormatter(m_line));
    column->addWidget(m_line);
    managemenu::field::addErrorLine(column, m_error);
    // Giving focus to this widget puts the cursor in its line edit.
    setFocusProxy(m_line);

    // textEdited is emitted for the user's edits but not for setText(), so a value coming from the
    // FormText is not sent back to it.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // A row removed from the batch editor takes its texts along first.
        if (m_text)
            m_text->setText(m_kind == Kind::number ? kStockDecimals.applyTo(m_line) : typed);
    });
    connect(&text, &FormText::textChanged, this, [this](const QString &value) {
        // setText() moves the cursor to the end and clears the undo history, so it must not run
        // for the value the user has just typed.
        if (m_line->text() != value)
            m_line->setText(value);
    });
    // The keyboard's next action.
    connect(m_line, &QLineEdit::returnPressed, this, [this] {
        // Return leaves the focus in a code field and moves it on from the other kinds.
        if (m_kind != Kind::code)
            focusNextChild();
    });
}

void InventoryTextField::setHint(const QString &hint)
{
    m_line->setPlaceholderText(hint);
}

void InventoryTextField::setPrefix(const QString &prefix)
{
    // An unchecked cast, valid because the constructor creates m_line as an AffixLineEdit;
    // setSuffix() depends on the same.
    static_cast<AffixLineEdit *>(m_line)->setAffix(true, prefix);
}

void InventoryTextField::setSuffix(const QString &suffix)
{
    static_cast<AffixLineEdit *>(m_line)->setAffix(false, suffix);
}

// Changes the text colour together with the lock. A call that repeats the present state returns
// early and leaves the palette as it is.
void InventoryTextField::setReadOnly(bool readOnly)
{
    if (m_line->isReadOnly() == readOnly)
        return;
    m_line->setReadOnly(readOnly);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Text, theme::color(readOnly ? kReadOnlyText : theme::kTextPrimary));
    m_line->setPalette(palette);
}

void InventoryTextField::setError(const std::optional<QString> &error)
{
    managemenu::field::showError(m_error, m_line, error);
}

// The two controllers are kept by reference and must outlive this widget.
InventoryStockFields::InventoryStockFields(ItemFormController &form, ItemInventoryController &stock, QWidget *parent)
    : QWidget(parent), m_form(form), m_stock(stock)
{
    setObjectName(QStringLiteral("inventoryStockFields"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&stock, &ItemInventoryController::changed, this, &InventoryStockFields::rebuild);
    rebuild();
}

// Creates the fields that apply to the present stock. With purchase and selling both on and no
// saved stock that makes seven, in rows of four and three when the grid is wide enough; with
// selling alone and saved stock it makes three.
void InventoryStockFields::rebuild()
{
    const std::tuple<bool, bool, bool> shown{m_stock.purchaseApplies(), m_stock.hasSavedStock(),
                                             m_stock.sellingApplies()};
    // The signal also comes for changes that leave the set of fields alone. A new grid would then
    // take focus and cursor from the field being edited.
    if (m_shown == shown)
        return;
    m_shown = shown;
    // The signal may have started in a picker inside this grid, whose handler is still running, so
    // the grid cannot be deleted at once. It is hidden now so that it does not show beside its
    // successor until the event loop removes it.
    if (m_grid) {
        layout()->removeWidget(m_grid);
        m_grid->hide();
        m_grid->deleteLater();
    }
    m_grid = new InventoryResponsiveGrid(4, 200, this);
    layout()->addWidget(m_grid);
    const auto [purchase, savedStock, selling] = shown;
    // The callbacks below copy this pointer. They outlive this call, so they must not refer to its
    // local variables.
    ItemInventoryController *stock = &m_stock;
    InventoryResponsiveGrid *grid = m_grid;

    if (purchase) {
        auto *picker = new InventoryUnitPicker(
            m_form, *stock, inventoryRequiredLabel("managemenu_purchase_unit"),
            [stock] {
                return UnitPickerState{l10n::tr("managemenu_select_unit"), stock->purchaseUnit(), {}, true};
            },
            [stock](const std::optional<ItemUnitModel> &unit) { stock->setPurchaseUnit(unit); }, grid);
        picker->box()->setObjectName(QStringLiteral("purchaseUnitPicker"));
        grid->addWidget(picker);
    }
    if (selling) {
        auto *picker = new InventoryUnitPicker(
            m_form, *stock, inventoryRequiredLabel("managemenu_selling_unit"),
            [stock] {
                // While purchasing applies, the selling unit waits for the purchase unit; with
                // selling alone it can be chosen at once. The purchase unit is passed as the
                // leading entry, so that it heads the list.
                const bool waits = stock->purchaseApplies() && !stock->purchaseUnit();
                return UnitPickerState{
                    l10n::tr(waits ? "managemenu_select_purchase_unit_first" : "managemenu_select_unit"),
                    stock->sellingUnit(), stock->purchaseUnit(), !waits};
            },
            [stock](const std::optional<ItemUnitModel> &unit) { stock->setSellingUnit(unit); }, grid);
        picker->box()->setObjectName(QStringLiteral("sellingUnitPicker"));
        grid->addWidget(picker);
    }
    // A conversion needs both units. With the labels box and pcs the field reads "1 box = 12 pcs",
    // where 12 is the typed part, and it is read-only while the conversion is locked.
    if (purchase && selling) {
        grid->addWidget(new StockFieldWithLine(
            *stock, stock->conversionText(), inventoryRequiredLabel("managemenu_conversion_quantity"),
            QStringLiteral("0"), QStringLiteral("conversionField"),
            [stock] {
                return StockFieldWithLine::Look{QStringLiteral("1 ")
                                                    + ItemInventoryController::shortLabel(stock->purchaseUnit())
                                                    + QStringLiteral(" = "),
                                                ItemInventoryController::shortLabel(stock->sellingUnit()),
                                                stock->isConversionLocked(), inventorytext::conversionNote(*stock)};
            },
            grid));
    }
    if (purchase) {
        // Read once for each rebuild and copied into the callback, so later refreshes of the field
        // keep this currency.
        const QString currency = inventoryCurrencyPrefix();
        grid->addWidget(new StockFieldWithLine(
            *stock, stock->purchasePriceText(), inventoryRequiredLabel("managemenu_purchase_unit_price"),
            QStringLiteral("0.00"), QStringLiteral("purchasePriceField"),
            [stock, currency] {
                return StockFieldWithLine::Look{currency,
                                                QStringLiteral("/ ")
                                                    + ItemInventoryController::shortLabel(stock->purchaseUnit()),
                                                false,
                                                {}};
            },
            grid));
    }
    // Offered only until a stock has been saved; from then on the field is left out.
    if (!savedStock) {
        grid->addWidget(new StockFieldWithLine(
            *stock, stock->openingStockText(), inventoryRequiredLabel("managemenu_opening_stock"), QStringLiteral("0"),
            QStringLiteral("openingStockField"),
            [stock] {
                return StockFieldWithLine::Look{{},
                                                ItemInventoryController::shortLabel(stock->stockUnit()),
                                                false,
                                                inventorytext::openingStockHelper(*stock)};
            },
            grid));
    }
    grid->addWidget(new StockFieldWithLine(
        *stock, stock->lowStockText(), inventoryRequiredLabel("managemenu_low_stock_alert"), QStringLiteral("0"),
        QStringLiteral("lowStockField"),
        [stock] {
            return StockFieldWithLine::Look{{},
                                            ItemInventoryController::shortLabel(stock->alertUnit()),
                                            false,
                                            inventorytext::lowStockHelper(*stock)};
        },
        grid));
    grid->addWidget(new StockSkuField(m_form, *stock, grid));
}

InventoryConversionSummary::InventoryConversionSummary(ItemInventoryController &stock, QWidget *parent)
    : QWidget(parent), m_stock(stock)
{
    setObjectName(QStringLiteral("inventoryConversionSummary"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(this);
    card->setProperty("role", "itemLimitCard");
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *title = new QLabel(l10n::tr("managemenu_conversion"), card);
    title->setProperty("role", "itemFieldLabelStrong");
    column->addWidget(title);
    m_lines = new QWidget(card);
    // refresh() fetches this layout through m_lines, so it has to be in place before the first
    // call below.
    new WrapLayout(24, 6, m_lines);
    column->addWidget(m_lines);
    connect(&stock, &ItemInventoryController::stockFieldsChanged, this, &InventoryConversionSummary::refresh);
    refresh();
}

void InventoryConversionSummary::refresh()
{
    const QList<std::pair<QString, QString>> entries = inventorytext::conversionSummary(m_stock);
    if (m_shown == entries)
        return;
    m_shown = entries;
    QLayout *lines = m_lines->layout();
    // Deleting a layout item does not delete its widget, so the two are disposed of separately.
    // The widget is hidden at once, as deleteLater() acts only when control is back in the event
    // loop.
    while (QLayoutItem *item = lines->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (entries.isEmpty()) {
        auto *empty = new QLabel(l10n::tr("managemenu_conversion_empty"), m_lines);
        empty->setObjectName(QStringLiteral("conversionEmpty"));
        empty->setProperty("role", "itemOptionText");
        empty->setWordWrap(true);
        lines->addWidget(empty);
        return;
    }
    for (const auto &[label, value] : entries) {
        // Caption and value share one widget, so that wrapping moves them to the next line
        // together.
        auto *entry = new QWidget(m_lines);
        entry->setObjectName(QStringLiteral("conversionEntry"));
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *caption = new QLabel(label + QStringLiteral(": "), entry);
        caption->setProperty("role", "itemFieldLabel");
        row->addWidget(caption);
        auto *amount = new QLabel(value, entry);
        amount->setObjectName(QStringLiteral("conversionValue"));
        amount->setProperty("role", "itemOptionTitle");
        row->addWidget(amount);
        lines->addWidget(entry);
    }
}

namespace inventorytext {

// The first case that fits decides: the same unit, then a fixed factor, then units of different
// dimensions, and last a factor of the user's own. With a unit missing the text is empty, which
// hides the helper line.
QString conversionNote(const ItemInventoryController &stock)
{
    const std::optional<ItemUnitModel> &purchase = stock.purchaseUnit();
    const std::optional<ItemUnitModel> &selling = stock.sellingUnit();
    if (!purchase || !selling)
        return {};
    if (*purchase == *selling)
        return l10n::tr("managemenu_conversion_same_unit");
    if (InventoryUnitConversion::fixedFactor(purchase, selling))
        return l10n::tr("managemenu_conversion_standard");
    const l10n::ManageMenuKeys keys;
    if (InventoryUnitConversion::isCrossDimension(purchase, selling))
        return keys.conversionCrossDimension(purchase->unitName.toLower(), selling->unitName.toLower());
    return keys.conversionCustom(codeOrName(*selling), purchase->unitName.toLower());
}

QString openingStockHelper(const ItemInventoryController &stock)
{
    const std::optional<double> opening = stock.openingStock();
    // Opening stock is counted in purchase units here and shown in selling units: 5 at a
    // conversion of 12 gives 60. Without a conversion or an amount the general help is used.
    if (stock.hasValidConversion() && opening) {
        return l10n::ManageMenuKeys().openingStockConverted(
            ItemInventoryController::shortLabel(stock.purchaseUnit()),
            ItemInventoryController::formatQuantity(*opening * stock.conversion().value_or(0)),
            ItemInventoryController::shortLabel(stock.sellingUnit()));
    }
    return l10n::tr(stock.purchaseApplies() ? "managemenu_opening_stock_helper"
                                            : "managemenu_opening_stock_helper_selling");
}

QString lowStockHelper(const ItemInventoryController &stock)
{
    const std::optional<double> alert = stock.lowStock();
    const l10n::ManageMenuKeys keys;
    // With only one side in use there is nothing to convert, so the alert is shown in that side's
    // own unit, or the general help while the amount or the unit is missing.
    if (!stock.purchaseApplies() || !stock.sellingApplies()) {
        const std::optional<ItemUnitModel> &unit = stock.sellingApplies() ? stock.sellingUnit() : stock.purchaseUnit();
        if (!alert || !unit)
            return l10n::tr(stock.sellingApplies() ? "managemenu_low_stock_helper"
                                                   : "managemenu_low_stock_helper_purchase");
        return keys.lowStockSameUnit(ItemInventoryController::formatQuantity(*alert), codeOrName(*unit));
    }
    // The code below divides by the conversion and reads both units without a check of its own, so
    // it relies on this test having turned away a zero conversion or a missing unit.
    if (!stock.hasValidConversion() || !alert)
        return l10n::tr("managemenu_low_stock_helper");
    const double conversion = stock.conversion().value_or(0);
    const QString selling = ItemInventoryController::shortLabel(stock.sellingUnit());
    if (*stock.purchaseUnit() == *stock.sellingUnit() && conversion == 1)
        return keys.lowStockSameUnit(ItemInventoryController::formatQuantity(*alert), selling);
    // The alert is counted in selling units and divided back: 24 at a conversion of 12 is shown as
    // 2 purchase units.
    return keys.lowStockConverted(selling, ItemInventoryController::formatQuantity(*alert / conversion),
                                  ItemInventoryController::shortLabel(stock.purchaseUnit()));
}

// Keeps plain Latin letters and digits, at most eight: "Green Tea 500g" gives GREENTEA. Blanks are
// dropped here, not turned into dashes as in SkuInputFormatter, and a name with nothing to keep
// gives ITEM.
QString skuPlaceholder(const QString &itemName)
{
    QString kept;
    for (const QChar c : itemName) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            kept += c.toUpper();
    }
    if (kept.isEmpty())
        return QStringLiteral("ITEM");
    return kept.left(8);
}

QList<std::pair<QString, QString>> conversionSummary(const ItemInventoryController &stock)
{
    // An empty list makes InventoryConversionSummary show its empty text. The test must stay
    // first, as the code below divides by the conversion and reads the purchase unit directly.
    if (!stock.hasValidConversion())
        return {};
    const double conversion = stock.conversion().value_or(0);
    const QString purchase = ItemInventoryController::shortLabel(stock.purchaseUnit());
    const QString selling = ItemInventoryController::shortLabel(stock.sellingUnit());
    const auto quantity = [](double value) { return ItemInventoryController::formatQuantity(value); };
    // One to four entries, depending on which amounts are filled in. With a conversion of 12, an
    // opening stock of 5 and a price of 24 they show 1 = 12, 5 = 60, a cost of 24 / 12 = 2 for one
    // selling unit and a stock value of 24 * 5 = 120.
    QList<std::pair<QString, QString>> entries;
    entries.append({l10n::tr("managemenu_conversion_unit"), QStringLiteral("1 ") + stock.purchaseUnit()->unitName
                                                                + QStringLiteral(" = ") + quantity(conversion) + u' '
                                                                + selling});
    const std::optional<double> opening = stock.openingStock();
    const std::optional<double> price = stock.purchasePrice();
    if (opening) {
        entries.append(
            {l10n::tr("managemenu_conversion_stock"), quantity(*opening) + u' ' + purchase + QStringLiteral(" = ")
                                                          + quantity(*opening * conversion) + u' ' + selling});
    }
    if (price)
        entries.append(
            {l10n::ManageMenuKeys().conversionCostPer(selling), CurrencyFormatter::toCurrency(*price / conversion)});
    // Price and opening stock both count in purchase units, so the conversion plays no part in the
    // value.
    if (opening && price)
        entries.append(
            {l10n::tr("managemenu_conversion_stock_value"), CurrencyFormatter::toCurrency(*price * *opening)});
    return entries;
}

}   // namespace inventorytext

}   // namespace manageitem
