/*
 * Lists the applications sent in for job postings, with a position filter, and downloads the
 * attached files through a small dialog. The page redraws from the career provider whenever that
 * signals a change, and the filter choice is stored there so that it survives the redraw. A
 * resume, or a cover letter sent as a file, opens the download dialog, which starts by itself and
 * moves from a loading view to a success or failure view. A cover letter sent as text is shown in
 * a read-only viewer instead.
 */
#include "admin_module/bio_link/view/widget/career/biolink_job_application_widget.h"

#include "admin_module/bio_link/controller/career_provider.h"
#include "admin_module/bio_link/repository/bio_link_file_download.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/saved_file.h"
#include "shared/loader/common_loader.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace biolink {

namespace {

// Holds the folder given to setFolder for the life of the program. While it is empty, downloads go
// to the usual download directory.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

// One network manager serves all downloads. It is created at first use and does not belong to a
// dialog, so closing a dialog does not destroy it under a running transfer.
QNetworkAccessManager &downloadNetwork()
{
    static QNetworkAccessManager network;
    return network;
}

}   // namespace

// Applies to downloads started afterwards, in any dialog, because the folder is read at the start
// of each attempt.
void BioLinkFileDownloadDialog::setFolder(QString folder)
{
    folderOverride() = std::move(folder);
}

