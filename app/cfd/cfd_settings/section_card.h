#pragma once

#include <QFrame>

class QPixmap;
class QVBoxLayout;

namespace cfd {

// One section of the display settings: a bordered white card with a header
// (the icon in a tinted square, the title and an optional button at the
// right end), a divider and the body below.
class SectionCard : public QFrame {
    Q_OBJECT

public:
    // `headerButton` (may be null) is taken over by the card.
    SectionCard(const QPixmap &icon, const QString &title, QWidget *headerButton, QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    QWidget *headerButton() const { return m_headerButton; }

private:
    QWidget *m_headerButton = nullptr;
    QVBoxLayout *m_body = nullptr;
};

}   // namespace cfd
