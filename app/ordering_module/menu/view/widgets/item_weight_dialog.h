#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace menu {

class MenuProvider;

// The manual weight entry of a weighed item: amount, quantity or unit price
// typed on a keypad, the entry state kept by the menu store. Add hands
// (amount, quantity, unit price) to the callback and closes; closing the
// dialog any other way adds nothing.
class ItemWeightDialog : public QDialog {
    Q_OBJECT

public:
    using AddCallback = std::function<void(double amount, double quantity, double unitPrice)>;

    ItemWeightDialog(const MenuItemModel &item, MenuProvider &menu, AddCallback onAdd, QWidget *parent = nullptr);
    // Shown modal over `parent` (the navigator's window when none); deleted on close.
    static ItemWeightDialog *present(const MenuItemModel &item, AddCallback onAdd, QWidget *parent = nullptr);

    QLineEdit *inputField() const { return m_input; }
    QPushButton *keyButton(const QString &key) const;
    QPushButton *tabButton(int index) const;
    QPushButton *addButton() const { return m_add; }
    QPushButton *clearButton() const { return m_clear; }
    QString quantityText() const;
    QString amountText() const;

private:
    void refresh();
    void press(const QString &key);

    MenuItemModel m_item;
    MenuProvider &m_menu;
    AddCallback m_onAdd;
    QLineEdit *m_input = nullptr;
    QLabel *m_quantity = nullptr;
    QLabel *m_amount = nullptr;
    QList<QPushButton *> m_tabs;
    QList<QPushButton *> m_keys;
    QPushButton *m_add = nullptr;
    QPushButton *m_clear = nullptr;
};

}   // namespace menu
