/*
 * Turns the provider's address fields into rows and sends edits back by list index. Rows are not
 * patched: the provider's changed signal runs rebuild(), which replaces them all, so the index
 * stored in a row and its handle belongs to the list that row was made from. The state of an edit
 * is split: the provider knows which row is selected, while the typed text lives in the view and
 * so outlasts the input widgets.
 */
#include "settings/view/address_customize_list_view.h"

#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {

// The handle a row is dragged by: the drag starts as soon as it is pressed
// and moved, and the row lands where the pointer is let go.
class DragHandle : public QLabel {
public:
    DragHandle(AddressCustomizeListView &list, int index, QWidget *parent)
        : QLabel(parent), m_list(list), m_index(index)
    {
        setObjectName(QStringLiteral("addressDragHandle"));
        setCursor(Qt::OpenHandCursor);
        setPixmap(svgPixmap(QStringLiteral("assets/chrome/menu.svg"), QSize(20, 20), theme::color(theme::kGrey500),
                            devicePixelRatioF()));
    }

protected:
    // Qt sends mouse events to the pressed widget until the button is let go, so the release
    // arrives here even when the pointer is over another row.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        setCursor(Qt::OpenHandCursor);
        if (event->button() != Qt::LeftButton)
            return;
        // Mapped into the list's coordinates, because rowAt() compares with the geometry of rows,
        // which are children of the list.
        const QPoint at = mapTo(&m_list, event->position().toPoint());
        // A release still inside the handle counts as a click and moves nothing.
        if (!rect().contains(event->position().toPoint()))
            m_list.dropRow(m_index, at.y());
    }

private:
    AddressCustomizeListView &m_list;
    int m_index;
};

}   // namespace

// One row: keyed by the field id and its index, so a moved row is a new one.
class AddressCustomizeListItem : public QFrame {
public:
    AddressCustomizeListItem(AddressCustomizeListView &list, const AddressCustomizationModel &field, int index,
                             bool selected, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("addressField_%1_%2").arg(field.id).arg(index));
        setProperty("role", QStringLiteral("panel"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(10);
        row->addWidget(new DragHandle(list, index, this));

        auto *visible = new QCheckBox(this);
        visible->setObjectName(QStringLiteral("addressVisible"));
        // Set before the signal is connected; otherwise building a visible row would report a
        // toggle to the provider as if the user had made it. Values other than 1 show as unticked.
        visible->setChecked(field.isVisible == 1);
        QObject::connect(visible, &QCheckBox::toggled, &list,
                         [&list, index](bool on) { list.m_provider.updateAddressCustomizationVisibility(index, on); });
        row->addWidget(visible);

        if (selected) {
            // Filled from the draft and not from the field, so a rebuild in the middle of an edit,
            // such as after ticking another row, brings the typed text back.
            auto *input = new QLineEdit(list.m_labelDraft, this);
            input->setObjectName(QStringLiteral("addressLabelInput"));
            QObject::connect(input, &QLineEdit::textChanged, &list,
                             [&list](const QString &text) { list.m_labelDraft = text; });
            row->addWidget(input, 1);
            // After a rebuild the input is a new widget, so focus has to be asked for again.
            input->setFocus();
        } else {
            auto *label = new QLabel(field.customLabel, this);
            label->setObjectName(QStringLiteral("addressLabel"));
            label->setWordWrap(true);
            // Room for two lines and 2 pixels more: a line spacing of 17 gives 36. The tooltip
            // holds the full text of a label that is cut.
            label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
            label->setToolTip(field.customLabel);
            row->addWidget(label, 1);
        }

        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("addressEditOrSave"));
        if (list.m_isMobile) {
            // No save picture among the shared ones: the tick stands for it.
            const QString picture = selected ? QStringLiteral("assets/chrome/check_circle.svg")
                                             : QStringLiteral("assets/table/images/edit.svg");
            button->setIcon(
                QIcon(svgPixmap(picture, QSize(20, 20), theme::color(theme::kBrandTeal), devicePixelRatioF())));
            button->setToolTip(l10n::tr(selected ? "setting_save" : "setting_edit_label"));
            button->setProperty("variant", QStringLiteral("bare"));
        } else {
            button->setText(l10n::tr(selected ? "setting_save" : "setting_edit_label"));
            button->setProperty("variant", QStringLiteral("outlined"));
        }
        QObject::connect(button, &QPushButton::clicked, &list, [&list, index] { list.editOrSave(index); });
        row->addWidget(button);
    }
};

