#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace zamo {

class StaffAppHost;

// What the four tabs of the staff app share: the shell's handle, a scrolling column whose
// content is built afresh from the tab's state, and a refresh (the desktop's pull-to-refresh).
class StaffTab : public QWidget {
    Q_OBJECT
public:
    StaffTab(StaffAppHost* host, const QString& objectName);

    // The tab's reload, as pull-to-refresh runs it.
    virtual QCoro::Task<> reload() = 0;
    // The content, drawn from the tab's state.
    QWidget* content() const { return content_; }

protected:
    // Replaces the column's content by `fresh`; the header row (title and refresh) stays.
    void showContent(QWidget* fresh);
    // A centred progress indicator as the whole content.
    QWidget* loadingView() const;
    // A fresh content column the caller fills.
    static QWidget* column(QVBoxLayout** layout, int spacing = 12);
    // The tab's refresh button in a row with a title.
    QWidget* headerRow(const QString& title, bool withRefresh);

    QPointer<StaffAppHost> host_;

private:
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
