#pragma once

#include "core/image/picture_refusal.h"

// A refused picture's reason as a failure toast.
class ToastPictureRefusal final : public PictureRefusalNotice {
public:
    void show(const QString &text) override;
};
