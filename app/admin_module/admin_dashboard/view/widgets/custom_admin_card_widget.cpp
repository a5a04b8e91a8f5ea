/*
 * Draws one option card and turns a click on it into a call of the action it was given. The
 * constructor builds either the phone row or the desktop tile, and m_isMobile keeps the later
 * methods to the parts that layout has. On a phone the whole row takes the click through
 * mouseReleaseEvent; on the desktop an event filter watches the centred content instead, and both
 * paths end in tap(). Hovering changes only the blur of the tile's shadow, from which elevation()
 * is read back. fitContent has to run again when the window's width changes.
 */
#include "admin_module/admin_dashboard/view/widgets/custom_admin_card_widget.h"

#include "shared/controls/auto_size_text.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPhoneIcon = 30;
constexpr int kDesktopIcon = 35;
constexpr int kMinTitlePixels = 16;   // 12 points at 96 dpi

QColor lightSeaGreen()
{
    return QColor(0x20, 0xB2, 0xAA);
}
QColor darkOrange()
{
    return QColor(0xFF, 0x8C, 0x00);
}

// The banner: the text itself in the gradient (phones) or white text on a
// gradient strip (desktop).
class BannerText : public QWidget {
public:
    // The font is set before the height is measured from it. A strip holds two lines plus 8
    // pixels, the 4 above and 4 below that paintEvent leaves free. The ignored width keeps a long
    // text from widening the card.
    BannerText(const QString &text, bool strip, QWidget *parent) : QWidget(parent), m_text(text), m_strip(strip)
    {
        QFont f = font();
        f.setPixelSize(strip ? 13 : 12);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(strip ? fontMetrics().height() * 2 + 8 : fontMetrics().height());
    }
    const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, lightSeaGreen());
        gradient.setColorAt(1, darkOrange());
        if (m_strip) {
            painter.fillRect(rect(), gradient);
            painter.setPen(Qt::white);
            // Up to two lines; the second ends in an ellipsis when needed.
            const QRect area = rect().adjusted(6, 4, -6, -4);
            const QFontMetrics metrics = fontMetrics();
            // Text that wraps to more than two lines is cut to about two line widths. On a 250
            // pixel strip the area is 238 wide, so with an average character of 7 the limit is 476
            // - 14 = 462; the slack makes up for space lost where a line breaks.
            QString shown = m_text;
            if (metrics.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, shown).height() > area.height())
                shown = metrics.elidedText(shown, Qt::ElideRight, area.width() * 2 - metrics.averageCharWidth() * 2);
            painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, shown);
        } else {
            // The gradient is the pen's brush and spans the whole widget, so a letter's colour
            // depends on its position and a short text stays near the sea-green end.
            painter.setPen(QPen(QBrush(gradient), 1));
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
        }
    }

private:
    QString m_text;
    bool m_strip;
};

// The tile's title: shrinks like AutoSizeText, with each line centred.
class CentredAutoSizeText : public AutoSizeText {
public:
    CentredAutoSizeText(const QString &text, const QFont &font, int minPixelSize, int maxLines, QWidget *parent)
        : AutoSizeText(text, font, minPixelSize, maxLines, parent), m_font(font)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Fit fit = fitFor(width());
        QFont font = m_font;
        font.setPixelSize(fit.pixelSize);
        const QFontMetrics metrics(font);
        QPainter painter(this);
        painter.setFont(font);
        painter.setPen(theme::color(theme::kBlack));
        // The block of lines is centred in the height: two lines of 21 in 72 pixels start at (72 -
        // 42) / 2 = 15. A block taller than the widget starts at 0, so its first line stays
        // visible.
        const int total = int(fit.lines.size()) * metrics.lineSpacing();
        int y = qMax(0, (height() - total) / 2);
        for (const QString &line : fit.lines) {
            painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
    }

private:
    QFont m_font;
};

QLabel *iconLabel(const QString &path, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("cardIcon"));
    label->setFixedSize(size, size);
    // Rendered once at the parent's pixel ratio, so parent must not be null.
    label->setPixmap(svgPixmap(path, QSize(size, size), std::nullopt, parent->devicePixelRatioF()));
    return label;
}

QFont titleFont(int pixelSize)
{
    QFont f = AppTextStyles::body(pixelSize).font;
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Medium);
    return f;
}

}   // namespace

