#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "staff/team/staff_papers.h"

class QVBoxLayout;

namespace zamo {

// A person's identity papers as a block of a page: a card for each kind (Kebele ID, Fayda
// national ID, the guarantor's signed paper, any other paper) with its papers, add, open and
// remove. Its requests go through papersRequest over the base it is given.
class StaffPapersPanel : public QWidget {
    Q_OBJECT
public:
    explicit StaffPapersPanel(PapersBase base, QWidget* parent = nullptr);

    const std::optional<QList<StaffPaper>>& papers() const { return papers_; }
    bool isBusy() const { return busy_; }

    QCoro::Task<> loadStaffPapers();
    QCoro::Task<> addStaffPaper(QString kind);
    QCoro::Task<> removeStaffPaper(StaffPaper paper);
    QCoro::Task<> openStaffPaper(StaffPaper paper);

Q_SIGNALS:
    void loaded();
    void changed();

private:
    void render();
    QWidget* kindCard(const QString& kind);
    QString paperPath(const StaffPaper& paper, const QString& action = {}) const;

    PapersBase base_;
    std::optional<QList<StaffPaper>> papers_;
    bool busy_ = false;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

// The bottom sheet of where a paper comes from: "gallery", "pdf", or nothing when closed.
QCoro::Task<std::optional<QString>> paperSourceSheet(QWidget* context, QString kind);
// The paper's number (not for a guarantor) and note; none when cancelled.
struct PaperDetails {
    QString number;
    QString note;
};
QCoro::Task<std::optional<PaperDetails>> paperDetailsDialog(QWidget* context, QString kind);

}  // namespace zamo
