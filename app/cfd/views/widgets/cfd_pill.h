#pragma once

#include <QColor>
#include <QLabel>

namespace cfd {

// A text on a rounded band of colour, with an optional sign of another
// colour before it (a dot, a star). Its text() is the text after the sign.
class CfdPill : public QLabel {
public:
    explicit CfdPill(QWidget *parent = nullptr);

    void setColors(const QColor &fill, const QColor &textColor);
    // No sign when empty.
    void setLead(const QString &sign, const QColor &color);
    const QString &lead() const { return m_lead; }
    void setPadding(int horizontal, int vertical);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int leadSpace() const;

    QColor m_fill;
    QColor m_text;
    QString m_lead;
    QColor m_leadColor;
    int m_padX = 18;
    int m_padY = 8;
};

}   // namespace cfd
