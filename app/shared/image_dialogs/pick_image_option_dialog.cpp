/*
 * Offers two sources for a picture, the gallery picker or the stock search, and hands the outcome
 * to the shared provider. The gallery path stays inside this dialog: pick the raw bytes, run them
 * through the editor, store the saved path, then accept. The search path ends this dialog as
 * rejected and opens another in its place. So path() is filled by the gallery path alone, while a
 * caller that wants the result of either source reads the provider's selected image.
 */
#include "shared/image_dialogs/pick_image_option_dialog.h"

#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/image_picker_service.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/image_dialogs/image_editor_dialog.h"
#include "shared/image_dialogs/search_image_dialog.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *optionCard(const QString &asset, const QString &label, QWidget *parent)
{
    auto *card = new QToolButton(parent);
    card->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    card->setIcon(QIcon(svgPixmap(asset, QSize(48, 48), theme::color(theme::kBrandTeal))));
    card->setIconSize(QSize(48, 48));
    card->setText(label);
    card->setCursor(Qt::PointingHandCursor);
    card->setMinimumSize(150, 110);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->setProperty("variant", "optionCard");
    return card;
}

}   // namespace

PickImageOptionDialog::PickImageOptionDialog(AppImageProvider &provider, ImagePickerService &service,
                                             AppImageConfig config, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_service(service), m_config(config)
{
    setWindowTitle(l10n::tr("managemenu_select_image_from_1"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("managemenu_select_image_from_1"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    titleRow->addWidget(title, 1);
    m_close = dialogparts::circleCloseButton(this);
    m_close->setProperty("variant", "closeFilled");
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    auto *options = new QHBoxLayout;
    options->setSpacing(10);
    m_gallery = optionCard(QStringLiteral("assets/picture.svg"), l10n::tr("pick_image_from_gallery"), this);
    m_gallery->setObjectName(QStringLiteral("galleryOption"));
    m_search = optionCard(QStringLiteral("assets/search.svg"), l10n::tr("pick_image_from_search"), this);
    m_search->setObjectName(QStringLiteral("searchOption"));
    options->addWidget(m_gallery);
    options->addWidget(m_search);
    layout->addLayout(options);

    connect(m_gallery, &QToolButton::clicked, this, [this] { pickFromGallery(); });
    connect(m_search, &QToolButton::clicked, this, &PickImageOptionDialog::openSearch);
}

PickImageOptionDialog *PickImageOptionDialog::present(QWidget *parent, AppImageConfig config)
{
    auto *dialog =
        new PickImageOptionDialog(getIt().get<AppImageProvider>(), getIt().get<ImagePickerService>(), config, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() makes the dialog window-modal and returns at once, so the caller gets the pointer
    // before the user has chosen. With WA_DeleteOnClose that pointer is good just until the dialog
    // closes.
    dialog->QDialog::open();
    return dialog;
}

QCoro::Task<> PickImageOptionDialog::pickFromGallery()
{
    // One picker at a time: a second tap while the file dialog is up does nothing.
    if (m_picking)
        co_return;
    m_picking = true;
    // Either wait below can outlast the dialog, so after each co_await the guard is checked before
    // a member is touched.
    const QPointer<PickImageOptionDialog> self(this);
    AppImageProvider &provider = m_provider;
    ImagePickerService &service = m_service;
    auto picking = service.pickRawImageFromGallery();
    const std::optional<QByteArray> bytes = co_await std::move(picking);
    if (!self)
        co_return;
    // A dialog that was closed but not yet deleted counts as given up: the editor must not open
    // over a hidden window.
    if (!bytes || !isVisible()) {
        m_picking = false;
        co_return;
    }
    QWidget *context = this;
    QByteArray picture = *bytes;
    auto editing = ImageEditorDialog::show(context, provider, service, std::move(picture));
    const std::optional<QString> path = co_await std::move(editing);
    if (!self)
        co_return;
    // The flag covers the editor as well as the picker; clearing it here lets the user choose
    // again after a cancelled edit.
    m_picking = false;
    if (!path)
        co_return;
    // Stored before accept(), so code that reacts to the dialog closing already finds the new path
    // in the provider.
    provider.setSelectedImage(*path);
    m_path = path;
    accept();
}

void PickImageOptionDialog::openSearch()
{
    // The search gets this dialog's parent as its own, because a child of this dialog would be
    // destroyed along with it. Members stay readable after reject(), since WA_DeleteOnClose defers
    // the deletion to the event loop.
    QWidget *opener = parentWidget();
    reject();
    auto *search = new SearchImageDialog(m_provider, m_service, m_config, opener);
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->open();
}
