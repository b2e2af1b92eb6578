#include "dryer/app/single_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace orvane {
namespace {

// Long enough for a first instance that started at the same moment to reach its loop on a
// loaded machine.
constexpr std::chrono::seconds kRaisePatience{10};

}  // namespace

SingleInstance::SingleInstance(const std::string& settings_file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(settings_file, ec).lexically_normal();
    lock_file_ = absolute.string() + ".lock";
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(absolute.string()),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(12);
    name_ = "OrvaneDryer-" + std::to_string(::getuid()) + "-" + hash.toStdString();
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

bool SingleInstance::acquire() {
    fd_ = ::open(lock_file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = "cannot make the lock file " + lock_file_ + ": " + std::strerror(errno) +
                 "; a second start will not be stopped";
        return true;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_SETLK, &lock) == 0) return true;
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_GETLK, &held) == 0 && held.l_type != F_UNLCK) holder_ = held.l_pid;
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool SingleInstance::raise_running() {
    const auto until = std::chrono::steady_clock::now() + kRaisePatience;
    do {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(name_));
        if (socket.waitForConnected(500)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool SingleInstance::listen(std::function<void()> raise) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the name: a socket left there is a crashed instance's.
    if (fd_ >= 0) QLocalServer::removeServer(QString::fromStdString(name_));
    if (!server_->listen(QString::fromStdString(name_))) return false;
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this, raise] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            raise();
        }
    });
    return true;
}

}  // namespace orvane
