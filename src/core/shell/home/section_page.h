#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace zamo {

// A pushed page with a title bar and a back button over its content.
class SectionPage : public QWidget {
    Q_OBJECT
public:
    SectionPage(const QString& title, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return title_; }
    QWidget* content() const { return content_; }
    // A control at the right end of the title bar (a page's own action).
    void addBarAction(QWidget* action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QHBoxLayout* bar_ = nullptr;
    QPointer<QWidget> content_;
};

}  // namespace zamo
