/*
 * Lets the owner type a licence number, choose one document and send them from a single Save
 * button. The chosen file's path is kept in the provider: pickFile and the remove button change it
 * there, and rebuild, run by the frame as its refresh step, draws either the upload prompt or the
 * preview from it. The number takes another way, living in the input field until Save hands it
 * over. The stored number is read once, after the page is first shown.
 */
#include "admin_module/profile/view/widget/fssai_license/profile_fssai_license_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

ProfileFssaiLicenseWidget::ProfileFssaiLicenseWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileFssaiLicenseWidget"));
    QBoxLayout *outer = scrollingColumn(content(), 16, 0);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("fssaiCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#fssaiCard{border:1px solid #E0E0E0;border-radius:10px;background:white;}"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(l10n::tr("restaurant_profile_upload_fssai_license"), card);
    title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    header->addWidget(title, 1);
    m_save = new ProfileCustomButton(l10n::tr("save"), card);
    m_save->setObjectName(QStringLiteral("fssaiSaveButton"));
    m_save->setFixedWidth(100);
    // Just the number is passed, since the provider already holds the picked file. The empty
    // continuation is enough because the busy state comes back through rebuild.
    connect(m_save, &QPushButton::clicked, this,
            [this] { QCoro::connect(this->provider().uploadFssaiDetails(m_number->text().trimmed()), this, [] {}); });
    header->addWidget(m_save);
    column->addLayout(header);
    auto *line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    column->addWidget(line);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    m_number = new ProfileCustomInputField(l10n::tr("restaurant_profile_license_number"), true, card);
    body->addWidget(m_number);
    body->addSpacing(24);
    auto *label = new QLabel(l10n::tr("restaurant_profile_upload_fssai_license")
                                 + QStringLiteral(" <span style='color:#F44336'>*</span>"),
                             card);
    body->addWidget(label);
    body->addSpacing(12);

    QWidget *box = dashedBox(card, QStringLiteral("fssaiUploadArea"), QStringLiteral("#FAFAFA"), 10);
    box->setFixedHeight(250);
    auto *boxLayout = new QVBoxLayout(box);
    m_placeholder = new QWidget(box);
    auto *placeColumn = new QVBoxLayout(m_placeholder);
    placeColumn->setAlignment(Qt::AlignCenter);
    placeColumn->setSpacing(16);
    placeColumn->addWidget(centredPicture(QStringLiteral("assets/upload_logo.svg"), 40, m_placeholder));
    auto *click = new QLabel(l10n::tr("restaurant_profile_click_to_upload_your_license"), m_placeholder);
    click->setAlignment(Qt::AlignCenter);
    click->setStyleSheet(QStringLiteral("font-weight:bold;"));
    placeColumn->addWidget(click);
    auto *formats =
        new QLabel(l10n::tr("restaurant_profile_accepted_formats_jpg_png_pdf_max_size_10mb"), m_placeholder);
    formats->setAlignment(Qt::AlignCenter);
    formats->setStyleSheet(QStringLiteral("color:#757575;"));
    placeColumn->addWidget(formats);
    auto *upload = new ProfileCustomButton(l10n::tr("restaurant_profile_upload_license"), m_placeholder);
    upload->setObjectName(QStringLiteral("uploadLicenseButton"));
    upload->setFixedWidth(150);
    connect(upload, &QPushButton::clicked, this, &ProfileFssaiLicenseWidget::pickFile);
    placeColumn->addWidget(upload, 0, Qt::AlignHCenter);
    boxLayout->addWidget(m_placeholder);
    m_preview = new QWidget(box);
    auto *previewLayout = new QGridLayout(m_preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_document = new QLabel(m_preview);
    m_document->setObjectName(QStringLiteral("fssaiDocument"));
    m_document->setAlignment(Qt::AlignCenter);
    previewLayout->addWidget(m_document, 0, 0);
    auto *remove = new QPushButton(QStringLiteral("\u00D7"), m_preview);
    remove->setObjectName(QStringLiteral("removeLicenseDocument"));
    remove->setFixedSize(28, 28);
    remove->setStyleSheet(QStringLiteral("QPushButton{background:#424242;color:white;border-radius:14px;border:none;"
                                         "padding:0;font-size:18px;font-weight:bold;}"));
    connect(remove, &QPushButton::clicked, this, [this] { this->provider().removeFssaiImage(); });
    // Over the document's top right corner.
    previewLayout->addWidget(remove, 0, 0, Qt::AlignTop | Qt::AlignRight);
    remove->raise();
    boxLayout->addWidget(m_preview);
    body->addWidget(box);
    m_progress = new QProgressBar(card);
    m_progress->setObjectName(QStringLiteral("fssaiUploadProgress"));
    m_progress->setRange(0, 100);
    body->addWidget(m_progress);
    column->addLayout(body);
    outer->addWidget(card);
    outer->addStretch(1);

    // The loader would hide the progress bar, which is part of the content, so it gives way as
    // soon as an upload reports progress. The test is whether a value exists, so a progress of 0
    // counts too.
    loading = [this] { return this->provider().isFssaiLoading() && !this->provider().uploadProgress(); };
    refresh = [this] { rebuild(); };
    firstRead = [this] {
        // The provider can still hold a file picked on an earlier visit to this page, so it is
        // dropped before the read.
        this->provider().removeFssaiImage();
        const QPointer<ProfileFssaiLicenseWidget> self(this);
        // The last entry supplies the number; with an empty list the field stays as it is. self
        // turns null if the page is destroyed before the read ends.
        QCoro::connect(this->provider().loadFssaiDetails(), this, [self] {
            if (self && !self->provider().fssaiDetails().isEmpty())
                self->m_number->setText(self->provider().fssaiDetails().last().fssaiNumber);
        });
    };
    // Without this first call the prompt and the preview would both count as visible until the
    // frame's first refresh.
    rebuild();
}

// Runs on every change the provider reports, so the visibility and the progress are set each time,
// but the document is loaded and scaled again only when its path differs from m_shown.
void ProfileFssaiLicenseWidget::rebuild()
{
    ProfileProvider &p = provider();
    m_save->setBusy(p.isFssaiLoading());
    m_progress->setVisible(p.uploadProgress().has_value());
    // The provider gives a fraction and the bar runs from 0 to 100: 0.256 becomes 25, as the cast
    // cuts off the decimals.
    if (p.uploadProgress())
        m_progress->setValue(int(*p.uploadProgress() * 100));
    const QString file = p.pickedFssaiFile().value_or(QString());
    m_placeholder->setVisible(file.isEmpty());
    m_preview->setVisible(!file.isEmpty());
    if (file == m_shown)
        return;
    // Stored before the empty check, so that removing a file and picking the same one again counts
    // as a change.
    m_shown = file;
    if (file.isEmpty())
        return;
    if (file.toLower().endsWith(QLatin1String(".pdf"))) {
        m_document->setPixmap(QPixmap());
        m_document->setText(l10n::tr("restaurant_profile_pdf_badge") + QLatin1Char('\n')
                            + l10n::tr("restaurant_profile_pdf_document") + QLatin1Char('\n')
                            + QFileInfo(file).fileName());
        // Plain text keeps a file name that looks like HTML from being rendered as rich text.
        m_document->setTextFormat(Qt::PlainText);
        m_document->setStyleSheet(
            QStringLiteral("background:#FFEBEE;border-radius:8px;color:#B71C1C;font-weight:bold;font-size:16px;"));
    } else {
        m_document->setStyleSheet(QString());
        // Fitted inside 600 by 230 with its proportions kept: a 1200 by 920 scan becomes 300 by
        // 230, and a smaller picture is enlarged.
        m_document->setPixmap(QPixmap(file).scaled(QSize(600, 230), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void ProfileFssaiLicenseWidget::pickFile()
{
    const QPointer<ProfileFssaiLicenseWidget> self(this);
    QCoro::connect(
        pickFiles({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")},
                  QStringLiteral("Licence"), false),
        this, [self](const QStringList &paths) {
            // An empty list leaves the current document in place.
            if (self && !paths.isEmpty())
                self->provider().setSelectedFssaiImage(paths.first());
        });
}

}   // namespace profile
