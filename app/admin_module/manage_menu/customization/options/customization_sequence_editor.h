#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QListView>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

template<typename Record>
class RecordTableModel;

namespace managemenu {
class ManageMenuButton;
}

namespace manageitem {

class CustomizationSequenceController;
class ItemOptionsController;

// The entries as cards with a drag handle, their position, name and kind.
// A drag starts at the handle; dropping on another row moves the entry
// there.
class CustomizationSequenceList : public QListView {
    Q_OBJECT

public:
    CustomizationSequenceList(CustomizationSequenceController &controller, bool isMobile, QWidget *parent = nullptr);
    ~CustomizationSequenceList() override;

    // The row being dragged, -1 when none.
    int draggedRow() const { return m_dragRow; }
    static constexpr int kHandleWidth = 40;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int dropRowAt(const QPoint &pos) const;

    CustomizationSequenceController &m_controller;
    std::unique_ptr<RecordTableModel<CustomizationSequenceModel>> m_model;
    int m_dragRow = -1;
};

// The hint, the list (or the empty text) and Cancel / Save of one editor.
// `close` is called with the stored order after a save, none on Cancel.
class CustomizationSequenceBody : public QWidget {
    Q_OBJECT

public:
    CustomizationSequenceBody(CustomizationSequenceController &controller, bool isMobile,
                              std::function<void(std::optional<QList<CustomizationSequenceModel>>)> close,
                              QWidget *parent = nullptr);

    CustomizationSequenceList *list() const { return m_list; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }
    managemenu::ManageMenuButton *cancelButton() const { return m_cancel; }

private:
    QCoro::Task<> save();
    void refresh();

    CustomizationSequenceController &m_controller;
    std::function<void(std::optional<QList<CustomizationSequenceModel>>)> m_close;
    CustomizationSequenceList *m_list;
    managemenu::ManageMenuButton *m_save;
    managemenu::ManageMenuButton *m_cancel;
};

// The phone editor: a full page.
class CustomizationSequenceScreen : public ItemFormScreen {
    Q_OBJECT

public:
    CustomizationSequenceScreen(std::unique_ptr<CustomizationSequenceController> controller, QString itemName,
                                std::function<void(std::optional<QList<CustomizationSequenceModel>>)> closed,
                                QWidget *parent = nullptr);
    ~CustomizationSequenceScreen() override;

    CustomizationSequenceController &controller() const { return *m_controller; }
    CustomizationSequenceBody *body() const { return m_body; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    std::unique_ptr<CustomizationSequenceController> m_controller;
    QString m_itemName;
    std::function<void(std::optional<QList<CustomizationSequenceModel>>)> m_report;
    std::optional<QList<CustomizationSequenceModel>> m_result;
    QPointer<CustomizationSequenceBody> m_body;
};

// The wider editor: a dialog that a tap outside does not close.
class CustomizationSequenceDialog : public QDialog {
    Q_OBJECT

public:
    CustomizationSequenceDialog(std::unique_ptr<CustomizationSequenceController> controller, const QString &itemName,
                                QWidget *parent = nullptr);
    ~CustomizationSequenceDialog() override;

    CustomizationSequenceController &controller() const { return *m_controller; }
    CustomizationSequenceBody *body() const { return m_body; }
    // Set after a save, before the dialog accepts.
    const std::optional<QList<CustomizationSequenceModel>> &result() const { return m_result; }

private:
    std::unique_ptr<CustomizationSequenceController> m_controller;
    CustomizationSequenceBody *m_body;
    std::optional<QList<CustomizationSequenceModel>> m_result;
};

// Opens the order editor for the current order of `options` (a page below
// 600 wide, else a dialog over `parent`) and keeps a stored order in it.
QCoro::Task<> openCustomizationSequence(QPointer<QWidget> parent, QPointer<ItemOptionsController> options,
                                        qint64 itemId, QString itemName);

// "Manage Sequence": the trailing action of the edit form's options card.
QWidget *newManageSequenceButton(ItemOptionsController &options, qint64 itemId, QString itemName, bool isMobile,
                                 QWidget *parent);

}   // namespace manageitem
