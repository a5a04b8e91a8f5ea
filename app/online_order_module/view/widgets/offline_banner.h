#pragma once

#include <QFrame>

class ConnectivityProvider;
class OnlineOrderProvider;
class QLabel;

namespace onlineorder {

// A bar over the desk that says why orders may not move: dark red while the
// terminal is offline (order actions are disabled), orange while it is
// online but the push channel is down (new orders are not announced). No
// room otherwise.
class OfflineBanner : public QFrame {
    Q_OBJECT

public:
    enum class Shown { nothing, offline, pushChannelDown };

    OfflineBanner(ConnectivityProvider *connectivity, OnlineOrderProvider *desk, QWidget *parent = nullptr);

    Shown shown() const { return m_shown; }
    QString text() const;

private:
    void follow();

    ConnectivityProvider *m_connectivity;
    OnlineOrderProvider *m_desk;
    QLabel *m_text;
    Shown m_shown = Shown::nothing;
};

}   // namespace onlineorder
