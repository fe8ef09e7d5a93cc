#pragma once

#include <QWidget>

namespace zamo {

class ThemeLabel;

// A row: the title (17 px bold) taking the free width, then an optional
// trailing element (a button, a count).
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* trailing = nullptr,
                           QWidget* parent = nullptr);
    QString title() const;
    QWidget* trailing() const { return trailing_; }

private:
    ThemeLabel* title_;
    QWidget* trailing_;
};

}  // namespace zamo
