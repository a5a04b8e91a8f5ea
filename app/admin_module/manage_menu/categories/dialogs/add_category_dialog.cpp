/*
 * Builds the category form and runs its save. The chosen picture is not kept in the dialog: it
 * lives in the shared AppImageProvider, whose changed signal brings each new choice back through
 * refreshImage. The first show queues start, which replaces that selection with the edited
 * category's picture or with none. Enter and the save button both lead to submit, a coroutine that
 * adds or updates, sends the picture, clears the selection, reloads the list and then closes the
 * dialog if it still exists.
 */
#include "admin_module/manage_menu/categories/dialogs/add_category_dialog.h"

#include "admin_module/manage_menu/categories/dialogs/category_image_url.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "core/di/service_registry.h"
#include "core/image/app_image_config.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/network_image_cache.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/image_dialogs/pick_image_option_dialog.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace managecategory {

namespace {

// Half of the 600 by 400 size asked for in the drop box, so a picture of that shape fills the
// preview without distortion.
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 200;

// The empty picture box: a tap opens the pick dialog.
class ImageDropBox final : public QFrame {
public:
    // The class has no Q_OBJECT and so no signal of its own; a tap is reported through this
    // callback.
    ImageDropBox(std::function<void()> onTap, QWidget *parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("imageBox"));
        setProperty("role", QStringLiteral("optionTile"));
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 16, 12, 16);
        column->setSpacing(6);
        auto *icon = new QLabel(this);
        icon->setPixmap(managemenu::lineIcon(managemenu::LineIcon::picture, QColor(theme::kBrandTeal), 32));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        auto *upload = new QLabel(l10n::tr("managemenu_upload_image"), this);
        upload->setProperty("role", QStringLiteral("strong"));
        upload->setAlignment(Qt::AlignCenter);
        column->addWidget(upload);
        // This text and the limit below describe the values pickImage passes on, so change them
        // together.
        auto *size = new QLabel(QStringLiteral("600x400"), this);
        size->setProperty("role", QStringLiteral("hint"));
        size->setAlignment(Qt::AlignCenter);
        column->addWidget(size);
        auto *limit = new QLabel(l10n::tr("managemenu_upload_image_upto_3MB"), this);
        limit->setProperty("role", QStringLiteral("hint"));
        limit->setAlignment(Qt::AlignCenter);
        limit->setWordWrap(true);
        column->addWidget(limit);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the box: pressing and then dragging out before letting go
        // cancels the tap. An empty callback is tolerated.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// The dialog deletes itself once closed, so a caller that keeps the pointer returned by the
// helpers below needs a QPointer.
void presentDialog(AddCategoryDialog *dialog, QWidget *parent)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialogparts::presentDismissible(dialog, parent);
}

}   // namespace

