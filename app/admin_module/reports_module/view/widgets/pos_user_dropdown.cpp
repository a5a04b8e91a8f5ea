/*
 * Lists users by display name while reporting choices by user name. The box and m_userNames are
 * rebuilt together, so a row's index in one is its index in the other. Refilling never calls the
 * callback; only a user's pick does.
 */
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"

#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "core/utils/text_form.h"
#include "shared/responsive.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace reports {

namespace {
constexpr int kUserBoxWideWidth = 200;
constexpr double kUserBoxMobileFraction = 0.43;
}   // namespace

PosUserDropdown::PosUserDropdown(const QList<Json> &users, const std::optional<QString> &selected,
                                 std::function<void(QString)> onChanged, const QString &caption, const QString &hint,
                                 bool showCaption, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_box(nullptr)
{
    setObjectName(QStringLiteral("posUserDropdown"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (showCaption) {
        m_caption = fieldparts::caption(caption, this);
        column->addWidget(m_caption);
    }
    m_box = fieldparts::dropDown(this);
    m_box->setPlaceholderText(hint);
    column->addWidget(m_box);
    // The activated signal comes from user interaction, not from setCurrentIndex, and also fires
    // when the same entry is picked again.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (m_onChanged && index >= 0 && index < m_userNames.size())
            m_onChanged(m_userNames.at(index));
    });
    setUsers(users, selected);
    fitWidth();
    Responsive::followWindow(this, [this] { fitWidth(); });
}

void PosUserDropdown::setUsers(const QList<Json> &users, const std::optional<QString> &selected)
{
    // Clearing and refilling moves the current index, and listeners should not see those passing
    // values.
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    m_userNames.clear();
    int shown = -1;
    for (const Json &user : users) {
        const QString userName = textform::text(user, "user_name");
        // The first match wins if a user name occurs twice.
        if (shown < 0 && selected && userName == *selected)
            shown = int(m_userNames.size());
        m_userNames.append(userName);
        m_box->addItem(textform::text(user, "name"));
    }
    // With users "a" and "b", selecting "b" shows row 1, an unknown "z" shows row 0, and no
    // selection gives -1, which brings up the hint. An empty list also stays at -1.
    if (!selected)
        shown = -1;
    else if (shown < 0 && !m_userNames.isEmpty())
        shown = 0;
    m_box->setCurrentIndex(shown);
}

void PosUserDropdown::fitWidth()
{
    // The fraction is cut to whole pixels: a phone window of 360 gives 154. At least 1 is kept for
    // a window without width.
    setFixedWidth(Responsive::isMobile(this) ? std::max(1, int(Responsive::windowWidth(this) * kUserBoxMobileFraction))
                                             : kUserBoxWideWidth);
}

}   // namespace reports
