#pragma once

#include "admin_module/manage_menu/customization/assignment_screen.h"
#include "admin_module/manage_menu/customization/assignment_box.h"
#include "admin_module/manage_menu/extras/model/manage_extra_models.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
}

namespace manageitem {

class AssignExtraController;
class MenuTextField;
class VariantSelectionCheckbox;
enum class ExtraCategorySelection;

// The three-state box of a category: empty, a dash for some chosen extras,
// a check for all. A tap only reports.
class ExtraTriStateCheckbox : public AssignmentBox {
    Q_OBJECT

public:
    explicit ExtraTriStateCheckbox(QWidget *parent = nullptr);
    void setSelection(ExtraCategorySelection selection);
    ExtraCategorySelection selection() const { return m_selection; }

private:
    ExtraCategorySelection m_selection;
};

// The extras of one category as cells in up to three columns (one when
// compact), each with its check box, food-type mark, name and price.
class ExtraItemList : public QWidget {
    Q_OBJECT

public:
    ExtraItemList(AssignExtraController &controller, const manageextra::ManageExtraCategoryModel &category,
                  bool compact, QWidget *parent = nullptr);

    static int columnsFor(int width, bool compact);
    int columns() const { return m_columns; }
    void refresh();
    QWidget *cellOf(qint64 extraId) const { return m_cells.value(extraId); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    AssignExtraController &m_controller;
    qint64 m_categoryId;
    bool m_compact;
    int m_columns = 0;
    QList<QWidget *> m_order;
    QHash<qint64, QWidget *> m_cells;
};

// The rules, extras and new-extra action of one category: the right pane of
// the wide layout, the body of an open card on narrow windows.
class ExtraCategoryDetail : public QWidget {
    Q_OBJECT

public:
    ExtraCategoryDetail(AssignExtraController &controller, const manageextra::ManageExtraCategoryModel &category,
                        bool compact, bool withHeader, std::function<void()> newExtra, QWidget *parent = nullptr);

    qint64 categoryId() const { return m_category.customCatId; }
    void refresh();
    QWidget *rules() const { return m_rules; }
    QWidget *hint() const { return m_hint; }
    QWidget *rangeFields() const { return m_range; }
    MenuTextField *minimumField() const { return m_minimum; }
    MenuTextField *maximumField() const { return m_maximum; }
    QAbstractButton *mandatoryPill() const { return m_mandatory; }
    QAbstractButton *multiplePill() const { return m_multiple; }
    QAbstractButton *headerAction() const { return m_action; }
    ExtraItemList *items() const { return m_items; }

private:
    AssignExtraController &m_controller;
    manageextra::ManageExtraCategoryModel m_category;
    QLabel *m_count = nullptr;
    QAbstractButton *m_action = nullptr;
    QWidget *m_hint;
    QWidget *m_rules;
    QWidget *m_range;
    MenuTextField *m_minimum;
    MenuTextField *m_maximum;
    QAbstractButton *m_mandatory;
    QAbstractButton *m_multiple;
    ExtraItemList *m_items;
};

// What the screen may offer for creating masters on the spot; each
// completes with true when something was created. Unset ones are not offered.
struct ExtraCreators {
    std::function<QCoro::Task<bool>(QWidget *parent)> newCategory;
    std::function<QCoro::Task<bool>(QWidget *parent, qint64 categoryId, QString categoryName)> newExtra;
};

// Where an item's extra categories, their extras and rules are picked: two
// panes on wide windows, collapsible cards on narrow ones. It owns its state
// holder and starts the load; `done` is called once, with the chosen list
// after Save or none otherwise.
class AssignExtraScreen : public AssignmentScreen {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QList<AssignedExtraModel>>)>;

    AssignExtraScreen(std::unique_ptr<AssignExtraController> controller, QString itemName, ExtraCreators creators,
                      Done done, QWidget *parent = nullptr);
    ~AssignExtraScreen() override;

    AssignExtraController &controller() const { return *m_controller; }
    bool isNarrow() const { return m_narrow; }
    // The left tile (wide) or the card (narrow) of a category.
    QWidget *entryOf(qint64 categoryId) const { return m_entries.value(categoryId); }
    ExtraTriStateCheckbox *boxOf(qint64 categoryId) const;
    // The shown detail of the open category, none when nothing is open.
    ExtraCategoryDetail *detail() const { return m_detail; }
    QStackedWidget *listStates() const { return m_states; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    using Result = std::shared_ptr<std::optional<QList<AssignedExtraModel>>>;
    AssignExtraScreen(std::unique_ptr<AssignExtraController> controller, QString itemName, ExtraCreators creators,
                      Done done, Result result, QWidget *parent);

    void refresh();
    void syncEntries();
    void syncDetail();
    QWidget *makeEntry(const manageextra::ManageExtraCategoryModel &category);
    QCoro::Task<> save() override;
    QCoro::Task<> newCategory();
    QCoro::Task<> newExtra();

    std::unique_ptr<AssignExtraController> m_controller;
    QString m_itemName;
    ExtraCreators m_creators;
    Result m_result;
    bool m_narrow = false;
    QStackedWidget *m_states = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_entriesColumn = nullptr;
    QHash<qint64, QWidget *> m_entries;
    QStackedWidget *m_detailStates = nullptr;
    QWidget *m_nothingOpen = nullptr;
    QVBoxLayout *m_detailColumn = nullptr;
    ExtraCategoryDetail *m_detail = nullptr;
    std::optional<qint64> m_shownDetailId;
    int m_shownRevision = -1;
};

}   // namespace manageitem
