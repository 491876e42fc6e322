#pragma once

#include <QString>
#include <optional>
#include <string>
#include <variant>

// A list file's bytes, or why they cannot be had, as a user reads it.
struct ReadFailure {
    QString message;
};
std::variant<std::string, ReadFailure> readListFile(const QString& path);

// Writes the bytes to the file: a new or existing file through a temporary
// one beside it (with the file's permissions), renamed over it once whole
// and on disk, so that a failure leaves the file as it was; a device (a
// terminal, a pipe) directly. Nothing when written, else why not.
std::optional<QString> writeListFile(const QString& path, const std::string& bytes);
