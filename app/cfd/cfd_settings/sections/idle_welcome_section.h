#pragma once

#include "cfd/cfd_settings/section_card.h"

namespace cfd {

class CfdSettingsController;
class CfdTextField;

// What the idle screen shows besides the ads: logo, offer strip, order-online
// QR code and the rotation. The two texts wait for Save; switches act at once.
class IdleWelcomeSection : public SectionCard {
    Q_OBJECT

public:
    IdleWelcomeSection(CfdSettingsController &controller, CfdTextField *offerField, CfdTextField *orderOnlineField,
                       QWidget *parent = nullptr);
};

}   // namespace cfd
