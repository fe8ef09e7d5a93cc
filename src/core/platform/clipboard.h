#pragma once

#include <QString>
#include <QStringList>

namespace zamo {

// The system clipboard, for Copy buttons.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // True when the text is on the clipboard; false where there is no clipboard, so a screen
    // never reports "Copied" for a copy that did not happen.
    virtual bool setText(const QString& text) = 0;
    // The plain text on the clipboard; empty where there is none or no clipboard.
    virtual QString text() const = 0;
};

// Records what was copied.
class FakeClipboard : public Clipboard {
public:
    bool setText(const QString& text) override {
        if (answer) copied << text;
        return answer;
    }
    QString text() const override { return pasted; }
    QStringList copied;
    QString pasted;  // what a paste reads
    bool answer = true;
};

}  // namespace zamo
