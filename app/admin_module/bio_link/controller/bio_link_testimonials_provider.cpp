/*
 * Loads the testimonials and carries out the changes made to them. Adding, editing and deleting
 * reload the list after the server has accepted, while a status change is patched into the local
 * copy. The rating is not a parameter of the add and update methods: both read it from m_rating
 * when they build their request, so setRating has to be called before them.
 */
#include "admin_module/bio_link/controller/bio_link_testimonials_provider.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_operation.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "core/utils/json_utils.h"
#include "shared/toast/custom_toast.h"

#include <nlohmann/json.hpp>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;
using jsonutil::toStd;

}   // namespace

BioLinkTestimonialsProvider::BioLinkTestimonialsProvider(BioLinkRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> BioLinkTestimonialsProvider::getTestimonials()
{
    Operation operation =
        bioLinkOperation(QStringLiteral("getTestimonials"), this, &m_isLoading, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getTestimonials();
        // A read that throws leaves the earlier list in place.
        m_testimonials = co_await std::move(reading);
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkTestimonialsProvider::deleteTestimonial(int id)
{
    Operation operation =
        bioLinkOperation(QStringLiteral("deleteTestimonial"), this, &m_isDeleting, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteTestimonial(id);
        // A refused delete returns without a reload, and the list stays as it is.
        if (co_await std::move(deleting)) {
            auto reload = getTestimonials();
            co_await std::move(reload);
        }
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkTestimonialsProvider::updateTestimonialStatus(int id, int status)
{
    // Marked by id, so that testimonials can be updated side by side. The mark goes in before the
    // signal, or listeners would not see it.
    m_updatingStatusIds.insert(id);
    emit changed();
    Operation operation = bioLinkOperation(QStringLiteral("updateTestimonialStatus"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, id, status]() -> QCoro::Task<> {
        auto sending = m_repository.updateTestimonialStatus(id, status);
        if (!co_await std::move(sending))
            co_return;
        // Taken after the reply, so the change lands in the current list. If the id is no longer
        // there, m_testimonials is left alone.
        QList<BioLinkTestimonialsModel> list = m_testimonials;
        for (BioLinkTestimonialsModel &testimonial : list)
            if (testimonial.id == id) {
                testimonial = testimonial.copyWith(status);
                m_testimonials = std::move(list);
                // Must follow the move directly, because the loop runs over the list that was just
                // moved from.
                break;
            }
    });
    co_await std::move(running);
    m_updatingStatusIds.remove(id);
    emit changed();
}

void BioLinkTestimonialsProvider::setRating(int value)
{
    // Stays set after an add or update, so a form for another testimonial has to set its own
    // value.
    m_rating = value;
    emit changed();
}

QCoro::Task<bool> BioLinkTestimonialsProvider::addTestimonial(QString description, QString name, QString newPhoto)
{
    bool added = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("addTestimonial"), this, &m_isSaving, [this] { emit changed(); });
    // Captures the parameters by reference. They live in this coroutine's frame, which lasts until
    // the operation has been awaited.
    auto running = runOperation(std::move(operation), [&, this]() -> QCoro::Task<> {
        Json body{{"user_name", toStd(name)},
                  {"user_photo", toStd(newPhoto)},
                  {"description", toStd(description)},
                  {"rating", m_rating}};
        auto adding = m_repository.addTestimonial(std::move(body));
        if (!co_await std::move(adding))
            co_return;
        // The reply to the add is just a yes or no here, so the new entry reaches the list through
        // this reload.
        auto reload = getTestimonials();
        co_await std::move(reload);
        added = true;
    });
    co_await std::move(running);
    co_return added;
}

QCoro::Task<bool> BioLinkTestimonialsProvider::updateTestimonial(QString newPhoto, QString description, int id,
                                                                 QString storedPhoto, QString name)
{
    bool updated = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("updateTestimonial"), this, &m_isSaving, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [&, this]() -> QCoro::Task<> {
        // An empty new photo means the picture is kept. Otherwise the picture goes first, and a
        // refusal stops before the text is sent, so name, description and rating stay unchanged on
        // the server.
        if (!newPhoto.isEmpty()) {
            Json picture{{"id", id}, {"old_photo", toStd(storedPhoto)}, {"new_photo_file", toStd(newPhoto)}};
            auto picturing = m_repository.updateTestimonialImage(std::move(picture));
            if (!co_await std::move(picturing)) {
                CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_update_testimonial_photo"));
                co_return;
            }
        }
        // The stored photo is sent here even after a picture change, since the new one has already
        // gone out in the request above.
        Json body{{"id", id},
                  {"user_name", toStd(name)},
                  {"user_photo", toStd(storedPhoto)},
                  {"description", toStd(description)},
                  {"rating", m_rating}};
        auto updating = m_repository.updateTestimonial(std::move(body));
        if (!co_await std::move(updating))
            co_return;
        auto reload = getTestimonials();
        co_await std::move(reload);
        updated = true;
    });
    co_await std::move(running);
    co_return updated;
}

}   // namespace biolink
