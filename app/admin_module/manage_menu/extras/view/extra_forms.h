#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
class ManageMenuTextField;
}   // namespace managemenu

namespace manageextra {

class ExtraItemFormController;
class ManageExtraController;

// The category name form of the dialog and the side panel: checks the
// trimmed name (empty, taken already) before anything is sent, then saves.
// `onSaved` runs after an accepted save while the form is still shown.
class ExtraCategoryNameForm : public QWidget {
    Q_OBJECT

public:
    ExtraCategoryNameForm(ManageExtraController &controller, const QString &label, QWidget *parent = nullptr);

    void setCategory(const std::optional<ManageExtraCategoryModel> &category);
    const std::optional<ManageExtraCategoryModel> &category() const { return m_category; }
    void setOnSaved(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }
    managemenu::ManageMenuTextField *field() const { return m_field; }
    void submit();

private:
    static QCoro::Task<> saving(QPointer<ExtraCategoryNameForm> form, QPointer<ManageExtraController> controller,
                                std::optional<qint64> id, QString name);

    ManageExtraController &m_controller;
    std::optional<ManageExtraCategoryModel> m_category;
    std::function<void()> m_onSaved;
    managemenu::ManageMenuTextField *m_field;
};

// Adding (no category) or renaming a category in a dialog; accepted after
// a save, rejected by its close control or a tap outside.
class ExtraCategoryFormDialog : public QDialog {
    Q_OBJECT

public:
    ExtraCategoryFormDialog(ManageExtraController &controller, std::optional<ManageExtraCategoryModel> category,
                            QWidget *parent = nullptr);
    ExtraCategoryNameForm *form() const { return m_form; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }

private:
    ExtraCategoryNameForm *m_form;
    managemenu::ManageMenuButton *m_save;
};

// The same form beside the cards on wide windows: adds while it has no
// category, renames (framed in the accent colour) while it has one.
class ExtraCategoryFormPanel : public QFrame {
    Q_OBJECT

public:
    ExtraCategoryFormPanel(ManageExtraController &controller, std::function<void()> onCancel,
                           QWidget *parent = nullptr);

    void setCategory(const std::optional<ManageExtraCategoryModel> &category);
    bool isEditing() const;
    ExtraCategoryNameForm *form() const { return m_form; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    managemenu::ManageMenuButton *updateButton() const { return m_update; }
    managemenu::ManageMenuButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ManageExtraController &m_controller;
    std::function<void()> m_onCancel;
    QLabel *m_title;
    ExtraCategoryNameForm *m_form;
    managemenu::ManageMenuButton *m_add;
    managemenu::ManageMenuButton *m_update;
    managemenu::ManageMenuButton *m_cancel;
    QWidget *m_editButtons;
};

// Adding an extra to a category, or editing one: name, food type, one
// price or a price per ticked size. Loads the sizes when none are known.
class ExtraItemFormDialog : public QDialog {
    Q_OBJECT

public:
    ExtraItemFormDialog(ManageExtraController &controller, qint64 categoryId, const QString &categoryName,
                        std::optional<ManageExtraItemModel> item, QWidget *parent = nullptr);
    ~ExtraItemFormDialog() override;

    ExtraItemFormController *formState() const { return m_state.get(); }
    bool isLoaderShown() const;
    managemenu::ManageMenuTextField *nameField() const { return m_name; }
    managemenu::ManageMenuTextField *priceField() const { return m_price; }
    managemenu::ManageMenuTextField *sizePriceField(qint64 sizeId) const { return m_sizePrices.value(sizeId); }
    QCheckBox *sizeCheck(qint64 sizeId) const { return m_sizeChecks.value(sizeId); }
    QCheckBox *sizesToggle() const { return m_hasSizes; }
    QAbstractButton *vegPill() const { return m_veg; }
    QAbstractButton *nonVegPill() const { return m_nonVeg; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showForm();
    void refresh();
    void fitToWindow();
    static QCoro::Task<> saving(QPointer<ExtraItemFormDialog> dialog, QPointer<ManageExtraController> controller,
                                qint64 categoryId, ManageExtraItemModel item);

    ManageExtraController &m_controller;
    qint64 m_categoryId;
    std::optional<ManageExtraItemModel> m_item;
    std::unique_ptr<ExtraItemFormController> m_state;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_formPage = nullptr;
    managemenu::ManageMenuTextField *m_name = nullptr;
    managemenu::ManageMenuTextField *m_price = nullptr;
    QWidget *m_sizeList = nullptr;
    QHash<qint64, managemenu::ManageMenuTextField *> m_sizePrices;
    QHash<qint64, QCheckBox *> m_sizeChecks;
    QCheckBox *m_hasSizes = nullptr;
    QAbstractButton *m_veg = nullptr;
    QAbstractButton *m_nonVeg = nullptr;
    managemenu::ManageMenuButton *m_save = nullptr;
    bool m_started = false;
    bool m_stale = false;
};

}   // namespace manageextra
