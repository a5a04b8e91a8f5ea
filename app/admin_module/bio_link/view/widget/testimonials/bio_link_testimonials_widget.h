#pragma once

#include "admin_module/bio_link/model/bio_link_testimonials_model.h"
#include "admin_module/bio_link/shared/widget/bio_link_page.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace biolink {

class BioLinkCustomTextfield;
class BioLinkTestimonialsProvider;

// The add and edit form of one testimonial, in a dialog or a page of its own.
class AddTestimonialWidget : public QWidget {
public:
    AddTestimonialWidget(BioLinkTestimonialsProvider &provider, std::optional<BioLinkTestimonialsModel> testimonial,
                         QWidget *parent);
    QCoro::Task<> save();
    BioLinkCustomTextfield *nameField() const { return m_name; }
    BioLinkCustomTextfield *textField() const { return m_text; }
    // Called when the form has saved.
    void onSaved(std::function<void()> saved) { m_saved = std::move(saved); }

private:
    BioLinkTestimonialsProvider &m_provider;
    std::optional<BioLinkTestimonialsModel> m_testimonial;
    BioLinkCustomTextfield *m_name;
    BioLinkCustomTextfield *m_text;
    std::function<void()> m_saved;
};

// The testimonials of the link page, for switching, editing and deleting.
class BioLinkTestimonialsWidget : public BioLinkPage {
public:
    BioLinkTestimonialsWidget(BioLinkTestimonialsProvider &provider, QWidget *parent);
    // The photo address of a stored file name.
    static QString photoAddress(const QString &photo);

protected:
    void load() override;
    void refresh() override;

private:
    void openForm(std::optional<BioLinkTestimonialsModel> testimonial);

    BioLinkTestimonialsProvider &m_provider;
};

}   // namespace biolink
