/*
 * Lets a shop owner choose and order the items of a featured list, best selling or recommended.
 * The chooser ticks items by category and the page shows the picked ones in order; both read the
 * same provider and hand edits back to it. The provider's changed signal then makes them redraw,
 * so neither updates the other directly. A wide page shows the two side by side, while a narrow
 * one opens the chooser on a screen of its own.
 */
#include "admin_module/bio_link/view/widget/item_section/bio_link_item_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_item_provider.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace {

// The list type is the English wire value; these are what the owner reads.
QString listTitle(const QString &listType)
{
    return biolink::BioLinkItemProvider::isBestSelling(listType) ? l10n::tr("bio_link_best_selling")
                                                                 : l10n::tr("bio_link_recommend");
}

QString listHeading(const QString &listType)
{
    return biolink::BioLinkItemProvider::isBestSelling(listType) ? l10n::tr("bio_link_best_selling_items")
                                                                 : l10n::tr("bio_link_recommend_list_items");
}

}   // namespace
#include <QVBoxLayout>

namespace biolink {

BioLinkAllItemWidget::BioLinkAllItemWidget(BioLinkItemProvider &provider, const QString &listType, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_listType(listType)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(listHeading(listType), this));
    m_count = new QLabel(this);
    m_count->setStyleSheet(QStringLiteral("color:#E53935;"));
    column->addWidget(m_count);
    column->addWidget(divider(this));
    auto *inner = new QWidget(this);
    m_categories = new QVBoxLayout(inner);
    m_categories->setContentsMargins(0, 0, 0, 0);
    m_categories->setSpacing(8);
    column->addWidget(scrollingArea(inner, this), 1);
    connect(&m_provider, &BioLinkItemProvider::changed, this, [this] { refresh(); });
    refresh();
}

