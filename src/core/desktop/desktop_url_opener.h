#pragma once

#include <QUrl>
#include <functional>
#include <memory>

#include "core/platform/process_runner.h"
#include "core/platform/url_opener.h"

namespace zamo {

// QDesktopServices, i.e. the desktop's own handler of each scheme. It says yes once xdg-open
// (or a browser) started, whatever then becomes of the link; so for the companion app's
// zamosms links it first asks xdg-mime whether anything handles them, and without an answer
// (or without xdg-mime) the app counts as not installed.
class DesktopUrlOpener : public UrlOpener {
public:
    using HandOver = std::function<bool(const QUrl&)>;
    // Defaults: QProcess and QDesktopServices::openUrl; tests give both.
    explicit DesktopUrlOpener(std::unique_ptr<ProcessRunner> runner = nullptr,
                              HandOver handOver = {});
    bool open(const QUrl& url) override;

private:
    bool hasHandler(const QString& scheme);
    std::unique_ptr<ProcessRunner> runner_;
    HandOver handOver_;
};

}  // namespace zamo
