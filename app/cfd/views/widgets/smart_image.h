#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace cfd {

// A picture from a data URI (decoded from memory) or a web link (loaded
// through the app's picture cache), cover-fitted into the widget and
// clipped to its corners. The fallback view shows while there is no
// picture: no source, a load or decode failure, a link still loading.
class SmartImage : public QWidget {
public:
    using Fallback = std::function<QWidget *(QWidget *parent)>;

    explicit SmartImage(const Fallback &fallback = {}, QWidget *parent = nullptr);

    // A source equal to the present one changes nothing: a rotation of the
    // same pictures decodes each only when it comes.
    void setSource(const std::optional<QString> &source);
    const std::optional<QString> &source() const { return m_source; }
    void setCornerRadius(double radius);

    bool isData() const;
    bool showsPicture() const { return !m_picture.isNull(); }
    QWidget *fallback() const { return m_fallback; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void show(const QImage &picture);

    std::optional<QString> m_source;
    QImage m_picture;
    QPixmap m_scaled;
    QPointer<QWidget> m_fallback;
    double m_radius = 0;
};

}   // namespace cfd
