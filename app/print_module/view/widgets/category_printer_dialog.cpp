/*
 * Shows a menu as a tree of check boxes and keeps one printer's chosen item ids in step with it.
 * The record held here is the truth and the boxes are only a picture of it: a click changes the
 * record, the record is written to the provider, and then every box is redrawn from the record.
 * Tree nodes carry two data roles, a path-like key and an item id, and these tell categories from
 * items. Redrawing raises the same signal as a click, so a flag separates the two. Save adds a
 * copy of the ids to the app preferences and closes the dialog.
 */
#include "print_module/view/widgets/category_printer_dialog.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_menu_source.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_module/view/widgets/category_tree_widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using l10n::tr;
namespace cats = print::printercategories;

namespace {

enum Role { KeyRole = Qt::UserRole, ItemIdRole };

// An unregistered menu source gives an empty list, which the dialog shows as its "no categories"
// text instead of failing.
QList<menu::MenuCategoryModel> visibleMenu()
{
    if (!getIt().isRegistered<print::PrinterMenuSource>())
        return {};
    return getIt().get<print::PrinterMenuSource>().visibleCategories();
}

}   // namespace

CategoryPrinterDialog::CategoryPrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider,
                                             QWidget *parent)
    : CategoryPrinterDialog(std::move(record), position, provider, visibleMenu(), parent)
{
}

// The signals are connected after build(), so filling the tree and setting its first checks reach
// no handler.
CategoryPrinterDialog::CategoryPrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider,
                                             const QList<menu::MenuCategoryModel> &topLevel, QWidget *parent)
    : QDialog(parent), m_record(std::move(record)), m_position(position), m_provider(provider)
{
    setObjectName(QStringLiteral("CategoryPrinterDialog"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(l10n::tr("printer_setting_select_categories"), this), 1);
    auto *save = new QPushButton(l10n::tr("save"), this);
    save->setObjectName(QStringLiteral("save"));
    connect(save, &QPushButton::clicked, this, &CategoryPrinterDialog::onSave);
    title->addWidget(save);
    column->addLayout(title);

    m_tree = new CategoryTreeWidget(this);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_tree, 1);
    build(topLevel);
    if (m_tree->topLevelItemCount() == 0) {
        m_tree->hide();
        auto *none = new QLabel(l10n::tr("printer_setting_no_categories_found"), this);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
    }
    // Takes 70% of the usable screen height, for example 756 of 1080 pixels, or 500 when the
    // dialog has no screen.
    const int height = screen() ? int(screen()->availableGeometry().height() * 0.7) : 500;
    resize(450, height);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) { onChanged(item); });
    // A click on a row with children opens or closes it, so the arrow is not the only target.
    connect(m_tree, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *item, int) {
        if (item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
    });
}

// The nodes must all exist before showChecks() runs, because a category's box is worked out from
// the items below it.
void CategoryPrinterDialog::build(const QList<menu::MenuCategoryModel> &topLevel)
{
    addNodes(topLevel, nullptr, QStringLiteral("root"));
    showChecks();
}

// Works depth first: a category's subcategories are added before its own items, so they stand
// above them. A null parent means the top level.
void CategoryPrinterDialog::addNodes(const QList<menu::MenuCategoryModel> &categories, QTreeWidgetItem *parent,
                                     const QString &parentKey)
{
    for (const menu::MenuCategoryModel &category : categories) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        // Keys grow along the path: item 345 in category 12 under category 7 gets
        // "root_cat_7_cat_12_item_345". A category without an id counts as 0. The "_item_" part is
        // what later marks a node as an item.
        const QString key = parentKey + QStringLiteral("_cat_") + QString::number(category.categryId.value_or(0));
        node->setData(0, KeyRole, key);
        node->setText(0, category.categryName.value_or(QString()));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        QList<menu::MenuCategoryModel> subs;
        for (const menu::MenuCategoryModel &sub : category.subCategory.value_or(std::vector<menu::MenuCategoryModel>{}))
            subs.append(sub);
        // Subcategories without a position sort as 0, and the stable sort leaves equal positions
        // in the order they came. The top level is not sorted here; it keeps the caller's order.
        std::stable_sort(subs.begin(), subs.end(), [](const auto &a, const auto &b) {
            return a.categryPosition.value_or(0) < b.categryPosition.value_or(0);
        });
        addNodes(subs, node, key);
        for (const menu::MenuItemModel &item : category.itemListWidget.value_or(QList<menu::MenuItemModel>{})) {
            auto *leaf = new QTreeWidgetItem(node);
            leaf->setText(0, item.itemName.value_or(QString()));
            leaf->setFlags(leaf->flags() | Qt::ItemIsUserCheckable);
            // An item without an id gets neither role. It still appears in the tree, but it adds
            // nothing to collectItemIds() and cannot be chosen.
            if (item.itemId) {
                leaf->setData(0, ItemIdRole, QString::number(*item.itemId));
                leaf->setData(0, KeyRole, key + QStringLiteral("_item_") + QString::number(*item.itemId));
            }
        }
    }
}