BioLinkFileDownloadDialog::BioLinkFileDownloadDialog(QString link, QString fileName, QString loadingMessage,
                                                     QString successMessage, QWidget *parent)
    : QDialog(parent), m_link(std::move(link)), m_fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("BioLinkFileDownloadDialog"));
    setStyleSheet(QStringLiteral("#BioLinkFileDownloadDialog{background:white;}"));
    setMaximumWidth(480);
    // Takes 45 percent of the window's width, kept between 300 and 480: a window of 1000 gives
    // 450, one of 600 would give 270 and is raised to 300, one of 1200 would give 540 and is cut
    // to 480.
    if (parent)
        resize(std::min(480, std::max(300, int(parent->window()->width() * 0.45))), 320);
    auto *outer = new QVBoxLayout(this);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("×"), this);
    close->setFixedSize(28, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    closeRow->addWidget(close);
    outer->addLayout(closeRow);
    // The three views are addressed by the order in which they are added: 0 loading, 1 success, 2
    // failed. startDownload uses these numbers, so a new view belongs at the end.
    m_views = new QStackedLayout;
    outer->addLayout(m_views, 1);

    auto *loading = new QWidget(this);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(commonLoader(loading));
    auto *loadingText = new QLabel(loadingMessage, loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    auto *wait = new QLabel(l10n::tr("bio_link_please_wait_while_the_file_is_downloading"), loading);
    wait->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(wait);
    m_views->addWidget(loading);

    auto *success = new QWidget(this);
    auto *successColumn = new QVBoxLayout(success);
    successColumn->addWidget(savedfile::successPicture(70, success), 0, Qt::AlignHCenter);
    auto *successText = new QLabel(successMessage, success);
    successText->setAlignment(Qt::AlignCenter);
    successText->setStyleSheet(QStringLiteral("font-weight:600;"));
    successColumn->addWidget(successText);
    m_path = new QLabel(success);
    m_path->setObjectName(QStringLiteral("bioLinkSavedPath"));
    m_path->setWordWrap(true);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setStyleSheet(QStringLiteral("background:#F5F5F5;border-radius:6px;padding:6px;"));
    successColumn->addWidget(m_path);
    m_notice = new QLabel(success);
    m_notice->setObjectName(QStringLiteral("bioLinkSavedNotice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color:#616161;"));
    successColumn->addWidget(m_notice);
    auto *successButtons = new QHBoxLayout;
    successButtons->addWidget(outlineButton(
                                  l10n::tr("close"), [this] { accept(); }, success),
                              1);
    // Kept as a member because its visibility depends on the type of the saved file, which is
    // known only after the download.
    m_open = outlineButton(
        l10n::tr("open_file"), [this] { openSaved(); }, success, QStringLiteral("↗"));
    m_open->setObjectName(QStringLiteral("bioLinkOpenFile"));
    m_open->setStyleSheet(QStringLiteral("QPushButton{background:#0AA89E;color:white;border-radius:6px;border:none;}"));
    successButtons->addWidget(m_open, 1);
    successColumn->addLayout(successButtons);
    m_views->addWidget(success);

    auto *failed = new QWidget(this);
    auto *failedColumn = new QVBoxLayout(failed);
    auto *icon = new QLabel(QStringLiteral("⚠"), failed);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color:#E53935;font-size:44px;"));
    failedColumn->addWidget(icon);
    auto *failedTitle = new QLabel(l10n::tr("bio_link_download_failed"), failed);
    failedTitle->setAlignment(Qt::AlignCenter);
    failedTitle->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    failedColumn->addWidget(failedTitle);
    m_errorLabel = new QLabel(failed);
    m_errorLabel->setObjectName(QStringLiteral("bioLinkDownloadError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(m_errorLabel);
    auto *failedButtons = new QHBoxLayout;
    failedButtons->addWidget(outlineButton(
                                 l10n::tr("close"), [this] { reject(); }, failed),
                             1);
    // Retry runs the same function as the first attempt, which resets the state and goes back to
    // the loading view.
    m_retry = outlineButton(
        l10n::tr("bio_link_retry"),
        [this] {
            auto again = startDownload();
            Q_UNUSED(again);
        },
        failed, QStringLiteral("⟳"));
    failedButtons->addWidget(m_retry, 1);
    failedColumn->addLayout(failedButtons);
    m_views->addWidget(failed);

    // The zero timer starts the download once control is back in the event loop, so the
    // constructor has finished by then. With the dialog as context, the start is dropped if the
    // dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        auto starting = startDownload();
        Q_UNUSED(starting);
    });
}

void BioLinkFileDownloadDialog::showView(int view)
{
    m_views->setCurrentIndex(view);
}

// Runs one attempt from the reset to the final view. Failures are turned into text here and do not
// leave the coroutine as long as they derive from std::exception.
QCoro::Task<> BioLinkFileDownloadDialog::startDownload()
{
    const QPointer<BioLinkFileDownloadDialog> alive(this);
    m_downloading = true;
    // The path and error of an earlier attempt are cleared first. openSaved takes an empty path to
    // mean that there is no file.
    m_savedPath.clear();
    m_error.clear();
    showView(0);
    const QString folder = folderOverride().isEmpty() ? downloadDirectory() : folderOverride();
    QString saved;
    QString failure;
    try {
        auto downloading = downloadFile(downloadNetwork(), m_link, m_fileName, folder);
        saved = co_await std::move(downloading);
    } catch (const std::exception &error) {
        // The marker is cut from the message, so "Exception: Timed out" is shown as "Timed out".
        failure = QString::fromUtf8(error.what()).remove(QStringLiteral("Exception:")).trimmed();
        // The text must not stay empty, because an empty failure is what marks success further
        // down. An exception without a message would otherwise lead to the success view.
        if (failure.isEmpty())
            failure = l10n::tr("bio_link_download_failed2");
    }
    // The dialog can be closed and destroyed during the transfer, so this check comes before the
    // first use of a member after the wait.
    if (!alive)
        co_return;
    m_downloading = false;
    if (!failure.isEmpty()) {
        m_error = failure;
        m_errorLabel->setText(failure);
        showView(2);
        co_return;
    }
    m_savedPath = saved;
    m_path->setText(saved);
    // Only documents and pictures go to their program; anything else may be a program itself.
    const bool opens = opensWithDefaultProgram(saved);
    // The button and the notice are opposites: either the file can be opened from here, or the
    // notice tells the owner that it was only saved.
    m_open->setVisible(opens);
    m_notice->setText(opens ? QString() : l10n::tr("bio_link_not_opened_here_saved_in_folder"));
    m_notice->setVisible(!opens);
    // Shown last, so the view appears with its path, button and notice already set.
    showView(1);
}

// Repeats the test that decides whether the button is visible, so a call from elsewhere cannot
// start a file type that is not meant to be opened. Before a finished download the path is empty
// and nothing happens.
void BioLinkFileDownloadDialog::openSaved()
{
    if (m_savedPath.isEmpty() || !opensWithDefaultProgram(m_savedPath))
        return;
    // The answer may arrive after the dialog is gone, so the callback holds this guarded pointer.
    // The failure message is a toast and needs no dialog.
    const QPointer<BioLinkFileDownloadDialog> alive(this);
    savedfile::openSavedFile(m_savedPath, [alive](const std::optional<savedfile::OpenFailure> &failure) {
        // No failure means the file was opened, and the dialog closes. Otherwise it stays, with
        // the path still there to copy.
        if (!failure) {
            if (alive)
                alive->accept();
            return;
        }
        CustomToast::showFailedCustomToast(
            l10n::tr("bio_link_could_not_open_file")
            + (failure->detail.isEmpty() ? l10n::tr("bio_link_no_application_for_this_file") : failure->detail));
    });
}

BiolinkJobApplicationWidget::BiolinkJobApplicationWidget(CareerProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_job_application"), parent), m_provider(provider)
{
    connect(&m_provider, &CareerProvider::changed, this, [this] { refresh(); });
    refresh();
}

void BiolinkJobApplicationWidget::load()
{
    // Reset before the request below, which asks for all positions, so the filter box and the list
    // agree when the page is opened again.
    m_provider.setSelectedFilterPositionId(0);
    // The provider is passed as a parameter because the coroutine outlives this local lambda. Both
    // requests are under way before the first wait, so they overlap.
    auto loading = [](CareerProvider *career) -> QCoro::Task<> {
        auto applications = career->getJobApplication();
        auto positions = career->getJobCategories();
        co_await std::move(applications);
        co_await std::move(positions);
    };
    auto running = loading(&m_provider);
    Q_UNUSED(running);
}

void BiolinkJobApplicationWidget::fillFilter()
{
    // The entry for all positions carries the id 0, which the page and the provider use for "no
    // filter".
    m_filter->addItem(l10n::tr("bio_link_all_positions"), 0);
    // The stored position may be missing from the list, for example before the categories are
    // loaded or after a deletion. With 7 stored and only 3 and 5 listed, the box shows all
    // positions.
    bool known = false;
    for (const JobCategoryModel &category : m_provider.jobCategories()) {
        m_filter->addItem(category.positionName, category.id);
        known = known || category.id == m_provider.selectedFilterPositionId();
    }
    const int shown = known ? m_provider.selectedFilterPositionId() : 0;
    // findData returns -1 when nothing matches; the lower bound keeps the first entry selected in
    // that case.
    m_filter->setCurrentIndex(std::max(0, m_filter->findData(shown)));
}

// Rebuilds the page, filter box included, at each change of the provider. m_filter is replaced
// here and points to the current box only until the next call.
void BiolinkJobApplicationWidget::refresh()
{
    // The page's own loader stays off. Loading is shown below the filter instead, so the filter
    // remains in reach.
    showLoader(false);
    clearContent();
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("bioLinkPositionFilter"));
    m_filter->setMinimumWidth(200);
    fillFilter();
    // activated fires when the user picks an entry, not when code sets the index, so filling the
    // new box does not start another request.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        // The id is read before the provider is told, because a change signalled by the provider
        // makes refresh replace the box.
        const int id = m_filter->itemData(index).toInt();
        m_provider.setSelectedFilterPositionId(id);
        // An id of 0 becomes an empty optional, so the request is made without a position.
        auto loading = m_provider.getJobApplication(id == 0 ? std::nullopt : std::optional<int>(id));
        Q_UNUSED(loading);
    });
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filter);
    filterRow->addStretch(1);
    content()->addLayout(filterRow);
    content()->addWidget(divider(this));
    if (m_provider.isLoadingApplications()) {
        content()->addWidget(commonLoader(this), 1);
        return;
    }
    if (m_provider.jobApplications().isEmpty()) {
        addEmptyState(content(), QString(), 0, l10n::tr("bio_link_no_applications_found"), this);
        return;
    }
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    const QString base = BioLinkRepository::filesBaseUrl();
    for (const BioLinkJobApplicationModel &application : m_provider.jobApplications()) {
        QFrame *card = outlinedCard(QStringLiteral("bioLinkApplicationCard"), inner);
        auto *cardColumn = new QVBoxLayout(card);
        const qint64 id = application.applicationId;
        auto *remove = deleteButton(
            [this, id] {
                confirmDelete(window(), l10n::tr("bio_link_delete_job_application"),
                              l10n::tr("bio_link_are_you_sure_you_want_to_delete3"), m_provider,
                              &CareerProvider::isDeletingApplication, [this, id]() -> QCoro::Task<> {
                                  auto deleting = m_provider.deleteJobApplication(id);
                                  co_await std::move(deleting);
                              });
            },
            card);
        // The application is captured by value, since the click comes after the loop and the
        // provider's list may have been replaced by then.
        const auto resume = [this, application, base] {
            // The buttons below test for an empty name without trimming. A name of spaces alone
            // therefore still has a button and is answered here with a message.
            if (application.resumeFile.trimmed().isEmpty()) {
                CustomToast::showCustomToast(l10n::tr("bio_link_no_resume_file_attached"));
                return;
            }
            openDialog(new BioLinkFileDownloadDialog(application.resumeUrl(base), application.resumeFile,
                                                     l10n::tr("bio_link_downloading_resume"),
                                                     l10n::tr("bio_link_resume_downloaded_successfully"), window()));
        };
        const auto letter = [this, application, base] {
            if (application.coverLetter.trimmed().isEmpty()) {
                CustomToast::showCustomToast(l10n::tr("bio_link_no_cover_letter_provided"));
                return;
            }
            // The same field holds either the letter itself or the name of an uploaded file. Text
            // is shown directly; a file name goes through the download dialog like a resume.
            if (application.coverLetterIsText()) {
                auto *viewer = new BioLinkDialog(l10n::tr("bio_link_cover_letter"), 500, window());
                viewer->setMaximumHeight(450);
                auto *text = new QPlainTextEdit(application.coverLetter, viewer);
                text->setReadOnly(true);
                viewer->body()->addWidget(text);
                openDialog(viewer);
                return;
            }
            openDialog(new BioLinkFileDownloadDialog(application.coverLetterUrl(base), application.coverLetter,
                                                     l10n::tr("bio_link_downloading_cover_letter"),
                                                     l10n::tr("bio_link_cover_letter_downloaded_successfully"),
                                                     window()));
        };
        QLabel *badge = avatar(application.candidateName, QStringLiteral("C"), card);
        auto *name = new QLabel(application.candidateName, card);
        name->setStyleSheet(QStringLiteral("font-weight:600;"));
        // Collects only the details that are present, so a missing phone number or mail leaves no
        // empty line or stray separator.
        QStringList contact;
        if (!application.mobileNo.isEmpty())
            contact.append(QStringLiteral("☎ ") + application.mobileNo);
        if (!application.emailId.isEmpty())
            contact.append(QStringLiteral("✉ ") + application.emailId);
        if (isNarrow()) {
            auto *top = new QHBoxLayout;
            top->addWidget(badge);
            auto *names = new QVBoxLayout;
            names->addWidget(name);
            if (!application.formattedDate().isEmpty())
                names->addWidget(new QLabel(application.formattedDate(), card));
            top->addLayout(names, 1);
            top->addWidget(remove);
            cardColumn->addLayout(top);
            // In the narrow layout the position joins the contact lines, which are shown one below
            // the other. The wide layout gives it a chip of its own.
            if (!application.positionName.isEmpty())
                contact.append(QStringLiteral("🏷 ") + application.positionName);
            auto *lines = new QLabel(contact.join(QStringLiteral("\n")), card);
            lines->setStyleSheet(QStringLiteral("background:#F5F5F5;border-radius:6px;padding:6px;"));
            cardColumn->addWidget(lines);
            auto *buttons = new QHBoxLayout;
            QPushButton *resumeButton = outlineButton(l10n::tr("bio_link_resume"), resume, card, QStringLiteral("⬇"));
            // A narrow card keeps both buttons and disables the one without a document, so the two
            // stay equally wide. A wide card leaves the missing button out.
            resumeButton->setEnabled(!application.resumeFile.isEmpty());
            QPushButton *letterButton =
                outlineButton(l10n::tr("bio_link_cover_latter"), letter, card, QStringLiteral("✉"));
            letterButton->setEnabled(!application.coverLetter.isEmpty());
            buttons->addWidget(resumeButton, 1);
            buttons->addWidget(letterButton, 1);
            cardColumn->addLayout(buttons);
        } else {
            auto *top = new QHBoxLayout;
            top->addWidget(badge);
            top->addWidget(name);
            top->addStretch(1);
            if (!application.formattedDate().isEmpty())
                top->addWidget(chip(QStringLiteral("📅 ") + application.formattedDate(), card));
            if (!application.positionName.isEmpty())
                top->addWidget(chip(QStringLiteral("🏷 ") + application.positionName, card));
            cardColumn->addLayout(top);
            auto *second = new QHBoxLayout;
            second->addWidget(chip(contact.join(QStringLiteral("  |  ")), card));
            second->addStretch(1);
            if (!application.resumeFile.isEmpty()) {
                QPushButton *resumeButton =
                    outlineButton(l10n::tr("bio_link_download_resume"), resume, card, QStringLiteral("⬇"));
                resumeButton->setObjectName(QStringLiteral("bioLinkDownloadResume"));
                second->addWidget(resumeButton);
            }
            if (!application.coverLetter.isEmpty())
                second->addWidget(
                    outlineButton(l10n::tr("bio_link_view_cover_letter"), letter, card, QStringLiteral("✉")));
            // The delete button was created above, before the layout was known, and is placed
            // exactly once: here, or in the top row of a narrow card.
            second->addWidget(remove);
            cardColumn->addLayout(second);
        }
        column->addWidget(card);
    }
    // Keeps a short list at the top of the scrolling area by taking up the height that is left.
    column->addStretch(1);
    auto *scroller = scrollingArea(inner, this);
    content()->addWidget(scroller, 1);
}

}   // namespace biolink
