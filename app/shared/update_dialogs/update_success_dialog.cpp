/*
 * Shows where the finished installer was saved and, for a valid verdict, lets the user open it
 * from there. The constructor lays out the close button, picture and texts, and adds a path line
 * only when a file is given. offersToOpen() decides twice: whether the path becomes a link, and
 * again in openFile(), which is public and can be called without the link. Failures to open end in
 * a toast, not in this dialog.
 */
#include "shared/update_dialogs/update_success_dialog.h"

#include "localization/app_keys.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/saved_file.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}   // namespace

UpdateSuccessDialog::UpdateSuccessDialog(std::optional<QString> file, InstallerVerdict verdict, QWidget *parent)
    : QDialog(parent), m_file(std::move(file)), m_verdict(verdict)
{
    constexpr int kDialogWidth = 500;
    constexpr int kPictureSize = 120;

    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(kDialogWidth);
    setWindowTitle(l10n::tr("order_detail_update_success_des"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 24);
    layout->setSpacing(10);

    m_close = dialogparts::circleCloseButton(this);
    // Unlike the offer dialogs, this one can also be closed with Escape, since reject() is not
    // overridden.
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    layout->addLayout(savedfile::closeRow(m_close));
    layout->addWidget(savedfile::successPicture(kPictureSize, this), 0, Qt::AlignHCenter);

    auto *heading = centredLabel(l10n::tr("order_detail_update_success_des"), this);
    AppTextStyles::semiBold(18).applyTo(heading);
    layout->addWidget(heading);

    auto *goTo = centredLabel(l10n::tr("order_detail_please_install_new_version"), this);
    AppTextStyles::body(14).applyTo(goTo);
    layout->addWidget(goTo);

    if (m_file) {
        const QString caption = l10n::tr("order_detail_selected_path") + QStringLiteral(" : ");
        const QString shownPath = QDir::toNativeSeparators(*m_file);
        if (offersToOpen()) {
            m_path = new QLabel(this);
            m_path->setTextFormat(Qt::RichText);
            m_path->setText(caption.toHtmlEscaped()
                            + QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                                  .arg(QUrl::fromLocalFile(*m_file).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                       theme::color(theme::kBrandTeal).name(), shownPath.toHtmlEscaped()));
            m_path->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            m_path->setCursor(Qt::PointingHandCursor);
            // The link's own target is ignored; openFile() works from m_file.
            connect(m_path, &QLabel::linkActivated, this, [this] { openFile(); });
        } else {
            m_path = new QLabel(caption + shownPath, this);
            m_path->setTextFormat(Qt::PlainText);
            m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        m_path->setObjectName(QStringLiteral("selectedPathLabel"));
        m_path->setAlignment(Qt::AlignCenter);
        m_path->setWordWrap(true);
        AppTextStyles::body(13).applyTo(m_path);
        layout->addWidget(m_path);
    }
}

UpdateSuccessDialog *UpdateSuccessDialog::show(QWidget *context, std::optional<QString> file, InstallerVerdict verdict)
{
    auto *dialog = new UpdateSuccessDialog(std::move(file), verdict, context);
    dialog->open();
    return dialog;
}

void UpdateSuccessDialog::openFile()
{
    if (!offersToOpen())
        return;
    const QString path = *m_file;
    // Captures the path by value and not the dialog, so the callback below works even if the
    // dialog has been closed and deleted by the time it runs.
    const auto failed = [path] {
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("could_not_open_file_at"), {{"{path}", path}}));
    };
    // Catches a file that was moved or deleted since the download, and also a path that is a
    // directory.
    if (!QFileInfo(path).isFile()) {
        failed();
        return;
    }
    savedfile::openSavedFile(path, [failed](const std::optional<savedfile::OpenFailure> &failure) {
        if (failure)
            failed();
    });
}
