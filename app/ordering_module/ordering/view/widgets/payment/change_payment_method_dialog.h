#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QString>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ordering {

class PaymentMethodsProvider;

// Picks one of the shop's payment methods; works on the order store's
// selected method and closes with it (none when dismissed).
class ChangePaymentMethodDialog : public QDialog {
    Q_OBJECT

public:
    ChangePaymentMethodDialog(PaymentMethodsProvider &orders, bool compact, const QString &preselect,
                              bool withoutCreditAccount, QWidget *parent = nullptr);

    // Opens the dialog and waits for it; none when dismissed.
    static QCoro::Task<std::optional<shop::OfflinePaymentMethodDataModel>>
    choose(PaymentMethodsProvider &orders, bool compact, QString preselect, bool withoutCreditAccount, QWidget *parent);

    std::optional<shop::OfflinePaymentMethodDataModel> chosen() const { return m_chosen; }

private:
    QCoro::Task<> start(QString preselect);
    void rebuild();
    QList<shop::OfflinePaymentMethodDataModel> shownMethods() const;

    PaymentMethodsProvider &m_orders;
    bool m_withoutCreditAccount;
    QVBoxLayout *m_tiles = nullptr;
    QPushButton *m_update = nullptr;
    QWidget *m_loader = nullptr;
    std::optional<shop::OfflinePaymentMethodDataModel> m_chosen;
};

}   // namespace ordering
