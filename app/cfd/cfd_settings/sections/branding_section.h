#pragma once

#include "cfd/cfd_settings/section_card.h"

class ImagePickerService;

namespace cfd {

class CfdSettingsController;
class CfdTextField;

// The restaurant's name, colour and logo on the display, and the product's
// watermark. The name is stored by the Save button; the rest at once.
class BrandingSection : public SectionCard {
    Q_OBJECT

public:
    BrandingSection(CfdSettingsController &controller, ImagePickerService &picker, CfdTextField *nameField,
                    QWidget *parent = nullptr);
};

}   // namespace cfd
