/*
 * Shows a PDF bill as one tall picture in a scroll area, with a floating print button over it.
 * present() creates the dialog and returns at once; the constructor counts the pages and draws
 * them for the first time. Afterwards wheel and pinch events lead to setZoom, which renders the
 * pages again from the kept PDF bytes at the new width rather than stretching the old picture. The
 * print callback runs on the button's click, before the dialog closes.
 */
#include "print_module/preview/bill_preview_dialog.h"

#include "localization/app_localizations.h"
#include "print_module/service/print_page.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kDialogWidth = 330;
constexpr int kScreenInset = 20;
constexpr int kButtonInset = 16;
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 4;

}   // namespace

BillPreviewDialog::BillPreviewDialog(QByteArray pdf, std::function<void()> onPrint, QWidget *parent)
    : QDialog(parent), m_pdf(std::move(pdf)), m_onPrint(std::move(onPrint))
{
    setWindowTitle(l10n::tr("Settle_print_bill_preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 8);
    QToolButton *close = dialogparts::circleCloseButton(this);
    connect(close, &QToolButton::clicked, this, &QDialog::close);
    bar->addWidget(close);
    auto *title = new QLabel(l10n::tr("Settle_print_bill_preview"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    bar->addWidget(title, 1);
    layout->addLayout(bar);
    layout->addWidget(dialogparts::divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pages = new QLabel(m_scroll);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_pages);
    // Wheel events over the receipt go to the viewport first, and the scroll area would use them
    // for scrolling, so they have to be caught there.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    // Kept out of the layout so that it can float; placePrintButton sets its position after a
    // resize.
    m_print = new QPushButton(l10n::tr("Settle_print_print_bill"), this);
    m_print->setIcon(QIcon(svgPixmap(QStringLiteral("assets/PrintBill.svg"), QSize(20, 20))));
    m_print->setProperty("variant", "primary");
    m_print->setCursor(Qt::PointingHandCursor);
    m_print->adjustSize();
    // Printed, the preview has done its work: left open it would stay above
    // whatever the window shows next.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_onPrint)
            m_onPrint();
        accept();
    });

    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Nearly the full screen height at a fixed width: an available height of 1000 gives 960,
        // and a very low screen still gives 200.
        resize(kDialogWidth, qMax(200, area.height() - 2 * kScreenInset));
        move(area.center().x() - kDialogWidth / 2, area.top() + kScreenInset);
    } else {
        resize(kDialogWidth, 600);
    }
    // renderPages loops over this count, so it has to be set first.
    m_pageCount = printpage::pdfPageCount(m_pdf);
    renderPages();
}

void BillPreviewDialog::present(QByteArray pdf, std::function<void()> onPrint)
{
    QWidget *context = navigatorKey().context();
    if (!context)
        return;   // no main window yet: nothing to show it over
    // Over the dialog that holds input (the order-complete dialog), and
    // modal to it: one dialog at a time takes input, the top one.
    QWidget *modal = QApplication::activeModalWidget();
    // The dialog deletes itself on closing, through the print button too, as accept() honours
    // WA_DeleteOnClose. onPrint can run long after present() has returned, so whatever it captures
    // must live that long.
    auto *dialog = new BillPreviewDialog(std::move(pdf), std::move(onPrint), modal ? modal : context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void BillPreviewDialog::setZoom(double zoom)
{
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    // At a limit the clamped value equals the current one, so zooming further costs no redraw.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    renderPages();
}

void BillPreviewDialog::renderPages()
{
    // At zoom 1 a page is 330 - 24 = 306 pixels wide, at zoom 2 it is 612.
    const int width = qMax(50, int((kDialogWidth - 24) * m_zoom));
    QList<QImage> images;
    int height = 0;
    for (int i = 0; i < m_pageCount; ++i) {
        const QImage page = printpage::renderPdfPage(m_pdf, i, width);
        // A page that cannot be rendered is left out, and the others close up.
        if (page.isNull())
            continue;
        images << page;
        // The 8 pixels are the grey gap under each page. The drawing loop must step by the same
        // amount, or the last page would no longer fit the sheet.
        height += page.height() + 8;
    }
    if (images.isEmpty()) {
        m_pages->setText(QStringLiteral("—"));
        m_pages->adjustSize();
        return;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage &page : std::as_const(images)) {
        painter.drawImage(0, y, page);
        y += page.height() + 8;
    }
    // The painter has to finish with the image before it is converted.
    painter.end();
    m_pages->setPixmap(QPixmap::fromImage(sheet));
    m_pages->adjustSize();
}

void BillPreviewDialog::placePrintButton()
{
    m_print->adjustSize();
    m_print->move(width() - m_print->width() - kButtonInset, height() - m_print->height() - kButtonInset);
    m_print->raise();
    // Room below the receipt, so that its last lines scroll up clear of the
    // floating button.
    const int room = m_print->height() + 2 * kButtonInset;
    if (m_pages->contentsMargins().bottom() != room) {
        m_pages->setContentsMargins(0, 0, 0, room);
        m_pages->adjustSize();
    }
}

void BillPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placePrintButton();
}

bool BillPreviewDialog::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a relative step: 0.1 at zoom 1 gives 1.1.
            setZoom(m_zoom * (1 + gesture->value()));
            return true;
        }
    }
    return QDialog::event(event);
}

// Control and the wheel zoom, as two fingers do on a touch pad.
bool BillPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Within the limits, one step up and one down cancel out: 1 to 1.1 and back to 1.
            // Returning true keeps the receipt from scrolling as well.
            setZoom(m_zoom * (wheel->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
            return true;
        }
    }
    // Pinches over the receipt arrive at the viewport; handing them to event() keeps the zoom step
    // in one place.
    if (watched == m_scroll->viewport() && event->type() == QEvent::NativeGesture)
        return this->event(event);
    return QDialog::eventFilter(watched, event);
}
