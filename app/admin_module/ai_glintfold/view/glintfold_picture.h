#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

class ProgressSpinner;

namespace aiglintfold {

// A picture in a rounded box over a ground colour, inside an optional
// outline: read from a file, or loaded through the shared network picture
// cache with a small spinner meanwhile. It covers the box or shows whole.
// Without a picture it shows the image icon, or the fallback file that was
// given with the address.
class GlintfoldPicture : public QWidget {
    Q_OBJECT

public:
    enum class Fit { cover, contain };
    enum class State { none, loading, shown, failed };
    struct Look {
        Fit fit = Fit::cover;
        qreal radius = 8;
        QColor ground;
        QColor outline;   // invalid: none
    };

    explicit GlintfoldPicture(Look look, QWidget *parent = nullptr);

    // The icon alone.
    void showNothing();
    void showFile(const QString &path);
    // A failed load shows `fallbackFile`, or the icon without one.
    void showUrl(const QUrl &url, const QString &fallbackFile = QString());
    void setGround(const QColor &ground);

    State state() const { return m_state; }
    const QUrl &url() const { return m_url; }
    const Look &look() const { return m_look; }
    // What is drawn: the picture, the fallback's, or none for the icon.
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setImage(const QImage &image, State state);
    void placeSpinner();

    Look m_look;
    State m_state = State::none;
    QImage m_image;
    QUrl m_url;
    ProgressSpinner *m_spinner = nullptr;
    // Answers to an address asked before the present one are dropped.
    int m_request = 0;
};

}   // namespace aiglintfold
