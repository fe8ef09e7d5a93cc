#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zamo {

// A pushed page with a title bar and a back button over its content.
class SectionPage : public QWidget {
    Q_OBJECT
public:
    SectionPage(const QString& title, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return title_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QPointer<QWidget> content_;
};

}  // namespace zamo
