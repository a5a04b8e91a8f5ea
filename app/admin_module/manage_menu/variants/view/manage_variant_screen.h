#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"
#include "admin_module/manage_menu/shared/master_list_screen.h"
#include "admin_module/manage_menu/variants/view/variant_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>

namespace managevariant {

class ManageVariantProvider;
class VariantFormPanel;

// The variants tab: the search box and the outlet's variant masters, as a
// table beside the add-or-rename panel on wide windows and as cards with an
// add button on phones, where editing opens a dialog. Everything comes from
// the shared variant state; the tab holds only the search text. Built anew
// for each visit: it clears the search and the selection and loads again.
class ManageVariantScreen : public managemenu::MasterListScreen {
    Q_OBJECT

public:
    explicit ManageVariantScreen(ManageVariantProvider &provider, QWidget *parent = nullptr);
    ~ManageVariantScreen() override;

    // For tests and screenshots.
    const QList<ManageVariantModel> &shownVariants() const;
    QRect controlRect(int row, VariantControl control) const;
    VariantFormPanel *formPanel() const { return m_panel; }

protected:
    void relayout() override;
    void open() override;
    void load() override;

private:
    void refresh();
    void spreadColumns();
    void pressed(int row, int control);
    void addVariant();
    static QCoro::Task<> confirmDelete(QPointer<ManageVariantScreen> screen, ManageVariantModel variant);

    ManageVariantProvider &m_provider;
    VariantTableModel *m_model = nullptr;
    VariantFormPanel *m_panel = nullptr;
};

}   // namespace managevariant
