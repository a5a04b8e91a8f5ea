#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <QWidget>

class AppImageProvider;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class SelectItemProvider;
namespace tax {
class TaxProvider;
}

namespace itemdeal {

class ItemDealProvider;
struct ItemDealModel;

// What the deal screens work with; the tax and menu holders fill the editor
// when a stored deal is opened.
struct DealScreensContext {
    ItemDealProvider *deals = nullptr;
    tax::TaxProvider *taxes = nullptr;
    SelectItemProvider *menu = nullptr;
    AppImageProvider *images = nullptr;
};

// Where a deal's picture is: the text itself when it is a web address, else
// the admin endpoint's deal-picture folder; empty without a picture.
QUrl dealImageUrl(const QString &picture);

// A deal's 48 by 48 picture, the placeholder icon while there is none.
class DealItemThumbnail : public QLabel {
    Q_OBJECT

public:
    DealItemThumbnail(const QString &picture, int size, QWidget *parent = nullptr);

    bool showsPicture() const { return m_showsPicture; }
    const QUrl &url() const { return m_url; }

private:
    QUrl m_url;
    bool m_showsPicture = false;
};

// The deals of the shop: cards on narrow windows, a table on wider ones,
// each with edit, delete and its on/off switch, and the create button.
class ItemDealScreen : public QWidget {
    Q_OBJECT

public:
    explicit ItemDealScreen(DealScreensContext context, QWidget *parent = nullptr);

    QPushButton *createButton() const { return m_create; }
    // The controls of a listed deal, for tests; null when not listed.
    QWidget *rowOf(const QString &dealId) const;
    // 0 loader, 1 empty picture, 2 list.
    int shownPage() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildRows();
    QWidget *makeTableRow(const ItemDealModel &deal);
    QWidget *makeCard(const ItemDealModel &deal);
    void switchDeal(const ItemDealModel &deal);
    void createDeal();
    void editDeal(const QString &dealId);
    void confirmDelete(const ItemDealModel &deal);

    DealScreensContext m_context;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_create = nullptr;
    QString m_shownSignature;
    bool m_loaded = false;
};

// "Delete deal": closes with true on Delete, false on Cancel; a tap outside does not close it.
class ItemDealDeleteDialog : public QDialog {
    Q_OBJECT

public:
    ItemDealDeleteDialog(const QString &dealName, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

}   // namespace itemdeal
