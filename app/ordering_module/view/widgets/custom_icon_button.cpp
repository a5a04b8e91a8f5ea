/*
 * Two push buttons styled from the colours passed in, each running a handler given at
 * construction. The icon button lays out child widgets over an empty button and forwards its
 * clicks. The menu button keeps its label and busy flag as members, and apply() derives the
 * enabled state, text and spinner from them, so a change to either must be followed by apply().
 */
#include "ordering_module/view/widgets/custom_icon_button.h"

#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

CustomIconButton::CustomIconButton(const QString &label, const QString &iconAsset, std::function<void()> onTap,
                                   Options options, QWidget *trailing, QWidget *parent)
    : QPushButton(parent), m_label(new QLabel(label, this))
{
    setFixedHeight(options.height);
    setCursor(Qt::PointingHandCursor);
    // The selector names this class, so the border and background do not spread to the child
    // labels. The first arg call fills %1 and %2 together, the second fills %3.
    setStyleSheet(QStringLiteral("CustomIconButton { background: %1; border: 1px solid %2; border-radius: %3px;"
                                 " padding: 0 10px; }")
                      .arg(options.background.name(), options.border.name())
                      .arg(options.radius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    row->addStretch();
    auto *icon = new QLabel(this);
    icon->setPixmap(svgPixmap(iconAsset, QSize(18, 18), options.labelColor));
    // Lets a click on the icon land on the button itself; the label below needs the same.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    m_label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; font-weight: 500;").arg(options.labelColor.name()));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label);
    // The button takes ownership of the trailing widget, which stays open to the mouse and so gets
    // its own clicks.
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    }
    row->addStretch();
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QString CustomIconButton::label() const
{
    return m_label->text();
}

CustomMenuButton::CustomMenuButton(const QString &label, std::function<void()> onTap, const QColor &background,
                                   int height, const QColor &border, QWidget *parent)
    : QPushButton(label, parent), m_label(label), m_onTap(std::move(onTap)),
      m_spinner(new ProgressSpinner(18, theme::color(theme::kBrandTeal), this))
{
    setFixedHeight(height);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %2; border-radius: 4px;"
                                 " padding: 0 12px; }")
                      .arg(background.name(), border.name()));
    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_busy && m_onTap)
            m_onTap();
    });
    // Sets the first state, which also hides the spinner.
    apply();
}

void CustomMenuButton::setBusy(bool busy)
{
    m_busy = busy;
    apply();
}

void CustomMenuButton::apply()
{
    // Without a handler the button is disabled but keeps its label; the spinner depends on the
    // busy flag alone.
    setEnabled(!m_busy && m_onTap);
    setText(m_busy ? QString() : m_label);
    m_spinner->setVisible(m_busy);
    // Centres the spinner by the sizes at this moment: a button 120 wide and a spinner 18 wide
    // give x = 51.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
