#pragma once

#include <QAbstractButton>
#include <QJsonObject>
#include <QString>
#include <functional>

class QPainter;

namespace zamo {

// The category's icon on a rounded square of its colour at 14 % opacity.
void paintCategoryBadge(QPainter& p, const QRect& box, const QString& category);

// A category of the form's row: its icon over its label, filled with its colour while chosen.
class CategoryTile : public QAbstractButton {
    Q_OBJECT
public:
    CategoryTile(const QString& key, QWidget* parent = nullptr);
    QString key() const { return key_; }
    QSize sizeHint() const override { return {96, 88}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
};

// One expense as a pressable row: the category's badge, its title over its line of details,
// the amount and how it was paid at the right.
class ExpenseRowButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ExpenseRowButton(const QJsonObject& expense, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {320, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject expense_;
};

// Paints an expense row into `rect`, for the button above and the month's painted list.
void paintExpenseRow(QPainter& p, const QRect& rect, const QJsonObject& expense, bool focused);

QWidget* expenseRow(const QJsonObject& expense, std::function<void()> open);

}  // namespace zamo
