#pragma once

#include <QCoreApplication>
#include <QString>

#include <string_view>

namespace kelvra {

/// The user's language's text for an English one. With a count, "%n" stands for it.
[[nodiscard]] inline QString localized(const char* text, int count = -1) {
    return QCoreApplication::translate("Kelvra", text, nullptr, count);
}

/// A text that is not ours to translate, such as a sensor's name or an error from the system.
[[nodiscard]] inline QString verbatim(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kelvra
