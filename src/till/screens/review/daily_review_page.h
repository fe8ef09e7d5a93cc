#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QSet>
#include <QWidget>
#include <memory>

#include "till/review/daily_review.h"

class QLineEdit;
class QVBoxLayout;

namespace zamo {

class HomeContext;

// "Approve this sale?" or "Reject this sale?" with the reason the owner must give.
class ReviewReasonDialog : public QDialog {
    Q_OBJECT
public:
    ReviewReasonDialog(bool approve, QWidget* parent = nullptr);
    QString typedReason() const;

private:
    QLineEdit* reason_;
};

// The owner's "Review & tips": the sales the server flagged, each to approve or reject with a
// reason; the first receipts it blocked as used twice; the tips owed to each person, to mark
// as paid once handed over; and today's summary, the evening message of the Telegram report.
class DailyReviewPage : public QWidget {
    Q_OBJECT
public:
    // With load false the page waits for applyReview (a benchmark draws it from replies).
    explicit DailyReviewPage(HomeContext& home, bool load = true, QWidget* parent = nullptr);
    ~DailyReviewPage() override;

    // GET /flags, /tips/balances and /reports in turn; what they say replaces the page's
    // state only when all three answered. A failure is shown and changes nothing. Runs when
    // the page opens, on Refresh and F5, and after every decision that the server took.
    QCoro::Task<> loadReview();
    void applyReview(ReviewData data);

    // Asks for the reason and POSTs the decision on one flagged sale.
    QCoro::Task<> decide(QJsonObject sale, bool approve);
    // Asks whether the money was handed over and POSTs the payout of one balance.
    QCoro::Task<> payTips(QJsonObject balance);

    const ReviewData& review() const { return data_; }

Q_SIGNALS:
    // After each loadReview, in every outcome.
    void loaded();
    // After a decision or a payout ended, in every outcome.
    void actionEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* saleControls(const QJsonObject& sale);
    QWidget* blockedRow(const QJsonObject& receipt);
    QWidget* tipRow(const QJsonObject& balance);
    QWidget* summaryBlock();

    HomeContext& home_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ReviewData data_;
    bool fetching_ = false;
    QSet<qint64> busySales_;   // sale ids whose decision runs
    QSet<qint64> busyPeople_;  // employee ids whose payout runs
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
