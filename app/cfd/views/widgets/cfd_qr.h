#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace cfd {

// A QR code of a text, black on white at error-correction level M, on a
// white card framed in a colour. `size` is the side of the code.
class CfdQr : public QWidget {
public:
    explicit CfdQr(int size, QWidget *parent = nullptr);

    void setData(const QString &data);
    void setFrameColor(const QColor &color);
    const QString &data() const { return m_data; }
    // False when the text could not be encoded (the card stays empty).
    bool hasCode() const { return !m_modules.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QString m_data;
    bool m_encoded = false;
    QImage m_modules;
    QColor m_frame;
};

}   // namespace cfd
