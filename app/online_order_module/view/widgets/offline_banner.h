#pragma once

#include <QFrame>

class ConnectivityProvider;

namespace onlineorder {

// A dark-red bar over the desk while the terminal is offline; no room
// while online.
class OfflineBanner : public QFrame {
    Q_OBJECT

public:
    explicit OfflineBanner(ConnectivityProvider *connectivity, QWidget *parent = nullptr);

private:
    void follow();

    ConnectivityProvider *m_connectivity;
};

}   // namespace onlineorder
