#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

#include "items/category_edits.h"

class QLabel;
class QListWidget;
class QPushButton;
class QStackedLayout;

namespace zamo {

// The store categories: drag (or Alt+Up/Down) to reorder, tap (or Enter) to rename, the
// delete mark (or Delete) to delete, "New category" to add; nothing reaches the server until
// "Save", which sends everything in one request and closes the page.
class CategoriesPage : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesPage(QWidget* parent = nullptr);

    QCoro::Task<> loadCategories();
    QCoro::Task<> renameCategory(int row);
    QCoro::Task<> addCategory();
    void deleteCategory(int row);
    QCoro::Task<> saveCategories();

    bool loaded() const { return loaded_; }
    const CategoryEdits& edits() const { return edits_; }
    void moveCategory(int from, int to);

Q_SIGNALS:
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void syncOrderFromList();

    CategoryEdits edits_;
    bool loaded_ = false;
    bool busy_ = false;
    QStackedLayout* stack_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* add_ = nullptr;
};

// A dialog with one name field of at most 40 characters; the typed name trimmed, or none when
// it was cancelled or dismissed.
QCoro::Task<std::optional<QString>> categoryNameDialog(QWidget* parent, QString title,
                                                       QString initial = {});

}  // namespace zamo
