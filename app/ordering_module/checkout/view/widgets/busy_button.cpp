#include "ordering_module/checkout/view/widgets/busy_button.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

BusyButton::BusyButton(const QString &label, QWidget *parent)
    : QPushButton(parent), m_label(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&"))),
      m_spinner(new ProgressSpinner(theme::kButtonSpinnerSize, Qt::white, this))
{
    // A typed "&" is a character, not a shortcut mark.
    setText(m_label);
    setProperty("variant", QStringLiteral("primary"));
    m_spinner->resize(m_spinner->sizeHint());
    m_spinner->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
    // A disabled primary button is drawn grey; the ring must stay visible.
    m_spinner->setColor(busy ? QColor(theme::kBrandTeal) : QColor(Qt::white));
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
