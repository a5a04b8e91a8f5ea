#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class BusyButton;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxProvider;

// Adds a store tax, or edits one (its name and rate; its type stays). A
// save the server took closes the form, reloads the store taxes and sends
// the menu-change notice; a name the server already knows opens a notice
// over the form, and a failed save keeps the entries. Closing the form while
// it saves drops what the reply would have done.
class AddTaxDialog : public QDialog {
    Q_OBJECT

public:
    AddTaxDialog(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, bool isEdit,
                 std::optional<FoodShopTaxModel> tax, QWidget *parent = nullptr);
    ~AddTaxDialog() override;

    // Shows the form over `host`'s window; a tap beside it closes it.
    static AddTaxDialog *present(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, bool isEdit,
                                 std::optional<FoodShopTaxModel> tax, QWidget *host);

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *percentageField() const { return m_percentage; }
    // The two type choices when adding; none when editing.
    QAbstractButton *inclusiveCard() const { return m_inclusive; }
    QAbstractButton *exclusiveCard() const { return m_exclusive; }
    // The locked type when editing; none when adding.
    QWidget *lockedTypeBox() const { return m_lockedType; }
    QString lockedTypeText() const;
    TaxType selectedType() const { return m_type; }
    QToolButton *closeButton() const { return m_close; }
    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *submitButton() const { return m_submit; }
    bool isBusy() const { return m_busy; }
    // A field's message under it; empty while it passes or before a submit.
    QString errorOf(const QWidget *field) const;

    void selectType(TaxType type);
    // What the submit button does.
    QCoro::Task<> submit();

private:
    bool validate();
    FoodShopTaxModel recordToSave() const;
    void setBusy(bool busy);
    void showAlreadyExists();

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    bool m_isEdit;
    std::optional<FoodShopTaxModel> m_tax;
    TaxType m_type = TaxType::inclusive;
    bool m_busy = false;
    bool m_closed = false;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_percentage = nullptr;
    QAbstractButton *m_inclusive = nullptr;
    QAbstractButton *m_exclusive = nullptr;
    QWidget *m_lockedType = nullptr;
    QLabel *m_lockedTypeText = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_submit = nullptr;
};

// The notice over the tax form when the server already has a tax of that
// name; closing it leaves the form as it was.
class TaxAlreadyExistsDialog : public QDialog {
    Q_OBJECT

public:
    explicit TaxAlreadyExistsDialog(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }

private:
    QPushButton *m_ok = nullptr;
};

}   // namespace tax
