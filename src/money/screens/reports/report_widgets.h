#pragma once

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace zamo {

class BusySpinner;

// A download button in its own colour on a tint of it (8 % fill, 30 % border); while busy it
// shows a small turning ring in place of its icon.
class TintButton : public QAbstractButton {
    Q_OBJECT
public:
    TintButton(const QString& objectName, const QString& text, const QString& iconName,
               QColor color, bool filled = false, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString iconName_;
    QColor color_;
    bool filled_;
    bool busy_ = false;
    BusySpinner* spinner_;
};

// The PDF and Excel download buttons side by side, each busy while its own export runs and
// both disabled while either does (`exporting` is "pdf", "xlsx" or empty); `run` gets the kind.
struct DownloadButtonsLook {
    QString pdfName, excelName;
    QColor pdfColor, excelColor;
    bool pdfFilled = false;
};
QHBoxLayout* downloadButtons(const DownloadButtonsLook& look, const QString& exporting,
                             QObject* owner, std::function<void(QString kind)> run);

// The items sold as painted rows (name, "×qty" in grey, the amount in bold), however many.
class SoldItemsList : public QWidget {
    Q_OBJECT
public:
    explicit SoldItemsList(const QJsonArray& items, QWidget* parent = nullptr);
    int rowCount() const { return int(items_.size()); }
    QString rowText(int row) const;  // what a row reads, for tests and screen readers
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonArray items_;
};

// Opens the file link of an export reply in the browser and says how it went: only a server
// path with one leading "/" is opened, through the checked opener.
void openDownload(QWidget* context, const QJsonObject& reply);

// A panel on the brand gradient, for the income tile.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zamo
