#pragma once

#include "admin_module/bio_link/model/faq_model.h"
#include "admin_module/bio_link/shared/widget/bio_link_page.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace biolink {

class BioLinkCustomTextfield;
class FaqProvider;

// The add and edit form of a question: a new one may go under several
// categories (one entry each), an edited one under one.
class AddFaqDialog : public QWidget {
public:
    AddFaqDialog(FaqProvider &provider, std::optional<FaqModel> faq, QWidget *parent);
    void tick(int categoryId);
    QCoro::Task<> save();
    void onSaved(std::function<void()> saved) { m_saved = std::move(saved); }
    BioLinkCustomTextfield *questionField() const { return m_question; }
    BioLinkCustomTextfield *answerField() const { return m_answer; }

private:
    void refreshChooser();

    FaqProvider &m_provider;
    std::optional<FaqModel> m_faq;
    QWidget *m_chooser;
    bool m_open = false;
    BioLinkCustomTextfield *m_question;
    BioLinkCustomTextfield *m_answer;
    std::function<void()> m_saved;
};

// The questions and answers of the link page, by category.
class BiolinkFaqWidget : public BioLinkPage {
public:
    BiolinkFaqWidget(FaqProvider &provider, QWidget *parent);

protected:
    void load() override;
    void refresh() override;

private:
    void openForm(std::optional<FaqModel> faq);

    FaqProvider &m_provider;
};

}   // namespace biolink
