#pragma once

#include <QObject>

namespace feedback {

// The customers' feedback, shared at the root of the screens; it holds
// nothing until a feedback screen exists.
class FeedbackProvider : public QObject {
    Q_OBJECT

public:
    explicit FeedbackProvider(QObject *parent = nullptr);

signals:
    void changed();
};

}   // namespace feedback
