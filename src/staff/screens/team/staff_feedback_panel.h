#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "staff/team/staff_reviews.h"

class QAbstractButton;
class QPlainTextEdit;
class QVBoxLayout;

namespace zamo {

// The owner's ratings of one person: the average, the latest three and "Give feedback".
class StaffFeedbackPanel : public QWidget {
    Q_OBJECT
public:
    StaffFeedbackPanel(qint64 personId, QString name, QWidget* parent = nullptr);

    const std::optional<QList<StaffReview>>& reviews() const { return reviews_; }

    QCoro::Task<> loadStaffFeedback();
    QCoro::Task<> sendStaffFeedback();

Q_SIGNALS:
    void loaded();
    void sent();

private:
    void render();

    qint64 id_;
    QString name_;
    std::optional<QList<StaffReview>> reviews_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

// "Feedback for {name}": five stars (five chosen at first) and an optional note.
class FeedbackSheet : public QDialog {
    Q_OBJECT
public:
    FeedbackSheet(const QString& name, QWidget* parent = nullptr);
    int stars() const { return stars_; }
    QString note() const;
    void chooseStars(int n);

private:
    int stars_ = 5;
    QList<QAbstractButton*> starButtons_;
    QPlainTextEdit* note_;
};

}  // namespace zamo
