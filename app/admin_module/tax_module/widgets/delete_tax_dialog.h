#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class BusyButton;
class QPushButton;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxProvider;

// Asks before a store tax is deleted. A tax the server reports as applied
// somewhere (or whose check fails) is not deleted; a deletion the server
// took closes the question, reloads the store taxes and sends the
// menu-change notice.
class DeleteTaxDialog : public QDialog {
    Q_OBJECT

public:
    DeleteTaxDialog(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId, QWidget *parent = nullptr);
    ~DeleteTaxDialog() override;

    // Shows the question over `host`'s window; a tap beside it does not
    // close it.
    static DeleteTaxDialog *present(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId,
                                    QWidget *host);

    int taxId() const { return m_taxId; }
    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *deleteButton() const { return m_delete; }
    bool isBusy() const { return m_busy; }

    // What the delete button does.
    QCoro::Task<> confirm();

public slots:
    // Ignored while the deletion runs.
    void reject() override;

private:
    void setBusy(bool busy);

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    int m_taxId;
    bool m_busy = false;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_delete = nullptr;
};

}   // namespace tax
