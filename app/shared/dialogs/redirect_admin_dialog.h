#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QUrl>

class QPushButton;
class QToolButton;

// Tells the user that a feature is managed only in the web admin panel and
// offers to open it in the browser.
class RedirectAdminDialog : public QDialog {
    Q_OBJECT

public:
    // `adminPanel`: the panel's address; the root of the admin endpoint when empty.
    explicit RedirectAdminDialog(QUrl adminPanel = {}, QWidget *parent = nullptr);

    const QUrl &adminPanel() const { return m_adminPanel; }
    QPushButton *goButton() const { return m_go; }
    QToolButton *closeButton() const { return m_close; }

    // What the button does: asks the platform to open the panel, waits for
    // the answer, then closes the dialog.
    QCoro::Task<> openAdminPanel();

private:
    QUrl m_adminPanel;
    QPushButton *m_go;
    QToolButton *m_close;
};
