#pragma once

#include "cfd/cfd_settings/section_card.h"

namespace cfd {

class CfdSettingsController;

// Whether the display is used, its layout and how it counts as connected.
class DisplaySection : public SectionCard {
    Q_OBJECT

public:
    explicit DisplaySection(CfdSettingsController &controller, QWidget *parent = nullptr);
};

}   // namespace cfd
