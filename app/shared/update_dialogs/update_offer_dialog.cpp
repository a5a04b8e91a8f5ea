/*
 * Provides the frame and the download behaviour shared by the update dialogs. The constructor
 * builds the picture, an empty text column and the update button; the subclass adds its texts and
 * then calls addActions(), which creates the stack of buttons and progress. From then on each
 * change of the provider runs follow(), which switches the stack and, once a file is there,
 * schedules handOverDownload() to close this dialog and open the success dialog.
 */
#include "shared/update_dialogs/update_offer_dialog.h"

#include "core/update_checker/update_provider.h"
#include "shared/update_dialogs/update_success_dialog.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

UpdateOfferDialog::UpdateOfferDialog(UpdateProvider &provider, QWidget *parent) : QDialog(parent), m_provider(provider)
{
    constexpr int kPictureSize = 60;
    constexpr int kDialogWidth = 520;

    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(kDialogWidth);
    setWindowTitle(l10n::tr("order_detail_new_update_available"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("updatePicture"));
    picture->setPixmap(svgPixmap(QStringLiteral("assets/updateIcon.svg"), QSize(kPictureSize, kPictureSize)));
    picture->setFixedSize(kPictureSize, kPictureSize);
    row->addWidget(picture, 0, Qt::AlignTop);
    m_column = new QVBoxLayout;
    m_column->setSpacing(10);
    row->addLayout(m_column, 1);

    m_updateButton = new QPushButton(l10n::tr("order_detail_update_now"), this);
    m_updateButton->setObjectName(QStringLiteral("updateNowButton"));
    m_updateButton->setProperty("variant", "primary");
    m_updateButton->setFixedHeight(theme::kFullWidthButtonHeight);
    m_updateButton->setAutoDefault(false);
    connect(m_updateButton, &QPushButton::clicked, this, [this] { m_provider.downloadUpdate(); });

    connect(&m_provider, &UpdateProvider::changed, this, &UpdateOfferDialog::follow);
}

void UpdateOfferDialog::addActions(QWidget *buttons, const QString &note)
{
    auto *progress = new QWidget(this);
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    auto *downloading = new QLabel(QStringLiteral("Downloading update..."), progress);
    AppTextStyles::semiBold(14).applyTo(downloading);
    progressColumn->addWidget(downloading);
    auto *bar = new QProgressBar(progress);
    bar->setObjectName(QStringLiteral("downloadProgress"));
    // An empty range turns the bar into a busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    progressColumn->addWidget(bar);
    if (!note.isEmpty()) {
        auto *noteLabel = wrappedLabel(note, progress);
        AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(noteLabel);
        progressColumn->addWidget(noteLabel);
    }

    m_actions = new QStackedWidget(this);
    // The order fixes the page numbers that follow() and isShowingProgress() rely on: 0 for the
    // buttons, 1 for the progress.
    m_actions->addWidget(buttons);
    m_actions->addWidget(progress);
    m_column->addSpacing(6);
    m_column->addWidget(m_actions);
    // Picks up a download that was already running or finished before this dialog existed, since
    // no further signal may come for it.
    follow();
}

bool UpdateOfferDialog::isShowingProgress() const
{
    return m_actions && m_actions->currentIndex() == 1;
}

// QDialog sends Escape and the window's close control here, so the empty body keeps the dialog
// open. Code that means to close it must call done().
void UpdateOfferDialog::reject()
{
    // Closed only by its own buttons or when the download is handed over.
}

QString UpdateOfferDialog::highlighted(const QString &text)
{
    // Both values go in through one arg() call, so a "%1" inside the text is not taken for a place
    // marker.
    return QStringLiteral("<span style=\"color:%1; font-weight:600;\">%2</span>")
        .arg(theme::color(theme::kBrandTeal).name(), text.toHtmlEscaped());
}

QLabel *UpdateOfferDialog::wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void UpdateOfferDialog::follow()
{
    if (m_actions)
        m_actions->setCurrentIndex(m_provider.isDownloading() ? 1 : 0);
    // Deferred to the event loop because follow() also runs inside the subclass constructor,
    // before show() has opened the dialog; an immediate hand-over would stop at the isVisible()
    // check.
    if (!m_provider.isDownloading() && m_provider.downloadedFile())
        QTimer::singleShot(0, this, &UpdateOfferDialog::handOverDownload);
}

void UpdateOfferDialog::handOverDownload()
{
    // Several changes can queue several calls. The first clears the download and closes the
    // dialog, and later ones stop here.
    if (!isVisible() || m_provider.isDownloading() || !m_provider.downloadedFile())
        return;
    // File and verdict are copied before the provider's state is cleared.
    const QString file = *m_provider.downloadedFile();
    const InstallerVerdict verdict = m_provider.downloadedFileVerdict();
    m_provider.clearDownloadState();
    // The success dialog gets this dialog's parent, not this dialog, which is deleted after
    // done().
    QWidget *host = parentWidget();
    done(QDialog::Accepted);
    UpdateSuccessDialog::show(host, file, verdict);
}
