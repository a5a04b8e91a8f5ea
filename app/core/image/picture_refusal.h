#pragma once

#include <QString>

// Tells the user why a picture was not taken (too large, not a picture) over
// the open screen; made by the screens' layer and registered in the service
// registry.
class PictureRefusalNotice {
public:
    virtual ~PictureRefusalNotice() = default;

    virtual void show(const QString &text) = 0;
};

// Shows `text` through the registered notice; without one it reaches the log
// only.
void showPictureRefusal(const QString &text);
