#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace cfd {

// A row of segments on a light grey ground; the selected one is brand teal
// with white text and the highlight slides to a new choice in 150 ms. A tap
// on a segment calls the handler with its index, also on the selected one.
class SegmentedToggle : public QWidget {
    Q_OBJECT

public:
    SegmentedToggle(const QStringList &labels, std::function<void(int)> onSelect, QWidget *parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF highlightRect() const;

    QStringList m_labels;
    std::function<void(int)> m_onSelect;
    int m_selected = -1;
    // Where the highlight stands, in segments (0.5: halfway between 0 and 1).
    qreal m_position = 0;
    QVariantAnimation *m_slide = nullptr;
};

}   // namespace cfd