AddressCustomizeListView::AddressCustomizeListView(SettingProvider &provider, bool isMobile, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("AddressCustomizeListView"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    // The stretch stays last and keeps the rows at the top; rebuild() inserts in front of it.
    m_rows->addStretch(1);
    connect(&m_provider, &SettingProvider::changed, this, &AddressCustomizeListView::rebuild);
    rebuild();
}

// Called on every resize of the screen, so an unchanged value must return early: a rebuild would
// replace the input while someone types.
void AddressCustomizeListView::setMobile(bool isMobile)
{
    if (isMobile == m_isMobile)
        return;
    m_isMobile = isMobile;
    rebuild();
}

void AddressCustomizeListView::rebuild()
{
    // Only the rows' own widgets go; the drag handle that released a drop
    // is still on the stack, so rows are deleted later.
    for (QWidget *item : std::as_const(m_items)) {
        // Hidden at once, so the layout gives the old rows no space while they wait for deletion.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    const QList<AddressCustomizationModel> &fields = m_provider.addressFields();
    const std::optional<int> selected = m_provider.selectedAddressIndex();
    for (int index = 0; index < fields.size(); ++index) {
        // An empty optional equals no index, so without a selection no row gets an input.
        auto *item = new AddressCustomizeListItem(*this, fields.at(index), index, selected == index, this);
        // Old rows may still be in the layout. Replacing three rows puts the new ones at 0 to 2,
        // with the hidden ones and the stretch behind them.
        m_rows->insertWidget(index, item);
        m_items.append(item);
    }
}

// Finds the last row whose top is at or above y, so a gap belongs to the row over it. With tops at
// 0, 48 and 96, y = 60 gives 1, y = -5 gives 0 and y = 500 gives 2. An empty list also gives 0.
int AddressCustomizeListView::rowAt(int y) const
{
    int row = 0;
    for (int index = 0; index < m_items.size(); ++index) {
        if (y >= m_items.at(index)->geometry().top())
            row = index;
    }
    return row;
}

// The target is counted with the dragged row still in place: with the same tops, row 0 dropped at
// y = 60 passes (0, 1).
void AddressCustomizeListView::dropRow(int from, int y)
{
    m_provider.reorderAddressCustomizationModel(from, rowAt(y));
}

void AddressCustomizeListView::editOrSave(int index)
{
    if (m_provider.selectedAddressIndex() == index) {
        // Blank text is refused and the row stays in edit mode with its draft. Trimming serves
        // this test alone; the label is passed on as typed.
        if (m_labelDraft.trimmed().isEmpty()) {
            CustomToast::showFailedCustomToast(l10n::tr("setting_value_is_required"));
            return;
        }
        // Copied first, because the draft is cleared before the provider gets the label.
        const QString label = m_labelDraft;
        m_labelDraft.clear();
        m_provider.setSelectedAddressIndex(std::nullopt);
        m_provider.updateAddressCustomizationLabel(index, label);
        return;
    }
    if (index < 0 || index >= m_provider.addressFields().size())
        return;
    // The draft is filled before the selection changes, since a rebuild set off by the selection
    // creates the input from it. Starting on another row replaces the draft, so unsaved text from
    // the earlier row is not kept.
    m_labelDraft = m_provider.addressFields().at(index).customLabel;
    m_provider.setSelectedAddressIndex(index);
}

}   // namespace settings
