#pragma once

#include "admin_module/bio_link/model/bio_link_testimonials_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace biolink {

class BioLinkRepository;

// The testimonials of the link page and the star rating of the open form.
class BioLinkTestimonialsProvider : public QObject {
    Q_OBJECT

public:
    explicit BioLinkTestimonialsProvider(BioLinkRepository &repository, QObject *parent = nullptr);

    const QList<BioLinkTestimonialsModel> &testimonials() const { return m_testimonials; }
    bool isLoading() const { return m_isLoading; }
    bool isDeleting() const { return m_isDeleting; }
    bool isSaving() const { return m_isSaving; }
    int rating() const { return m_rating; }
    bool isUpdatingStatus(int id) const { return m_updatingStatusIds.contains(id); }

    QCoro::Task<> getTestimonials();
    QCoro::Task<> deleteTestimonial(int id);
    QCoro::Task<> updateTestimonialStatus(int id, int status);
    void setRating(int value);
    // `newPhoto` is the photo file's bytes in base64, or empty.
    QCoro::Task<bool> addTestimonial(QString description, QString name, QString newPhoto);
    // A new photo goes first; when the server refuses it the change stops
    // there with its own toast, so the form stays open.
    QCoro::Task<bool> updateTestimonial(QString newPhoto, QString description, int id, QString storedPhoto,
                                        QString name);

signals:
    void changed();

private:
    BioLinkRepository &m_repository;
    QList<BioLinkTestimonialsModel> m_testimonials;
    bool m_isLoading = false;
    QSet<int> m_updatingStatusIds;
    bool m_isDeleting = false;
    int m_rating = 5;
    bool m_isSaving = false;
};

}   // namespace biolink
