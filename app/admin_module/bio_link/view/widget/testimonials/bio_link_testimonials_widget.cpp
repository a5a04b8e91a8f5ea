/*
 * Shows the testimonials of the link page and edits them through a form for one testimonial. The
 * list is rebuilt from the provider at each changed signal, as cards on a narrow page and as a
 * table on a wide one. The form opens in a pushed screen or a dialog and keeps two values outside
 * itself: the rating in the testimonials provider and the photo selection in the registered image
 * provider. That is why it sets both when it is built and clears the photo after a save.
 */
#include "admin_module/bio_link/view/widget/testimonials/bio_link_testimonials_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_testimonials_provider.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "admin_module/bio_link/shared/widget/bio_link_image_picker.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "core/di/service_registry.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace biolink {

namespace {

// Made on the first call and then shared by the photo loads, so a rebuild of the list doesn't
// create a manager per row.
QNetworkAccessManager &photoNetwork()
{
    static QNetworkAccessManager network;
    return network;
}

// Returns at once with the placeholder person picture; the photo replaces it when the download
// ends. An empty name sends no request.
QLabel *photoCell(const QString &photo, QWidget *parent)
{
    auto *cell = new QLabel(parent);
    cell->setFixedSize(30, 30);
    cell->setAlignment(Qt::AlignCenter);
    cell->setPixmap(svgPixmap(QStringLiteral("assets/bio_link/person_image.svg"), QSize(26, 26)));
    if (photo.isEmpty())
        return cell;
    QNetworkReply *reply = photoNetwork().get(QNetworkRequest(QUrl(BioLinkTestimonialsWidget::photoAddress(photo))));
    // A rebuild of the list can delete the cell before the answer comes. The reply itself is the
    // context of the handler, so it is still read and disposed of then.
    const QPointer<QLabel> alive(cell);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, alive] {
        reply->deleteLater();
        const QImage image = QImage::fromData(reply->readAll());
        // Data that can't be decoded gives a null image and the placeholder stays. Expanding fills
        // the square: a 400 by 200 photo becomes 60 by 30, and the centred label shows the middle
        // 30.
        if (alive && !image.isNull())
            alive->setPixmap(
                QPixmap::fromImage(image.scaled(30, 30, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    });
    return cell;
}

QPixmap starPicture(bool filled, int size)
{
    return svgPixmap(QStringLiteral("assets/bio_link/star.svg"), QSize(size, size),
                     filled ? QColor(0xFF, 0xAE, 0x00) : QColor(0xBD, 0xBD, 0xBD));
}

// Five small stars, the first `rating` of them filled.
QWidget *starRow(int rating, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    for (int n = 1; n <= 5; ++n) {
        auto *star = new QLabel(row);
        star->setPixmap(starPicture(n <= rating, 14));
        line->addWidget(star);
    }
    line->addStretch(1);
    return row;
}

}   // namespace

// Joined without a separator, so a slash between the two has to be part of one of them.
QString BioLinkTestimonialsWidget::photoAddress(const QString &photo)
{
    return BioLinkRepository::filesBaseUrl() + photo;
}

AddTestimonialWidget::AddTestimonialWidget(BioLinkTestimonialsProvider &provider,
                                           std::optional<BioLinkTestimonialsModel> testimonial, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_testimonial(std::move(testimonial))
{
    // The image provider outlives the form, so a photo picked in an earlier form is dropped before
    // the picker is built.
    auto &images = getIt().get<AppImageProvider>();
    images.setSelectedImage(std::nullopt);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    m_name = new BioLinkCustomTextfield(l10n::tr("bio_link_name"), 1, this);
    top->addWidget(m_name, 1);
    auto *rating = new QWidget(this);
    auto *ratingColumn = new QVBoxLayout(rating);
    ratingColumn->setContentsMargins(0, 0, 0, 0);
    ratingColumn->addWidget(new QLabel(l10n::tr("bio_link_select_star"), rating));
    auto *starRow = new QHBoxLayout;
    QList<QPushButton *> starButtons;
    for (int n = 1; n <= 5; ++n) {
        auto *star = new QPushButton(rating);
        star->setObjectName(QStringLiteral("bioLinkStar%1").arg(n));
        star->setFixedSize(30, 30);
        star->setFlat(true);
        connect(star, &QPushButton::clicked, this, [this, n] { m_provider.setRating(n); });
        starRow->addWidget(star);
        starButtons.append(star);
    }
    starRow->addStretch(1);
    ratingColumn->addLayout(starRow);
    top->addWidget(rating, 1);
    column->addLayout(top);
    // Holds its own copy of the button list, because the changed handler uses it long after the
    // constructor's local list is gone. Star n is at index n - 1.
    const auto paintStars = [this, starButtons] {
        for (int n = 1; n <= 5; ++n) {
            starButtons[n - 1]->setIcon(QIcon(starPicture(n <= m_provider.rating(), 24)));
            starButtons[n - 1]->setIconSize(QSize(24, 24));
            starButtons[n - 1]->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
        }
    };
    m_text = new BioLinkCustomTextfield(l10n::tr("bio_link_description"), 4, this);
    column->addWidget(m_text);
    column->addWidget(new BioLinkImagePicker(true, l10n::tr("bio_link_upload_photo"), this));
    auto *saveButton = filledButton(
        m_testimonial ? l10n::tr("bio_link_update_testimonial") : l10n::tr("bio_link_add_testimonial"), kBrandTeal,
        [this] {
            auto saving = save();
            Q_UNUSED(saving);
        },
        this);
    saveButton->setObjectName(QStringLiteral("bioLinkSaveTestimonial"));
    column->addWidget(saveButton);
    connect(&m_provider, &BioLinkTestimonialsProvider::changed, this, [this, saveButton, paintStars] {
        saveButton->setBusy(m_provider.isSaving());
        paintStars();
    });
    if (m_testimonial) {
        m_name->setText(m_testimonial->userName);
        m_text->setText(m_testimonial->description);
        m_provider.setRating(m_testimonial->rating);
        // The stored photo is selected by its full address, which save() tells from a newly picked
        // file by the http prefix.
        images.setSelectedImage(
            m_testimonial->photo.isEmpty()
                ? std::nullopt
                : std::optional<QString>(BioLinkTestimonialsWidget::photoAddress(m_testimonial->photo)));
    } else {
        // The rating sits in the provider, so without this a new testimonial would start with the
        // one set last.
        m_provider.setRating(5);
    }
    paintStars();
}

QCoro::Task<> AddTestimonialWidget::save()
{
    const QString name = m_name->text().trimmed();
    const QString text = m_text->text().trimmed();
    if (name.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("bio_link_name_is_required"));
        co_return;
    }
    if (text.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("bio_link_description_is_required"));
        co_return;
    }
    auto &images = getIt().get<AppImageProvider>();
    const QString path = images.selectedImage().value_or(QString());
    QString photo;
    // A newly picked local file is sent as base64 text. A photo that is already stored has an http
    // address and leaves photo empty.
    if (!path.isEmpty() && !path.startsWith(QLatin1String("http"))) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            photo = QString::fromLatin1(file.readAll().toBase64());
    }
    // The form may be closed while the request runs, so its members are touched after the wait
    // only if it is still there.
    const QPointer<AddTestimonialWidget> alive(this);
    bool saved = false;
    if (m_testimonial) {
        // An update also passes the id and the stored photo name, as photo is empty when no new
        // one was picked. The rating is not an argument, since the stars have put it into the
        // provider.
        auto updating = m_provider.updateTestimonial(photo, text, m_testimonial->id, m_testimonial->photo, name);
        saved = co_await std::move(updating);
    } else {
        auto adding = m_provider.addTestimonial(text, name, photo);
        saved = co_await std::move(adding);
    }
    // After a failure the texts and the photo selection stay for another try. On success the
    // callback runs last, as it may close the form.
    if (saved && alive) {
        images.setSelectedImage(std::nullopt);
        if (m_saved)
            m_saved();
    }
}

