/*
 * Shows the sections of a link page for managing and previews them as visitors' buttons.
 * BioLinkSectionWidget draws from the provider's lists: load() asks for the data, and the
 * provider's changed signal leads to update(), which refills the cards and the preview. Adding,
 * editing, deleting, moving and switching all go to the provider rather than changing the widgets
 * directly. The add and edit dialog shares its picked picture through the one AppImageProvider in
 * the registry, so that selection is cleared when the dialog opens, is closed by its close button
 * or has saved.
 */
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_provider.h"
#include "admin_module/bio_link/shared/widget/bio_link_image_picker.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_gradient_dialog.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_rules.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <nlohmann/json.hpp>

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

// One manager, made on first use, serves all icon requests.
QNetworkAccessManager &iconNetwork()
{
    static QNetworkAccessManager network;
    return network;
}

// A section's icon, 25 by 25, from the web; the link icon when there is none.
QLabel *sectionIcon(const BioLinkSectionModel &section, QWidget *parent)
{
    // The link sign stays in place while the icon loads, and for good if the request or the
    // decoding fails.
    auto *icon = new QLabel(QStringLiteral("🔗"), parent);
    icon->setFixedSize(25, 25);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color:#0AA89E;"));
    if (section.iconClass.trimmed().isEmpty())
        return icon;
    QNetworkReply *reply = iconNetwork().get(QNetworkRequest(QUrl(section.iconAddress())));
    // refresh() may delete the label before the answer arrives, so the handler must check it.
    const QPointer<QLabel> alive(icon);
    const bool svg = section.iconClass.trimmed().toLower().endsWith(QLatin1String(".svg"));
    // The reply itself is the context, not the label, so the handler still runs and frees the
    // reply when the label is gone.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, alive, svg] {
        reply->deleteLater();
        if (!alive || reply->error() != QNetworkReply::NoError)
            return;
        const QByteArray bytes = reply->readAll();
        QPixmap pixmap(25, 25);
        if (svg) {
            QSvgRenderer renderer(bytes);
            if (!renderer.isValid())
                return;
            // A new pixmap has undefined contents, so it must be cleared before the SVG is drawn
            // on it. The painter ends with this block, before the pixmap is handed to the label.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
        } else {
            const QImage image = QImage::fromData(bytes);
            if (image.isNull())
                return;
            // Keeps the proportions: a 100 by 50 picture becomes 25 by 12 and is centred by the
            // label's alignment.
            pixmap = QPixmap::fromImage(image.scaled(25, 25, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        alive->setText(QString());
        alive->setPixmap(pixmap);
    });
    return icon;
}

// Reads the whole file into memory. A file that cannot be opened throws, which
// AddBiolinkSectionDialog::save() catches.
QString fileBase64(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return QString::fromLatin1(file.readAll().toBase64());
}

}   // namespace

// Builds the fixed frame once: the heading, the colour button and a scrolling box. What lies
// inside the box is left to refresh().
BioLinkPreviewWidget::BioLinkPreviewWidget(BioLinkProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto *header = new QHBoxLayout;
    header->addWidget(heading(l10n::tr("bio_link_mobile_preview"), this), 1);
    auto *colours = outlineButton(
        l10n::tr("bio_link_bg_colour"),
        [this] {
            // The window is the parent, so the dialog can outlive this preview. That is why the
            // save callback below captures the provider's pointer and not this widget.
            auto *dialog = new BioLinkGradientDialog(m_provider.colorList(), window());
            BioLinkProvider *provider = &m_provider;
            dialog->onSave([provider](QList<QColor> chosen) -> QCoro::Task<> {
                QList<quint32> colours;
                for (const QColor &colour : chosen)
                    colours.append(colour.rgba());
                auto saving = provider->updateWebsiteColor(colours);
                co_await std::move(saving);
            });
            openDialog(dialog);
        },
        this, QStringLiteral("🎨"));
    colours->setObjectName(QStringLiteral("bioLinkBgColour"));
    header->addWidget(colours);
    column->addLayout(header);
    column->addWidget(divider(this));
    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    m_box = new QWidget(scroller);
    m_box->setObjectName(QStringLiteral("bioLinkPreviewBox"));
    m_buttons = new QVBoxLayout(m_box);
    m_buttons->setContentsMargins(16, 16, 16, 16);
    m_buttons->setSpacing(12);
    scroller->setWidget(m_box);
    column->addWidget(scroller, 1);
    refresh();
}

void BioLinkPreviewWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

// Repaints the background and makes all the buttons anew from the provider's present data, so it
// can be called at any time and any number of times.
void BioLinkPreviewWidget::refresh()
{
    QList<quint32> colours = m_provider.colorList();
    if (colours.isEmpty())
        colours = defaultGradientColors();
    QStringList stops;
    // A single colour is put at 0, which avoids dividing by zero; three colours land at 0, 0.5 and
    // 1. The gradient runs from top to bottom here, while the dialog's bar runs from left to
    // right.
    for (int i = 0; i < colours.size(); ++i)
        stops.append(QStringLiteral("stop:%1 %2")
                         .arg(colours.size() == 1 ? 0.0 : double(i) / double(colours.size() - 1))
                         .arg(QColor::fromRgba(colours[i]).name()));
    m_box->setStyleSheet(QStringLiteral("#bioLinkPreviewBox{border-radius:12px;background:qlineargradient(x1:0,y1:0,"
                                        "x2:0,y2:1,%1);}")
                             .arg(stops.join(QLatin1Char(','))));
    // takeAt() hands the item to the caller, so it is deleted here. The closing stretch is an item
    // without a widget, hence the check. Widgets go through deleteLater() so that one still
    // handling an event is not destroyed under it.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // Buttons follow the provider's order, and sections with a status other than 1 are left out.
    for (const BioLinkSectionModel &section : m_provider.sections()) {
        if (section.status != 1)
            continue;
        auto *bar = new QPushButton(m_box);
        bar->setObjectName(QStringLiteral("bioLinkPreviewSection"));
        bar->setProperty("label", section.label);
        bar->setMinimumHeight(46);
        bar->setCursor(Qt::PointingHandCursor);
        bar->setStyleSheet(QStringLiteral("QPushButton{background:white;border-radius:23px;border:none;}"));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(14, 6, 8, 6);
        row->addWidget(sectionIcon(section, bar));
        auto *label = new QLabel(section.label, bar);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("font-weight:600;background:transparent;"));
        row->addWidget(label, 1);
        auto *arrow = new QLabel(QStringLiteral("↗"), bar);
        arrow->setFixedSize(30, 30);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setStyleSheet(QStringLiteral("background:white;border:1px solid #BDBDBD;border-radius:15px;"));
        row->addWidget(arrow);
        // Copied because the section belongs to the provider's list, which may have changed by the
        // time of the click.
        const QString link = section.linkUrl;
        connect(bar, &QPushButton::clicked, bar, [link] { openLink(link); });
        m_buttons->addWidget(bar);
    }
    // Takes up the spare height so that a few buttons stay together at the top.
    m_buttons->addStretch(1);
}

// The message shows the worked-out address rather than the stored link, so it tells what was
// really tried.
void BioLinkPreviewWidget::openLink(const QString &link)
{
    const QString address = sectionLinkAddress(link, linkPageRoot());
    if (!QDesktopServices::openUrl(QUrl(address)))
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_could_not_launch") + address);
}

