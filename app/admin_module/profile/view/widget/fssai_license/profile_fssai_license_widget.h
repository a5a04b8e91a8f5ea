#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace profile {

class ProfileCustomButton;
class ProfileCustomInputField;

// The food licence: its number and the document (an image or a PDF of at
// most 10 MiB) shown last; Save sends both.
class ProfileFssaiLicenseWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileFssaiLicenseWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    ProfileCustomInputField *number() const { return m_number; }
    ProfileCustomButton *saveButton() const { return m_save; }

private:
    void rebuild();
    void pickFile();

    ProfileCustomInputField *m_number;
    ProfileCustomButton *m_save;
    QWidget *m_placeholder;
    QWidget *m_preview;
    QLabel *m_document;
    QProgressBar *m_progress;
    QString m_shown;
};

}   // namespace profile
