#pragma once

#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "admin_module/manage_menu/items/view/item_rows.h"
#include "admin_module/manage_menu/items/view/print_barcode_dialog.h"

#include <QCoro/QCoroTask>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class AppImageProvider;
class QLabel;
class QTableView;
class QTimer;

namespace managemenu {
class ListLoadPages;
class ManageMenuButton;
class ManageMenuSearchField;
}   // namespace managemenu

namespace manageitem {

class ManageItemController;
class ItemThumbnail;
class MenuSetupWidget;

// The items tab: the search box, the add button and the shop's items, as a
// table on wide windows and as cards on phones, each with its sold-out and
// status switches, barcode printing, edit and delete; a failed load shows
// its failure with Retry in their place. Everything comes from
// the shared items list state; the tab holds only the search text. Built
// anew for each visit: it clears the search and loads the list again.
class ManageItemScreen : public QWidget {
    Q_OBJECT

public:
    // `images` may be none (the selected image is then left alone).
    ManageItemScreen(ManageItemController &controller, AppImageProvider *images, QWidget *parent = nullptr);
    ~ManageItemScreen() override;

    void setPrintBarcodes(PrintBarcodes print) { m_print = std::move(print); }

    // For tests and screenshots: the rows shown and where their controls are.
    const QList<ManageItemModel> &shownItems() const;
    QRect controlRect(int row, ItemControl control) const;
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;
    // The text shown in place of the list, empty while the list shows.
    QString emptyText() const;
    // The failure shown in place of the list, empty while none is.
    QString failureText() const;
    managemenu::ManageMenuButton *retryButton() const;
    managemenu::ManageMenuSearchField *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    // The wide top row's scan button; shown while offersScan() holds.
    managemenu::ManageMenuButton *scanButton() const { return m_scan; }
    QTableView *listView() const { return m_view; }
    // Shown in place of the list while the shop has no items at all.
    MenuSetupWidget *menuSetup() const { return m_setup; }
    bool showsMenuSetup() const;

    // A scan is offered over a menu that exists: the shop has items (the
    // search aside) and the menu import is built.
    bool offersScan() const;
    // Pushes the menu upload screen; the items load again once it is closed.
    void openScan(bool hasExistingMenu);

signals:
    void scanOfferChanged(bool offered);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void pressed(int row, int control);
    void addItem();
    void editItem(qint64 itemId);
    void clearSelectedImage();
    void reload();
    void followScanOffer();
    static QCoro::Task<> confirmDelete(QPointer<ManageItemScreen> screen, ManageItemModel item);

    ManageItemController &m_controller;
    AppImageProvider *m_images;
    PrintBarcodes m_print = labelPrinterDispatch();
    managemenu::ManageMenuSearchField *m_search = nullptr;
    managemenu::ManageMenuButton *m_add = nullptr;
    managemenu::ManageMenuButton *m_scan = nullptr;
    MenuSetupWidget *m_setup = nullptr;
    ItemThumbnail *m_thumbnails = nullptr;
    QTimer *m_spin = nullptr;
    ItemTableModel *m_model = nullptr;
    QWidget *m_header = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_tableFrame = nullptr;
    QLabel *m_empty = nullptr;
    // The loader, the failure, then the empty text, the list and the menu
    // set-up.
    std::unique_ptr<managemenu::ListLoadPages> m_pages;
    int m_emptyPage = 0;
    int m_listPage = 0;
    int m_setupPage = 0;
    bool m_narrow = false;
    bool m_opened = false;
    bool m_scanOffered = false;
};

}   // namespace manageitem
