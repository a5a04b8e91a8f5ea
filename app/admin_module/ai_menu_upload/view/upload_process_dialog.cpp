/*
 * Shows the progress of a menu scan as one of three stacked pages: loading, success or error. The
 * dialog does not run the scan; it reads the provider's status once when built and again in
 * follow() on each changed signal, while upload progress reaches the bar over a signal of its own.
 * It can be left only through the buttons on the success and error pages, which set m_closing
 * before calling done(). Callers use show(), whose task ends when the dialog has finished.
 */
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace aimenu {

namespace {

// One literal, so the key reads whole wherever it is looked up.
// clang-format off
constexpr char kScanNoteKey[] = "managemenu_this_process_may_take_2_to_3_minutes__or_even_longer_if_the_image_size_is_large_or_the_menu_is_complex__please_wait_until_the_process_is_completed";
// clang-format on

UploadProcessDialog::View viewFor(AiScanStatus status)
{
    // Idle counts as loading because the dialog may open just before the scan starts. Both kinds
    // of failure share the error page and differ only in the message that follow() sets.
    switch (status) {
    case AiScanStatus::success:
        return UploadProcessDialog::View::success;
    case AiScanStatus::failure:
    case AiScanStatus::noInternet:
        return UploadProcessDialog::View::error;
    case AiScanStatus::idle:
    case AiScanStatus::scanning:
        break;
    }
    return UploadProcessDialog::View::loading;
}

// Bold text also turns black. The weight is changed on a copy of the label's font taken after the
// style is applied, so the rest of that font is kept.
QLabel *centredText(const QString &text, int size, bool bold, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppTextStyles::body(size, theme::color(bold ? theme::kBlack : theme::kTextPrimary)).applyTo(label);
    if (bold) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

QPushButton *fullWidthButton(const QString &text, bool outlined, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let the Enter
    // key click one.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(theme::kFullWidthButtonHeight);
    button->setStyleSheet(outlined ? QStringLiteral("QPushButton { background: white; border: 1px solid #0AA89E;"
                                                    " color: #0AA89E; border-radius: 8px; font-weight: 600; }")
                                   : QStringLiteral("QPushButton { background: #0AA89E; border: none; color: white;"
                                                    " border-radius: 8px; font-weight: 600; }"));
    return button;
}

// Returns an empty page and points `column` at its layout. The constructor passes the same
// variable for each page, so widgets must be added to a page before the next one is made.
QWidget *page(QWidget *parent, QVBoxLayout *&column)
{
    auto *widget = new QWidget(parent);
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return widget;
}

// Draws a white exclamation mark on a red disc. The pixmap is sized in device pixels, 144 by 144
// at a ratio of 2, while the drawing below stays in 72 by 72 units.
QPixmap errorDisc(qreal ratio)
{
    QPixmap picture(QSize(72, 72) * ratio);
    // Must be set before the painter is opened, since it makes the painter scale the logical
    // coordinates.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kFailureRed));
    painter.drawEllipse(QRectF(0, 0, 72, 72));
    painter.setPen(QPen(theme::color(theme::kWhite), 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(36, 18), QPointF(36, 40));
    // With a 7-unit pen and round caps a single point comes out as a round dot, the lower part of
    // the mark.
    painter.drawPoint(QPointF(36, 53));
    return picture;
}

}   // namespace

UploadProcessDialog::UploadProcessDialog(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, QWidget *parent)
    : QDialog(parent), m_menu(menu), m_entryPoint(entryPoint)
{
    setObjectName(QStringLiteral("uploadProcessDialog"));
    setWindowTitle(l10n::tr("managemenu_scanning_menu_with_ai__please_wait"));
    setModal(true);
    // 420 wide, narrower only where the window is.
    const int room = parent ? parent->window()->width() - 32 : 420;
    // A 600 px window leaves 568 and gives 420; a 400 px window gives 368; a 300 px window leaves
    // 268 and is held at 280.
    setFixedWidth(qBound(280, room, 420));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *holder = new QWidget(this);
    m_views = new QStackedLayout(holder);
    outer->addWidget(holder);
    m_fade = new QGraphicsOpacityEffect(holder);
    // Full opacity from the start, so the first page appears without a fade.
    m_fade->setOpacity(1);
    holder->setGraphicsEffect(m_fade);
    m_fadeIn = new QPropertyAnimation(m_fade, "opacity", this);
    m_fadeIn->setDuration(250);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);

    QVBoxLayout *column = nullptr;
    QWidget *loading = page(holder, column);
    loading->setObjectName(QStringLiteral("scanLoadingView"));
    // No animation player here: the drawn spinner stands in for the
    // scanner animation.
    auto *spinner = new ProgressSpinner(150, theme::color(theme::kBrandTeal), loading);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addWidget(centredText(l10n::tr("managemenu_scanning_menu_with_ai__please_wait"), 18, true,
                                  QStringLiteral("scanLoadingTitle"), loading));
    column->addWidget(centredText(l10n::tr(kScanNoteKey), 14, false, QStringLiteral("scanLoadingNote"), loading));
    auto *bar = new QProgressBar(loading);
    bar->setObjectName(QStringLiteral("scanLoadingBar"));
    bar->setTextVisible(false);
    // The bar fills while the photos are sent (a large PDF takes a while);
    // before the first figure and while the scanner reads it keeps moving.
    const auto showUpload = [bar](double sent) {
        // A share of 0.37 shows as 37. Exactly 0 or 1 falls to the other branch, where the range 0
        // to 0 is Qt's busy indicator.
        if (sent > 0 && sent < 1) {
            bar->setRange(0, 100);
            bar->setValue(qRound(sent * 100));
        } else {
            bar->setRange(0, 0);
        }
    };
    showUpload(m_menu.uploadProgress());
    // The bar is the connection's context, so the lambda that holds its pointer is disconnected
    // when the bar is destroyed.
    connect(&m_menu, &AIMenuProvider::uploadProgressChanged, bar, showUpload);
    bar->setFixedSize(220, 6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; }"
                                      " QProgressBar::chunk { background: #0AA89E; border-radius: 3px; }"));
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(centredText(l10n::tr("managemenu_uploading_menu_data"), 13, false,
                                  QStringLiteral("scanLoadingCaption"), loading));
    m_views->addWidget(loading);

    QWidget *success = page(holder, column);
    success->setObjectName(QStringLiteral("scanSuccessView"));
    auto *picture = new QLabel(success);
    picture->setObjectName(QStringLiteral("scanSuccessPicture"));
    const QPixmap done(assets::resolve(QStringLiteral("assets/manage_menu/success.png")));
    // If the picture cannot be loaded, the label stays empty and the page still has its text and
    // button.
    if (!done.isNull())
        picture->setPixmap(done.scaledToHeight(130, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addWidget(centredText(l10n::tr("managemenu_menu_image_has_been_submitted_successfully"), 16, true,
                                  QStringLiteral("scanSuccessText"), success));
    QPushButton *viewMenu =
        fullWidthButton(l10n::tr("managemenu_view_menu"), false, QStringLiteral("scanViewMenu"), success);
    column->addWidget(viewMenu);
    connect(viewMenu, &QPushButton::clicked, this, &UploadProcessDialog::viewMenu);
    m_views->addWidget(success);

    QWidget *error = page(holder, column);
    error->setObjectName(QStringLiteral("scanErrorView"));
    auto *disc = new QLabel(error);
    disc->setPixmap(errorDisc(devicePixelRatioF()));
    disc->setAlignment(Qt::AlignCenter);
    column->addWidget(disc);
    column->addWidget(
        centredText(l10n::tr("managemenu_something_went_wrong"), 18, true, QStringLiteral("scanErrorTitle"), error));
    m_errorMessage = centredText(QString(), 14, false, QStringLiteral("scanErrorMessage"), error);
    column->addWidget(m_errorMessage);
    QPushButton *close = fullWidthButton(l10n::tr("managemenu_close"), true, QStringLiteral("scanClose"), error);
    column->addWidget(close);
    connect(close, &QPushButton::clicked, this, &UploadProcessDialog::closeFromButton);
    m_views->addWidget(error);

    m_view = viewFor(m_menu.scanStatus());
    // The view's value doubles as the page index, so the pages must be added in the order of the
    // View enum.
    m_views->setCurrentIndex(int(m_view));
    // m_view already matches the status, so this call starts no fade; it only fills in the error
    // message if the last scan had failed.
    follow();
    connect(&m_menu, &AIMenuProvider::changed, this, &UploadProcessDialog::follow);
}

void UploadProcessDialog::follow()
{
    // Once a button has closed the dialog, later status changes no longer alter it.
    if (m_closing)
        return;
    const AiScanStatus status = m_menu.scanStatus();
    // The message is set before the view is compared, because a change from one kind of failure to
    // the other keeps the error page but needs new text.
    if (status == AiScanStatus::noInternet)
        m_errorMessage->setText(l10n::tr("managemenu_no_internet_connection_1"));
    else if (status == AiScanStatus::failure)
        m_errorMessage->setText(l10n::tr("managemenu_no_menu_items_extracted_from_any_image__provide_clearer_images"));
    const View shown = viewFor(status);
    if (shown == m_view)
        return;
    m_view = shown;
    m_views->setCurrentIndex(int(shown));
    // Starting an animation that is already running does nothing in Qt, so it is stopped first to
    // fade the new page in from zero.
    m_fadeIn->stop();
    m_fadeIn->start();
}

void UploadProcessDialog::reject()
{
    // Escape and the window's close button: the dialog stays.
    if (m_closing)
        QDialog::reject();
}

void UploadProcessDialog::closeFromButton()
{
    // The status and the picked files stay, so the user can change the
    // selection and scan again.
    m_closing = true;
    done(QDialog::Rejected);
}

void UploadProcessDialog::viewMenu()
{
    m_menu.resetStatus();
    m_closing = true;
    // Copied so that nothing after done() reads a member: show() marks the dialog to be deleted on
    // close.
    const AiMenuEntryPoint entryPoint = m_entryPoint;
    done(QDialog::Accepted);
    // The review opens only after this dialog is done. If the lookup gives null, the dialog just
    // closes.
    if (MenuScanReview *review = getIt().find<MenuScanReview>())
        review->open(entryPoint);
}

// Takes the provider from the service registry for callers that do not hold one.
QCoro::Task<> UploadProcessDialog::show(QWidget *context, AiMenuEntryPoint entryPoint)
{
    return show(context, getIt().get<AIMenuProvider>(), entryPoint);
}

QCoro::Task<> UploadProcessDialog::show(QWidget *context, AIMenuProvider &menu, AiMenuEntryPoint entryPoint)
{
    QPointer<UploadProcessDialog> dialog = new UploadProcessDialog(menu, entryPoint, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so the caller's code goes on while the dialog is up.
    dialog->open();
    // The task ends on either button and does not tell the caller which one was pressed.
    co_await qCoro(dialog.data(), &QDialog::finished);
}

}   // namespace aimenu
