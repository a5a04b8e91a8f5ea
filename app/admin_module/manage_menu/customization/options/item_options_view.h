#pragma once

#include "admin_module/manage_menu/customization/options/item_options_hooks.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace managemenu {
class ManageMenuButton;
}

namespace manageitem {

class ItemOptionsController;
class ItemOptionsState;

// One chip of an options row.
struct ItemOptionChip {
    QString label;
    QString detail;   // may be empty
    bool isSoldOut = false;

    friend bool operator==(const ItemOptionChip &, const ItemOptionChip &) = default;
};

QList<ItemOptionChip> variantChips(const QList<AssignedVariantModel> &variants);
QList<ItemOptionChip> choiceChips(const QList<AssignedChoiceModel> &choices);
QList<ItemOptionChip> extraChips(const QList<AssignedExtraModel> &extras);

// A row of the options table: the title with a count badge, the action and
// at most six chips (then a "more" chip), or the empty text.
class ItemOptionRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShownChips = 6;

    ItemOptionRow(const QString &title, const QString &emptyText, const QString &actionLabel, bool isMobile,
                  bool showDivider, QWidget *parent = nullptr);

    void setChips(const QList<ItemOptionChip> &chips);
    managemenu::ManageMenuButton *actionButton() const { return m_action; }
    QLabel *countBadge() const { return m_badge; }
    // The chips drawn, the "more" chip last when there is one.
    QList<QWidget *> chipWidgets() const;

signals:
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isMobile;
    bool m_showDivider;
    QLabel *m_badge;
    managemenu::ManageMenuButton *m_action;
    QLabel *m_empty;
    QWidget *m_chipArea;
    QList<ItemOptionChip> m_chips;
    bool m_hasChips = false;
};

// The item's variants, choice groups and extra categories over one options
// holder, with the rows that open the assignment screens. With
// `saveOnAssign` what comes back is merged (the screen stored it already),
// otherwise it replaces the row's list.
class ItemOptionsTable : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        bool isMobile = false;
        qint64 itemId = 0;
        QString itemName;
        bool saveOnAssign = false;
        // Given by the edit form, which has its own variant flow.
        std::function<void()> onManageVariants;
    };

    ItemOptionsTable(ItemOptionsController &options, const ItemOptionsHooks &hooks, Inputs inputs,
                     QWidget *parent = nullptr);

    bool isMobile() const { return m_inputs.isMobile; }
    ItemOptionRow *variantRow() const { return m_variants; }
    ItemOptionRow *choiceRow() const { return m_choices; }
    ItemOptionRow *extraRow() const { return m_extras; }

    // Opens the variant assignment for `options` and applies its result.
    static QCoro::Task<> openAssignVariant(QPointer<ItemOptionsController> options, bool saveOnAssign, qint64 itemId,
                                           QString itemName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QCoro::Task<> openChoices();
    QCoro::Task<> openExtras();

    ItemOptionsController &m_options;
    const ItemOptionsHooks &m_hooks;
    Inputs m_inputs;
    ItemOptionRow *m_variants;
    ItemOptionRow *m_choices;
    ItemOptionRow *m_extras;
    QList<AssignedVariantModel> m_shownVariants;
    QList<AssignedChoiceModel> m_shownChoices;
    QList<AssignedExtraModel> m_shownExtras;
    bool m_shownOnce = false;
};

// The page shown right after a new item was stored: the item's name and
// price, its options table (every assignment stored at once) and Done.
class ItemOptionsScreen : public ItemFormScreen {
    Q_OBJECT

public:
    // `closed` is called once: true after Done, which also asks the item list
    // to reload.
    ItemOptionsScreen(std::unique_ptr<ItemOptionsState> state, const ItemOptionsHooks &hooks,
                      std::function<void(bool done)> closed, QWidget *parent = nullptr);
    ~ItemOptionsScreen() override;

    ItemOptionsState &state() const { return *m_state; }
    ItemOptionsTable *table() const { return m_table; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;
    QWidget *bodyReplacement() override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<ItemOptionsState> m_state;
    const ItemOptionsHooks &m_hooks;
    QPointer<ItemOptionsTable> m_table;
    bool m_loadStarted = false;
    bool m_wasLoading = false;
};

}   // namespace manageitem