// Both providers are held by reference and must outlive the dialog, and also any save still
// running after it has closed. The selected picture is only read here; start sets it later.
AddCategoryDialog::AddCategoryDialog(ManageCategoryProvider &state, AppImageProvider &images, bool isSubCategory,
                                     std::optional<qint64> parentId, std::optional<ManageCategoryItemModel> category,
                                     QWidget *parent)
    : QDialog(parent), m_state(state), m_images(images), m_isSubCategory(isSubCategory),
      m_parentId(std::move(parentId)), m_category(std::move(category))
{
    setObjectName(QStringLiteral("addCategoryDialog"));
    // title() depends on m_isSubCategory and m_category, which the initialiser list has already
    // set.
    setWindowTitle(title());
    setMinimumWidth(320);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title(), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    header->addWidget(heading, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);

    // The content scrolls when the window is too low for it.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *label = new QLabel(nameLabel(), content);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    column->addWidget(label);
    column->addSpacing(4);
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setMinimumHeight(45);
    if (m_category)
        m_name->setText(m_category->cateName.value_or(QString()));
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps running
    // after its Task object is gone.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        auto saving = submit();
        Q_UNUSED(saving);
    });
    column->addWidget(m_name);
    column->addSpacing(16);

    auto *imageHeading = new QLabel(l10n::tr("managemenu_category_image"), content);
    QFont bold = imageHeading->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    imageHeading->setFont(bold);
    column->addWidget(imageHeading);
    column->addSpacing(8);

    // The page order matters: refreshImage picks index 0 for the drop box and index 1 for the
    // preview.
    m_imageArea = new QStackedWidget(content);
    m_imageArea->setObjectName(QStringLiteral("imageArea"));
    m_imageArea->addWidget(new ImageDropBox([this] { pickImage(); }, m_imageArea));
    auto *previewPage = new QWidget(m_imageArea);
    auto *previewRow = new QHBoxLayout(previewPage);
    previewRow->setContentsMargins(0, 0, 0, 0);
    m_preview = new QLabel(previewPage);
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    // The pixmap is stretched to the fixed 300 by 200 label, so a picture of another shape is
    // distorted rather than cropped.
    m_preview->setScaledContents(true);
    m_preview->setProperty("role", QStringLiteral("optionTile"));
    previewRow->addWidget(m_preview, 0, Qt::AlignLeft | Qt::AlignTop);
    previewRow->addStretch();
    // A child of the preview label, so it lies on top of the picture and is hidden together with
    // it.
    auto *remove = new QPushButton(m_preview);
    remove->setObjectName(QStringLiteral("removeImageButton"));
    remove->setProperty("variant", QStringLiteral("filledDanger"));
    remove->setFixedSize(28, 28);
    remove->setIcon(QIcon(managemenu::lineIcon(managemenu::LineIcon::bin, Qt::white, 16)));
    // Puts the button in the top right corner with a gap of 5: x is 300 - 28 - 5 = 267, and its
    // right edge ends at 295.
    remove->move(kPreviewWidth - 28 - 5, 5);
    remove->setCursor(Qt::PointingHandCursor);
    // Nothing is sent yet: the save sends the removal.
    connect(remove, &QPushButton::clicked, this, [this] { m_images.setSelectedImage(std::nullopt); });
    m_imageArea->addWidget(previewPage);
    column->addWidget(m_imageArea);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    managemenu::ManageMenuButton::Look full;
    full.height = 45;
    full.fullWidth = true;
    m_save = new managemenu::ManageMenuButton(title(), {}, full, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        auto saving = submit();
        Q_UNUSED(saving);
    });
    outer->addWidget(m_save);

    // The signals tell only of later changes, so both refreshes are also called once by hand to
    // show the state as it is now.
    connect(&m_images, &AppImageProvider::changed, this, &AddCategoryDialog::refreshImage);
    connect(&m_state, &ManageCategoryProvider::changed, this, &AddCategoryDialog::refreshSaveButton);
    refreshImage();
    refreshSaveButton();
    // On a phone the dialog takes the window's width less a margin.
    const int room = parent && parent->window() ? parent->window()->width() - 32 : 480;
    // A 390 wide window gives 358, a 1200 wide one stops at 480, and a 300 wide one still gets the
    // minimum of 320. Without a parent the width is 480.
    resize(qBound(320, room, 480), 520);
}

// Serves as window title, heading and save button text, so all three name the same action.
QString AddCategoryDialog::title() const
{
    if (isEdit())
        return l10n::tr(m_isSubCategory ? "managemenu_edit_sub_category" : "managemenu_edit_category");
    return l10n::tr(m_isSubCategory ? "managemenu_add_sub_category" : "managemenu_add_category");
}

QString AddCategoryDialog::nameLabel() const
{
    return l10n::tr(m_isSubCategory ? "managemenu_sub_category_name" : "managemenu_category_name");
}

// Outer spaces are dropped: "  Tea " gives "Tea", while a name of spaces alone gives none and
// submit stops with a toast.
std::optional<QString> AddCategoryDialog::acceptedName(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void AddCategoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; running start again would overwrite a picture the user
    // has picked since.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, so an image left by an earlier dialog is replaced.
    QTimer::singleShot(0, this, &AddCategoryDialog::start);
}

// A stored picture is only a file name, so it is turned into a full web address first;
// refreshImage relies on the "http" prefix to load it over the network. A new category, or one
// without a picture, clears the selection.
void AddCategoryDialog::start()
{
    const QString image = m_category ? m_category->cateImage.value_or(QString()) : QString();
    if (isEdit() && !image.isEmpty())
        m_images.setSelectedImage(categoryImageUrl(image).toString());
    else
        m_images.setSelectedImage(std::nullopt);
}

void AddCategoryDialog::pickImage()
{
    // The byte limit comes to 3,145,728.
    PickImageOptionDialog::present(this, AppImageConfig{600, 400, 3 * 1024 * 1024});
}

