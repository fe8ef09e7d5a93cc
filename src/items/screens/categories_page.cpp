/*
 * Shows the category names as an editable list and sends the result back with one PUT. The
 * constructor lays out a spinner and the list, then starts the load. An edit changes edits_ first
 * and then calls render(), which rebuilds the list rows from it, so the widget is a view and not
 * the record. A drop works the other way round: the widget moves first and syncOrderFromList()
 * brings edits_ into line. The coroutines hold a QPointer to the page, because it can be destroyed
 * while they wait.
 */
#include "items/screens/categories_page.h"

#include <QDialog>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "items/screens/page_parts.h"

namespace zamo {

namespace {

constexpr int kMaxNameLength = 40;
constexpr int kRowHeight = 64;
// KeyRole ties a list row to its entry in the edits even after a drag has changed the row numbers;
// ServerNameRole lets the delegate tell whether a row was renamed.
enum Role { KeyRole = Qt::UserRole + 1, ServerNameRole };

// Both paint() and the event filter take the mark's place from here, so what is drawn and what
// reacts to a tap stay together. For a card whose right edge is at 359 the mark starts at 315 and
// is 32 pixels wide.
QRect deleteMark(const QRect& row) {
    return {row.right() - 44, row.center().y() - 16, 32, 32};
}

// One row as a card: the drag handle, the shown name, "was {name}" under it when it differs,
// and the red delete mark at the end.
class CategoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kRowHeight};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The card gives up 3 pixels above and below, so a 64 pixel row holds a 58 pixel card with
        // a 6 pixel gap to the next. The event filter repeats this adjustment before it asks for
        // the delete mark.
        const QRect box = option.rect.adjusted(0, 3, 0, -3);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool focused = option.state & QStyle::State_HasFocus;
        p->setPen(QPen(focused ? accentColor() : lineColor(), focused ? 2 : 1));
        p->setBrush(cardColor());
        p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        paintIcon(*p, QRect(box.left() + 12, box.center().y() - 10, 20, 20), QStringLiteral("apps"),
                  mutedTextColor());
        const QString shown = index.data(Qt::DisplayRole).toString();
        const QString server = index.data(ServerNameRole).toString();
        const int left = box.left() + 44;
        // The text ends 8 pixels before the delete mark. With a card from 0 to 359 the mark starts
        // at 315, the text at 44, and 263 pixels remain before the name is elided.
        const int width = deleteMark(box).left() - left - 8;
        p->setFont(pixelFont(option.font, 15, 700));
        p->setPen(textColor());
        const bool renamed = shown != server;
        // A renamed row puts the new name in the 24 pixels from 8 down and the old one in the 20
        // pixels from 32 down, which fits the 58 pixel card; otherwise the name is centred over
        // the full height.
        p->drawText(QRect(left, box.top() + (renamed ? 8 : 0), width, renamed ? 24 : box.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(shown, Qt::ElideRight, width));
        if (renamed) {
            p->setFont(pixelFont(option.font, 12, 400));
            p->setPen(mutedTextColor());
            p->drawText(QRect(left, box.top() + 32, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(zamo::tr("was {name}", {{"name", server}}),
                                                    Qt::ElideRight, width));
        }
        // The icon is drawn at 20 pixels inside the 32 pixel mark, so the area that takes a tap is
        // wider than the picture.
        paintIcon(*p, deleteMark(box).adjusted(6, 6, -6, -6), QStringLiteral("delete"),
                  dangerColor());
        p->restore();
    }
};

}  // namespace

// The strings are taken by value because the coroutine uses its own copies, whatever happens to
// the caller's while the dialog is open. A blank name that was confirmed comes back as an empty
// string, not as none, so callers must expect it.
QCoro::Task<std::optional<QString>> categoryNameDialog(QWidget* parent, QString title,
                                                       QString initial) {
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("categoryNameDialog"));
    dialog->setMinimumWidth(360);
    QVBoxLayout* column = dialogColumn(dialog, QStringLiteral("categoryNameTitle"), title);
    QLineEdit* field = formField(QStringLiteral("categoryName"), zamo::tr("Name"), QString());
    // The limit counts the characters in the field, so spaces at the ends use it up too, although
    // they are trimmed from the result.
    field->setMaxLength(kMaxNameLength);
    field->setText(initial);
    column->addWidget(field);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("categoryName"), zamo::tr("Save"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    field->setFocus();
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of parent and goes with it, and field goes with the dialog, so this
    // test must come before the text is read.
    if (!dialog) co_return std::nullopt;
    const QString typed = field->text().trimmed();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return typed;
}

