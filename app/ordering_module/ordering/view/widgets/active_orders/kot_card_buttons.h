#pragma once

#include <QColor>
#include <QFont>
#include <QLayoutItem>
#include <QString>

class QPainter;
class QWidget;

namespace ordering {

// A button that a ticket card paints and hit-tests itself, in the look the
// program's style sheet gave the widget it stands for. A board shows several
// on every card, and restyling each button widget was most of what building
// a card cost.
namespace cardbutton {

enum class Look {
    // The white bin on a small red square of a delete.
    remove,
    // A print button: the brand colour with its label in white.
    print,
    // The full-width bar at the card's foot: the status in its colour.
    status,
};

// The side of a delete's square.
constexpr int kRemoveSide = 26;
constexpr int kRemoveIcon = 16;

// `fill` is the status colour (the other looks have their own); a busy
// button keeps its fill and shows no text, its spinner stands over it.
// `focused` rings it as the keyboard's current button.
void paint(QPainter &painter, Look look, const QRect &rect, const QString &text, const QFont &font, const QColor &fill,
           bool busy, bool focused);

// The pointing hand while the pointer is over one of `widget`'s painted
// buttons, its own cursor elsewhere.
void followPointer(QWidget *widget, bool overButton);

}   // namespace cardbutton

// A painted button placed by the card's layouts as its widget was: the same
// size hints, growth and centring in its cell.
class KotCardButton : public QLayoutItem {
public:
    using Look = cardbutton::Look;

    KotCardButton(Look look, QString text, QFont font, QColor fill = {});

    Look look() const { return m_look; }
    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    // A busy button takes no taps and shows its spinner instead of its text.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    void paint(QPainter &painter, bool focused) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    QRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return false; }

private:
    // Measured once per font: the layouts ask for it again and again.
    QSize measured() const;

    Look m_look;
    QString m_text;
    QFont m_font;
    QColor m_fill;
    bool m_busy = false;
    QSize m_hint;
    QRect m_rect;
};

}   // namespace ordering
