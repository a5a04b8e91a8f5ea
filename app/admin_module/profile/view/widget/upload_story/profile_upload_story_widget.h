#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

namespace media {
class VideoPlayer;
}

class QLabel;
class QProgressBar;
class BusyButton;
class QPushButton;

#include <memory>

namespace profile {

class ProfileCustomButton;

// The story video: the stored one or the one picked and not yet saved,
// with Replace, Delete and (for a pick) Save.
class ProfileUploadStoryWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileUploadStoryWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    ~ProfileUploadStoryWidget() override;
    BusyButton *saveButton() const { return m_save; }

private:
    void rebuild();
    void pick();
    void confirmDelete();
    // Plays the pick or the stored video, when the machine can.
    void playShown();

    QWidget *m_area;
    QWidget *m_placeholder;
    QLabel *m_video;
    QWidget *m_actions;
    ProfileCustomButton *m_replace;
    QPushButton *m_delete;
    BusyButton *m_save;
    QProgressBar *m_progress;
    std::unique_ptr<media::VideoPlayer> m_player;
    QWidget *m_playerView = nullptr;
    QString m_playing;
    bool m_playable = false;
};

}   // namespace profile
