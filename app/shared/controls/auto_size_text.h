#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

// A text that shrinks its font, step by step down to a minimum size, until
// it fits the width in at most `maxLines` lines; at the minimum what still
// does not fit is cut with an ellipsis.
class AutoSizeText : public QWidget {
    Q_OBJECT

public:
    AutoSizeText(const QString &text, const QFont &font, int minPixelSize, int maxLines, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColor(const QColor &color);

    struct Fit {
        int pixelSize = 0;
        QStringList lines;
        bool elided = false;
    };
    // How the text is drawn at a width.
    Fit fitFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    int m_minPixelSize;
    int m_maxLines;
    QColor m_color;
};
