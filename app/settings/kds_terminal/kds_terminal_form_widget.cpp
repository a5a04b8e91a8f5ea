/*
 * Lets the user name a kitchen terminal and tick the categories it shows, as a page of its own or
 * as an inline card. Typing and ticks go straight to the provider, which holds the form's state;
 * its changed signal runs follow(), which writes that state back into the fields, tiles and save
 * button. save() picks insert or update by the provider's mode and touches the widget after the
 * wait only if it still exists. Whether a closePage function was given decides between page and
 * card.
 */
#include "settings/kds_terminal/kds_terminal_form_widget.h"

#include "localization/app_localizations.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QTableView>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace settings {

namespace {

using CategoryModel = RecordTableModel<KdsCategory>;

constexpr std::array<int, 1> kCategoryParts = {1};
constexpr int kTileHeight = 58;
constexpr int kTickSize = 22;

// Used for both painting and the press area, so a press counts exactly where the tile is drawn. A
// row of 58 gives a tile 50 high, with 8 pixels between neighbours.
QRect tileIn(const QRect &cell)
{
    return cell.adjusted(6, 4, -6, -4);
}

// A category's tile: its name on at most two lines and the tick at the
// right; a teal outline when ticked.
class CategoryTileDelegate : public paintedrows::PaintedDelegate {
public:
    CategoryTileDelegate(const KdsTerminalProvider &terminals, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_terminals(terminals)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds because the view is given the category model directly; a proxy model in
        // between would break it.
        const auto *model = static_cast<const CategoryModel *>(index.model());
        const KdsCategory &category = model->record(index.row());
        // The ticks are not part of the model's records but read from the provider at each paint,
        // so a changed selection needs a repaint of the viewport.
        const bool ticked = m_terminals.selectedCategoryIds().contains(category.id);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Half of the 1.5-pixel pen, so the outline of a ticked tile stays inside its rectangle.
        const QRectF tile = QRectF(tileIn(option.rect)).adjusted(0.75, 0.75, -0.75, -0.75);
        painter->setBrush(theme::color(theme::kWhite));
        painter->setPen(ticked ? QPen(theme::color(theme::kBrandTeal), 1.5) : QPen(theme::color(theme::kGrey300), 1));
        painter->drawRoundedRect(tile, 8, 8);
        // Centred vertically, with 12 pixels between the tick and the tile's right edge.
        const QRect tick(int(tile.right()) - 12 - kTickSize, int(tile.center().y()) - kTickSize / 2, kTickSize,
                         kTickSize);
        // Rendered for the device's pixel ratio, so the icon stays sharp on scaled displays.
        painter->drawPixmap(tick,
                            svgPixmap(ticked ? QStringLiteral("assets/tick.svg") : QStringLiteral("assets/untick.svg"),
                                      tick.size(), std::nullopt, painter->device()->devicePixelRatioF()));
        // The same font is handed to twoLines(); measuring with another would put the line break
        // in the wrong place.
        const QFont font = AppTextStyles::body(14).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        // The text starts 12 pixels inside the tile and stops 8 before the tick, hence the 20
        // taken off the width.
        const QRect text(int(tile.left()) + 12, int(tile.top()) + 2, tick.left() - int(tile.left()) - 20,
                         int(tile.height()) - 4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          twoLines(category.name, font, text.width()));
        painter->restore();
    }

protected:
    // The whole tile is one control, so a press on the name toggles the category just as one on
    // the tick does.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &) const override { return {tileIn(cell)}; }

private:
    // The text cut to two lines of `width`, the second ending in an ellipsis
    // when it does not fit.
    static QString twoLines(const QString &text, const QFont &font, int width)
    {
        const QFontMetrics metrics(font);
        QTextLayout layout(text, font);
        layout.beginLayout();
        // Only the first line is laid out, to learn where wrapping breaks the text; everything
        // from there on goes to the second line.
        QTextLine first = layout.createLine();
        if (!first.isValid()) {
            layout.endLayout();
            return text;
        }
        first.setLineWidth(width);
        const int rest = first.textStart() + first.textLength();
        layout.endLayout();
        // The first line took the whole text, so there is nothing to cut.
        if (rest >= text.size())
            return text;
        // The break is written into the text, so the painter puts the shortened rest on line two:
        // if "Cold drinks and juices" breaks before "and", then "and juices" is what gets elided
        // to the width.
        return text.left(rest) + QLatin1Char('\n') + metrics.elidedText(text.mid(rest), Qt::ElideRight, width);
    }

