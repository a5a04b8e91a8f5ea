/*
 * Builds the split frame: a brand panel with sliding pages and client logos beside a scrollable,
 * centred form. In the carousel a timer calls advance(), which picks the next page and starts the
 * animation; each animation value goes to place(), and the end of the run makes the next page the
 * current one. The timer runs only between show and hide. applyLayout() hides the panel on phones
 * and emits layoutChanged, which AuthFramedScreen hands to its form.
 */
#include "authentication/view/shared/auth_split_layout.h"

#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Counted from one start to the next, so a page rests for about 3000 - 800 = 2200 ms. The interval
// must stay longer than the transition, or advance() cuts each move short.
constexpr auto kSlideInterval = std::chrono::milliseconds(3000);
constexpr auto kSlideTransition = std::chrono::milliseconds(800);
constexpr QRgb kPanelTop = 0xFF162738;
constexpr QRgb kPanelBottom = 0xFF19434E;

QLabel *slideText(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    style.applyTo(label);
    return label;
}

QWidget *slidePage(const OnboardingSlide &slide, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(0);
    column->addSpacing(20);
    auto *title = slideText(slide.title, AppTextStyles::header(30), page);
    title->setObjectName(QStringLiteral("slideTitle"));
    column->addWidget(title);
    column->addSpacing(12);
    auto *subtitle = slideText(slide.subtitle, AppTextStyles::light(16), page);
    subtitle->setObjectName(QStringLiteral("slideSubtitle"));
    column->addWidget(subtitle);
    column->addSpacing(20);
    // False asks for the broken picture mark when the image is missing. The stretch below gives
    // the picture all height the texts leave.
    auto *picture = new FittedPicture(slide.image, false, page);
    picture->setObjectName(QStringLiteral("slidePicture"));
    column->addWidget(picture, 1);
    return page;
}

// A picture-with-a-crack mark, drawn so that no icon theme is needed.
void paintBrokenImage(QPainter &painter, const QRectF &box)
{
    // The mark keeps its 50 x 50 size in the middle, whatever the size of the box.
    const QRectF icon(box.center().x() - 25, box.center().y() - 25, 50, 50);
    QPen pen(theme::color(theme::kGrey500), 3);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(icon.adjusted(4, 6, -4, -6), 3, 3);
    QPainterPath crack;
    crack.moveTo(icon.center().x() + 2, icon.top() + 6);
    crack.lineTo(icon.center().x() - 4, icon.center().y());
    crack.lineTo(icon.center().x() + 4, icon.center().y() + 4);
    crack.lineTo(icon.center().x() - 2, icon.bottom() - 6);
    painter.setPen(QPen(theme::color(theme::kGrey300), 4));
    painter.drawPath(crack);
}

}   // namespace

// The pixmap is loaded once here and scaled anew on each paint. The minimum size lets layouts
// shrink the picture far below its own size.
FittedPicture::FittedPicture(const QString &assetPath, bool emptyIfMissing, QWidget *parent)
    : QWidget(parent), m_assetPath(assetPath), m_pixmap(assets::resolve(assetPath)), m_emptyIfMissing(emptyIfMissing)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(24, 24);
}

void FittedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pixmap.isNull()) {
        if (m_emptyIfMissing)
            return;
        painter.fillRect(rect(), theme::color(theme::kGrey300).lighter(105));
        paintBrokenImage(painter, rect());
        return;
    }
    // Scales to the largest size that fits without distortion and centres it: a 400 x 200 picture
    // in a 100 x 100 widget becomes 100 x 50, drawn at 0,25.
    const QSize fitted = m_pixmap.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawPixmap(target, m_pixmap);
}

