#include "core/ui/dialog_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// As tall as all of its content, so a sheet opens as tall as it needs; the app keeps every
// dialog inside its window, and beyond that the content scrolls here.
class SheetScroll : public QScrollArea {
public:
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        const int frame = 2 * frameWidth();
        return widget()->heightForWidth(width - frame) + frame;
    }
};

// The column inside: it scrolls rather than squeezes its fields when the sheet is short.
class SheetContent : public QWidget {
public:
    QSize minimumSizeHint() const override {
        return {QWidget::minimumSizeHint().width(), sizeHint().height()};
    }
};

}  // namespace

QVBoxLayout* dialogColumn(QDialog* dialog, const QString& titleName, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(380);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new SheetScroll;
    scroll->setObjectName(titleName + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields inside are the stops of Tab; the area itself is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new SheetContent;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(themeLabel(titleName, title, textColor, 20, 800));
    return layout;
}

DialogAnswers dialogAnswers(QDialog* dialog, QVBoxLayout* column, const QString& namePrefix,
                            const QString& confirmText) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = styledButton(namePrefix + QStringLiteral("Cancel"), zamo::tr("Cancel"), "text");
    cancel->setAutoDefault(false);
    auto* confirm = styledButton(namePrefix + QStringLiteral("Confirm"), confirmText, "primary");
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addSpacing(4);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {cancel, confirm};
}

}  // namespace zamo
