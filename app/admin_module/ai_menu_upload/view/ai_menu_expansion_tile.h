#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include <QFrame>
#include <QList>

#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace aimenu {

class AIMenuProvider;

// One scanned category of the review, as a card that folds out to its
// items. The category's name and one of its items can be edited in place;
// what is open for editing is the shared holder's mark, so at most one name
// or item is open across all cards. The three fields are the card's own and
// serve whichever item is open, so a refresh that leaves the open row alone
// keeps its text and focus.
class AiMenuExpansionTileWidget : public QFrame {
    Q_OBJECT

public:
    AiMenuExpansionTileWidget(AIMenuProvider &menu, const MenuCategoryModel &category, int position,
                              QWidget *parent = nullptr);

    // Shows `category` at `position` in the holder's list with the holder's
    // editing marks; only the rows whose item or mark changed are built anew.
    void refresh(const MenuCategoryModel &category, int position);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    int position() const { return m_position; }
    const MenuCategoryModel &category() const { return m_category; }
    int itemRowCount() const { return int(m_rows.size()); }
    // The row of the item at `itemPosition`, or nullptr.
    QWidget *itemRow(int itemPosition) const;
    QLabel *titleLabel() const { return m_title; }
    QLineEdit *categoryNameField() const { return m_categoryName; }
    QLineEdit *itemNameField() const { return m_itemName; }
    QLineEdit *itemPriceField() const { return m_itemPrice; }
    QAbstractButton *expandButton() const;
    QAbstractButton *editButton() const { return m_edit; }
    QAbstractButton *saveButton() const { return m_save; }
    QAbstractButton *deleteButton() const { return m_delete; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Row {
        QWidget *widget = nullptr;
        MenuItemModel item;
        bool editing = false;
    };

    bool nameIsEdited() const;
    std::optional<int> editedItem() const;
    void showHeader();
    void syncRows();
    QWidget *buildRow(int itemPosition, const MenuItemModel &item, bool editing);
    // Hides a row that goes, taking the item fields back from it.
    void dropRow(QWidget *row);
    void startItemEditing(int itemPosition);
    void confirmRemoveCategory();
    void confirmRemoveItem(int itemPosition);

    AIMenuProvider &m_menu;
    MenuCategoryModel m_category;
    int m_position;
    bool m_expanded = false;
    bool m_nameShownEdited = false;
    QWidget *m_header = nullptr;
    QToolButton *m_arrow = nullptr;
    QStackedWidget *m_titleStack = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_categoryName = nullptr;
    QAbstractButton *m_edit = nullptr;
    QAbstractButton *m_save = nullptr;
    QAbstractButton *m_delete = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLineEdit *m_itemName = nullptr;
    QLineEdit *m_itemPrice = nullptr;
    QList<Row> m_rows;
};

}   // namespace aimenu
