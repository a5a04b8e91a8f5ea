#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class BusyButton;
class QLabel;
class QPushButton;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxProvider;

// Asks before a store tax is applied to, or taken off, all items or all
// deals. On confirm it runs the operation, then sends the menu-change notice
// (whether the operation succeeded or not: the provider has told the user
// by then) and closes. While the operation runs neither button can be used
// and the dialog cannot be closed.
class AlertDialogWidget : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *kApplyTax = "ApplyTax";
    static constexpr const char *kRemoveTax = "RemoveTax";

    AlertDialogWidget(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId, int taxType,
                      QString actionCode, bool isDeal, QWidget *parent = nullptr);

    bool isApplyTax() const { return m_actionCode == QLatin1String(kApplyTax); }
    bool isDeal() const { return m_isDeal; }
    QString titleText() const;
    QString messageText() const;
    QPushButton *cancelButton() const;
    QPushButton *confirmButton() const;

    void reject() override;

private:
    void refresh();
    void confirm();
    static QCoro::Task<> runConfirm(QPointer<AlertDialogWidget> dialog, TaxProvider &provider,
                                    menusync::MenuSyncProvider &menuSync, bool isDeal, bool apply, int taxId,
                                    int taxType);

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    int m_taxId;
    int m_taxType;
    QString m_actionCode;
    bool m_isDeal;
    bool m_running = false;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_confirm = nullptr;
};

}   // namespace tax
