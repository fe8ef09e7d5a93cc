#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace zamo {

// The mark of a payment provider: "TB" in Telebirr's blue, or "CBE" in CBE's purple for every
// other provider word, on a light tint of the colour.
class ProviderBadge : public QWidget {
    Q_OBJECT
public:
    explicit ProviderBadge(const QString& provider, int size = 36, QWidget* parent = nullptr);

    static bool isTelebirr(const QString& provider);
    static QString lettersFor(const QString& provider);
    static QColor colorFor(const QString& provider);
    // "Telebirr" or "CBE", in the interface language.
    static QString nameFor(const QString& provider);

    QString letters() const { return letters_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letters_;
    QColor color_;
    int size_;
};

}  // namespace zamo
