#pragma once

#include <QDialog>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class QPushButton;

namespace netsync {

class PosNetworkProvider;

// Asks at start whether this device is the main device or a terminal. Only
// its two choices close it: neither a tap outside nor Escape does.
class LanRoleChoiceDialog : public QDialog {
    Q_OBJECT

public:
    // The choice goes to `provider`.
    explicit LanRoleChoiceDialog(PosNetworkProvider &provider, QWidget *parent = nullptr);

    // Completes when the dialog is closed.
    static QCoro::Task<> show(PosNetworkProvider &provider, QWidget *context);
    // Once the provider has loaded, asks once when no role was ever chosen
    // here and `context` gives a window to ask on.
    static void promptOnUpgrade(PosNetworkProvider &provider, std::function<QWidget *()> context);

    QPushButton *terminalButton() const { return m_terminal; }
    QPushButton *mainButton() const { return m_main; }

public slots:
    void reject() override;

private:
    void choose(bool terminal);

    QPointer<PosNetworkProvider> m_provider;
    QPushButton *m_terminal;
    QPushButton *m_main;
    bool m_closing = false;
};

}   // namespace netsync
