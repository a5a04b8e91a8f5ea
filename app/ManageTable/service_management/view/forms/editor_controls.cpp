/*
 * Makes the buttons shared by the table editor. CustomButton() returns a widget that paints
 * itself, label and square in one box, while the other factories return ordinary push buttons
 * marked with dynamic properties such as `variant` for styling. Pictures come from svg assets,
 * apart from the move arrows, which are drawn here. Clicks are left for the caller to connect.
 */
#include "ManageTable/service_management/view/forms/editor_controls.h"

#include "ManageTable/service_management/view/forms/forms_style.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace managetable {

namespace {

// Side of the square in pixels. One pixel of frame above and below makes the button 32 high.
constexpr int kSquare = 30;

// Label and plus square in one light box; only the square takes presses.
class LabelledAddButton : public QPushButton {
public:
    LabelledAddButton(const QString &text, const QIcon &icon, int padding, QWidget *parent)
        : QPushButton(text, parent), m_padding(padding)
    {
        setIcon(icon);
        setCursor(Qt::PointingHandCursor);
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        setFont(bold);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Text width plus 16 for the gaps at its sides, the square and the frame. A 60 pixel label
        // gives 108 by 32, with the text starting at 8 and the square at 77.
        return {fontMetrics().horizontalAdvance(text()) + 16 + kSquare + 2, kSquare + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // QAbstractButton asks this for mouse positions. Key presses do not pass through it, so Space
    // works whenever the button has focus.
    bool hitButton(const QPoint &pos) const override { return squareRect().contains(pos); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor teal = theme::color(theme::kBrandTeal);
        // Half a pixel inwards lets the 1 pixel pen fall on whole pixels; on the very edge, half
        // of the line would be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(teal, 1));
        painter.setBrush(theme::color(theme::kGrey100));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(theme::color(theme::kTextPrimary));
        painter.drawText(QRect(8, 0, width() - kSquare - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        const QRect square = squareRect();
        painter.setPen(Qt::NoPen);
        // The style draws nothing here, so the pressed look has to be painted too: darker(115)
        // divides the brightness by 1.15.
        painter.setBrush(isDown() ? teal.darker(115) : teal);
        painter.drawRoundedRect(square, 3, 3);
        if (!icon().isNull()) {
            // The padding is taken off both sides, but the icon never gets smaller than 8. Padding
            // 8 gives 30 - 16 = 14; padding 12 would give 6 and is raised to 8.
            const int side = std::max(8, kSquare - 2 * m_padding);
            const QRect inner(square.center() - QPoint(side / 2, side / 2), QSize(side, side));
            icon().paint(&painter, inner);
        } else {
            QFont glyph = font();
            glyph.setPixelSize(16);
            glyph.setBold(true);
            painter.setFont(glyph);
            painter.setPen(Qt::white);
            painter.drawText(square, Qt::AlignCenter, QStringLiteral("✚"));
        }
    }

private:
    // Serves both the painting and the hit test, so the visible square and the active area stay
    // the same.
    QRect squareRect() const { return {width() - kSquare - 1, 1, kSquare, kSquare}; }

    int m_padding;
};

// The four-way arrow of the move button.
QIcon moveArrows()
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(9, 2), QPointF(9, 16));
    painter.drawLine(QPointF(2, 9), QPointF(16, 9));
    // One arrow head per row, as side point, tip, side point. The tips are the end points of the
    // two lines above, so both must be changed together.
    const QPointF tips[4][3] = {{{6.5, 4.5}, {9, 2}, {11.5, 4.5}},
                                {{6.5, 13.5}, {9, 16}, {11.5, 13.5}},
                                {{4.5, 6.5}, {2, 9}, {4.5, 11.5}},
                                {{13.5, 6.5}, {16, 9}, {13.5, 11.5}}};
    for (const auto &tip : tips)
        painter.drawPolyline(tip, 3);
    return QIcon(pixmap);
}

}   // namespace

void FButtonTheme::lightElevatedButtonTheme(QPushButton *button)
{
    // Sets a property and no colours. Style sheets check such properties when they polish a
    // widget, so call this before the button is first shown.
    button->setProperty("variant", "filledAction");
}

QPushButton *CustomButton(const QString &text, QWidget *parent)
{
    // The null icon makes paintEvent() draw the plus glyph, for which the padding of 8 has no
    // effect.
    return new LabelledAddButton(text, QIcon(), 8, parent);
}

QPushButton *CustomButton(const QString &text, const QIcon &icon, int padding, QWidget *parent)
{
    return new LabelledAddButton(text, icon, padding, parent);
}

QPushButton *pictureButton(const QString &assetPath, int size, int pictureSize, bool danger, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(svgPixmap(assetPath, QSize(pictureSize, pictureSize), std::nullopt, 2.0)));
    button->setIconSize(QSize(pictureSize, pictureSize));
    button->setProperty("variant", "pictureButton");
    button->setProperty("danger", danger);
    return button;
}

QPushButton *editIconButton(QWidget *parent)
{
    // The picture is as large as the button and leaves no margin, unlike the delete picture, whose
    // 20 in 30 leaves 5 pixels on each side.
    auto *button = pictureButton(QStringLiteral("assets/table/images/edit.svg"), 30, 30, false, parent);
    button->setObjectName(QStringLiteral("editButton"));
    return button;
}

QPushButton *deleteIconButton(QWidget *parent)
{
    auto *button = pictureButton(QStringLiteral("assets/table/images/delete.svg"), 30, 20, true, parent);
    button->setObjectName(QStringLiteral("deleteButton"));
    return button;
}

QPushButton *moveIconButton(QWidget *parent)
{
    auto *button = new QPushButton(moveArrows(), QStringLiteral(" ") + l10n::tr("manage_table_move_to_floor"), parent);
    button->setObjectName(QStringLiteral("moveButton"));
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    FButtonTheme::lightElevatedButtonTheme(button);
    return button;
}

}   // namespace managetable
