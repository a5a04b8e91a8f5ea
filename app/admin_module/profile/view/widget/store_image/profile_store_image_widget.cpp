/*
 * Shows and edits two sets of restaurant pictures, each in a section with an upload box and a
 * scrolling strip. The sections hold no pictures themselves: a pick or a confirmed delete goes to
 * the provider, and the provider's changed signal leads back to refresh(), which redraws the strip
 * when the ids differ. The image flag given at construction chooses the set in each of these
 * calls. The page owns both sections, starts their first reads through its firstRead hook and
 * passes width changes on to relayout().
 */
#include "admin_module/profile/view/widget/store_image/profile_store_image_widget.h"

#include "admin_module/profile/controller/profile_gallery_prepare.h"
#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/view/widget/profile_image_cache.h"
#include "admin_module/profile/view/widget/store_cover/profile_store_cover_widget.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace profile {

// Creates the widgets once; later changes only move or refill them. relayout() and refresh() come
// last because they reach into the upload box, the strip, the item row and the progress bar, which
// must exist by then.
ProfileStoreImageSection::ProfileStoreImageSection(ProfileProvider &provider, const QString &title, int imageFlag,
                                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_imageFlag(imageFlag)
{
    setObjectName(QStringLiteral("ProfileStoreImageSection%1").arg(imageFlag));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *caption = new QLabel(title + QStringLiteral(" *"), this);
    caption->setStyleSheet(QStringLiteral("font-weight:bold;color:black;"));
    column->addWidget(caption);
    m_body = new QWidget(this);
    column->addWidget(m_body);

    m_uploadBox = dashedBox(m_body, QStringLiteral("galleryUploadBox"), QStringLiteral("white"));
    m_uploadBox->setFixedHeight(160);
    auto *boxColumn = new QVBoxLayout(m_uploadBox);
    boxColumn->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(centredPicture(QStringLiteral("assets/Storeimage.svg"), 35, m_uploadBox));
    auto *upload = new QPushButton(l10n::tr("restaurant_profile_upload_image"), m_uploadBox);
    upload->setObjectName(QStringLiteral("uploadGalleryButton"));
    upload->setProperty("variant", "primary");
    connect(upload, &QPushButton::clicked, this, [this] {
        // The pick finishes later, when the section may already be gone, so the handler holds it
        // weakly. An empty list, as when nothing was picked, starts no upload.
        const QPointer<ProfileStoreImageSection> self(this);
        QCoro::connect(pickFiles({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("gif"), QStringLiteral("webp")},
                                 QStringLiteral("Images"), true),
                       this, [self](const QStringList &paths) {
                           if (self && !paths.isEmpty())
                               self->uploadPicked(paths);
                       });
    });
    boxColumn->addWidget(upload, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(l10n::tr("restaurant_profile_images_must_be_600x400_jpg_png_gif_max_3_mb"), m_uploadBox);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
    boxColumn->addWidget(hint);
    m_progress = new QProgressBar(m_uploadBox);
    m_progress->setObjectName(QStringLiteral("galleryUploadProgress"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumHeight(8);
    m_progress->setTextVisible(false);
    m_progress->hide();
    boxColumn->addWidget(m_progress);

    m_strip = new QScrollArea(m_body);
    m_strip->setObjectName(QStringLiteral("galleryStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // Room for the 160 pixel high items and the 8 pixel scroll bar below them, with 10 pixels to
    // spare.
    m_strip->setFixedHeight(178);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal{height:8px;}QScrollBar::handle:horizontal{background:#0AA89E;border-radius:4px;}"));
    auto *items = new QWidget(m_strip);
    m_items = new QHBoxLayout(items);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(10);
    // This stretch stays the last entry of the row and pushes the pictures to the left. refresh()
    // relies on it when it clears and inserts.
    m_items->addStretch(1);
    m_strip->setWidget(items);
    m_strip->setWidgetResizable(true);
    connect(&m_provider, &ProfileProvider::changed, this, &ProfileStoreImageSection::refresh);
    relayout(false);
    refresh();
}

// Puts the upload box above the strip when narrow and beside it otherwise. It can be called again
// at any time, since the two widgets belong to m_body and outlive the layout that arranges them.
void ProfileStoreImageSection::relayout(bool narrow)
{
    // A widget accepts no second layout while it has one, so the old one must go first. On the
    // first call there is none, and deleting null does nothing.
    delete m_body->layout();
    QBoxLayout *layout = narrow ? static_cast<QBoxLayout *>(new QVBoxLayout(m_body))
                                : static_cast<QBoxLayout *>(new QHBoxLayout(m_body));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (narrow) {
        // setFixedWidth() below sets both the minimum and the maximum to 245, so both limits have
        // to be lifted before the box can fill a narrow page.
        m_uploadBox->setMinimumWidth(0);
        m_uploadBox->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_uploadBox->setFixedWidth(245);
    }
    layout->addWidget(m_uploadBox);
    layout->addWidget(m_strip, 1);
}

// Runs on each change the provider reports, also on those that don't concern this set. The
// progress bar and the strip's visibility are therefore updated first, and the costly rebuild
// happens only for a new list of ids.
void ProfileStoreImageSection::refresh()
{
    const QList<ProfielCommonModel> &images =
        m_imageFlag == 2 ? m_provider.galleryImages() : m_provider.ambienceImages();
    const bool loading = m_imageFlag == 2 ? m_provider.isGalleryLoading() : m_provider.isAmbienceLoading();
    m_progress->setVisible(m_provider.uploadProgress().has_value());
    if (m_provider.uploadProgress())
        m_progress->setValue(int(*m_provider.uploadProgress() * 100));
    // The strip hides only during a read that has nothing to show yet; a reload keeps the present
    // pictures in view.
    m_strip->setVisible(!(images.isEmpty() && loading));
    QString shown;
    // The ids in order serve as a key: pictures 7 and 9 give "7,9,". The comma keeps them apart
    // from a single picture 79.
    for (const ProfielCommonModel &image : images)
        shown += QString::number(image.id) + QLatin1Char(',');
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Stops at one entry to spare the closing stretch. takeAt() hands over the layout item but not
    // its widget, so both are disposed of, the widget by deleteLater() because the click of its
    // own delete button may still be running.
    while (m_items->count() > 1) {
        QLayoutItem *item = m_items->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const QString shopId = AppPref::getShopId().value_or(QString());
    for (const ProfielCommonModel &image : images) {
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("galleryItem"));
        item->setFixedSize(235, 160);
        auto *picture = new QLabel(item);
        picture->setGeometry(0, 0, 235, 160);
        picture->setAlignment(Qt::AlignCenter);
        picture->setStyleSheet(QStringLiteral("background:#EEEEEE;border-radius:12px;"));
        // A later refresh() can remove this label before the callback runs, hence the weak
        // pointer.
        const QPointer<QLabel> target(picture);
        showNetworkPicture(picture, image.getImageUrl(shopId), QSize(235, 160), true, [target] {
            if (target)
                target->setText(QStringLiteral("\u26A0"));
        });
        auto *remove = new QPushButton(QStringLiteral("\u00D7"), item);
        remove->setObjectName(QStringLiteral("deleteGalleryImage"));
        // The left edge is 235 - 6 - 26 = 203, which leaves 6 pixels to the right and above. The
        // radius of 13 is half of 26 and makes the button round.
        remove->setGeometry(235 - 6 - 26, 6, 26, 26);
        remove->setStyleSheet(QStringLiteral("QPushButton{background:#F44336;color:white;border-radius:13px;border:"
                                             "none;padding:0;font-size:18px;font-weight:bold;}"));
        // Copied because `image` refers into the provider's list, which may have changed by the
        // time of the click.
        const int id = image.id;
        connect(remove, &QPushButton::clicked, this, [this, id] {
            if (!ProfileDeleteConfirmationDialog::confirm(this, l10n::tr("restaurant_profile_delete_image_title"),
                                                          l10n::tr("restaurant_profile_delete_image_question")))
                return;
            QCoro::connect(m_provider.deleteStoreImage(id, m_imageFlag), this, [] {});
        });
        // Inserted just before the stretch, so the pictures keep the order of the list. The row
        // also becomes the item's parent here.
        m_items->insertWidget(m_items->count() - 1, item);
    }
}

// Sends whatever could be prepared, together with the errors of the rest, so one bad picture
// doesn't hold up the others. If nothing could be prepared, only the first error is shown and no
// request is made.
void ProfileStoreImageSection::uploadPicked(const QStringList &paths)
{
    const GalleryPreparation ready = prepareGalleryImages(paths, m_provider.temporaryFolder());
    if (ready.prepared.isEmpty()) {
        if (!ready.errors.isEmpty())
            CustomToast::showFailedCustomToast(ready.errors.first());
        return;
    }
    QCoro::connect(m_provider.uploadStoreImages(ready.prepared, m_imageFlag, ready.errors), this, [] {});
}

ProfileStoreImageWidget::ProfileStoreImageWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreImageWidget"));
    QBoxLayout *column = scrollingColumn(content(), 24, 20);
    m_gallery =
        new ProfileStoreImageSection(provider, l10n::tr("restaurant_profile_upload_restaurant_gallery_images"), 2);
    m_ambience =
        new ProfileStoreImageSection(provider, l10n::tr("restaurant_profile_upload_restaurant_ambience_images"), 4);
    column->addWidget(m_gallery);
    column->addWidget(m_ambience);
    column->addStretch(1);
    // Assigning the hook starts nothing. Once called, it starts both reads without waiting for the
    // first to end. `this->` is needed because the constructor's parameter hides the accessor of
    // the same name.
    firstRead = [this] {
        QCoro::connect(this->provider().fetchStoreImages(2), this, [] {});
        QCoro::connect(this->provider().fetchStoreImages(4), this, [] {});
    };
}

void ProfileStoreImageWidget::narrowChanged(bool narrow)
{
    m_gallery->relayout(narrow);
    m_ambience->relayout(narrow);
}

}   // namespace profile
