#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class ApiClient;

namespace settings {

// The two appearance settings of the shop's web ordering page, kept on the
// server: the customer's e-mail field and the page colour. The e-mail choice
// is sent the moment it changes, the colour when it is submitted; what the
// server refuses goes back to what it holds, with a failure toast. One
// instance for the process; every opening of the screen loads again.
class WidgetSettingProvider : public QObject {
    Q_OBJECT

public:
    explicit WidgetSettingProvider(ApiClient &client, QObject *parent = nullptr);

    bool isEmailRequired() const { return m_emailRequired; }
    // The colour shown: as loaded or saved, or as picked and not yet sent.
    QColor pageColor() const { return m_pageColor; }
    // The colour the server was last known to hold.
    QColor savedColor() const { return m_savedColor; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    bool isEmailBusy() const { return m_isEmailBusy; }

    // The picker's colour; sent by updateWidgetSettings().
    void setPageColor(const QColor &color);

    // Both settings from the server; a failure keeps the values shown.
    QCoro::Task<> loadWidgetSettingData();
    // Sends the page colour; true when the server took it.
    QCoro::Task<bool> updateWidgetSettings();
    // Shows and sends the e-mail choice; a refused or failed one goes back.
    // Ignored while one is out. True when the server took it.
    QCoro::Task<bool> updateEmailRequiredFlag(bool wanted);

signals:
    void changed();

private:
    ApiClient &m_client;
    bool m_emailRequired = false;
    QColor m_pageColor = QColor(Qt::black);
    QColor m_savedColor = QColor(Qt::black);
    bool m_isLoading = true;
    bool m_isSaving = false;
    bool m_isEmailBusy = false;
};

}   // namespace settings
