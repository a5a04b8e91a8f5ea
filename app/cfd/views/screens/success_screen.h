#pragma once

#include "cfd/views/screens/cfd_screen_view.h"

class QLabel;

namespace cfd {

class CfdMark;
class SuccessChipFlow;

// One fact of the paid order.
struct CfdChip {
    QString label;
    QString value;
    bool operator==(const CfdChip &) const = default;
};

// Right after payment: a check mark, the thanks and the order's facts.
class SuccessScreen : public CfdScreenView {
public:
    explicit SuccessScreen(const CustomerDisplayProvider &display, QWidget *parent = nullptr);

    void refresh() override;

    static QString subtitleFor(const CustomerDisplayProvider &display);
    static QList<CfdChip> chipsFor(const CustomerDisplayProvider &display);

    QString title() const;
    QString subtitle() const;
    const QList<CfdChip> &chips() const { return m_chips; }

private:
    CfdMark *m_check;
    QLabel *m_title;
    QLabel *m_subtitle;
    SuccessChipFlow *m_chipFlow;
    QList<CfdChip> m_chips;
};

}   // namespace cfd