// Without a section the dialog adds one; with one it edits it. A section that is not editable gets
// only the label field, and save() then takes its link and icon from the section itself.
AddBiolinkSectionDialog::AddBiolinkSectionDialog(BioLinkProvider &provider, std::optional<BioLinkSectionModel> section,
                                                 QWidget *parent)
    : BioLinkDialog(section ? l10n::tr("bio_link_edit_section") : l10n::tr("bio_link_add_section"), 600, parent),
      m_provider(provider), m_section(std::move(section))
{
    setObjectName(QStringLiteral("AddBiolinkSectionDialog"));
    auto &images = getIt().get<AppImageProvider>();
    // The selection is shared with other users of the provider, so a picture left from earlier
    // must not count as this section's icon.
    images.setSelectedImage(std::nullopt);
    const bool editable = !m_section || m_section->editable();
    auto *fields = new QHBoxLayout;
    m_label = new BioLinkCustomTextfield(l10n::tr("bio_link_label"), 1, this);
    fields->addWidget(m_label, 1);
    if (editable) {
        m_url = new BioLinkCustomTextfield(l10n::tr("bio_link_url"), 1, this);
        fields->addWidget(m_url, 1);
    }
    body()->addLayout(fields);
    if (editable)
        body()->addWidget(new BioLinkImagePicker(false, QString(), this));
    if (m_section) {
        m_label->setText(m_section->label);
        if (m_url)
            m_url->setText(m_section->linkUrl);
        // Selecting the present icon lets save() pass its image check when the user picks nothing
        // new.
        images.setSelectedImage(m_section->iconAddress());
    }
    auto *saveButton = filledButton(
        m_section ? l10n::tr("bio_link_update_section") : l10n::tr("bio_link_add_section"), kBrandTeal,
        [this] {
            auto saving = save();
            Q_UNUSED(saving);
        },
        this);
    saveButton->setObjectName(QStringLiteral("bioLinkSaveSection"));
    body()->addWidget(saveButton);
    // The button follows the provider's saving state rather than this dialog's own call. With the
    // button as context, the connection ends when the button is destroyed.
    connect(&m_provider, &BioLinkProvider::changed, saveButton,
            [this, saveButton] { saveButton->setBusy(m_provider.isSaving()); });
    connect(closeButton(), &QPushButton::clicked, this,
            [] { getIt().get<AppImageProvider>().setSelectedImage(std::nullopt); });
}

// Checks label, link and picture in that order and stops at the first one missing, with a message.
// After that it sends either an update or a new section, and closes the dialog only when the
// provider reports success.
QCoro::Task<> AddBiolinkSectionDialog::save()
{
    auto &images = getIt().get<AppImageProvider>();
    const bool editable = !m_section || m_section->editable();
    const QString label = m_label->text().trimmed();
    // m_url is made only for editable sections, so it must not be read for the others.
    const QString url = editable ? m_url->text().trimmed() : m_section->linkUrl.trimmed();
    const QString picked = editable ? images.selectedImage().value_or(QString()) : m_section->iconAddress();
    if (label.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("bio_link_label_is_required"));
        co_return;
    }
    if (url.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("bio_link_url_is_required"));
        co_return;
    }
    if (picked.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("bio_link_image_is_required"));
        co_return;
    }
    // The dialog can be destroyed during the awaits below, so it is reached afterwards only
    // through this pointer.
    const QPointer<AddBiolinkSectionDialog> alive(this);
    const QString shop = AppPref::getShopId().value_or(QString());
    // Chosen before the awaits, so the catch block needs nothing from the dialog, which may be
    // gone by then.
    const char *operation = m_section ? "updateBioLinkSection" : "addBioLinkSection";
    bool saved = false;
    try {
        if (m_section) {
            // Stays a null Json unless a new local file was picked. An address starting with
            // "http" is the icon already stored, so only the texts are sent in that case.
            Json image;
            if (editable && !picked.startsWith(QLatin1String("http")) && QFile::exists(picked))
                image = Json{{"id", m_section->id},
                             {"shop_id", jsonutil::toStd(shop)},
                             {"icon_class", jsonutil::toStd(fileBase64(picked))},
                             {"old_icon_class", jsonutil::toStd(m_section->iconClass)}};
            // The position is sent back unchanged, since moving is done by dragging in the list
            // and not here.
            Json update{{"id", m_section->id},
                        {"shop_id", jsonutil::toStd(shop)},
                        {"label", jsonutil::toStd(label)},
                        {"link_url", jsonutil::toStd(url)},
                        {"display_position", m_section->displayPosition}};
            auto updating = m_provider.updateBioLinkSection(std::move(update), std::move(image));
            saved = co_await std::move(updating);
        } else {
            // A new section goes to the end: with four sections it gets position 5. Hidden
            // sections count too. The picture must be a readable local file here, otherwise
            // fileBase64() throws and nothing is sent.
            Json add{{"shop_id", jsonutil::toStd(shop)},
                     {"label", jsonutil::toStd(label)},
                     {"icon_class", jsonutil::toStd(fileBase64(picked))},
                     {"link_url", jsonutil::toStd(url)},
                     {"display_position", int(m_provider.sections().size()) + 1},
                     {"status", "1"},
                     {"default_section", "1"}};
            auto adding = m_provider.addBioLinkSection(std::move(add));
            saved = co_await std::move(adding);
        }
    } catch (const std::exception &error) {
        // The failure is only logged; the dialog stays open with what was typed.
        qDebug().noquote()
            << QStringLiteral("Error in %1: %2").arg(QLatin1String(operation), QString::fromUtf8(error.what()));
        co_return;
    }
    // When the provider answers false, the dialog and the picked picture are kept so that the user
    // can try again.
    if (saved && alive) {
        images.setSelectedImage(std::nullopt);
        alive->accept();
    }
}