    const KdsTerminalProvider &m_terminals;
};

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

}   // namespace

KdsTerminalFormWidget::KdsTerminalFormWidget(KdsTerminalProvider &terminals, std::function<void()> closePage,
                                             QWidget *parent)
    : QWidget(parent), m_terminals(terminals), m_closePage(std::move(closePage))
{
    setObjectName(m_closePage ? QStringLiteral("KdsTerminalFormPage") : QStringLiteral("kdsTerminalForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QWidget *content = this;
    // The page paints its own background and brings its own app bar; the card leaves both to the
    // page around it.
    if (m_closePage) {
        AppStyle::paintWhite(this);
        m_bars = std::make_unique<SettingsAppBars>(l10n::tr("setting_kds_terminal_settings"), outer, this);
        m_bars->showFor(true);
        content = new QWidget(this);
        outer->addWidget(content, 1);
    } else {
        auto *card = new QFrame(this);
        card->setProperty("role", QStringLiteral("settingInlineCard"));
        outer->addWidget(card, 1);
        content = card;
    }
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);

    // Only the card has a heading and a close button. On the page both pointers stay null, which
    // is why follow() tests them.
    if (!m_closePage) {
        auto *header = new QHBoxLayout;
        m_heading = new QLabel(content);
        m_heading->setObjectName(QStringLiteral("kdsFormHeading"));
        AppTextStyles::semiBold(16).applyTo(m_heading);
        header->addWidget(m_heading, 1);
        m_close = dialogparts::circleCloseButton(content);
        m_close->setObjectName(QStringLiteral("closeEditButton"));
        // Only clears the provider's form; the card itself stays and shows what the provider
        // reports next.
        connect(m_close, &QToolButton::clicked, this, [this] { m_terminals.clearKdsForm(); });
        // The close button is hidden outside editing, so the heading takes over its height and the
        // row does not jump when the mode changes.
        m_heading->setFixedHeight(m_close->sizeHint().height());
        header->addWidget(m_close);
        column->addLayout(header);
        column->addWidget(dialogparts::divider(content));
    }

    column->addWidget(sectionLabel(l10n::tr("setting_terminal_name"), content));
    m_nameField = new QLineEdit(content);
    m_nameField->setObjectName(QStringLiteral("terminalNameField"));
    m_nameField->setPlaceholderText(l10n::tr("setting_enter_terminal_name"));
    m_nameField->setMinimumHeight(40);
    // textEdited fires for the user's input only, so the setText() in follow() is not sent back to
    // the provider as typing.
    connect(m_nameField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_terminals.setKdsTerminalName(text); });
    column->addWidget(m_nameField);
    auto *note = new QLabel(l10n::tr("setting_terminal_name_can_only_include_letters_numbers_and_spaces"), content);
    note->setProperty("role", QStringLiteral("hint"));
    note->setWordWrap(true);
    // Limits the wrapped note to two text lines plus 2 pixels.
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(note);

    column->addWidget(sectionLabel(l10n::tr("setting_select_category"), content));
    auto *box = new QFrame(content);
    box->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(2, 4, 2, 4);
    m_categoryModel = new CategoryModel(
        {{QStringLiteral("setting_select_category"), [](const KdsCategory &category) { return category.name; }}},
        [](const KdsCategory &category) { return QString::number(category.id); }, this);
    m_categoryView = paintedrows::listView(
        m_categoryModel, kCategoryParts, [] { return false; }, box);
    m_categoryView->setObjectName(QStringLiteral("kdsCategoryList"));
    m_categoryView->verticalHeader()->setDefaultSectionSize(kTileHeight);
    m_categoryView->setItemDelegate(new CategoryTileDelegate(
        m_terminals,
        [this](int row, int) {
            // Looks the row up at the time of the press and ignores one outside the present list,
            // since follow() may have replaced the records.
            if (row >= 0 && row < m_categoryModel->rowCount())
                m_terminals.toggleKdsCategory(m_categoryModel->record(row).id);
        },
        m_categoryView));
    auto *none = new QLabel(QStringLiteral("—"), box);
    none->setObjectName(QStringLiteral("noKdsCategories"));
    none->setAlignment(Qt::AlignCenter);
    m_categoryPages = paintedrows::listPages(m_categoryView, none, box);
    boxColumn->addLayout(m_categoryPages, 1);
    column->addWidget(box, 1);

    m_save = new BusyButton(QString(), QStringLiteral("primary"), content);
    m_save->setObjectName(QStringLiteral("saveTerminalButton"));
    m_save->setFixedHeight(48);
    // Passing this as context ties the empty continuation to the widget; save() itself guards its
    // use of the widget after the wait.
    connect(m_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    column->addWidget(m_save);

    connect(&m_terminals, &KdsTerminalProvider::changed, this, &KdsTerminalFormWidget::follow);
    // Fills the form from the provider's present state, for instance when a terminal is already
    // being edited as the form opens.
    follow();
}

KdsTerminalFormWidget::~KdsTerminalFormWidget() = default;

int KdsTerminalFormWidget::shownCategoryPage() const
{
    return m_categoryPages->currentIndex();
}

// In the coordinates of the view's viewport; a row outside the list gives an empty rectangle.
QRect KdsTerminalFormWidget::categoryRect(int row) const
{
    if (row < 0 || row >= m_categoryModel->rowCount())
        return {};
    return m_categoryView->visualRect(m_categoryModel->index(row, 0));
}

// Writes the provider's state into the widgets on every notice, including those the form's own
// typing and ticks bring about, so each step must bear being repeated.
void KdsTerminalFormWidget::follow()
{
    const bool editing = m_terminals.isEditing();
    if (m_heading)
        m_heading->setText(l10n::tr(editing ? "setting_update_terminal" : "setting_add_new_terminal"));
    if (m_close)
        m_close->setVisible(editing);
    // Typing comes back through here with equal text; setting it again would move the cursor to
    // the end.
    if (m_nameField->text() != m_terminals.terminalName())
        m_nameField->setText(m_terminals.terminalName());
    m_categoryModel->replaceRecords(m_terminals.categories());
    // The ticks are painted from the holder's list.
    m_categoryView->viewport()->update();
    paintedrows::showListPage(m_categoryPages, m_terminals.isCategoriesLoading(), m_terminals.categories().isEmpty());
    // The label follows the mode; a busy button shows its spinner instead.
    m_save->setBusy(m_terminals.isSaving());
    // Label and enabled state are left alone during a save; the first notice after it sets both.
    if (!m_terminals.isSaving()) {
        m_save->setText(l10n::tr(editing ? "setting_update_terminal" : "setting_add_terminal"));
        m_save->setEnabled(m_terminals.canSave());
    }
}

QCoro::Task<> KdsTerminalFormWidget::save()
{
    // Tested here too, so that a call while saving is not possible sends nothing, whatever state
    // the button is in.
    if (!m_terminals.canSave())
        co_return;
    // The form can be closed during the wait, so the code after it goes through this pointer and
    // the local provider pointer, not through members.
    QPointer<KdsTerminalFormWidget> self(this);
    KdsTerminalProvider *terminals = &m_terminals;
    // Read before the wait: the provider may have left editing by the time the success toast
    // chooses its text.
    const bool editing = terminals->isEditing();
    auto saving = editing ? terminals->updateKdsTerminal() : terminals->insertKdsTerminal();
    const int saved = co_await std::move(saving);
    // Only 1 counts as saved; the toast then gives the provider's refusal text, or a general
    // message when that is empty.
    if (saved != 1) {
        // The form keeps what was typed and ticked, to try again.
        const QString reason = terminals->refusal();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("something_went_wrong_please_try_again")
                                                            : reason);
        co_return;
    }
    CustomToast::showCustomToast(
        l10n::tr(editing ? "setting_terminal_updated_successfully" : "setting_terminal_added_successfully"));
    // The success toast has been shown by now even if the form is gone; only the steps on the
    // widget are skipped.
    if (!self)
        co_return;
    // clear() does not emit textEdited, so this empties the field without telling the provider.
    self->m_nameField->clear();
    // Comes last because closing the page may destroy this widget. The inline card has no such
    // function and stays open for the next terminal.
    if (self->m_closePage)
        self->m_closePage();
}

}   // namespace settings
