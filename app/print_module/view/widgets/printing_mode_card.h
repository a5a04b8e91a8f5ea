#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

// One of the two printing-mode cards: picture, title and a description
// wrapped to the card's width. The highlight (accent border, tint and shadow) fades in and
// out instead of jumping.
class PrintingModeCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHighlightMs = 300;

    PrintingModeCard(const QString &picture, const QString &title, const QString &description,
                     QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    // Animated unless the card is not shown yet.
    void setSelected(bool selected);
    // 0 plain, 1 fully highlighted.
    qreal highlight() const { return m_highlight; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_text = nullptr;
    bool m_selected = false;
    qreal m_highlight = 0;
    QVariantAnimation *m_animation = nullptr;
};
