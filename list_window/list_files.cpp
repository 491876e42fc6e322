#include "list_window/list_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/address_list.h"
#include "runtime/whole_file.h"

namespace {

// A file descriptor, closed once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, where a late write failure (a network file system's)
    // still shows: false, with errno, when it failed.
    bool close() const {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    mutable int fd_;
};

// Every byte written, however many calls it takes; false, with errno,
// at the first failure (a full disk, a file too large).
bool writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

std::variant<std::string, ReadFailure> readListFile(const QString& path) {
    std::variant<std::string, zipsearch::ReadError> read =
        zipsearch::readWholeFile(QFile::encodeName(path).toStdString());
    if (const auto* failed = std::get_if<zipsearch::ReadError>(&read)) {
        if (failed->error == EISDIR) {
            return ReadFailure{QStringLiteral("%1 はフォルダーです。").arg(path)};
        }
        return ReadFailure{QStringLiteral("%1 を開けません: %2").arg(path, reason(failed->error))};
    }
    std::string& bytes = std::get<std::string>(read);
    if (!zipsearch::engine::holdsListText(bytes)) {
        return ReadFailure{
            QStringLiteral(
                "%1 は CSV の一覧として読めません。UTF-8 か Shift_JIS "
                "のカンマ区切りの文書（Excel の「CSV」形式で保存したもの）を開いてください。")
                .arg(path)};
    }
    return std::move(bytes);
}

std::optional<QString> writeListFile(const QString& path, const std::string& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(name.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe takes the bytes as they come: nothing to rename.
        const FileDescriptor device(::open(name.constData(), O_WRONLY | O_CLOEXEC));
        if (device.get() < 0 || !writeWhole(device.get(), bytes)) {
            return reason(errno);
        }
        return device.close() ? std::nullopt : std::optional(reason(errno));
    }
    // Written whole beside the file first, then renamed over it: the file is
    // either as it was or the new one, never a part of it.
    QByteArray temporary = name + ".XXXXXX";
    const FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        return reason(errno);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~mask;
    if (::fchmod(file.get(), mode) != 0 || !writeWhole(file.get(), bytes) ||
        ::fsync(file.get()) != 0 || !file.close() ||
        ::rename(temporary.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reason(error);
    }
    return std::nullopt;
}