// Rebuilds the cards from the provider's data. Which categories are open is kept by name in
// m_open, outside the cards, so it survives the rebuild.
void BioLinkAllItemWidget::refresh()
{
    static_cast<QLabel *>(m_count)->setText(
        l10n::tr("bio_link_select_minimum_4_items_from_below_1").arg(m_provider.selectedItems().size()));
    // takeAt() returns null once the layout is empty, which ends the loop, and it hands the item
    // to the caller, hence the delete. The stretch at the end has no widget. Cards go through
    // deleteLater() because the rebuild can start from a click on a check box inside one of them.
    while (QLayoutItem *item = m_categories->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const auto &[name, items] : m_provider.categoryItems()) {
        // Counted for closed categories too, so a title such as "Drinks (2)" tells of ticks that
        // are out of sight.
        const int ticked = int(std::count_if(items.begin(), items.end(), [](const auto &i) { return i.isSelected; }));
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("bioLinkCategoryCard"));
        card->setStyleSheet(QStringLiteral("#bioLinkCategoryCard{border:1px solid #E0E0E0;border-radius:8px;}"));
        auto *cardColumn = new QVBoxLayout(card);
        const bool open = m_open.contains(name);
        auto *title = new QToolButton(card);
        title->setObjectName(QStringLiteral("bioLinkCategoryTitle"));
        // "&" would mark a shortcut letter in a button's text.
        title->setText((open ? QStringLiteral("▾  ") : QStringLiteral("▸  "))
                       + QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"))
                       + (ticked > 0 ? QStringLiteral(" (%1)").arg(ticked) : QString()));
        title->setStyleSheet(QStringLiteral("QToolButton{border:none;font-weight:600;text-align:left;}"));
        title->setToolButtonStyle(Qt::ToolButtonTextOnly);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The click handler outlives this loop and the list it reads, so it needs its own copy of
        // the name.
        const QString category = name;
        connect(title, &QToolButton::clicked, this, [this, category] {
            if (m_open.contains(category))
                m_open.remove(category);
            else
                m_open.insert(category);
            // Waits for the event loop, as the rebuild disposes of the very button whose click is
            // still being handled.
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        cardColumn->addWidget(title);
        if (open) {
            for (int i = 0; i < items.size(); ++i) {
                auto *check = new QCheckBox(QStringLiteral("  ") + items[i].itemName, card);
                check->setObjectName(QStringLiteral("bioLinkItemCheck"));
                check->setChecked(items[i].isSelected);
                // setChecked() above doesn't emit clicked, so drawing the ticks sends nothing
                // back. The item is named by its category and its index there, so the rows must be
                // rebuilt when the provider's lists change.
                connect(check, &QCheckBox::clicked, this, [this, category, i] {
                    // QCoro starts a task at once and lets it run on when the Task object is
                    // dropped, so nothing here waits for the result.
                    auto choosing = m_provider.updateItemSelection(category, i);
                    Q_UNUSED(choosing);
                });
                cardColumn->addWidget(check);
            }
        }
        m_categories->addWidget(card);
    }
    m_categories->addStretch(1);
}

// The title is worked out from listType before the move empties it, since the base class is
// initialised first. changed runs update() and not refresh(), which keeps the chooser and its open
// categories in place while the picked items are redrawn.
BioLinkItemWidget::BioLinkItemWidget(BioLinkItemProvider &provider, QString listType, QWidget *parent)
    : BioLinkPage(listTitle(listType), parent), m_provider(provider), m_listType(std::move(listType))
{
    connect(&m_provider, &BioLinkItemProvider::changed, this, [this] { update(); });
    refresh();
}

void BioLinkItemWidget::load()
{
    // The lambda captures nothing and takes what it needs as parameters: those are copied into the
    // coroutine's frame, while captures would die with the lambda when load() returns. The
    // provider must outlive the run. The website status is asked for after the selected items have
    // been read, not alongside.
    auto loading = [](BioLinkItemProvider *provider, QString type) -> QCoro::Task<> {
        provider->reset();
        auto reading = provider->getSelectedItem(type);
        co_await std::move(reading);
        auto status = provider->getWebsideStatus();
        co_await std::move(status);
    };
    auto running = loading(&m_provider, m_listType);
    Q_UNUSED(running);
}

// Builds the side with the picked items and stores the widgets that update() fills later. They
// show no data yet when this returns, so refresh() calls update() after placing the column.
QWidget *BioLinkItemWidget::selectedColumn()
{
    auto *holder = new QWidget(this);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QFrame(holder);
    bar->setFixedHeight(53);
    bar->setStyleSheet(QStringLiteral("background:#F5F5F5;border-radius:6px;"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->addWidget(new QLabel(l10n::tr("bio_link_visible_this_section_on_the_website"), bar), 1);
    m_visible = new BioLinkStatusSwitch(bar);
    m_visible->onChange([this](bool on) {
        auto sending = m_provider.updateWebsideStatus(on ? 1 : 0);
        Q_UNUSED(sending);
    });
    barRow->addWidget(m_visible);
    column->addWidget(bar);
    column->addWidget(divider(holder));
    auto *box = new QFrame(holder);
    box->setObjectName(QStringLiteral("bioLinkSelectedBox"));
    box->setStyleSheet(QStringLiteral("#bioLinkSelectedBox{border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *boxColumn = new QVBoxLayout(box);
    m_selectedTitle = heading(QString(), box, 16);
    boxColumn->addWidget(m_selectedTitle);
    boxColumn->addWidget(divider(box));
    m_emptySelected = new QWidget(box);
    auto *emptyColumn = new QVBoxLayout(m_emptySelected);
    auto *picture = new QLabel(m_emptySelected);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/bio_link/empty_item.svg"), QSize(100, 100)));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *none = new QLabel(l10n::tr("bio_link_no_selected_item"), m_emptySelected);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    // Used by two buttons of the narrow layout. The chooser on the pushed screen works on the same
    // provider, so ticks made there reach the page below without being passed back.
    const auto addItems = [this] {
        const auto [screen, screenColumn] = appBarScreen(l10n::tr("bio_link_add_items"));
        auto *inner = new QVBoxLayout;
        inner->setContentsMargins(16, 16, 16, 16);
        inner->addWidget(new BioLinkAllItemWidget(m_provider, m_listType, screen), 1);
        auto *saveButton = filledButton(
            l10n::tr("bio_link_save"), kBrandTeal,
            [this] {
                auto saving = save();
                Q_UNUSED(saving);
            },
            screen);
        inner->addWidget(saveButton);
        screenColumn->addLayout(inner, 1);
        navigatorKey().push(screen);
    };
    // This second button is needed because update() hides the save row, with its own add button,
    // while nothing is selected.
    if (isNarrow())
        emptyColumn->addWidget(outlineButton(l10n::tr("bio_link_add_items"), addItems, m_emptySelected));
    boxColumn->addWidget(m_emptySelected, 1);
    auto *inner = new QWidget(box);
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    m_selected = new BioLinkReorderColumn(inner);
    m_selected->onMove([this](int from, int to) { m_provider.reorderSelectedItems(from, to); });
    innerColumn->addWidget(m_selected);
    innerColumn->addStretch(1);
    auto *scroller = scrollingArea(inner, box);
    boxColumn->addWidget(scroller, 1);
    m_saveRow = new QWidget(box);
    auto *saveRow = new QHBoxLayout(m_saveRow);
    saveRow->setContentsMargins(0, 0, 0, 0);
    if (isNarrow())
        saveRow->addWidget(outlineButton(l10n::tr("bio_link_add_items"), addItems, m_saveRow), 1);
    auto *saveButton = filledButton(
        l10n::tr("bio_link_save"), kBrandTeal,
        [this] {
            auto saving = save();
            Q_UNUSED(saving);
        },
        m_saveRow);
    saveButton->setObjectName(QStringLiteral("bioLinkSaveItems"));
    // The button is the context, so the connection goes with it. refresh() builds a new button
    // each time, and with the page as context the old handlers would go on using deleted ones.
    connect(&m_provider, &BioLinkItemProvider::changed, saveButton,
            [this, saveButton] { saveButton->setBusy(m_provider.isSaving()); });
    saveRow->addWidget(saveButton, 1);
    boxColumn->addWidget(m_saveRow);
    column->addWidget(box, 1);
    scroller->setObjectName(QStringLiteral("bioLinkSelectedScroller"));
    return holder;
}

// Builds the page anew, in contrast to update(), which redraws the picked items in the widgets
// already there. m_chooser stays null on a narrow layout.
void BioLinkItemWidget::refresh()
{
    clearContent();
    m_chooser = nullptr;
    auto *row = new QHBoxLayout;
    if (!isNarrow()) {
        m_chooser = new BioLinkAllItemWidget(m_provider, m_listType, this);
        row->addWidget(m_chooser, 4);
        row->addWidget(divider(this, true));
    }
    row->addWidget(selectedColumn(), 3);
    content()->addLayout(row, 1);
    update();
}

// Brings the widgets of selectedColumn() in line with the provider. It hides QWidget::update(), so
// a call on this class is no repaint request.
void BioLinkItemWidget::update()
{
    showLoader(m_provider.isLoading());
    if (!m_selected)
        return;
    m_visible->set(m_provider.isVisibleOnWebsite(), m_provider.isStatusUpdating());
    static_cast<QLabel *>(m_selectedTitle)
        ->setText(l10n::tr("bio_link_selected_items_1").arg(m_provider.selectedItems().size()));
    const bool none = m_provider.selectedItems().isEmpty();
    m_emptySelected->setVisible(none);
    // Climbs from the column to its holder, then to the viewport that QScrollArea puts round its
    // widget, then to the scroll area. Another widget in between would change the number of steps.
    m_selected->parentWidget()->parentWidget()->parentWidget()->setVisible(!none);
    m_saveRow->setVisible(!none);
    QList<QWidget *> rows;
    QList<QWidget *> handles;
    for (int i = 0; i < m_provider.selectedItems().size(); ++i) {
        // A copy, since the remove button keeps it beyond this loop and passes the item itself,
        // not an index that a reorder could shift.
        const BioLinkItemModel item = m_provider.selectedItems()[i];
        auto *card = new QFrame(m_selected);
        card->setObjectName(QStringLiteral("bioLinkSelectedCard"));
        card->setStyleSheet(QStringLiteral("#bioLinkSelectedCard{background:white;border:1px solid #BDBDBD;"
                                           "border-radius:6px;}"));
        auto *cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(0, 0, 8, 0);
        auto *handle = new QLabel(QStringLiteral("☰ %1").arg(i + 1), card);
        handle->setObjectName(QStringLiteral("bioLinkItemHandle"));
        handle->setFixedSize(56, 44);
        handle->setAlignment(Qt::AlignCenter);
        handle->setStyleSheet(QStringLiteral("background:#0AA89E;color:white;font-weight:600;border-radius:6px;"));
        cardRow->addWidget(handle);
        auto *name = new QLabel(item.itemName, card);
        name->setWordWrap(true);
        cardRow->addWidget(name, 1);
        auto *cross = new QPushButton(QStringLiteral("×"), card);
        cross->setFixedSize(26, 26);
        cross->setStyleSheet(
            QStringLiteral("QPushButton{background:#E53935;color:white;border-radius:13px;border:none;}"));
        connect(cross, &QPushButton::clicked, this, [this, item] {
            auto removing = m_provider.removeSelectedItem(item);
            Q_UNUSED(removing);
        });
        cardRow->addWidget(cross);
        rows.append(card);
        handles.append(handle);
    }
    m_selected->setRows(rows, handles);
}

// Both save buttons end here. Three items are refused with a toast, four go through; a save that
// reports false ends without the success toast.
QCoro::Task<> BioLinkItemWidget::save()
{
    if (m_provider.selectedItems().size() < 4) {
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_minimum_4_items_required"));
        co_return;
    }
    // Read before the wait, so that nothing after co_await touches the page, which may be gone by
    // then.
    const bool narrow = Responsive::isMobile(this);
    auto saving = m_provider.saveSelectedItems();
    if (!co_await std::move(saving))
        co_return;
    CustomToast::showCustomToast(l10n::tr("bio_link_items_saved_successfully"));
    if (narrow)
        navigatorKey().pop();
}

}   // namespace biolink