CategoriesPage::CategoriesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("categoriesPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    auto* body = new QWidget(this);
    stack_ = new QStackedLayout(body);
    // The order of the two addWidget calls matters: render() picks page 0, the spinner, until
    // loaded_ is set and page 1, the list, afterwards.
    stack_->addWidget(centredSpinner(body));

    auto* editing = new QWidget(body);
    auto* column = new QVBoxLayout(editing);
    column->setContentsMargins(0, 0, 0, 0);
    auto* hint =
        new QLabel(zamo::tr("Drag to change the order customers see. Tap to rename."), editing);
    hint->setObjectName(QStringLiteral("categoriesHint"));
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    column->addWidget(hint);
    list_ = new QListWidget(editing);
    list_->setObjectName(QStringLiteral("categoriesList"));
    list_->setAccessibleName(zamo::tr("Categories"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setItemDelegate(new CategoryRowDelegate(list_));
    list_->viewport()->setAutoFillBackground(false);
    // Key presses reach the list itself while mouse events reach its viewport, so the filter has
    // to sit on both. It reads list_, which is therefore set before this.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // The drop has moved the list's own row; the edits follow once it is done.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // Queued because syncOrderFromList() ends in render(), which clears the list; done
        // directly, that would remove the rows while the view is still finishing the move.
        QMetaObject::invokeMethod(
            this, [this] { syncOrderFromList(); }, Qt::QueuedConnection);
    });
    column->addWidget(list_, 1);
    stack_->addWidget(editing);
    outer->addWidget(body, 1);

    add_ =
        styledButton(QStringLiteral("categoriesAdd"), zamo::tr("New category"), "secondary", this);
    setAccentIcon(add_, QStringLiteral("add"), 20);
    connect(add_, &QPushButton::clicked, this, [this] { addCategory(); });
    outer->addWidget(add_, 0, Qt::AlignRight);
    save_ = styledButton(QStringLiteral("categoriesSave"), zamo::tr("Save"), "primary", this);
    connect(save_, &QPushButton::clicked, this, [this] { saveCategories(); });
    saveWithCtrlS(this, save_);
    outer->addWidget(save_);

    // render() touches save_ and list_, so it can run only once the widgets above exist. It shows
    // the spinner before the request starts.
    render();
    loadCategories();
}

void CategoriesPage::render() {
    stack_->setCurrentIndex(loaded_ ? 1 : 0);
    save_->setEnabled(loaded_ && !busy_);
    // clear() drops the current row, so its number is kept and set again at the end. It is the
    // number that is restored, not the category: after a move or a delete another category may be
    // current.
    const int current = list_->currentRow();
    list_->clear();
    for (const CategoryEdits::Row& row : edits_.rows()) {
        auto* item = new QListWidgetItem(row.shownName, list_);
        item->setData(KeyRole, row.key);
        item->setData(ServerNameRole, row.serverName);
        QString spoken = row.shownName;
        if (row.shownName != row.serverName)
            spoken = zamo::joinList({spoken, zamo::tr("was {name}", {{"name", row.serverName}})});
        item->setData(Qt::AccessibleTextRole, spoken);
        // The rows lack the drop flag, so a dragged row lands between two others and never on top
        // of one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
}

// A drop moved the list's own rows: the edits take the order the list now shows.
void CategoriesPage::syncOrderFromList() {
    // Rows before place already match the list, so the search starts at place and a move always
    // goes upwards. With edits 1, 2, 3, 4 and a list showing 1, 4, 2, 3, place 1 finds key 4 at 3
    // and moves it to 1; the rest then match.
    for (int place = 0; place < list_->count(); ++place) {
        const int key = list_->item(place)->data(KeyRole).toInt();
        for (int at = place; at < edits_.rows().size(); ++at)
            if (edits_.rows()[at].key == key) {
                edits_.move(at, place);
                break;
            }
    }
    render();
}

// For a move downwards, to is the gap the row goes into, counted before the row is taken out:
// moving row 1 down by one place passes 3.
void CategoriesPage::moveCategory(int from, int to) {
    edits_.move(from, to);
    render();
}

QCoro::Task<> CategoriesPage::loadCategories() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/store-categories"));
        if (!self) co_return;
        QStringList names;
        // Entries that are not strings are skipped, and a reply that is not an array gives an
        // empty list that still counts as loaded.
        for (const QJsonValue& v : reply.toArray())
            if (v.isString()) names << v.toString();
        edits_.load(names);
        loaded_ = true;
        render();
    } catch (const std::exception& e) {
        // A first load that fails leaves loaded_ false, so Save stays disabled and an empty list
        // can't replace the server's.
        if (!self) co_return;
        showErrorSnack(this, e);
    }
}

