#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QHBoxLayout;

// The common look of the ordering bar's buttons: a card 44 high with a slight
// shadow. Square cards are 44 x 44 with the content centred; others are as
// wide as their content plus 12 at each side. The content is laid out by the
// card's own layout (contentLayout()).
class ActionCard : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    explicit ActionCard(bool square, QWidget *parent = nullptr);

    QHBoxLayout *contentLayout() const { return m_layout; }
    // None: the card colour (white).
    void setFill(std::optional<QColor> fill);
    // None: no border.
    void setBorder(std::optional<QColor> border);
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_square;
    QHBoxLayout *m_layout;
    std::optional<QColor> m_fill;
    std::optional<QColor> m_border;
};
