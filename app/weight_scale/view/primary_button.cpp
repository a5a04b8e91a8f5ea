/*
 * Draws a button whose text gives way to a centred spinner while loading. The label is stored
 * apart from the shown text, so it can change during loading and appear afterwards.
 */
#include "weight_scale/view/primary_button.h"

#include "shared/loader/common_loader.h"

#include <QStyle>

PrimaryButton::PrimaryButton(QWidget *parent) : QPushButton(parent), m_spinner(new ProgressSpinner(20, Qt::white, this))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVariant("primary");
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, [this] {
        // Loading alone does not disable the button, so clicks are filtered here.
        if (isEnabled() && !m_loading)
            emit triggered();
    });
}

void PrimaryButton::setVariant(const char *variant)
{
    if (property("variant").toString() == QLatin1String(variant))
        return;
    setProperty("variant", QString::fromLatin1(variant));
    // The style does not re-read a changed property by itself; polishing again applies the rules
    // for the new variant.
    style()->unpolish(this);
    style()->polish(this);
}

void PrimaryButton::setLabel(const QString &label)
{
    m_text = label;
    if (!m_loading)
        setText(label);
}

void PrimaryButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    setText(loading ? QString() : m_text);
    m_spinner->setVisible(loading);
}

void PrimaryButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // In a button 300 wide, a spinner 20 wide sits at x = 140.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