// Runs on each change of the shared selection and brings the image area in line with it.
// m_shownImage remembers what the preview was last asked to show, so a repeated signal does not
// load the same picture again.
void AddCategoryDialog::refreshImage()
{
    const std::optional<QString> &selected = m_images.selectedImage();
    if (!selected || selected->isEmpty()) {
        // Forgetting the shown value lets the same picture be loaded again if it is chosen after a
        // removal.
        m_shownImage.reset();
        m_imageArea->setCurrentIndex(0);
        return;
    }
    m_imageArea->setCurrentIndex(1);
    if (m_shownImage == selected)
        return;
    m_shownImage = selected;
    // Takes the former picture away, so it is not seen under the new selection while that loads or
    // if it fails.
    m_preview->clear();
    const QString value = *selected;
    // The prefix covers https too; anything else is taken as a local file path.
    if (value.startsWith(QLatin1String("http"))) {
        if (NetworkImageCache *cache = getIt().find<NetworkImageCache>()) {
            const QPointer<QLabel> preview(m_preview);
            cache->load(QUrl(value), m_preview, [this, preview, value](const QImage &image) {
                // The answer may come late. The guarded label tells whether the dialog's widgets
                // still exist, and is tested before m_shownImage is touched. If picture A arrives
                // after B was chosen, the values differ and A is dropped.
                if (preview && m_shownImage == value && !image.isNull())
                    preview->setPixmap(QPixmap::fromImage(image));
            });
        }
    } else {
        m_preview->setPixmap(QPixmap(value));
    }
}

void AddCategoryDialog::refreshSaveButton()
{
    // m_saving covers the whole run of submit, including the list reload, while the provider's
    // flags also lock the button for requests started elsewhere.
    const bool busy = m_saving || m_state.isUploadingImage() || (isEdit() ? m_state.isUpdating() : m_state.isAdding());
    m_save->setBusy(busy);
}

// Each co_await may return after the dialog has been closed and deleted. Until the check of self
// near the end, the code therefore uses only locals and the two providers, never a member.
QCoro::Task<> AddCategoryDialog::submit()
{
    // The busy button doubles as the lock against a second save, since Enter in the name field
    // gets here without clicking it.
    if (m_save->isBusy())
        co_return;
    const std::optional<QString> name = acceptedName(m_name->text());
    if (!name) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_please_enter_category_name"));
        co_return;
    }
    const QPointer<AddCategoryDialog> self(this);
    // Everything the save needs, taken now: the dialog may be closed meanwhile.
    ManageCategoryProvider &state = m_state;
    AppImageProvider &images = m_images;
    // A copy, because the shared selection can change or be cleared while the requests run.
    const std::optional<QString> image = images.selectedImage();
    const bool isSubCategory = m_isSubCategory;
    const std::optional<ManageCategoryItemModel> edited = m_category;
    m_saving = true;
    refreshSaveButton();

    // Stays 0 unless a category was added or edited; an add that yields 0 has nothing to attach a
    // picture to, so the upload is skipped.
    qint64 id = 0;
    if (!edited) {
        ManageCategoryItemModel added;
        added.cateName = *name;
        added.shopId = AppPref::getShopId();
        if (isSubCategory)
            added.parentId = m_parentId;
        auto adding = state.addCategory(std::move(added), isSubCategory);
        id = co_await std::move(adding);
    } else {
        const bool removed = !image || image->isEmpty();
        // Removal passes an empty string and not nullopt, which keeps "clear the picture" apart
        // from "no new value given".
        ManageCategoryItemModel copy =
            edited->copyWith(*name, removed ? std::optional<QString>(QString()) : std::nullopt);
        auto updating = state.updateCategory(std::move(copy));
        co_await std::move(updating);
        id = edited->id.value_or(0);
    }
    if (edited || id != 0) {
        auto uploading = state.uploadCategoryImage(QString::number(id), image);
        co_await std::move(uploading);
    }
    // Sent or not, the picture is done with: a file written for it goes now,
    // not when the next form opens.
    images.setSelectedImage(std::nullopt);
    auto reloading = state.getCategories();
    co_await std::move(reloading);
    // With the dialog gone the save is already complete; only the button and the closing are left
    // out.
    if (!self)
        co_return;
    m_saving = false;
    refreshSaveButton();
    accept();
}

namespace CategoryDialogHelpers {

// Leaves the selection alone, so the constructor's first refresh can still show a picture left
// over from before, until start replaces it.
AddCategoryDialog *openAddCategoryDialog(QWidget *parent, ManageCategoryProvider &state, bool isSubCategory,
                                         std::optional<qint64> parentId,
                                         std::optional<ManageCategoryItemModel> category)
{
    auto *dialog = new AddCategoryDialog(state, getIt().get<AppImageProvider>(), isSubCategory, std::move(parentId),
                                         std::move(category), parent);
    presentDialog(dialog, parent);
    return dialog;
}

AddCategoryDialog *showAddCategoryDialog(QWidget *parent, ManageCategoryProvider &state, bool isSubCategory,
                                         std::optional<qint64> parentId,
                                         std::optional<ManageCategoryItemModel> category)
{
    // Must come before the dialog is built, as its constructor already reads the selection.
    getIt().get<AppImageProvider>().setSelectedImage(std::nullopt);
    return openAddCategoryDialog(parent, state, isSubCategory, std::move(parentId), std::move(category));
}

}   // namespace CategoryDialogHelpers

}   // namespace managecategory
