#pragma once

#include "cfd/cfd_settings/section_card.h"

#include <QList>
#include <QString>

#include <utility>

class ImagePickerService;
class QHBoxLayout;

namespace cfd {

class CfdSettingsController;

// Up to six advertisement pictures for the idle screen, whether they play,
// as a banner or full screen, and how long each stays.
class IdleAdsSection : public SectionCard {
    Q_OBJECT

public:
    IdleAdsSection(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent = nullptr);

private:
    void refreshStrip();

    CfdSettingsController &m_controller;
    ImagePickerService &m_picker;
    QHBoxLayout *m_strip = nullptr;
    // What the strip shows (id, picture length): rebuilt only when it changes.
    QList<std::pair<QString, qsizetype>> m_shown;
    bool m_built = false;
};

}   // namespace cfd
