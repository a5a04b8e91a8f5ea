/*
 * Shows the picked photo and hands it on to the processing view. open() chooses page or dialog
 * once, from how narrow the context is, the constructor builds a column of picture and button, and
 * a click runs enhance(), which closes this view and opens the next with the same photo and
 * services. The button paints itself and reads its two texts back from the widget, so the painted
 * words and those given to assistive tools have one source.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_dialog_widget.h"

#include "admin_module/ai_glintfold/view/ai_glintfold_process_widget.h"
#include "admin_module/ai_glintfold/view/glintfold_picture.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace aiglintfold {

namespace {

constexpr int kPhotoHeight = 240;
constexpr int kEnhanceHeight = 78;
constexpr int kSparkleSize = 28;

// The enhance button: a sparkle, what it does and what it is good for.
class EnhanceButton : public QAbstractButton {
public:
    explicit EnhanceButton(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kEnhanceHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setText(l10n::tr("managemenu_remove_background_with_tablorix_ai"));
        setAccessibleDescription(QStringLiteral("Improve lighting, colors & make food look more appealing"));
    }

    QSize sizeHint() const override { return {320, kEnhanceHeight}; }

protected:
    // Draws the whole button, since QAbstractButton has no look of its own.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), height());
        const QColor teal = theme::color(theme::kBrandTeal);
        // darker() takes a percentage: a pressed card runs from 115 to 150 instead of from the
        // plain teal to 135, so it darkens at both ends.
        fill.setColorAt(0, isDown() ? teal.darker(115) : teal);
        fill.setColorAt(1, teal.darker(isDown() ? 150 : 135));
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(card, fill);

        const int left = 16;
        const QRect sparkle(left, (height() - kSparkleSize) / 2, kSparkleSize, kSparkleSize);
        // Rendered for the screen's pixel ratio so that the sparkle stays sharp when the display
        // is scaled.
        painter.drawPixmap(sparkle, svgPixmap(QStringLiteral("assets/admin_dashboard/ai_glintfold.svg"), sparkle.size(),
                                              QColor(Qt::white), devicePixelRatioF()));
        // right() is the last pixel inside, 16 + 28 - 1 = 43, so the text starts at 55. At a width
        // of 320 that leaves 320 - 55 - 12 = 253 for it.
        const int textLeft = sparkle.right() + 12;
        const int room = width() - textLeft - 12;
        QFont title = AppTextStyles::semiBold(15).font;
        QFont note = AppTextStyles::body(12).font;
        painter.setPen(Qt::white);
        painter.setFont(title);
        const int titleHeight = QFontMetrics(title).height();
        // Room for two lines of note. With a title of 20 and note lines of 16 the block is 20 + 2
        // + 32 = 54 high, and top is (78 - 54) / 2 = 12.
        const int noteHeight = QFontMetrics(note).height() * 2;
        const int top = (height() - titleHeight - 2 - noteHeight) / 2;
        painter.drawText(QRect(textLeft, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(title).elidedText(text(), Qt::ElideRight, room));
        painter.setFont(note);
        painter.setPen(QColor(255, 255, 255, 225));
        painter.drawText(QRect(textLeft, top + titleHeight + 2, room, noteHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, accessibleDescription());
    }
};

}   // namespace

AiGlintfoldDialogWidget::AiGlintfoldDialogWidget(GlintfoldServices services, GlintfoldPhoto photo, bool narrow,
                                                 QWidget *parent)
    : QWidget(parent), m_services(services), m_photo(std::move(photo))
{
    setObjectName(QStringLiteral("aiGlintfoldPhotoView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!narrow)
        views::addTitleRow(this, column);

    m_photoBox = new GlintfoldPicture(
        {GlintfoldPicture::Fit::cover, 12, theme::color(theme::kGrey100), theme::color(theme::kGrey300)}, this);
    m_photoBox->setObjectName(QStringLiteral("showImageWidget"));
    m_photoBox->setFixedHeight(kPhotoHeight);
    m_photoBox->setMinimumWidth(200);
    m_photoBox->showFile(m_photo.path);
    column->addWidget(m_photoBox);

    m_enhance = new EnhanceButton(this);
    m_enhance->setObjectName(QStringLiteral("aiProcessWidget"));
    column->addWidget(m_enhance);
    connect(m_enhance, &QAbstractButton::clicked, this, &AiGlintfoldDialogWidget::enhance);
}

AiGlintfoldDialogWidget *AiGlintfoldDialogWidget::open(QWidget *context, GlintfoldServices services,
                                                       GlintfoldPhoto photo)
{
    // Settled once at opening; it also decides whether the constructor adds the title row, so both
    // uses must see the same value.
    const bool narrow = views::isNarrow(context);
    auto *view = new AiGlintfoldDialogWidget(services, std::move(photo), narrow);
    if (narrow)
        views::showAsPage(view);
    else
        views::showAsDialog(view, context, kDialogWidth, views::Outside::stays);
    return view;
}

void AiGlintfoldDialogWidget::enhance()
{
    // The window and the copies are taken first because closing may destroy this view; after
    // closeView() no member may be read.
    QWidget *context = views::hostWindow(this);
    const GlintfoldServices services = m_services;
    const GlintfoldPhoto photo = m_photo;
    // Only one of the tool's views is on screen at a time.
    views::closeView(this);
    AiGlintfoldProcessWidget::open(context, services, photo);
}

}   // namespace aiglintfold
