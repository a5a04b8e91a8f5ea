#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace settings {

class SettingsAppBars;
class WhatsappProvider;

// The WhatsApp messaging campaigns: the messages sent, whether the outside
// service's token is stored (with the panel to enter it) and the switch of
// every kind of message, saved with one button. Loads all of it each time
// it opens.
class WhatsappScreen : public QWidget {
    Q_OBJECT

public:
    explicit WhatsappScreen(WhatsappProvider &whatsapp, QWidget *parent = nullptr);
    ~WhatsappScreen() override;

    bool isLoaderShown() const;
    QLabel *countText() const { return m_count; }
    QLabel *tokenTitle() const { return m_tokenTitle; }
    QLabel *tokenSubtitle() const { return m_tokenSubtitle; }
    QPushButton *updateTokenButton() const { return m_updateToken; }
    QPushButton *saveButton() const { return m_save; }
    // Opens the token panel: a page on narrow windows, else a dialog.
    void openTokenPanel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildSections();

    WhatsappProvider &m_whatsapp;
    std::unique_ptr<SettingsAppBars> m_bars;
    QStackedLayout *m_pages;
    QLabel *m_count;
    QLabel *m_tokenTitle;
    QLabel *m_tokenSubtitle;
    QPushButton *m_updateToken;
    QVBoxLayout *m_sections;
    QPushButton *m_save;
    bool m_loaded = false;
};

}   // namespace settings
