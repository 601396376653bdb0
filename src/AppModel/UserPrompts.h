// The two modal choosers the model needs; the window layer supplies them, tests pass fakes.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace vistrel {

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;

    // Folders only, several at once, `prompt` on the confirm button; none when cancelled.
    virtual std::optional<QStringList> chooseFolders(const QString& prompt) = 0;
    // One application (its desktop file); none when cancelled.
    virtual std::optional<std::string> chooseApplication(const QString& prompt, const QString& message) = 0;
};

} // namespace vistrel
