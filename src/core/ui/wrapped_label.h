#pragma once

#include <QHash>
#include <QLabel>

namespace zamo {

// A word-wrapped label that measures its text once per width. A layout asks a wrapped label's
// height for each width it tries, often the same widths again as the layouts around it settle,
// and a plain QLabel lays its whole text out anew for every question; on the first screen that
// was a large part of the start.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QHash<int, int> heights_;
    mutable QString measuredText_;
};

}  // namespace zamo
