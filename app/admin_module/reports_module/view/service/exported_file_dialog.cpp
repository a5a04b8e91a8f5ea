/*
 * Tells the user that a file was exported, shows its path and offers to open it. openFile() checks
 * that the file is still there and passes it to the shared opener, which answers later through a
 * callback; a failure is turned into a translated reason and shown as a toast, while success
 * closes the dialog. The path label does its own line breaking to stay within two lines. The
 * dialog deletes itself on closing, so anything that outlives it must not assume it still exists.
 */
#include "admin_module/reports_module/view/service/exported_file_dialog.h"

#include "localization/app_keys.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/saved_file.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

QString couldNotOpen(const QString &reason)
{
    return l10n::fillTokens(l10n::tr("report_could_not_open_file"), {{"{reason}", reason}});
}

// What a non-zero exit of xdg-open means, by its documented codes.
QString openerExitReason(const QString &program, int code)
{
    switch (code) {
    case 2:
        return l10n::tr("report_file_no_longer_there");
    case 3:
        return l10n::tr("report_no_application_for_file");
    default:
        return l10n::fillTokens(l10n::tr("report_opener_exit_code"),
                                {{"{program}", program}, {"{code}", QString::number(code)}});
    }
}

// Turns each kind of failure into a sentence, using only the fields that the kind needs: the
// detail for a program that did not start, the code for one that exited with an error.
// NoApplication leaves the switch and shares the last return, which gives the same text as exit
// code 3.
QString failureReason(const savedfile::OpenFailure &failure)
{
    using Kind = savedfile::OpenFailure::Kind;
    switch (failure.kind) {
    case Kind::NoProgram:
        return l10n::fillTokens(l10n::tr("report_no_program_to_open_files"), {{"{program}", failure.program}});
    case Kind::NotStarted:
        return l10n::fillTokens(l10n::tr("report_opener_not_started"),
                                {{"{program}", failure.program}, {"{reason}", failure.detail}});
    case Kind::Crashed:
        return l10n::fillTokens(l10n::tr("report_opener_crashed"), {{"{program}", failure.program}});
    case Kind::ExitCode:
        return openerExitReason(failure.program, failure.code);
    case Kind::NoApplication:
        break;
    }
    return l10n::tr("report_no_application_for_file");
}

// A path on at most two lines, broken at a blank where it can and anywhere
// else, cut with an ellipsis when longer.
class TwoLinePath : public QLabel {
public:
    TwoLinePath(QString text, QWidget *parent) : QLabel(parent), m_text(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        // The full path stays within reach in the tooltip below, as the label's own text may be
        // cut.
        setAlignment(Qt::AlignCenter);
        setToolTip(m_text);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The text follows the width it is given rather than asking for one.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A provisional width, so that the label has text before its first layout; resizeEvent()
        // fits it again to the real one.
        refit(300);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refit(event->size().width());
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // Line breaks depend on the font, and the dialog styles this label after constructing it.
        // Without this the breaks would stay those of the earlier font until the next resize.
        if (event->type() == QEvent::FontChange)
            refit(width());
    }

private:
    // Lays the text out line by line and joins the result with line feeds. If the first line takes
    // characters 0 to 39, the second is given everything from 40 on, cut on the right when that is
    // wider than the label, and the loop ends there. A text that fits on one line never reaches
    // the cut.
    void refit(int width)
    {
        const QFontMetricsF metrics(font());
        QTextLayout layout(m_text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before textLength() is read, since it decides where the line
            // ends.
            line.setLineWidth(width);
            if (lines.size() == 1) {
                lines.append(metrics.elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width));
                break;
            }
            lines.append(m_text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        const QString shown = lines.join(QLatin1Char('\n'));
        // Setting a text can change the label's size hint and so bring another resize, which calls
        // this again. Leaving an equal text alone lets that come to rest.
        if (shown != text())
            setText(shown);
    }

    QString m_text;
};

// A box with an arrow leaving it at the top right: "opens elsewhere".
QIcon openInNewIcon(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Starts at the top edge, runs round the left and bottom sides and stops at (40, 26), leaving
    // the top right corner open. The arrow's shaft and head meet in that gap, at (40, 8).
    painter.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(8, 8), QPointF(8, 40), QPointF(40, 40), QPointF(40, 26)}));
    painter.drawLine(QPointF(22, 26), QPointF(40, 8));
    painter.drawPolyline(QPolygonF({QPointF(28, 8), QPointF(40, 8), QPointF(40, 20)}));
    // Painting has to end before the pixmap is handed to the icon, because the painter still holds
    // it until then.
    painter.end();
    return QIcon(pixmap);
}

