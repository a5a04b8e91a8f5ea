#pragma once

#include "admin_module/bio_link/shared/widget/bio_link_page.h"

namespace biolink {

class BioLinkItemProvider;

// What visitors wrote through the link page; read and delete only.
class BiolinkFeedbackWidget : public BioLinkPage {
public:
    BiolinkFeedbackWidget(BioLinkItemProvider &provider, QWidget *parent);

protected:
    void load() override;
    void refresh() override;

private:
    BioLinkItemProvider &m_provider;
};

}   // namespace biolink
