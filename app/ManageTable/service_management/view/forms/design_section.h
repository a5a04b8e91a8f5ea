#pragma once

#include <QWidget>

namespace managetable {

class AddServiceProvider;

// The shape choice of new tables: one 120 by 120 tile per shape, a strip
// that scrolls sideways on phones, wrapping rows on wider screens.
class DesignSection : public QWidget {
    Q_OBJECT

public:
    DesignSection(AddServiceProvider &holder, bool phone, QWidget *parent = nullptr);
};

}   // namespace managetable
