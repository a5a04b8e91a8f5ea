#pragma once

#include <QWidget>

class BusyButton;
class QLabel;
class QVBoxLayout;
class ToggleSwitch;

namespace credit {

class CreditSettingsProvider;

// The body of the credit area's settings tab: credit sales on or off, with
// the state of the download and the save button. It has no bar of its own.
// Each opening downloads the settings again; nothing is saved until the
// button is tapped.
class CreditSettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit CreditSettingScreen(CreditSettingsProvider &provider, QWidget *parent = nullptr);

    bool isMobileLayout() const { return m_mobile; }
    ToggleSwitch *enableSwitch() const { return m_enableSwitch; }
    BusyButton *saveButton() const { return m_save; }
    // The banner's text; empty while it shows nothing.
    QString bannerText() const;

private:
    void rebuild(bool mobile);
    QWidget *enableCard(QWidget *parent);
    QWidget *syncBanner(QWidget *parent);
    void follow();

    CreditSettingsProvider &m_provider;
    bool m_mobile = false;
    bool m_built = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_enableCard = nullptr;
    ToggleSwitch *m_enableSwitch = nullptr;
    QWidget *m_banner = nullptr;
    QWidget *m_bannerSpinner = nullptr;
    QLabel *m_bannerIcon = nullptr;
    QLabel *m_bannerText = nullptr;
    BusyButton *m_save = nullptr;
};

}   // namespace credit
