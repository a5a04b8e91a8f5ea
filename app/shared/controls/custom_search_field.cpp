#include "shared/controls/custom_search_field.h"

#include "shared/icons.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

CustomSearchField::CustomSearchField(const QString &hintText, std::function<void(const QString &)> onChanged,
                                     QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(hintText);
    setFixedHeight(theme::kSearchFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addAction(searchIcon(theme::color(theme::kBrandTeal)), QLineEdit::LeadingPosition);
    AppTextStyles::body(16).applyTo(this);
    setProperty("variant", "search");
    if (onChanged)
        connect(this, &QLineEdit::textChanged, this,
                [onChanged = std::move(onChanged)](const QString &text) { onChanged(text); });
}
