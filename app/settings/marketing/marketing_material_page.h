#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class NetworkImageCache;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace settings {

class MarketingProvider;
class SettingsAppBars;
struct MarketingMaterial;

// One poster: its download button, its picture and its title and text.
class MarketingCardWidget : public QFrame {
    Q_OBJECT

public:
    MarketingCardWidget(const MarketingMaterial &material, const QUrl &imageUrl, NetworkImageCache *cache,
                        std::function<void()> onDownload, QWidget *parent = nullptr);

    void setDownloading(bool downloading);
    void setCardSize(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture();

    QToolButton *m_download = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QString m_titleText;
    QString m_descriptionText;
    QImage m_image;
    bool m_hasImage = false;
    bool m_failed = false;
    std::function<void()> m_onDownload;
};

// The marketing posters as cards, each downloadable as a JPEG file, and all
// of them at once as one ZIP archive, into the downloads folder.
class MarketingMaterialPage : public QWidget {
    Q_OBJECT

public:
    explicit MarketingMaterialPage(MarketingProvider &provider, QWidget *parent = nullptr);
    ~MarketingMaterialPage() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildCards();
    void relayout();
    void downloadOne(int index);
    void downloadAll();

    MarketingProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_bars;
    NetworkImageCache *m_cache = nullptr;
    std::unique_ptr<NetworkImageCache> m_ownCache;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loader = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_downloadAll = nullptr;
    QWidget *m_grid = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QList<MarketingCardWidget *> m_cards;
    int m_columns = 0;
    bool m_started = false;
    bool m_wasLoading = false;
};

// Asks before one poster is downloaded; false when the dialog closes
// without an answer.
QCoro::Task<bool> showDownloadConfirmationDialog(QWidget *context);
// Asks before every poster is downloaded.
QCoro::Task<bool> showDownloadAllConfirmationDialog(QWidget *context);

}   // namespace settings
