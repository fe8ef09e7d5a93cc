#include "core/desktop/desktop_url_opener.h"

#include <QDesktopServices>

namespace zamo {

namespace {

constexpr int kAskMs = 2000;

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::unique_ptr<ProcessRunner> runner, HandOver handOver)
    : runner_(runner ? std::move(runner) : std::make_unique<QtProcessRunner>()),
      handOver_(handOver ? std::move(handOver) : HandOver([](const QUrl& url) {
          return QDesktopServices::openUrl(url);
      })) {}

bool DesktopUrlOpener::hasHandler(const QString& scheme) {
    const auto answer = runner_->output(QStringLiteral("xdg-mime"),
                                        {QStringLiteral("query"), QStringLiteral("default"),
                                         QStringLiteral("x-scheme-handler/") + scheme},
                                        kAskMs);
    return answer && !answer->trimmed().isEmpty();
}

bool DesktopUrlOpener::open(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("zamosms"), Qt::CaseInsensitive) == 0 &&
        !hasHandler(QStringLiteral("zamosms")))
        return false;
    return handOver_(url);
}

}  // namespace zamo
