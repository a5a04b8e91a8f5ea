#pragma once

#include "settings/ordering_widget/ordering_widget_provider.h"

#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace settings {

class SettingsAppBars;

// How the owner puts the web ordering page into the restaurant's own web
// site: the embed code for any site or the WordPress plug-in, the code
// copied, and instructions e-mailed to the web developer. The platform
// starts as "any web site" at every opening.
class OrderingWidgetScreen : public QWidget {
    Q_OBJECT

public:
    using OpenUrl = std::function<void(const QUrl &)>;

    // `openUrl` opens a page in an outside application (the platform's
    // launcher when not given).
    OrderingWidgetScreen(OrderingWidgetProvider &provider, OrderingWidgetLinks links, OpenUrl openUrl = {},
                         QWidget *parent = nullptr);
    ~OrderingWidgetScreen() override;

    OrderingWidgetProvider::Platform platform() const { return m_platform; }
    void choosePlatform(OrderingWidgetProvider::Platform platform);
    // The code shown; none on WordPress or without a sub-domain.
    std::optional<QString> embedCode() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *platformButton(OrderingWidgetProvider::Platform platform, const QString &picture, const QString &caption,
                           QWidget *parent);
    void relayout();
    void refresh();
    void copyCode();
    void openEmailDialog();

    OrderingWidgetProvider &m_provider;
    OrderingWidgetLinks m_links;
    OpenUrl m_openUrl;
    QString m_subDomain;
    OrderingWidgetProvider::Platform m_platform = OrderingWidgetProvider::Platform::AnyWebsite;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QVBoxLayout *m_page = nullptr;
    QFrame *m_card = nullptr;
    QFrame *m_anyButton = nullptr;
    QFrame *m_wordPressButton = nullptr;
    QLabel *m_code = nullptr;
    QFrame *m_codeBox = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_email = nullptr;
    QPushButton *m_copy = nullptr;
    QWidget *m_bottomBar = nullptr;
};

}   // namespace settings
