#pragma once

#include <QWidget>

class BusyButton;
class QLabel;
class QLineEdit;

namespace settings {

class WhatsappProvider;

// The panel where the owner enters the messaging service's token. The
// stored token is never shown: the field starts empty and a line tells
// that one is stored, by its last four characters.
class WhatsAppConnectApiWidget : public QWidget {
    Q_OBJECT

public:
    // With `closable`, a round close button that emits closeRequested().
    WhatsAppConnectApiWidget(WhatsappProvider &whatsapp, bool closable, QWidget *parent = nullptr);

    QLineEdit *tokenField() const { return m_field; }
    BusyButton *connectButton() const { return m_connect; }
    QLabel *storedLine() const { return m_stored; }

signals:
    void closeRequested();

private:
    void refresh();
    void connectToken();
    void launchTutorial();

    WhatsappProvider &m_whatsapp;
    QLineEdit *m_field;
    QLabel *m_stored;
    BusyButton *m_connect;
};

}   // namespace settings