QIcon closeMark(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark is drawn large and shown at 14 by 14, so this pen of 5 on a 48 pixel square comes
    // out about 1.5 pixels wide.
    painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 12), QPointF(36, 36));
    painter.drawLine(QPointF(36, 12), QPointF(12, 36));
    painter.end();
    return QIcon(pixmap);
}

}   // namespace

ExportedFileDialog::ExportedFileDialog(QString path, const QString &message, QWidget *parent)
    : QDialog(parent), m_path(std::move(path))
{
    constexpr int kDialogWidth = 440;
    constexpr int kPictureSize = 70;
    constexpr int kSpacing = 24;

    setObjectName(QStringLiteral("exportedFileDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(message);
    // Half the window on wider screens; a phone keeps the usual width.
    const int window = parent ? parent->window()->width() : 0;
    // A wide window of 1200 gives 600, with no upper limit. On a phone it is the window less 32,
    // between 280 and 440: 390 gives 358, 300 gives 280. Without a parent the width is 440.
    if (parent && !Responsive::isMobile(parent))
        setFixedWidth(window / 2);
    else
        setFixedWidth(std::clamp(parent ? window - 32 : kDialogWidth, 280, kDialogWidth));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing / 2, kSpacing, kSpacing);
    layout->setSpacing(12);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeIcon"));
    m_close->setProperty("variant", "softSquare");
    m_close->setIcon(closeMark(theme::color(theme::kTextPrimary)));
    m_close->setIconSize(QSize(14, 14));
    m_close->setFixedSize(30, 30);
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(savedfile::closeRow(m_close));
    layout->addWidget(savedfile::successPicture(kPictureSize, this), 0, Qt::AlignHCenter);

    auto *heading = new QLabel(message, this);
    heading->setObjectName(QStringLiteral("exportedMessage"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    AppTextStyles::semiBold(18).applyTo(heading);
    layout->addWidget(heading);

    // Native separators are for display only; openFile() works with m_path as it was given.
    m_pathLabel = new TwoLinePath(QDir::toNativeSeparators(m_path), this);
    m_pathLabel->setObjectName(QStringLiteral("exportedPath"));
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(m_pathLabel);
    layout->addWidget(m_pathLabel);

    auto *answers = new QHBoxLayout;
    answers->setSpacing(12);
    m_dismiss = new QPushButton(l10n::tr("close"), this);
    m_dismiss->setObjectName(QStringLiteral("closeButton"));
    m_dismiss->setProperty("variant", "outlinedDanger");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one the user did not choose.
    m_dismiss->setAutoDefault(false);
    m_dismiss->setMinimumHeight(40);
    connect(m_dismiss, &QPushButton::clicked, this, &QDialog::reject);
    answers->addWidget(m_dismiss, 1);
    m_open = new QPushButton(l10n::tr("open_file"), this);
    m_open->setObjectName(QStringLiteral("openFileButton"));
    m_open->setProperty("variant", "filled");
    m_open->setIcon(openInNewIcon(theme::color(theme::kWhite)));
    m_open->setAutoDefault(false);
    m_open->setMinimumHeight(40);
    connect(m_open, &QPushButton::clicked, this, &ExportedFileDialog::openFile);
    answers->addWidget(m_open, 1);
    layout->addLayout(answers);
}

ExportedFileDialog *ExportedFileDialog::show(QWidget *context, const QString &path, const QString &message)
{
    auto *dialog = new ExportedFileDialog(path, message, context ? context->window() : nullptr);
    // A tap outside closes it.
    dialogparts::presentDismissible(dialog, context);
    return dialog;
}

void ExportedFileDialog::openFile()
{
    // isFile() is also false for a folder. The dialog stays open after the toast, so the path can
    // still be read.
    if (!QFileInfo(m_path).isFile()) {
        CustomToast::showFailedCustomToast(couldNotOpen(l10n::tr("report_file_no_longer_there")));
        return;
    }
    // The opener may answer after the user has closed the dialog and it has been deleted. The
    // guarded pointer is then null, and the callback skips the button and accept() but still
    // reports a failure.
    const QPointer<ExportedFileDialog> dialog(this);
    // Stays disabled until the callback runs, so a second click cannot start the opener twice.
    m_open->setEnabled(false);
    savedfile::openSavedFile(m_path, [dialog](const std::optional<savedfile::OpenFailure> &failure) {
        if (dialog)
            dialog->m_open->setEnabled(true);
        if (failure)
            CustomToast::showFailedCustomToast(couldNotOpen(failureReason(*failure)));
        else if (dialog)
            dialog->accept();
    });
}

}   // namespace reports
