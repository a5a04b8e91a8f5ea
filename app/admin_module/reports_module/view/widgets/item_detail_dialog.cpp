/*
 * Shows the items of one order in a two-column table inside a scroll area, under a title and above
 * a close button. The dialog keeps a reference to the item source, not a copy, so that source must
 * outlive it. Rows are read when the dialog is built and again at each showing, and the scroll
 * area's minimum height is then matched to the table. Both close controls go through reject.
 */
#include "admin_module/reports_module/view/widgets/item_detail_dialog.h"

#include "admin_module/reports_module/controller/order_item_detail.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace reports {

namespace {

// Below this a quarter of the window leaves no room for the two columns.
constexpr int kNarrowest = 300;

// Prefers the weight text and falls back to the quantity when the weight is null, has no text form
// or is exactly "0 ". The comparison includes the trailing blank, so "1.5 kg" is shown as it
// stands while "0 " gives the quantity.
QString quantityText(const Json &item)
{
    const Json &weight = textform::at(item, "weight_unit");
    const std::optional<QString> unit = textform::textOf(weight);
    // The server writes "0 " for an item that was not weighed.
    if (weight.is_null() || !unit || *unit == QLatin1String("0 "))
        return textform::text(item, "quantity");
    return *unit;
}

// Name and quantity in widths of 2 : 1, in the server's order.
class ItemTable : public ReportTable<Json> {
public:
    explicit ItemTable(QWidget *parent) : ReportTable<Json>(columns(), {}, parent)
    {
        // Sorting stays off to keep the rows in the order they were handed over.
        setSortingEnabled(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setStretchLastSection(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

private:
    static QList<RecordColumn<Json>> columns()
    {
        RecordColumn<Json> name;
        name.headerKey = QStringLiteral("item_name");
        name.text = [](const Json &item) { return textform::text(item, "item_name"); };
        RecordColumn<Json> quantity;
        quantity.headerKey = QStringLiteral("quantity");
        quantity.text = quantityText;
        quantity.alignment = Qt::AlignCenter;
        return {name, quantity};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ReportTable<Json>::resizeEvent(event);
        // Recomputed at each resize because the header sections are fixed. A viewport of 300 gives
        // the name 200, and the stretched last section takes the remaining 100.
        setColumnWidth(0, viewport()->width() * 2 / 3);
    }
};

}   // namespace

ItemDetailDialog::ItemDetailDialog(const OrderItemDetail &items, QWidget *parent)
    : QDialog(parent), m_items(items), m_table(nullptr), m_closeIcon(nullptr), m_closeButton(nullptr)
{
    setObjectName(QStringLiteral("itemDetailDialog"));
    if (parent) {
        const int window = parent->window()->width();
        // A quarter of the window, but at least kNarrowest, and never so wide that less than 32
        // pixels of the window are left over. A window of 2000 gives 500, one of 1000 gives 300
        // instead of 250, and one of 320 gives 288. The inner maximum of 1 keeps the width
        // positive in a tiny window.
        setFixedWidth(std::min(std::max(window / 4, kNarrowest), std::max(window - 32, 1)));
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    // Offsets the close icon on the other side, so the centred title sits near the middle of the
    // dialog.
    top->addSpacing(28);
    auto *title = new QLabel(l10n::tr("order_details"), this);
    title->setObjectName(QStringLiteral("itemDetailTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setTextFormat(Qt::PlainText);
    QFont bold = AppTextStyles::semiBold(18).font;
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    top->addWidget(title, 1);
    m_closeIcon = dialogparts::circleCloseButton(this);
    connect(m_closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(m_closeIcon);
    layout->addLayout(top);

    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table = new ItemTable(scroller);
    // The scroll area moves the table into its viewport, which is why refresh climbs two parents
    // to find the scroll area again.
    scroller->setWidget(m_table);
    // Three fifths of the window's height, but at least 160: a window of 600 allows 360, one of
    // 200 still allows 160.
    if (parent)
        scroller->setMaximumHeight(std::max(160, parent->window()->height() * 3 / 5));
    layout->addWidget(scroller);

    m_closeButton = new QPushButton(l10n::tr("close"), this);
    m_closeButton->setObjectName(QStringLiteral("itemDetailClose"));
    m_closeButton->setProperty("variant", "primary");
    m_closeButton->setAutoDefault(false);
    m_closeButton->setMinimumHeight(40);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_closeButton);
    refresh();
}

ItemDetailDialog *ItemDetailDialog::open(QWidget *context, const OrderItemDetail &items)
{
    auto *dialog = new ItemDetailDialog(items, context ? context->window() : nullptr);
    dialogparts::presentDismissible(dialog, context);
    return dialog;
}

void ItemDetailDialog::showEvent(QShowEvent *event)
{
    // The source may have loaded other items since the constructor ran, so the rows are read again
    // before the dialog appears.
    refresh();
    QDialog::showEvent(event);
}

void ItemDetailDialog::refresh()
{
    // The cast holds because the constructor puts nothing but an ItemTable in m_table. Rows must
    // be set before the height is read below.
    static_cast<ItemTable *>(m_table)->setRows(m_items.items());
    // Only the height the rows need, up to the scroller's limit.
    if (auto *scroller = qobject_cast<QScrollArea *>(m_table->parentWidget()->parentWidget()))
        scroller->setMinimumHeight(std::min(m_table->height(), scroller->maximumHeight()));
}

}   // namespace reports
