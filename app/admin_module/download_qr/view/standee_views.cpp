/*
 * Draws standee designs in a fixed-size widget and shows them in a modal preview dialog. The two
 * show functions build the link and content of a design and pass a new, parentless StandeeView to
 * showPreview, which takes it over and places it in a scroll area. On each paint the view hands
 * its size and content to the painter function of its design. The review design also waits for a
 * logo, whose arrival triggers a repaint.
 */
#include "admin_module/download_qr/view/standee_views.h"

#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace downloadqr {

// Front and Black are complete once the size is fixed; only Review goes on to load a logo. An
// empty logo address leaves m_logo in its default state, while a missing cache marks it Failed.
StandeeView::StandeeView(Design design, StandeeContent content, QSize size, QWidget *parent)
    : QWidget(parent), m_design(design), m_content(std::move(content))
{
    setFixedSize(size);
    if (m_design != Design::Review)
        return;
    // The review standee carries the shop's logo, fetched from the back end.
    const QUrl logo = shopLogoUrl();
    NetworkImageCache *cache = getIt().find<NetworkImageCache>();
    if (logo.isEmpty())
        return;
    if (!cache) {
        m_logo.state = ReviewLogo::State::Failed;
        return;
    }
    // Set before the load starts, so that a callback running at once would not have its result
    // overwritten by Loading.
    m_logo.state = ReviewLogo::State::Loading;
    cache->load(logo, this, [this](const QImage &image) {
        m_logo.image = image;
        m_logo.state = image.isNull() ? ReviewLogo::State::Failed : ReviewLogo::State::Loaded;
        update();
    });
}

void StandeeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_design) {
    case Design::Front:
        paintStandeeCard(painter, size(), m_content);
        break;
    case Design::Black:
        paintBackStandeeCard(painter, size(), m_content);
        break;
    case Design::Review:
        // The flag turns on below 280 pixels: a view 279 wide passes true, one 280 wide passes
        // false.
        paintReviewStandeeCard(painter, size(), m_content.link, width() < 280, m_logo);
        break;
    }
}

namespace {

// Takes ownership of the card, which must come without another owner. The dialog is shown without
// blocking, so the function returns while the preview is still open.
void showPreview(QWidget *context, const QString &title, StandeeView *card)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("standeePreviewDialog"));
    // Closing deletes the dialog and, through the parent chain of scroll area and body, the card
    // with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    auto *caption = new QLabel(title, dialog);
    caption->setObjectName(QStringLiteral("standeePreviewTitle"));
    QFont font = caption->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    header->addWidget(caption, 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("standeePreviewClose"));
    close->setText(QStringLiteral("\u2715"));
    close->setFixedSize(32, 32);
    close->setStyleSheet(QStringLiteral("QToolButton{background:#EEEEEE;color:black;border:none;border-radius:16px;"
                                        "font-size:14px}"));
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::close);
    header->addWidget(close);
    column->addLayout(header);
    auto *divider = new QFrame(dialog);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#E0E0E0"));
    column->addWidget(divider);
    auto *scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(12, 28, 12, 12);
    card->setParent(body);
    inner->addWidget(card, 0, Qt::AlignHCenter);
    scroll->setWidget(body);
    // Lets the body grow to the width of the viewport, so that the card's centring has room to
    // work in.
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
    // The card's size plus room for header and margins, capped at 600 by 700. A card of 300 by 500
    // gives 360 by 620; one taller than 580 reaches the height cap and is scrolled.
    dialog->resize(std::min(600, card->width() + 60), std::min(700, card->height() + 120));
    dialog->show();
}

}   // namespace

void showStandeeDesignQrDialog(QWidget *context, const QString &storefront, int childId, bool isTakeAway,
                               const QString &tableNo)
{
    // A take-away link is made from the storefront alone; the child id and table number enter only
    // the table link.
    const QString link =
        isTakeAway ? qrlinks::takeAway(storefront, false) : qrlinks::table(storefront, tableNo, childId, false);
    showPreview(
        context, isTakeAway ? QStringLiteral("Take Away Standee Design") : QStringLiteral("Table Standee Design"),
        new StandeeView(StandeeView::Design::Front, {isTakeAway, link, !isTakeAway, tableNo, storedCountryIsIndia()},
                        kStandeeSize.toSize()));
}

void showBackStandeeDesignQrDialog(QWidget *context, const QString &storefront, int childId, const QString &tableNo)
{
    showPreview(context, QStringLiteral("Table Black Standee Design"),
                new StandeeView(
                    StandeeView::Design::Black,
                    {false, qrlinks::table(storefront, tableNo, childId, false), true, tableNo, storedCountryIsIndia()},
                    kStandeeSize.toSize()));
}

}   // namespace downloadqr