QCoro::Task<> CategoriesPage::renameCategory(int row) {
    // Checked before the dialog opens, because the current name is read from this row to fill the
    // field.
    if (row < 0 || row >= edits_.rows().size()) co_return;
    QPointer self(this);
    const std::optional<QString> name =
        co_await categoryNameDialog(this, zamo::tr("Rename"), edits_.rows()[row].shownName);
    if (!self || !name) co_return;
    edits_.rename(row, *name);
    render();
}

QCoro::Task<> CategoriesPage::addCategory() {
    QPointer self(this);
    const std::optional<QString> name = co_await categoryNameDialog(this, zamo::tr("New category"));
    // loaded_ is tested after the dialog, since the load may finish while it is open. A name
    // confirmed before that is dropped, as load() fills the edits from the server's names.
    if (!self || !name || !loaded_) co_return;
    // When add() refuses the name, nothing has changed and the list is left as it is.
    if (edits_.add(*name)) render();
}

// Asks no question: the row leaves only the local edits, and the server learns of it with
// saveCategories().
void CategoriesPage::deleteCategory(int row) {
    edits_.remove(row);
    render();
}

QCoro::Task<> CategoriesPage::saveCategories() {
    QPointer self(this);
    busy_ = true;
    render();
    // Taken before the wait, so edits made while the request runs are not part of it.
    const QJsonObject body = edits_.body();
    try {
        co_await api().apiPut(QStringLiteral("/store-categories"), body);
        if (!self) co_return;
        busy_ = false;
        Q_EMIT saved();
        // Nothing touches the page after saved(), since a receiver may close it. This path skips
        // render(), so Save stays disabled as the render above left it.
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached only after a failure: the edits are kept and Save is enabled again for another try.
    busy_ = false;
    render();
}

bool CategoriesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QListWidgetItem* item = list_->itemAt(at);
        // Tested before the rename, because the mark lies inside the row and a tap on it would
        // otherwise count for both.
        if (item && deleteMark(list_->visualItemRect(item).adjusted(0, 3, 0, -3)).contains(at)) {
            deleteCategory(list_->row(item));
            // Deleting has rebuilt the list and destroyed item, so the event ends here.
            return true;
        }
        if (item) {
            renameCategory(list_->row(item));
            // The release is passed on so that the list can finish its own handling of the click;
            // the rename goes on by itself in its coroutine.
            return false;
        }
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = list_->currentRow();
        if (row >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            renameCategory(row);
            return true;
        }
        if (row >= 0 && key->key() == Qt::Key_Delete) {
            deleteCategory(row);
            return true;
        }
        if (row >= 0 && key->modifiers() & Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Down passes row + 2, the gap after the next row. With 4 rows, row 2 gives 4, which
            // is allowed, while row 3 gives 5 and stays where it is.
            const int to = key->key() == Qt::Key_Up ? row - 1 : row + 2;
            if (to >= 0 && to <= list_->count()) {
                moveCategory(row, to);
                // render() has put the selection back on the old row number, so it is moved along
                // with the category; pressing the key again then carries the same one further.
                list_->setCurrentRow(key->key() == Qt::Key_Up ? row - 1 : row + 1);
            }
            // The key is used up even at the ends of the list, so the selection does not move
            // instead.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zamo