BioLinkTestimonialsWidget::BioLinkTestimonialsWidget(BioLinkTestimonialsProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_testimonials"), parent), m_provider(provider)
{
    // The list is rebuilt even while a form is open. The form isn't part of the page's content, so
    // its input is kept.
    connect(&m_provider, &BioLinkTestimonialsProvider::changed, this, [this] { refresh(); });
    refresh();
}

void BioLinkTestimonialsWidget::load()
{
    auto loading = m_provider.getTestimonials();
    Q_UNUSED(loading);
}

// Without a testimonial the form adds, with one it edits. makeForm holds a copy, so the form
// doesn't depend on the list, which may be rebuilt while it is open. The dialog or screen passes
// in saved, which the form calls after a successful save.
void BioLinkTestimonialsWidget::openForm(std::optional<BioLinkTestimonialsModel> testimonial)
{
    const QString title = testimonial ? l10n::tr("bio_link_edit_testimonial") : l10n::tr("bio_link_add_testimonial");
    const FormMaker makeForm = [this, testimonial](QWidget *parent, std::function<void()> saved) {
        auto *form = new AddTestimonialWidget(m_provider, testimonial, parent);
        form->onSaved(std::move(saved));
        return form;
    };
    if (isNarrow()) {
        pushFormScreen(title, QStringLiteral("AddTestimonialScreen"), makeForm);
        return;
    }
    BioLinkDialog *dialog = formDialog(title, 500, QStringLiteral("AddTestimonialDialog"), window(), makeForm);
    // Closing without saving skips the clean-up in save(), so the picked photo is dropped here.
    QObject::connect(dialog->closeButton(), &QPushButton::clicked, dialog,
                     [] { getIt().get<AppImageProvider>().setSelectedImage(std::nullopt); });
    openDialog(dialog);
}

void BioLinkTestimonialsWidget::refresh()
{
    showLoader(m_provider.isLoading());
    clearContent();
    auto *header = new QHBoxLayout;
    header->addWidget(heading(l10n::tr("bio_link_customer_testimonials"), this), 1);
    auto *add = filledButton(
        isNarrow() ? l10n::tr("bio_link_add") : l10n::tr("bio_link_add_testimonials"), kBrandTeal,
        [this] { openForm(std::nullopt); }, this, QStringLiteral("+"));
    add->setObjectName(QStringLiteral("bioLinkAddTestimonial"));
    header->addWidget(add);
    content()->addLayout(header);
    const auto &list = m_provider.testimonials();
    if (list.isEmpty()) {
        addEmptyState(content(), QStringLiteral("assets/bio_link/empty_testimonial.svg"), 150,
                      l10n::tr("bio_link_no_testimonials_available_at_the_moment"), this);
        return;
    }
    auto *inner = new QWidget(this);
    auto *grid = new QGridLayout(inner);
    grid->setHorizontalSpacing(10);
    if (!isNarrow()) {
        addTableHeader(grid,
                       {l10n::tr("bio_link_name"), l10n::tr("bio_link_description"), l10n::tr("bio_link_image"),
                        l10n::tr("bio_link_action")},
                       {2, 5, 1, 2}, inner);
    }
    // Row 0 belongs to the table header; on a narrow page it stays empty.
    int row = 1;
    for (const BioLinkTestimonialsModel &testimonial : list) {
        const int id = testimonial.id;
        // Status 1 is on, and the busy state is looked up per testimonial. The handlers keep the
        // id and not a reference into the list, whose entries may be replaced before a click.
        BioLinkStatusSwitch *status = statusSwitch(
            testimonial.status == 1, m_provider.isUpdatingStatus(id),
            [this, id](int to) { return m_provider.updateTestimonialStatus(id, to); }, inner);
        const auto remove = [this, id] {
            confirmDelete(window(), l10n::tr("bio_link_delete_testimonial"),
                          l10n::tr("bio_link_are_you_sure_you_want_to_delete2"), m_provider,
                          &BioLinkTestimonialsProvider::isDeleting,
                          [this, id] { return m_provider.deleteTestimonial(id); });
        };
        if (isNarrow()) {
            QFrame *card = outlinedCard(QStringLiteral("bioLinkTestimonialCard"), inner);
            auto *cardColumn = new QVBoxLayout(card);
            auto *top = new QHBoxLayout;
            top->addWidget(photoCell(testimonial.photo, card));
            auto *names = new QVBoxLayout;
            names->addWidget(new QLabel(testimonial.userName, card));
            names->addWidget(starRow(testimonial.rating, card));
            top->addLayout(names, 1);
            top->addWidget(status);
            cardColumn->addLayout(top);
            auto *text = new QLabel(testimonial.description, card);
            text->setWordWrap(true);
            cardColumn->addWidget(text);
            cardColumn->addLayout(cardButtons(
                l10n::tr("bio_link_edit"), l10n::tr("bio_link_delete"), [this, testimonial] { openForm(testimonial); },
                remove, card));
            grid->addWidget(card, row++, 0);
            continue;
        }
        grid->addWidget(new QLabel(testimonial.userName, inner), row, 0);
        auto *text = new QLabel(testimonial.description, inner);
        text->setWordWrap(true);
        text->setMaximumHeight(75);
        grid->addWidget(text, row, 1);
        grid->addWidget(photoCell(testimonial.photo, inner), row, 2, Qt::AlignCenter);
        addActionCell(
            grid, row, 3, [this, testimonial] { openForm(testimonial); }, status, remove, inner);
        // The divider takes the row below across the four columns, so table entries sit on rows 1,
        // 3, 5 while narrow cards use 1, 2, 3.
        grid->addWidget(divider(inner), row + 1, 0, 1, 4);
        row += 2;
    }
    // row is now the first unused one, for instance 5 after two table entries. Its stretch takes
    // the spare height and keeps the entries at the top.
    grid->setRowStretch(row, 1);
    auto *scroller = scrollingArea(inner, this);
    content()->addWidget(scroller, 1);
}

}   // namespace biolink
