#pragma once

#include "cfd/cfd_settings/section_card.h"

namespace cfd {

class CfdSettingsController;

// Whether the thank-you screen names the customer.
class PrivacySection : public SectionCard {
    Q_OBJECT

public:
    explicit PrivacySection(CfdSettingsController &controller, QWidget *parent = nullptr);
};

}   // namespace cfd
