#include "shared/controls/busy_button.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

namespace {

void centreSpinner(QWidget *spinner, const QWidget *button)
{
    const QSize s = spinner->sizeHint();
    spinner->setGeometry((button->width() - s.width()) / 2, (button->height() - s.height()) / 2, s.width(), s.height());
}

}   // namespace

BusyButton::BusyButton(const QString &label, const QString &variant, QWidget *parent)
    // A typed "&" is a character, not a shortcut mark.
    : QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent), m_label(text()),
      m_spinner(nullptr)
{
    if (!variant.isEmpty())
        setProperty("variant", variant);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
}

void BusyButton::setLabel(const QString &label)
{
    m_label = QString(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!m_busy)
        setText(m_label);
}

int BusyButton::spinnerSize() const
{
    return m_spinnerSize > 0 ? m_spinnerSize : theme::kButtonSpinnerSize;
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    // The spinner is made when first needed: most buttons are never busy,
    // and a board shows many of them.
    if (busy && !m_spinner) {
        const QString variant = property("variant").toString();
        const bool light = variant.isEmpty() || variant == QLatin1String("outlined");
        m_spinner = new ProgressSpinner(spinnerSize(),
                                        light ? theme::color(theme::kBrandTeal) : theme::color(theme::kWhite), this);
        centreSpinner(m_spinner, this);
    }
    if (m_spinner)
        m_spinner->setVisible(busy);
    // The disabled look would grey the fill; a busy button keeps its colour.
    AppStyle::setLook(this, "busy", busy);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    if (m_spinner)
        centreSpinner(m_spinner, this);
}
