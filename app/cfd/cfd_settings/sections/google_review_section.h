#pragma once

#include "cfd/cfd_settings/section_card.h"

namespace cfd {

class CfdSettingsController;
class CfdTextField;

// The review link that the display offers after an order; stored by Save.
class GoogleReviewSection : public SectionCard {
    Q_OBJECT

public:
    GoogleReviewSection(CfdSettingsController &controller, CfdTextField *reviewUrlField, QWidget *parent = nullptr);
};

}   // namespace cfd
