/*
 * Builds the common frame of a settings section once, in the constructor: header row, divider and
 * an empty body. Sections add their own widgets through body(), which places them below the
 * divider.
 */
#include "cfd/cfd_settings/section_card.h"

#include "shared/dialogs/dialog_parts.h"

#include <QBoxLayout>
#include <QLabel>

namespace cfd {

SectionCard::SectionCard(const QPixmap &icon, const QString &title, QWidget *headerButton, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cfdSectionCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *iconBox = new QLabel(this);
    iconBox->setObjectName(QStringLiteral("cfdSectionIcon"));
    iconBox->setPixmap(icon);
    iconBox->setFixedSize(36, 36);
    iconBox->setAlignment(Qt::AlignCenter);
    header->addWidget(iconBox);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("cfdSectionTitle"));
    // The stretch gives the title the spare width and so pushes the button to the right end.
    header->addWidget(titleLabel, 1);
    // Without a button the header ends at the title and headerButton() stays null.
    if (headerButton) {
        m_headerButton = headerButton;
        headerButton->setParent(this);
        header->addWidget(headerButton);
    }
    column->addLayout(header);
    column->addWidget(dialogparts::divider(this));
    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    column->addLayout(m_body);
}

}   // namespace cfd
