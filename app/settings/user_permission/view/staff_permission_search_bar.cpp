/*
 * Passes each change of the search text straight to the staff provider, and gives the field more
 * or less room as the window changes. It keeps no search state besides the field's own text.
 */
#include "settings/user_permission/view/staff_permission_search_bar.h"

#include "localization/app_localizations.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace settings {

StaffPermissionSearchBar::StaffPermissionSearchBar(UserPermissionStaffProvider &staff, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("staffPermissionSearchBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_heading = new QLabel(l10n::tr("setting_add_user_permission"), this);
    // Lets the heading shrink below its text width instead of forcing the bar wider.
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::semiBold(18).applyTo(m_heading);
    row->addWidget(m_heading, 1);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("staffSearchField"));
    m_field->setPlaceholderText(l10n::tr("setting_search_staff_name"));
    m_field->setMinimumHeight(40);
    m_field->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    // The toolkit's own clear button: shown while there is text, and it
    // empties the field through the same change signal.
    m_field->setClearButtonEnabled(true);
    row->addWidget(m_field, 1);
    // textChanged also fires when code sets the text, so that searches as well.
    connect(m_field, &QLineEdit::textChanged, &staff, &UserPermissionStaffProvider::search);
    // Applies the wide limits until the owner calls setNarrow.
    setNarrow(false);
}

void StaffPermissionSearchBar::setNarrow(bool narrow)
{
    m_heading->setVisible(!narrow);
    // QWIDGETSIZE_MAX lifts the 360 pixel limit, so the field can fill the row the hidden heading
    // leaves.
    m_field->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : 360);
}

}   // namespace settings
