#include "dryer/app/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <filesystem>
#include <unistd.h>

namespace orvane {

SingleInstance::SingleInstance(const std::string& settings_file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(settings_file, ec).lexically_normal();
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(absolute.string()),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(12);
    name_ = "OrvaneDryer-" + std::to_string(::getuid()) + "-" + hash.toStdString();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::another_is_running() {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name_));
    if (!socket.waitForConnected(500)) return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(std::function<void()> raise) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(name_))) {
        // A socket left by a crashed instance: nobody answered on it, so take it over.
        QLocalServer::removeServer(QString::fromStdString(name_));
        if (!server_->listen(QString::fromStdString(name_))) return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this, raise] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            raise();
        }
    });
    return true;
}

}  // namespace orvane