// refresh() builds the layout at once from what the provider already holds; load() is a separate
// call.
BioLinkSectionWidget::BioLinkSectionWidget(BioLinkProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_bio_link2"), parent), m_provider(provider)
{
    connect(&m_provider, &BioLinkProvider::changed, this, [this] { update(); });
    refresh();
}

// Both requests are started before the first await, so they run side by side. The provider is
// passed as an argument and not captured, because the coroutine may outlive both the lambda and
// this page.
void BioLinkSectionWidget::load()
{
    auto loading = [](BioLinkProvider *provider) -> QCoro::Task<> {
        auto sections = provider->getSection();
        auto colours = provider->getColorList();
        co_await std::move(sections);
        // The colours are only decoration, so their failure must not affect the list of sections.
        try {
            co_await std::move(colours);
        } catch (const std::exception &) {
            // The page keeps the colours it had.
        }
    };
    auto running = loading(&m_provider);
    Q_UNUSED(running);
}

// Builds the whole layout anew for the present width. Wide pages show the list and the preview
// side by side, shared 4 to 3; narrow ones show only the list, with a button that opens the
// preview as its own screen.
void BioLinkSectionWidget::refresh()
{
    clearContent();
    auto *row = new QHBoxLayout;
    auto *manage = new QWidget(this);
    auto *column = new QVBoxLayout(manage);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    const auto addSection = [this] { openDialog(new AddBiolinkSectionDialog(m_provider, std::nullopt, window())); };
    BusyButton *add =
        filledButton(l10n::tr("bio_link_add_section"), kBrandTeal, addSection, manage, QStringLiteral("+"));
    add->setObjectName(QStringLiteral("bioLinkAddSection"));
    if (isNarrow()) {
        auto *preview = outlineButton(
            l10n::tr("bio_link_mobile_preview"),
            [this] {
                const auto [screen, screenColumn] =
                    appBarScreen(l10n::tr("bio_link_bio_link_preview"), QStringLiteral("bioLinkPreviewScreen"));
                auto *shown = new BioLinkPreviewWidget(m_provider, screen);
                // On narrow pages m_preview is null and update() has no preview to refresh, so the
                // pushed one listens to the provider itself until it is destroyed.
                connect(&m_provider, &BioLinkProvider::changed, shown, [shown] { shown->refresh(); });
                screenColumn->addWidget(shown, 1);
                navigatorKey().push(screen);
            },
            manage, QStringLiteral("👁"));
        header->addWidget(preview, 1);
        header->addWidget(add, 1);
    } else {
        header->addWidget(heading(l10n::tr("bio_link_manage_sections"), manage), 1);
        header->addWidget(add);
    }
    column->addLayout(header);
    column->addWidget(divider(manage));
    auto *scroller = new QScrollArea(manage);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroller);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new BioLinkReorderColumn(holder);
    // The move is passed to the provider and not applied to the cards here; they are filled again
    // when it signals a change.
    m_list->onMove([this](int from, int to) {
        auto moving = m_provider.reorderSections(from, to);
        Q_UNUSED(moving);
    });
    holderColumn->addWidget(m_list);
    holderColumn->addStretch(1);
    scroller->setWidget(holder);
    column->addWidget(scroller, 1);
    row->addWidget(manage, 4);
    // The earlier preview belonged to the cleared content, so the pointer is reset before update()
    // can use it.
    m_preview = nullptr;
    if (!isNarrow()) {
        row->addWidget(divider(this, true));
        m_preview = new BioLinkPreviewWidget(m_provider, this);
        row->addWidget(m_preview, 3);
    }
    content()->addLayout(row, 1);
    // Comes last because it fills m_list and m_preview, which must both belong to the new layout.
    update();
}

