#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class QPushButton;

namespace zamo {

class ItemEditorHost;

// The item editor's choices block: "Choices" with Add, a card per choice (tap to edit), and
// "Other sizes, colours or kinds (own price)", which turns the item into a family of siblings.
// The choices live in the editor's state and go with its next Save.
class ItemChoicesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ItemChoicesPanel(ItemEditorHost& host, QWidget* parent = nullptr);

    QCoro::Task<> editItemChoice(std::optional<int> position);
    QCoro::Task<> makeItemVariants();

private:
    void render();

    ItemEditorHost& host_;
    QVBoxLayout* cards_ = nullptr;
    QPushButton* variants_ = nullptr;
};

}  // namespace zamo
