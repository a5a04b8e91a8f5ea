#include "shared/controls/busy_button.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

BusyButton::BusyButton(const QString &label, const QString &variant, QWidget *parent)
    // A typed "&" is a character, not a shortcut mark.
    : QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent), m_label(text())
{
    if (!variant.isEmpty())
        setProperty("variant", variant);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    const bool light = variant.isEmpty() || variant == QLatin1String("outlined");
    m_spinner = new ProgressSpinner(theme::kButtonSpinnerSize,
                                    light ? theme::color(theme::kBrandTeal) : theme::color(theme::kWhite), this);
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
    // The disabled look would grey the fill; a busy button keeps its colour.
    AppStyle::setLook(this, "busy", busy);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}
