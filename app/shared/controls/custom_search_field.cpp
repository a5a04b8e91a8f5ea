/*
 * Sets up a line edit with an icon, a hint and an optional callback, and shrinks its font until
 * the hint fits. Each resize runs fitHint(), which measures the hint against hintRoom(). Typed
 * text uses the same font, so it shrinks along with the hint.
 */
#include "shared/controls/custom_search_field.h"

#include "shared/icons.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

CustomSearchField::CustomSearchField(const QString &hintText, std::function<void(const QString &)> onChanged,
                                     QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(hintText);
    setFixedHeight(theme::kSearchFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addAction(searchIcon(theme::color(theme::kBrandTeal)), QLineEdit::LeadingPosition);
    AppTextStyles::body(m_fullPixels).applyTo(this);
    setProperty("variant", "search");
    // Calling an empty std::function throws, so without a callback nothing is connected.
    if (onChanged)
        connect(this, &QLineEdit::textChanged, this,
                [onChanged = std::move(onChanged)](const QString &text) { onChanged(text); });
}

int CustomSearchField::hintRoom() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // The icon in front is a child button placed from the field's own edge;
    // the text keeps as much room again inside the frame, and 2 px each side.
    int icon = 0;
    // QRect::right() is the last pixel inside, hence the + 1: a button at x 8 and 22 wide ends at
    // 29 and takes 30 pixels.
    for (const QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        icon = qMax(icon, button->geometry().right() + 1);
    const QMargins margins = textMargins();
    return contents.width() - icon - margins.left() - margins.right() - 2 * 2;
}

void CustomSearchField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitHint();
}

void CustomSearchField::fitHint()
{
    QFont font = this->font();
    const int room = hintRoom();
    // Starts from the full size each time, not the current one, so the hint grows back when the
    // field gets wider.
    int pixels = m_fullPixels;
    font.setPixelSize(pixels);
    while (pixels > kSmallestHintPixels && QFontMetrics(font).horizontalAdvance(placeholderText()) > room)
        font.setPixelSize(--pixels);
    // Setting the font only when the size differs avoids needless font changes on each resize.
    if (font.pixelSize() != this->font().pixelSize())
        setFont(font);
}
