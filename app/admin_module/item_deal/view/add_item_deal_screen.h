#pragma once

#include "admin_module/item_deal/view/item_deal_screen.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class BusyButton;
class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace itemdeal {

// The one screen on which a deal is made or changed: basic information with
// the picture, the item groups and the pricing, then Save and Cancel. Edit
// mode exactly when the state holder holds a loaded deal.
class AddItemDealScreen : public QWidget {
    Q_OBJECT

public:
    explicit AddItemDealScreen(DealScreensContext context, QWidget *parent = nullptr);

    // The first failed check of Save, as its translated text; none when all pass.
    static std::optional<QString> saveProblem(const ItemDealProvider &deals);

    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *mrpField() const { return m_mrp; }
    BusyButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *orderTypeChip(const QString &label) const { return m_chips.value(label); }
    QPushButton *statusButton(bool active) const { return active ? m_active : m_inactive; }
    QPushButton *addGroupButton() const { return m_addGroup; }
    // The dotted selection button of a group card.
    QPushButton *selectItemsButton(int group) const { return m_selectButtons.value(group); }

private:
    void refresh();
    void rebuildGroups();
    void arrange(bool narrow);
    void chooseItems(int group);
    void save();

    DealScreensContext m_context;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_mrp = nullptr;
    QPushButton *m_active = nullptr;
    QPushButton *m_inactive = nullptr;
    QHash<QString, QPushButton *> m_chips;
    BusyButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_addGroup = nullptr;
    QList<QPushButton *> m_selectButtons;
    QVBoxLayout *m_groups = nullptr;
    QWidget *m_picture = nullptr;
    QList<QBoxLayout *> m_turning;   // side by side on wide windows, stacked on narrow ones
    QString m_groupsSignature;
    bool m_picking = false;
};

}   // namespace itemdeal
