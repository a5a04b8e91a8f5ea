#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

class QLabel;
class QProgressBar;
class BusyButton;
class QPushButton;

namespace profile {

class ProfileCustomButton;

// The story video: the stored one or the one picked and not yet saved,
// with Replace, Delete and (for a pick) Save.
class ProfileUploadStoryWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileUploadStoryWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    BusyButton *saveButton() const { return m_save; }

private:
    void rebuild();
    void pick();
    void confirmDelete();

    QWidget *m_area;
    QWidget *m_placeholder;
    QLabel *m_video;
    QWidget *m_actions;
    ProfileCustomButton *m_replace;
    QPushButton *m_delete;
    BusyButton *m_save;
    QProgressBar *m_progress;
};

}   // namespace profile
