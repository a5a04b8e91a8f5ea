#pragma once

#include <QColor>
#include <QFont>
#include <QLayoutItem>
#include <QMargins>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace ordering {

// Text measures shared by every ticket card. A board shows the same short
// texts on card after card ("Take Away", "KOT No", "Qty", "Item 1"), and
// shaping them is most of what building a card costs, so each text is
// measured, cut or wrapped once per font and width and kept.
namespace cardtext {

// What QFontMetrics::boundingRect gives for `text` in a rectangle `width`
// wide (wrapped when `flags` asks for it).
QRect bounding(const QFont &font, int flags, const QString &text, int width);
// `text` cut with an ellipsis to `width`.
QString elided(const QFont &font, const QString &text, int width);

// A text wrapped to a width, with its height: the lines are placed on whole
// pixels, one under the other.
struct Wrapped {
    QTextLayout layout;
    int height = 0;
};
std::shared_ptr<const Wrapped> wrapped(const QFont &font, const QString &text, int width);

}   // namespace cardtext

// A text that a ticket card paints itself, placed by the card's layouts as
// the label it stands for would be: a plain line (or lines), a line cut
// with an ellipsis to its room, or a text wrapped at words whose height
// follows its width.
class KotCardText : public QLayoutItem {
public:
    enum Kind { Plain, Elided, Wrapped };

    // An invalid `ink` paints in the widget's text colour.
    KotCardText(QString text, QFont font, QColor ink, Kind kind, QMargins padding = {},
                Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignVCenter);

    // Sets the text in from its leading side as a framed label's is: half
    // an "x" when painted, a whole one when measured.
    void setIndented();
    void setFont(const QFont &font);

    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }
    // What is painted: the text, or its cut form in the room it has now.
    QString shownText() const;
    // The room of the text inside its padding.
    QRect textRect() const { return m_rect.marginsRemoved(m_padding); }
    // `textInk` is the widget's text colour.
    void paint(QPainter &painter, const QColor &textInk) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return m_kind == Wrapped; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return false; }

private:
    int flags() const;
    QMargins measuredPadding() const;
    QSize naturalSize() const;

    QString m_text;
    QFont m_font;
    QColor m_ink;
    Kind m_kind;
    QMargins m_padding;
    Qt::Alignment m_textAlignment;
    int m_indent = 0;
    QRect m_rect;
};

// The person column of a ticket card's status band: the person icon over
// the name of whoever took the order, cut to the column's width.
class KotCardPerson : public QLayoutItem {
public:
    static constexpr int kIcon = 20;
    static constexpr int kSpacing = 2;

    KotCardPerson(QString name, QFont font, QColor ink);

    const KotCardText &name() const { return m_name; }
    void setFont(const QFont &font) { m_name.setFont(font); }
    void paint(QPainter &painter) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;
    QRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return false; }

private:
    QSize iconRoom() const;

    KotCardText m_name;
    QRect m_rect;
};

}   // namespace ordering
