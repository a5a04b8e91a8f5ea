#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>

#include <optional>

class QLabel;

namespace managemenu {
class ManageMenuButton;
class ManageMenuTextField;
}   // namespace managemenu

namespace managevariant {

class ManageVariantProvider;

// The side panel of wide windows: adds a variant while none is selected,
// renames the selected one otherwise. Leaving edit mode is the table's
// cancel control; a save or an unchanged rename clears the selection,
// which brings the panel back to adding.
class VariantFormPanel : public QFrame {
    Q_OBJECT

public:
    explicit VariantFormPanel(ManageVariantProvider &provider, QWidget *parent = nullptr);

    // Another variant (or none in place of one, or the reverse) replaces the
    // typed text and clears the error; the same id changes nothing.
    void setVariant(const std::optional<ManageVariantModel> &variant);
    const std::optional<ManageVariantModel> &variant() const { return m_variant; }

    managemenu::ManageMenuTextField *nameField() const { return m_name; }
    managemenu::ManageMenuButton *submitButton() const { return m_submit; }
    QString title() const;

private:
    void showMode();
    void refreshBusy();
    std::optional<QString> validate(const QString &name) const;
    static QCoro::Task<> submit(QPointer<VariantFormPanel> panel);

    ManageVariantProvider &m_provider;
    std::optional<ManageVariantModel> m_variant;
    QLabel *m_title = nullptr;
    managemenu::ManageMenuTextField *m_name = nullptr;
    managemenu::ManageMenuButton *m_submit = nullptr;
};

}   // namespace managevariant
