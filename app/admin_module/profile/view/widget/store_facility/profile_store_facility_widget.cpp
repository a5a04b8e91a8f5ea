/*
 * Shows the available facilities as a list of tiles to switch on and off, with a dialog for
 * requesting one that is missing. The tiles are drawn from the provider's list and selection, and
 * a click only sends the wanted state to the provider. Each refresh compares the provider's state
 * with what was last drawn and replaces all tiles if it differs. The dialog sends its request on
 * its own and closes only after success.
 */
#include "admin_module/profile/view/widget/store_facility/profile_store_facility_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

namespace {

// Both looks have the same border width and padding, so selecting a tile does not shift its
// contents.
QString facilityTileStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:rgba(10,168,158,0.12);border:1px solid #0AA89E;"
                                     "border-radius:12px;text-align:left;padding:12px;color:black;font-weight:500;}")
                    : QStringLiteral("QPushButton{background:white;border:1px solid #E0E0E0;border-radius:12px;"
                                     "text-align:left;padding:12px;color:#424242;}");
}

}   // namespace

// The dialog keeps only a reference to the provider, which must therefore outlive it.
ProfileAddFacilityDialog::ProfileAddFacilityDialog(ProfileProvider &provider, QWidget *parent)
    : QDialog(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ProfileAddFacilityDialog"));
    setModal(true);
    setFixedWidth(500);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    dialogparts::addTitleRow(this, column, l10n::tr("restaurant_profile_request_new_facility"));
    m_name = new ProfileCustomInputField(l10n::tr("restaurant_profile_facility_name"), true, this);
    column->addWidget(m_name);
    auto *submit = new ProfileCustomButton(l10n::tr("restaurant_profile_submit"), this);
    submit->setObjectName(QStringLiteral("facilitySubmit"));
    connect(submit, &QPushButton::clicked, this, &ProfileAddFacilityDialog::submit);
    column->addWidget(submit);
}

void ProfileAddFacilityDialog::submit()
{
    // validate() returns an error when there is one, so a value here means that the name is not
    // acceptable and nothing is sent.
    if (m_name->validate())
        return;
    // The user can close the dialog while the request is on its way, and it is then deleted; the
    // guarded pointer lets the late reply end quietly.
    const QPointer<ProfileAddFacilityDialog> self(this);
    QCoro::connect(m_provider.addFacilityRequest(m_name->text().trimmed()), this, [self](bool sent) {
        if (!self)
            return;
        // After a failure the dialog stays open with the name still in it, so the user can submit
        // again.
        if (!sent) {
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_request_failed"));
            return;
        }
        // clang-format off
        CustomToast::showCustomToast(l10n::tr("restaurant_profile_we_have_received_your_request_to_add_a_new_facility"));
        // clang-format on
        self->accept();
    });
}

ProfileStoreFacilityWidget::ProfileStoreFacilityWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreFacilityWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 16);
    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(l10n::tr("restaurant_profile_store_facility"));
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:600;"));
    titles->addWidget(title);
    auto *hint = new QLabel(l10n::tr("restaurant_profile_select_the_facility_available_at_your_restaurant"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#757575;"));
    titles->addWidget(hint);
    m_header->addLayout(titles, 1);
    m_request = new ProfileCustomButton(l10n::tr("restaurant_profile_request_new_facility"));
    m_request->setObjectName(QStringLiteral("requestFacilityButton"));
    connect(m_request, &QPushButton::clicked, this, [this] {
        auto *dialog = new ProfileAddFacilityDialog(this->provider(), this);
        // open() returns at once, so the dialog has to live on the heap. Without this attribute
        // each closed dialog would remain as a child of the page until the page itself is
        // destroyed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    m_header->addWidget(m_request);
    column->addLayout(m_header);
    // The tiles have a layout of their own, so rebuildList() can append them without getting past
    // the stretch at the end of the column.
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);
    column->addStretch(1);

    loading = [this] { return this->provider().isFacilitiesLoading(); };
    refresh = [this] { rebuildList(); };
    firstRead = [this] { QCoro::connect(this->provider().fetchFacilities(), this, [] {}); };
}

// Stacks the request button under the titles in a narrow window and puts it beside them in a wide
// one.
void ProfileStoreFacilityWidget::narrowChanged(bool narrow)
{
    m_header->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_header->setSpacing(10);
    if (narrow) {
        // setFixedWidth() below sets both the minimum and the maximum, so both must be released
        // here; otherwise the button would stay 200 wide after the window has become narrow.
        m_request->setMinimumWidth(0);
        m_request->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_request->setFixedWidth(200);
    }
}

// Redraws the tiles only when the ids, their order or the selection differ from what is shown, so
// other refreshes leave the existing tiles in place.
void ProfileStoreFacilityWidget::rebuildList()
{
    QList<int> ids;
    for (const ProfielCommonModel &facility : provider().allFacilities())
        ids.append(facility.id);
    if (ids == m_shownIds && provider().selectedFacilityIds() == m_shownSelection)
        return;
    // What is about to be drawn is recorded for the next comparison; each later change to the
    // tiles has to go through here to keep the two in step.
    m_shownIds = ids;
    m_shownSelection = provider().selectedFacilityIds();
    // deleteLater() leaves the deletion to the event loop, so a tile whose click is still being
    // handled is not destroyed in the middle of it.
    for (QPushButton *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    for (const ProfielCommonModel &facility : provider().allFacilities()) {
        const bool selected = provider().selectedFacilityIds().contains(facility.id);
        auto *tile =
            new QPushButton((selected ? QStringLiteral("\u2611  ") : QStringLiteral("\u2610  ")) + facility.name);
        tile->setObjectName(QStringLiteral("facilityTile"));
        tile->setProperty("facilityId", facility.id);
        // A checkable button would switch its own state on a click, ahead of the provider's
        // answer.
        tile->setCheckable(false);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setStyleSheet(facilityTileStyle(selected));
        // The click handler copies the id and the drawn state, because the loop's reference does
        // not last until a click. A tile thus asks for the opposite of what it shows: drawn
        // unselected, it sends true. Once the selection has changed, a rebuild replaces it with a
        // tile that sends false.
        const int id = facility.id;
        // The tile keeps its look until the server has agreed.
        connect(tile, &QPushButton::clicked, this,
                [this, id, selected] { QCoro::connect(provider().toggleFacility(id, !selected), this, [] {}); });
        m_list->addWidget(tile);
        m_tiles.append(tile);
    }
}

}   // namespace profile
