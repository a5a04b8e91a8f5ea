#pragma once

#include "core/utils/json_utils.h"

#include <QDialog>

class PrinterProvider;
class QTreeWidget;
class QTreeWidgetItem;
namespace menu {
struct MenuCategoryModel;
}

// Chooses the menu items one kitchen printer receives. A category's box
// stands for the items under it; every change is stored at once. The
// categories are those the registered menu source shows, already without
// the hidden ones.
class CategoryPrinterDialog : public QDialog {
    Q_OBJECT

public:
    CategoryPrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider, QWidget *parent = nullptr);
    // The tree of the given categories, for a caller that holds its own.
    CategoryPrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider,
                          const QList<menu::MenuCategoryModel> &topLevel, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    const jsonutil::Json &record() const { return m_record; }
    void onSave();

private:
    void build(const QList<menu::MenuCategoryModel> &topLevel);
    void addNodes(const QList<menu::MenuCategoryModel> &categories, QTreeWidgetItem *parent, const QString &parentKey);
    QStringList collectItemIds(const QTreeWidgetItem *node) const;
    void onChanged(QTreeWidgetItem *node);
    void showChecks();
    void persist();

    jsonutil::Json m_record;
    int m_position;
    PrinterProvider &m_provider;
    QTreeWidget *m_tree = nullptr;
    bool m_showing = false;
};