SlideCarousel::SlideCarousel(const QList<OnboardingSlide> &slides, QWidget *parent) : QWidget(parent)
{
    // The pages are in no layout; place() alone sets their geometry and visibility.
    for (const OnboardingSlide &slide : slides)
        m_pages.append(slidePage(slide, this));
    m_timer.setInterval(kSlideInterval);
    connect(&m_timer, &QTimer::timeout, this, &SlideCarousel::advance);
    m_move.setDuration(int(kSlideTransition.count()));
    m_move.setStartValue(0.0);
    m_move.setEndValue(1.0);
    m_move.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { place(value.toDouble()); });
    // Once the next page has become the current one, offset 0 shows it at rest and hides the
    // others.
    connect(&m_move, &QVariantAnimation::finished, this, [this] {
        m_current = m_next;
        place(0);
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    place(0);
}

void SlideCarousel::advance()
{
    // One page has nowhere to slide to, and with none the modulo below would divide by zero.
    if (m_pages.size() < 2)
        return;
    if (m_move.state() == QAbstractAnimation::Running) {
        m_move.stop();
        // stop() before the end does not emit finished, so the page change is completed by hand.
        m_current = m_next;
    }
    // Wraps round: with 3 pages, page 2 is followed by (2 + 1) % 3 = 0.
    m_next = (m_current + 1) % int(m_pages.size());
    m_move.start();
}

// Offset runs from 0 to 1. At 0.25 and a width of 800 the current page lies at -200 and the next
// at 600, edge to edge. At 0 only the current page is visible.
void SlideCarousel::place(double offset)
{
    const int w = width();
    for (int i = 0; i < m_pages.size(); ++i) {
        QWidget *page = m_pages[i];
        if (i == m_current) {
            page->setGeometry(qRound(-offset * w), 0, w, height());
            page->setVisible(true);
        } else if (offset > 0 && i == m_next) {
            page->setGeometry(qRound((1 - offset) * w), 0, w, height());
            page->setVisible(true);
        } else {
            page->setVisible(false);
        }
    }
}

void SlideCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The geometry depends on the width, so pages are placed again; during a move the present
    // value is used, which keeps the slide from jumping back.
    place(m_move.state() == QAbstractAnimation::Running ? m_move.currentValue().toDouble() : 0);
}

void SlideCarousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starts a full interval afresh, so a page that reappears is not replaced at once.
    m_timer.start();
}

void SlideCarousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

BrandLogosCard::BrandLogosCard(bool grid, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("brandLogosCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    auto *caption = new QLabel(l10n::tr("shared_trusted_by_business"), this);
    caption->setObjectName(QStringLiteral("logosCaption"));
    TextStyle style = AppTextStyles::body(14);
    style.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    style.applyTo(caption);
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addSpacing(16);

    // Numbers 1 to 3 select client1.png to client3.png. A missing logo leaves its place blank, as
    // true suppresses the mark. The picture has no parent yet; each branch below sets one.
    auto logo = [this](int number) {
        auto *picture = new FittedPicture(QStringLiteral("assets/images/client%1.png").arg(number), true);
        picture->setMinimumHeight(36);
        picture->setMaximumHeight(56);
        m_logos.append(picture);
        return picture;
    };
    if (grid) {
        auto *tiles = new QGridLayout;
        tiles->setSpacing(8);
        for (int i = 0; i < 3; ++i) {
            auto *tile = new QFrame(this);
            tile->setObjectName(QStringLiteral("logoTile"));
            auto *inner = new QVBoxLayout(tile);
            inner->setContentsMargins(10, 10, 10, 10);
            QWidget *picture = logo(i + 1);
            picture->setParent(tile);
            inner->addWidget(picture);
            tiles->addWidget(tile, 0, i);
        }
        column->addLayout(tiles);
    } else {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        for (int i = 0; i < 3; ++i) {
            QWidget *picture = logo(i + 1);
            picture->setParent(this);
            row->addWidget(picture, 1);
        }
        column->addLayout(row);
    }
    // Maximum keeps the card from growing above its size hint, so spare height goes to the
    // carousel.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

CustomCarouselWidget::CustomCarouselWidget(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    m_carousel = new SlideCarousel(kOnboardingSlides(), this);
    column->addWidget(m_carousel, 1);
    m_logos = new BrandLogosCard(false, this);
    column->addWidget(m_logos, 0);
}

void CustomCarouselWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, theme::color(kPanelTop));
    gradient.setColorAt(1, theme::color(kPanelBottom));
    painter.fillRect(rect(), gradient);
}

AuthSplitLayout::AuthSplitLayout(QWidget *child, QWidget *parent) : ResponsiveScreen(parent), m_child(child)
{
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_panel = makeBrandPanel(this);
    row->addWidget(m_panel, 5);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("formArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    // The holder grows with the area, which lets the stretches above and below centre a short
    // form: 500 pixels in 900 leave 200 on each side. A taller form scrolls.
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("formHolder"));
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    child->setParent(holder);
    centre->addWidget(child, 0);
    centre->addStretch(1);
    // The area takes ownership of the holder, and with it of the child.
    m_area->setWidget(holder);
    row->addWidget(m_area, 4);
}

// Also used by PartnerRestaurantListScreen, so it relies on nothing but the parent. The carousel
// fills the panel without margins and paints its gradient over the teal.
QWidget *AuthSplitLayout::makeBrandPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("brandPanel"));
    panel->setAutoFillBackground(true);
    QPalette brand = panel->palette();
    brand.setColor(QPalette::Window, theme::color(theme::kBrandTeal));
    panel->setPalette(brand);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new CustomCarouselWidget(panel));
    return panel;
}

void AuthSplitLayout::applyLayout(bool phone)
{
    m_panel->setVisible(!phone);
    emit layoutChanged(phone);
}
