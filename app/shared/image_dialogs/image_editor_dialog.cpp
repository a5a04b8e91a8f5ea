/*
 * Lets the user adjust a picture in a CropView and hands back the path of the saved cut. show()
 * opens the dialog and waits; done() cuts, has the service save the result, stores the path and
 * accepts. The ready and processing flags live in the shared AppImageProvider, whose changed()
 * signal drives refresh(), so the buttons follow the provider rather than the clicks. Because the
 * provider outlasts one opening, its flags are reset after the first show and checked against the
 * view's own status.
 */
#include "shared/image_dialogs/image_editor_dialog.h"

#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/image_picker_service.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/image_dialogs/crop_view.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ImageEditorDialog::ImageEditorDialog(AppImageProvider &provider, ImagePickerService &service, QByteArray bytes,
                                     AppImageConfig config, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_service(service), m_config(config)
{
    setWindowTitle(l10n::tr("adjust_image"));
    setModal(true);
    // Uses the parent's screen, then the primary one, and failing both a width of 800. The dialog
    // leaves 48 pixels free on narrow screens: 400 available gives 352, while 800 gives the full
    // 460.
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 800;
    setFixedWidth(std::min(460, screenWidth - 48));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("adjust_image"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    titleRow->addWidget(title, 1);
    m_close = dialogparts::circleCloseButton(this);
    connect(m_close, &QToolButton::clicked, this, &ImageEditorDialog::reject);
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    auto *viewHolder = new QWidget(this);
    viewHolder->setFixedHeight(260);
    auto *viewStack = new QStackedLayout(viewHolder);
    // All pages are visible at once, with the current one on top. The first page added becomes
    // current, so the spinner's box must go in before the view.
    viewStack->setStackingMode(QStackedLayout::StackAll);
    m_view = new CropView(std::move(bytes), m_config.aspectRatio(), viewHolder);
    m_viewSpinner = new ProgressSpinner(32, theme::color(theme::kBrandTeal), viewHolder);
    auto *spinnerBox = new QWidget(viewHolder);
    // The box covers the whole view, so the mouse has to pass through it.
    spinnerBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(m_viewSpinner, 0, Qt::AlignCenter);
    viewStack->addWidget(spinnerBox);
    viewStack->addWidget(m_view);
    layout->addWidget(viewHolder);
    // Connected before the dialog is shown; the view starts loading only on its first show, so no
    // status is missed.
    connect(m_view, &CropView::statusChanged, this, [this, spinnerBox](CropView::Status status) {
        spinnerBox->setVisible(status == CropView::Status::Loading);
        m_provider.setCropReady(status == CropView::Status::Ready);
        // Called directly as well, because setCropReady() stays silent when the flag already has
        // that value, as after a failed load with the flag down.
        refresh();
    });

    auto *hint = new QLabel(l10n::tr("pinch_or_scroll_to_zoom_drag_to"), this);
    hint->setWordWrap(true);
    hint->setProperty("role", "hint");
    layout->addWidget(hint);
    auto *sizeHint = new QLabel(l10n::tr("managemenu_600x400"), this);
    sizeHint->setProperty("role", "hint");
    layout->addWidget(sizeHint);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(l10n::tr("managemenu_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFlat(true);
    // Keeps Enter from pressing the button, as QDialog does with auto-default buttons.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ImageEditorDialog::reject);
    actions->addWidget(m_cancel);
    m_done = new QPushButton(l10n::tr("managemenu_done"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setProperty("variant", "primary");
    m_done->setAutoDefault(false);
    m_done->setMinimumWidth(100);
    auto *doneLayout = new QHBoxLayout(m_done);
    doneLayout->setContentsMargins(0, 0, 0, 0);
    m_doneSpinner = new ProgressSpinner(theme::kButtonSpinnerSize - 5, Qt::white, m_done);
    doneLayout->addWidget(m_doneSpinner, 0, Qt::AlignCenter);
    m_doneSpinner->hide();
    // This is the coroutine without arguments, not QDialog::done(int).
    connect(m_done, &QPushButton::clicked, this, [this] { done(); });
    actions->addWidget(m_done);
    layout->addLayout(actions);

    connect(&m_provider, &AppImageProvider::changed, this, &ImageEditorDialog::refresh);
    refresh();
}

QCoro::Task<std::optional<QString>> ImageEditorDialog::show(QWidget *context, AppImageProvider &provider,
                                                            ImagePickerService &service, QByteArray bytes)
{
    QPointer<ImageEditorDialog> dialog =
        new ImageEditorDialog(provider, service, std::move(bytes), AppImageConfig{}, context);
    auto waiting = awaitDialog(dialog.data());
    const int result = co_await std::move(waiting);
    // The dialog is a child of `context` and may have been destroyed with it during the wait.
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> path = dialog->path();
    dialog->deleteLater();
    // Leaving by Cancel, the close button or Escape counts as no picture.
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return path;
}

void ImageEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show event must not reset the flags, for instance in the middle of a save.
    if (m_started)
        return;
    m_started = true;
    // Flags left by an earlier opening must not show.
    QTimer::singleShot(0, this, [this] {
        // This lowers the ready flag too. The view reports its load only once, so without the
        // check below a picture loaded before this point would leave Done disabled.
        m_provider.resetImageEditorState();
        // The view may have loaded its picture in the same turn.
        if (m_view->status() == CropView::Status::Ready)
            m_provider.setCropReady(true);
    });
}

// Runs at every change of the shared provider, including those of a stock search, so it only reads
// the provider and sets the widgets from scratch.
void ImageEditorDialog::refresh()
{
    const bool processing = m_provider.isProcessingImage();
    // The shared flag may still hold an earlier opening's value until the
    // reset after the first frame; the view's own state settles it.
    const bool ready = m_provider.isCropReady() && m_view->status() == CropView::Status::Ready;
    m_done->setEnabled(ready && !processing);
    // The text makes room for the spinner, which sits in the middle of the same button.
    m_done->setText(processing ? QString() : l10n::tr("managemenu_done"));
    m_doneSpinner->setVisible(processing);
    m_cancel->setEnabled(!processing);
}

void ImageEditorDialog::reject()
{
    // Cancel, the close button, Escape and closing the window all arrive here, so none of them can
    // end the dialog during a save.
    if (m_provider.isProcessingImage())
        return;
    QDialog::reject();
}

QCoro::Task<> ImageEditorDialog::done()
{
    // The same conditions under which refresh() enables Done, checked again at the moment of the
    // click.
    if (m_provider.isProcessingImage() || !m_provider.isCropReady() || m_view->status() != CropView::Status::Ready)
        co_return;
    // Raised before the await, so that another click or an attempt to close is turned away while
    // the picture is saved.
    m_provider.setProcessingImage(true);
    const std::optional<QByteArray> cut = m_view->cropBytes();
    // Nothing comes back for an empty frame or when the PNG cannot be written. The flag is lowered
    // again and the dialog stays open.
    if (!cut) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_invalid_image_file"));
        m_provider.setProcessingImage(false);
        co_return;
    }
    const QPointer<ImageEditorDialog> self(this);
    AppImageProvider &provider = m_provider;
    auto saving = m_service.saveResizedImage(*cut);
    const std::optional<QString> path = co_await std::move(saving);
    // With the dialog gone there is nothing to accept, and `this` must not be used. The next
    // opening's reset lowers the processing flag.
    if (!self)
        co_return;
    // Lowered for both outcomes. Without a path the dialog stays open, and the user can try again
    // or cancel.
    provider.setProcessingImage(false);
    if (path) {
        // Stored before accept(), because show() reads it once the dialog has ended.
        m_path = path;
        accept();
    }
}
