#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace restaurantrefer {

class RestaurantReferPromoCardPreview;
class RestaurantReferProvider;
class RestaurantReferTextField;

// The promo card designer: style, name and headline beside a live preview,
// saved as a PNG picture or handed to the share sheet.
class PromoCardScreen : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Where pictures are saved and the shared one is written; the
        // documents and temporary folders by default.
        QString documentsFolder;
        QString temporaryFolder;
        // Milliseconds since 1970 for the saved file's name; the clock by default.
        std::function<qint64()> nowMs;
        // Hands a file and a text to the share sheet; true when it opened.
        std::function<QCoro::Task<bool>(QString path, QString text)> share;
    };

    explicit PromoCardScreen(RestaurantReferProvider &provider, Options options = {}, QWidget *parent = nullptr);

    // The fields take the name and headline the state holds.
    void opened();
    // The preview as PNG bytes at three pixels per logical pixel; none
    // (after a toast) when it cannot be drawn.
    std::optional<QByteArray> capturePromoCard();
    // The saved file's path; empty when nothing was written.
    QString downloadImage();
    QCoro::Task<QString> shareImage();

    RestaurantReferPromoCardPreview *preview() const { return m_preview; }
    RestaurantReferTextField *nameField() const { return m_name; }
    RestaurantReferTextField *headlineField() const { return m_headline; }
    QList<QPushButton *> styleChips() const { return m_chips; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void arrange();

    RestaurantReferProvider &m_provider;
    Options m_options;
    QBoxLayout *m_page;
    QBoxLayout *m_columns;
    QBoxLayout *m_buttons;
    RestaurantReferTextField *m_name;
    RestaurantReferTextField *m_headline;
    QList<QPushButton *> m_chips;
    RestaurantReferPromoCardPreview *m_preview;
};

}   // namespace restaurantrefer
