#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "items/item_specs.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zamo {

// "Item details": a folding card that edits the editor's ItemSpecs in place; the editor
// reads them when it saves. Its fields follow the market department (the size first for
// clothes, toys, gifts and sports).
class ItemDetailsEditor : public QWidget {
    Q_OBJECT
public:
    ItemDetailsEditor(ItemSpecs& specs, std::optional<QString> department,
                      QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    void setDepartment(std::optional<QString> department);
    void addDetail();
    void removeDetail(int index);

private:
    void build();

    ItemSpecs& specs_;
    std::optional<QString> department_;
    bool open_;
    QToolButton* header_ = nullptr;
    QWidget* body_ = nullptr;
};

}  // namespace zamo
