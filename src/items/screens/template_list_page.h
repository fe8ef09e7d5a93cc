#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace zamo {

// "Start from a template": the shop templates, those that fit the business first; a card
// opens the template's preview, and when that added items, this page closes too.
class TemplateListPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateListPage(QWidget* parent = nullptr);

    QCoro::Task<> loadTemplates();
    QCoro::Task<> openTemplatePreview(QJsonObject summary);

    bool loaded() const { return templates_.has_value(); }
    // The number of items added, once a preview added some.
    std::optional<qint64> result() const { return result_; }

private:
    void render();

    std::optional<QList<QJsonObject>> templates_;
    std::optional<qint64> result_;
    QStackedLayout* stack_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
};

// One template's items with tick boxes, all ticked at first; "Add {n} items" copies the
// ticked ones into the business and closes the page with the number added.
class TemplatePreviewPage : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewPage(qint64 templateId, QString templateName, QWidget* parent = nullptr);

    QCoro::Task<> loadTemplateItems();
    QCoro::Task<> applyTemplate();
    void setTicked(qint64 index, bool ticked);
    void tickAllOrNone();

    bool loaded() const { return items_.has_value(); }
    const QSet<qint64>& ticked() const { return ticked_; }
    std::optional<qint64> result() const { return result_; }

Q_SIGNALS:
    // Items were added (possibly 0); the page closes right after.
    void applied(qint64 added);

private:
    void render();

    qint64 id_;
    QString name_;
    std::optional<QList<QJsonObject>> items_;
    QSet<qint64> ticked_;
    bool busy_ = false;
    std::optional<qint64> result_;
    QStackedLayout* stack_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QPushButton* allOrNone_ = nullptr;
    QPushButton* add_ = nullptr;
};

// Pushes "Start from a template" over `context`; completes when it has closed.
QCoro::Task<> openTemplateList(QWidget* context);

}  // namespace zamo
