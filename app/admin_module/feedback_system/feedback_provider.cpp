/*
 * Sets up the feedback holder as a plain QObject under its parent.
 */
#include "admin_module/feedback_system/feedback_provider.h"

namespace feedback {

FeedbackProvider::FeedbackProvider(QObject *parent) : QObject(parent) {}

}   // namespace feedback
