#pragma once

class QLineEdit;

// Keeps `pixels` free at the field's trailing end (right, or left in a
// right-to-left language) for a button or mark laid over it, also when the
// direction changes later.
void setTrailingTextMargin(QLineEdit *field, int pixels);
