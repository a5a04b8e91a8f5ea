/*
 * Shows a waiting dialog, runs the enhancement once and passes on to what follows. The first
 * showEvent() queues _startProcessing(), which awaits the state holder and then reads the outcome
 * from its state, link and error message. If the view is still shown, it closes and either the
 * result view or a toast takes its place.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_process_widget.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_result_widget.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace aiglintfold {

namespace {

constexpr int kLoaderSize = 140;

}   // namespace

AiGlintfoldProcessWidget::AiGlintfoldProcessWidget(GlintfoldServices services, GlintfoldPhoto photo, QWidget *parent)
    : QWidget(parent), m_services(services), m_photo(std::move(photo))
{
    setObjectName(QStringLiteral("aiGlintfoldProcessView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    views::addTitleRow(this, column);
    // No animation player here: the drawn spinner stands in for the
    // enhancer's animation.
    column->addWidget(new ProgressSpinner(kLoaderSize, theme::color(theme::kBrandTeal), this), 0, Qt::AlignHCenter);
    auto *note = new QLabel(l10n::tr("managemenu_enhancing_your_image_please_wait"), this);
    note->setObjectName(QStringLiteral("aiGlintfoldProcessNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kTextPrimary)).applyTo(note);
    // Room for two lines: a line spacing of 20 gives 44. It is measured after the style is
    // applied, since the metrics depend on the label's font.
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(note);
}

AiGlintfoldProcessWidget *AiGlintfoldProcessWidget::open(QWidget *context, GlintfoldServices services,
                                                         GlintfoldPhoto photo)
{
    auto *view = new AiGlintfoldProcessWidget(services, std::move(photo));
    views::showAsDialog(view, context, kDialogWidth, views::Outside::stays);
    return view;
}

void AiGlintfoldProcessWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, for instance after being hidden; the flag keeps a
    // later show from starting a second enhancement.
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        auto processing = _startProcessing(this, m_services, m_photo);
        Q_UNUSED(processing);
    });
}

// Static, with the view behind a QPointer and the photo held by value, because the view may be
// destroyed while the answer is awaited.
QCoro::Task<> AiGlintfoldProcessWidget::_startProcessing(QPointer<AiGlintfoldProcessWidget> view,
                                                         GlintfoldServices services, GlintfoldPhoto photo)
{
    AiGlintfoldProvider &tool = *services.tool;
    auto processing = tool.processImage(photo.path);
    co_await std::move(processing);
    if (!views::isShown(view))
        co_return;
    switch (tool.state()) {
    case GlintfoldState::success: {
        // Host window and link are taken before the view closes: the window is found through the
        // view, and the result view needs it as its context.
        QWidget *context = views::hostWindow(view);
        const std::optional<QString> link = tool.processedImageUrl();
        views::closeView(view);
        AiGlintfoldResultWidget::open(context, services, photo, link);
        break;
    }
    case GlintfoldState::error: {
        // The provider's own message comes first; the general text is used when it has none.
        const QString message = tool.errorMessage().value_or(l10n::tr("managemenu_processing_failed"));
        views::closeView(view);
        CustomToast::showFailedCustomToast(message);
        break;
    }
    case GlintfoldState::idle:
    case GlintfoldState::processing:
        break;
    }
}

}   // namespace aiglintfold