CustomAdminCardWidget::CustomAdminCardWidget(std::function<void()> onTap, const QString &title, const QString &iconPath,
                                             bool isMobile, std::optional<QString> bannerText, QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap)), m_title(title), m_iconPath(iconPath),
      m_bannerText(std::move(bannerText)), m_isMobile(isMobile)
{
    setCursor(Qt::PointingHandCursor);
    // The phone branch returns early and leaves m_shadow and m_tileTitle null; setHovered and
    // fitContent test m_isMobile before they use them.
    if (isMobile) {
        setObjectName(QStringLiteral("adminCardRow"));
        setFixedHeight(kPhoneHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        row->addWidget(iconLabel(iconPath, kPhoneIcon, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleText = new AutoSizeText(title, titleFont(18), kMinTitlePixels, 1, this);
        titleText->setObjectName(QStringLiteral("cardTitle"));
        texts->addWidget(titleText);
        if (hasBannerText()) {
            m_banner = new BannerText(*m_bannerText, false, this);
            m_banner->setObjectName(QStringLiteral("cardBanner"));
            texts->addWidget(m_banner);
        }
        row->addLayout(texts, 1);
        m_tapTarget = this;
        return;
    }

    setObjectName(QStringLiteral("adminCardTile"));
    setFixedSize(kTileWidth, kTileHeight);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 1);
    m_shadow->setColor(QColor(0, 0, 0, 70));
    // The blur is twice the elevation: 4 at rest and 44 while hovered. elevation() halves it
    // again, so the two must change together.
    m_shadow->setBlurRadius(kElevation * 2);
    setGraphicsEffect(m_shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("cardContent"));
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(8, 8, 8, 8);
    contentColumn->setSpacing(10);
    contentColumn->addWidget(iconLabel(iconPath, kDesktopIcon, content), 0, Qt::AlignHCenter);
    m_tileTitle = new CentredAutoSizeText(title, titleFont(18), kMinTitlePixels, 3, content);
    m_tileTitle->setObjectName(QStringLiteral("cardTitle"));
    contentColumn->addWidget(m_tileTitle);
    column->addWidget(content, 0, Qt::AlignHCenter);
    // This stretch and the one above the content centre it in the tile and push the banner down to
    // the bottom edge.
    column->addStretch(1);
    if (hasBannerText()) {
        m_banner = new BannerText(*m_bannerText, true, this);
        m_banner->setObjectName(QStringLiteral("cardBanner"));
        column->addWidget(m_banner);
    }
    m_tapTarget = content;
    // Mouse events go to the content widget, not to the tile, so its releases are caught by a
    // filter. The tile around the content does not react to clicks.
    content->installEventFilter(this);
    fitContent();
}

qreal CustomAdminCardWidget::elevation() const
{
    return m_shadow ? m_shadow->blurRadius() / 2 : 0;
}

void CustomAdminCardWidget::tap()
{
    if (m_onTap)
        m_onTap();
}

void CustomAdminCardWidget::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QFrame::enterEvent(event);
}

void CustomAdminCardWidget::leaveEvent(QEvent *event)
{
    setHovered(false);
    QFrame::leaveEvent(event);
}

void CustomAdminCardWidget::setHovered(bool hovered)
{
    // Stops before m_shadow is touched on phones, where it is null, and skips a repeated state.
    if (m_isMobile || m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_shadow->setBlurRadius((hovered ? kHoveredElevation : kElevation) * 2);
}

bool CustomAdminCardWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release, and only inside the target, so a press dragged off the content does
    // nothing. Returning true ends the handling of the event here.
    if (watched == m_tapTarget && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_tapTarget->rect().contains(mouse->position().toPoint())) {
            tap();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CustomAdminCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Restricted to phones: on the desktop a release beside the content also arrives here and must
    // not count as a tap.
    if (m_isMobile && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QFrame::mouseReleaseEvent(event);
}

void CustomAdminCardWidget::fitContent()
{
    if (m_isMobile || !m_tapTarget)
        return;
    // One sixth of the window, never wider than the tile.
    const double window = Responsive::windowWidth(this);
    // A 1200 pixel window gives 200, and from 1500 upwards the tile's 250 is the limit. If no
    // window width is known the full tile width is used.
    const int width = window > 0 ? std::min(kTileWidth, int(window / 6)) : kTileWidth;
    m_tapTarget->setFixedWidth(width);
    // The title's lines at that width decide its height.
    const QMargins margins = m_tapTarget->layout()->contentsMargins();
    // The content's side margins come off first: at a width of 200 the title is measured for 200 -
    // 8 - 8 = 184 pixels.
    m_tileTitle->setFixedHeight(m_tileTitle->heightForWidth(width - margins.left() - margins.right()));
}
