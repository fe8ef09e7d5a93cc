#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

namespace zamo {

// A page of the service's web site: the default server address, one "/", then the page's
// name ("terms" or "/terms" alike), however many slashes either side brought.
QUrl sitePageUrl(const QString& page);
// Opens that page in the browser; a link the platform does not take is let go quietly.
void openSitePage(const QString& page);

// "By continuing you agree to the Terms of use and Privacy": one centred line under a sign-up
// form that wraps where the column is narrow, the two links opening the site's pages. It only
// informs: nothing records that it was read.
class TermsFooter : public QWidget {
    Q_OBJECT
public:
    explicit TermsFooter(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The parts' places for a width, line by line, each line centred; the height they take.
    int place(int width, bool apply) const;

    QList<QWidget*> parts_;
};

}  // namespace zamo
