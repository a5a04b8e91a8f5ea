#pragma once

#include "weight_scale/model/scale_reading_model.h"

#include <QObject>

namespace weightscale {

// The readings of one connection, for any number of listeners. It is made
// anew for each connection and closed (then deleted) when that ends.
class ScaleReadings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isClosed() const { return m_closed; }
    void publish(const weightscale::ScaleReadingModel &value) { emit reading(value); }
    void fail(const QString &error) { emit failed(error); }
    // Announces the end once, then goes.
    void close();

signals:
    void reading(const weightscale::ScaleReadingModel &reading);
    void failed(const QString &error);
    void closed();

private:
    bool m_closed = false;
};

}   // namespace weightscale
