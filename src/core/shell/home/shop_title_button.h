#pragma once

#include <QAbstractButton>
#include <QString>

namespace zamo {

// The shop's name with its business type's icon; a tap opens the switcher
// when it is offered.
class ShopTitleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShopTitleButton(QWidget* parent = nullptr);
    void setShop(const QString& name, const QString& glyph, bool switchable);
    QString shownName() const { return name_; }
    bool switchable() const { return switchable_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString glyph_;
    bool switchable_ = false;
};

}  // namespace zamo
