/*
 * Shows the store's story video, either a newly picked file or the stored one, and lets the user
 * replace, upload or delete it. The provider holds the video and the upload state; the buttons act
 * on the provider, and rebuild() works out from it which widgets are visible. Where the media
 * plugin supplies a player, its callbacks set m_playable and call rebuild(), so the preview takes
 * the place of the file name once playback has started. Without a player the name is all that is
 * shown.
 */
#include "admin_module/profile/view/widget/upload_story/profile_upload_story_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/model/profile_files.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "core/media/media_plugin.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/svg_picture.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace profile {

ProfileUploadStoryWidget::ProfileUploadStoryWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileUploadStoryWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 16);
    auto *title = new QLabel(l10n::tr("restaurant_profile_upload_store_story_video"));
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    column->addWidget(title);

    m_area = dashedBox(nullptr, QStringLiteral("storyUploadArea"), QStringLiteral("white"));
    m_area->setFixedHeight(200);
    m_area->setMaximumWidth(320);
    // This column holds the placeholder, the name label and, with a player, the video view.
    // rebuild() shows exactly one of them at a time.
    auto *areaColumn = new QVBoxLayout(m_area);
    m_placeholder = new QWidget(m_area);
    auto *placeColumn = new QVBoxLayout(m_placeholder);
    placeColumn->setAlignment(Qt::AlignCenter);
    placeColumn->addWidget(centredPicture(QStringLiteral("assets/videoimage.svg"), 45, m_placeholder));
    auto *upload = new QPushButton(l10n::tr("restaurant_profile_upload_video"), m_placeholder);
    upload->setObjectName(QStringLiteral("uploadVideoButton"));
    upload->setProperty("variant", "primary");
    connect(upload, &QPushButton::clicked, this, &ProfileUploadStoryWidget::pick);
    placeColumn->addWidget(upload, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(l10n::tr("restaurant_profile_recommended_format")
                                + l10n::tr("restaurant_profile_mp4_mov_webm_m4v_max_size_10_mb"),
                            m_placeholder);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
    placeColumn->addWidget(hint);
    areaColumn->addWidget(m_placeholder);
    m_video = new QLabel(m_area);
    m_video->setObjectName(QStringLiteral("storyVideoName"));
    m_video->setAlignment(Qt::AlignCenter);
    m_video->setWordWrap(true);
    m_video->setStyleSheet(QStringLiteral("background:#263238;color:white;border-radius:8px;padding:8px;"));
    areaColumn->addWidget(m_video);
    // The video itself where the machine plays video; else its name.
    if (const media::Plugin *plugin = media::plugin(); plugin && plugin->makeVideoPlayer)
        m_player.reset(plugin->makeVideoPlayer());
    // Without a plugin, or if it makes no player, m_player and m_playerView stay null, and the
    // code below tests for that before using them.
    if (m_player) {
        // A silent preview, over and over.
        m_player->setLooping(true);
        m_player->setMuted(true);
        m_playerView = m_player->createView(m_area);
        // Stays hidden until onStarted reports that the source really plays, so no blank view
        // covers the name.
        m_playerView->hide();
        areaColumn->addWidget(m_playerView);
        const QPointer<ProfileUploadStoryWidget> self(this);
        m_player->onStarted = [self] {
            if (self) {
                self->m_playable = true;
                self->rebuild();
            }
        };
        // A source that cannot be played falls back to the name label; the video can still be
        // saved, replaced or deleted.
        m_player->onError = [self](const QString &error) {
            qDebug().noquote() << "Error initializing video: " << error;
            if (self) {
                self->m_playable = false;
                self->rebuild();
            }
        };
    }
    column->addWidget(m_area);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("storyUploadProgress"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(320);
    column->addWidget(m_progress);

    m_actions = new QWidget;
    m_actions->setMaximumWidth(320);
    auto *actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_replace = new ProfileCustomButton(l10n::tr("restaurant_profile_replace_video"), m_actions);
    m_replace->setObjectName(QStringLiteral("replaceVideoButton"));
    connect(m_replace, &QPushButton::clicked, this, &ProfileUploadStoryWidget::pick);
    row->addWidget(m_replace, 1);
    m_delete = new QPushButton(l10n::tr("restaurant_profile_delete_video"), m_actions);
    m_delete->setObjectName(QStringLiteral("deleteVideoButton"));
    m_delete->setFixedHeight(40);
    m_delete->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid #F44336;color:#F44336;border-radius:6px;background:white;}"));
    connect(m_delete, &QPushButton::clicked, this, &ProfileUploadStoryWidget::confirmDelete);
    row->addWidget(m_delete, 1);
    actions->addLayout(row);
    m_save = new BusyButton(l10n::tr("restaurant_profile_save"), QStringLiteral("primary"), m_actions);
    m_save->setObjectName(QStringLiteral("saveVideoButton"));
    m_save->setFixedHeight(35);
    // The result is ignored here; the saving flag and the progress show up through the provider
    // when rebuild() runs.
    connect(m_save, &QPushButton::clicked, this,
            [this] { QCoro::connect(this->provider().uploadStoryVideo(), this, [](bool) {}); });
    actions->addWidget(m_save);
    column->addWidget(m_actions);
    column->addStretch(1);

    refresh = [this] { rebuild(); };
    // The clearing comes before the fetch, since doing it afterwards could drop what the fetch had
    // just brought in.
    firstRead = [this] {
        this->provider().clearVideo();
        QCoro::connect(this->provider().fetchShopStoryVideo(), this, [] {});
    };
    // Sets the first visibility of the widgets. Without it the placeholder, the name label, the
    // progress bar and the action buttons would all show until the first refresh.
    rebuild();
}

// Stops playback while the player and its view both still exist; members go after this body, and
// child widgets later still, in the base class.
ProfileUploadStoryWidget::~ProfileUploadStoryWidget()
{
    if (m_player)
        m_player->stop();
}

// Points the player at the video to show, where a picked file wins over the stored address.
// rebuild() calls this every time, so an unchanged source returns early; otherwise each progress
// step of an upload would restart the preview.
void ProfileUploadStoryWidget::playShown()
{
    const QString source = provider().pickedStoryVideo().value_or(provider().storyVideoUrl().value_or(QString()));
    if (!m_player || source == m_playing)
        return;
    // Both fields are set before play(). If the player reports its start from within that call,
    // rebuild() comes back here, finds the source unchanged and returns, and the m_playable it has
    // just set is not overwritten.
    m_playing = source;
    m_playable = false;
    if (source.isEmpty())
        m_player->stop();
    else {
        const QUrl url(source);
        // Only http and https count as web addresses. A path such as C:/clips/a.mp4 would parse as
        // a URL with the scheme "c", so everything else is treated as a local file.
        const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        m_player->setSource(web ? url : QUrl::fromLocalFile(source));
        m_player->play();
    }
}

void ProfileUploadStoryWidget::rebuild()
{
    ProfileProvider &p = provider();
    // Must run before m_playable is read below: a change of source resets it, and the view then
    // stays hidden until the new video starts.
    playShown();
    const bool any = p.pickedStoryVideo() || p.storyVideoUrl();
    m_placeholder->setVisible(!any && !p.isStoryLoading());
    const bool playing = m_playerView && m_playable && any && !p.isStoryLoading();
    if (m_playerView)
        m_playerView->setVisible(playing);
    // While loading, the label shows an ellipsis, even if a video is already known. After that it
    // stands in for the video whenever the player is absent, has not started or has failed.
    m_video->setVisible(!playing && (any || p.isStoryLoading()));
    // The order matches playShown(), picked file before stored address, so the name belongs to the
    // video being played. Only the address is percent-decoded, turning my%20clip.mp4 into my
    // clip.mp4; a local file name may contain a real percent sign.
    if (p.isStoryLoading())
        m_video->setText(QStringLiteral("\u2026"));
    else if (p.pickedStoryVideo())
        m_video->setText(QStringLiteral("\u25B6  ") + lastSegment(*p.pickedStoryVideo()));
    else if (p.storyVideoUrl())
        m_video->setText(QStringLiteral("\u25B6  ")
                         + QUrl::fromPercentEncoding(lastSegment(*p.storyVideoUrl()).toUtf8()));
    m_actions->setVisible(any);
    // Save appears only for a picked file, because a stored video has nothing to upload.
    m_save->setVisible(p.pickedStoryVideo().has_value());
    m_save->setBusy(p.isSaving());
    m_save->setText(p.isSaving() ? l10n::tr("restaurant_profile_uploading") : l10n::tr("restaurant_profile_save"));
    m_replace->setBusy(p.isSaving());
    // Delete is disabled during a save so that the stored video cannot be removed from here while
    // its successor is being sent.
    m_delete->setEnabled(!p.isSaving());
    m_progress->setVisible(p.uploadProgress().has_value());
    // The progress is a fraction and the conversion cuts off decimals: 0.456 shows as 45, and
    // 0.999 still as 99, so 100 appears only at the very end.
    if (p.uploadProgress())
        m_progress->setValue(int(*p.uploadProgress() * 100));
}

// Serves both the upload and the replace button. The file is only handed to the provider, and
// nothing is sent until Save. The picker answers later, so the callback first checks that the page
// still exists; an empty list, with no file chosen, leaves the current video in place.
void ProfileUploadStoryWidget::pick()
{
    const QPointer<ProfileUploadStoryWidget> self(this);
    QCoro::connect(
        pickFiles({QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm"), QStringLiteral("m4v")},
                  QStringLiteral("Videos"), false),
        this, [self](const QStringList &paths) {
            if (self && !paths.isEmpty())
                self->provider().pickStoryVideo(paths.first());
        });
}

void ProfileUploadStoryWidget::confirmDelete()
{
    QDialog dialog(this);
    dialog.setWindowTitle(l10n::tr("restaurant_profile_delete_video_confirmation"));
    auto *column = new QVBoxLayout(&dialog);
    auto *heading = new QLabel(l10n::tr("restaurant_profile_delete_video_confirmation"), &dialog);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    column->addWidget(heading);
    column->addWidget(new QLabel(l10n::tr("restaurant_profile_delete_video_confirmation_message"), &dialog));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(l10n::tr("cancel"), &dialog);
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *remove = new QPushButton(l10n::tr("delete"), &dialog);
    remove->setObjectName(QStringLiteral("confirmDeleteVideo"));
    remove->setFlat(true);
    remove->setStyleSheet(QStringLiteral("color:#F44336;"));
    connect(remove, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    // Deletion starts only after the delete button was pressed; Cancel, Escape and closing the
    // window all count as rejection. The page changes when the provider's state does, not through
    // this callback.
    if (dialog.exec() == QDialog::Accepted)
        QCoro::connect(provider().deleteStoryVideo(), this, [](bool) {});
}

}   // namespace profile