// Makes one card for each section, hidden ones included, and gives the cards and their drag
// handles to m_list as two lists in the same order.
void BioLinkSectionWidget::fillList()
{
    QList<QWidget *> rows;
    QList<QWidget *> handles;
    for (const BioLinkSectionModel &section : m_provider.sections()) {
        auto *card = new QFrame(m_list);
        card->setObjectName(QStringLiteral("bioLinkSectionCard"));
        card->setProperty("sectionId", section.id);
        card->setStyleSheet(QStringLiteral("#bioLinkSectionCard{background:white;border:1px solid #E0E0E0;"
                                           "border-radius:8px;}"));
        auto *row = new QHBoxLayout(card);
        auto *handle = new QLabel(QStringLiteral("☰"), card);
        handle->setObjectName(QStringLiteral("bioLinkDragHandle"));
        handle->setStyleSheet(QStringLiteral("font-size:18px;color:#616161;"));
        row->addWidget(handle);
        auto *label = new QLabel(section.label, card);
        label->setStyleSheet(QStringLiteral("font-weight:500;"));
        row->addWidget(label, 1);
        // The handlers below run long after this loop, so they keep the id and not a reference
        // into the provider's list.
        const int id = section.id;
        // Sections that are not editable get no delete button, but can still be opened for
        // editing, moved and switched on or off.
        if (section.editable())
            row->addWidget(deleteButton(
                [this, id] {
                    confirmDelete(window(), l10n::tr("bio_link_delete_section"),
                                  l10n::tr("bio_link_are_you_sure_you_want_to_delete6"), m_provider,
                                  &BioLinkProvider::isDeleting, [this, id]() -> QCoro::Task<> {
                                      auto deleting = m_provider.deleteSection(id);
                                      co_await std::move(deleting);
                                  });
                },
                card));
        // The dialog gets the section as it was when this card was made; each provider change
        // makes the cards, and so these copies, anew.
        const BioLinkSectionModel copy = section;
        row->addWidget(
            editButton([this, copy] { openDialog(new AddBiolinkSectionDialog(m_provider, copy, window())); }, card));
        // Both the running state and the change are tied to this section's id, and the task is
        // returned to the switch.
        BioLinkStatusSwitch *status = statusSwitch(
            section.status == 1, m_provider.isUpdatingStatus(id),
            [this, id](int to) { return m_provider.updateSectionStatus(id, to); }, card);
        row->addWidget(status);
        rows.append(card);
        handles.append(handle);
    }
    m_list->setRows(rows, handles);
}

// Runs on each change the provider signals and at the end of refresh(). It hides
// QWidget::update(), so calling it on this class refills the cards instead of scheduling a
// repaint.
void BioLinkSectionWidget::update()
{
    showLoader(m_provider.isLoading());
    if (m_list)
        fillList();
    if (m_preview)
        m_preview->refresh();
}

}   // namespace biolink
