#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;

// The icon of a notice's kind; news from the service for any kind not known.
QString noticeIcon(const QString& kind);
// The newest `at` of the notices shown, which marking them read goes up to.
QString newestNoticeTime(const QList<QJsonObject>& notices);

// One notice: its kind's icon, the text (bold while unread), the time, a chevron when it
// leads somewhere. Unread ones are tinted.
class NoticeRow : public QAbstractButton {
    Q_OBJECT
public:
    // `divider`: a thin line over the row, between it and the one before.
    explicit NoticeRow(const QJsonObject& notice, bool divider = false, QWidget* parent = nullptr);
    bool unread() const { return unread_; }
    QString go() const { return go_; }
    // One height for every row (two lines of text and the time), so a list of thousands lays
    // out without measuring each text at each width; the full text is the accessible name.
    static constexpr int rowHeight = 76;
    QSize sizeHint() const override { return {360, rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QString at_;
    QString go_;
    bool unread_;
    bool divider_;
};

// The business's notices. Opening it marks them read on the server, up to the newest shown;
// a tap on one that leads somewhere closes it with where (`onChosen`).
class NotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsPage(std::function<void(QString go)> onChosen = {},
                               QWidget* parent = nullptr);
    const std::optional<QList<QJsonObject>>& notices() const { return notices_; }
    QCoro::Task<> loadNotices();
    // While a load runs, another is not started.
    bool isLoading() const { return loading_; }
    // The rows made so far: those in view at once, the rest a batch per turn of the loop.
    int builtRows() const { return builtRows_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void appendRows(QWidget* box, QVBoxLayout* list, int from, int count);

    std::function<void(QString)> onChosen_;
    std::optional<QList<QJsonObject>> notices_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    bool loading_ = false;
    int builtRows_ = 0;
};

// Pushes the page under the title "Notifications" and completes when it closed: with the
// tapped notice's `go`, or nothing.
QCoro::Task<QString> openNotificationsPage(QWidget* context);

}  // namespace zamo
