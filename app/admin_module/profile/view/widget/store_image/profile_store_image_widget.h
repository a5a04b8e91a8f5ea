#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

class QHBoxLayout;
class QProgressBar;
class QScrollArea;

namespace profile {

// One set of pictures (2: gallery, 4: ambience): the upload box, which takes
// several pictures at once, and the strip of stored ones with their delete
// buttons.
class ProfileStoreImageSection : public QWidget {
    Q_OBJECT

public:
    ProfileStoreImageSection(ProfileProvider &provider, const QString &title, int imageFlag, QWidget *parent = nullptr);
    void relayout(bool narrow);
    void refresh();
    // Checks, prepares and sends a pick of pictures.
    void uploadPicked(const QStringList &paths);

private:
    ProfileProvider &m_provider;
    int m_imageFlag;
    QWidget *m_uploadBox;
    QScrollArea *m_strip;
    QHBoxLayout *m_items;
    QWidget *m_body;
    QProgressBar *m_progress;
    QString m_shown;
};

// The gallery and ambience pictures of the restaurant's public page.
class ProfileStoreImageWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileStoreImageWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    ProfileStoreImageSection *gallery() const { return m_gallery; }

protected:
    void narrowChanged(bool narrow) override;

private:
    ProfileStoreImageSection *m_gallery;
    ProfileStoreImageSection *m_ambience;
};

}   // namespace profile