// Returns the ids of the node and everything under it. An item listed in two subcategories appears
// twice, so a caller that needs unique ids must remove the repeats.
QStringList CategoryPrinterDialog::collectItemIds(const QTreeWidgetItem *node) const
{
    QStringList ids;
    const QVariant own = node->data(0, ItemIdRole);
    if (own.isValid())
        ids.append(own.toString());
    for (int i = 0; i < node->childCount(); ++i)
        ids += collectItemIds(node->child(i));
    return ids;
}

// Redraws every box from m_record, whatever state the click left it in. Called after each change,
// since one item can alter the box of every category above it.
void CategoryPrinterDialog::showChecks()
{
    // setCheckState() raises itemChanged. Without this flag each box drawn here would count as a
    // click, change the record and start another redraw.
    m_showing = true;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(QTreeWidgetItem *)> show = [&](QTreeWidgetItem *node) {
        const bool isItem =
            node->childCount() == 0 && node->data(0, KeyRole).toString().contains(QLatin1String("_item_"));
        if (isItem) {
            node->setCheckState(0, cats::selection(m_record).contains(node->data(0, ItemIdRole).toString())
                                       ? Qt::Checked
                                       : Qt::Unchecked);
        } else if (node->data(0, ItemIdRole).isValid() || node->childCount() == 0) {
            // A category with no children lands here too and stays unchecked.
            node->setCheckState(0, Qt::Unchecked);   // an item without an id is never chosen
        } else {
            // With items 1, 2 and 3 below and only 1 in the record, the category shows the partial
            // mark.
            switch (cats::checkOf(m_record, collectItemIds(node))) {
            case cats::Check::all:
                node->setCheckState(0, Qt::Checked);
                break;
            case cats::Check::some:
                node->setCheckState(0, Qt::PartiallyChecked);
                break;
            case cats::Check::none:
                node->setCheckState(0, Qt::Unchecked);
                break;
            }
        }
        for (int i = 0; i < node->childCount(); ++i)
            show(node->child(i));
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        show(m_tree->topLevelItem(i));
    m_showing = false;
}

// Handles a user's click on a box. For a category the new check state of the node is ignored and
// the record decides; for an item the new state is what counts.
void CategoryPrinterDialog::onChanged(QTreeWidgetItem *node)
{
    if (m_showing)
        return;
    const QVariant itemId = node->data(0, ItemIdRole);
    // The key must be valid as well as free of "_item_", otherwise an item without an id, which
    // has no key, would pass for a category.
    const bool isCategory =
        !node->data(0, KeyRole).toString().contains(QLatin1String("_item_")) && node->data(0, KeyRole).isValid();
    if (isCategory) {
        QStringList ids = collectItemIds(node);
        ids.removeDuplicates();
        // Nothing below can be chosen, so the redraw just takes back the mark the click made.
        if (ids.isEmpty()) {
            showChecks();
            return;
        }
        // A fully chosen category clears; any other state chooses all.
        cats::choose(m_record, ids, cats::checkOf(m_record, collectItemIds(node)) != cats::Check::all);
    } else if (itemId.isValid()) {
        cats::choose(m_record, {itemId.toString()}, node->checkState(0) == Qt::Checked);
    } else {
        // An item without an id: the redraw clears its box again and nothing is stored.
        showChecks();
        return;
    }
    persist();
    showChecks();
}

// Replaces the stored entry at m_position with the whole record. The position is fixed at
// construction, so it must go on meaning this printer while the dialog is open.
void CategoryPrinterDialog::persist()
{
    m_provider.updatePrinterConfiguration(m_position, jsonutil::dump(m_record));
}

// The record itself was already stored by persist() at each change, so closing without Save does
// not undo the choices. Save only writes the id list to the preferences.
void CategoryPrinterDialog::onSave()
{
    // A missing "categories" key and a value that is not an array both end up as an empty list.
    const jsonutil::Json &list = m_record.contains("categories") ? m_record["categories"] : jsonutil::Json::array();
    auto stored = AppPref::setItemIds(jsonutil::dump(list.is_array() ? list : jsonutil::Json::array()));
    Q_UNUSED(stored);
    accept();
}
