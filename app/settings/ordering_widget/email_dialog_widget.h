#pragma once

#include "settings/ordering_widget/ordering_widget_provider.h"

#include <QCoro/QCoroTask>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace settings {

// Sends the embed instructions to the owner's web developer: one address,
// validated when Send is pressed, and a preview of the message. A failed
// send keeps the address for another try; the dialog stays open either way.
class EmailDialogWidget : public QDialog {
    Q_OBJECT

public:
    // `openUrl` opens the preview's link in an outside application.
    EmailDialogWidget(OrderingWidgetProvider &provider, OrderingWidgetLinks links, QString subDomain,
                      std::function<void(const QUrl &)> openUrl, QWidget *parent = nullptr);

    // Opens it over `host`'s window; a tap beside it does not close it.
    static EmailDialogWidget *present(OrderingWidgetProvider &provider, OrderingWidgetLinks links, QString subDomain,
                                      std::function<void(const QUrl &)> openUrl, QWidget *host);

    QLineEdit *addressField() const { return m_address; }
    QLabel *problemLabel() const { return m_problem; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *shopLink() const { return m_link; }

private:
    void lowerCase(const QString &text);
    QCoro::Task<> send();
    void openShopPage() const;

    OrderingWidgetProvider &m_provider;
    OrderingWidgetLinks m_links;
    QString m_subDomain;
    std::function<void(const QUrl &)> m_openUrl;
    QLineEdit *m_address = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_link = nullptr;
    QPushButton *m_send = nullptr;
};

}   // namespace settings
