/*
 * Settles at start whether this process leads the session or hands over, by trying to register a
 * D-Bus name. claim exports the object, tries the name and, if that fails, withdraws the object
 * and calls Activate on the owner. There the call reaches the slot, which passes it on as a
 * signal.
 */
#include "App/SessionActivation.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace vistrel {

SessionActivation::SessionActivation(QObject* parent) : QObject(parent) {}

SessionActivation::Role SessionActivation::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return Role::withoutSession;
    const QString service = QLatin1String(sessionServiceName);
    // The object first, so that an Activate arriving right after the name is taken finds it.
    bus.registerObject(QLatin1String(sessionObjectPath), this, QDBusConnection::ExportScriptableSlots);
    if (bus.registerService(service)) return Role::firstInstance;
    bus.unregisterObject(QLatin1String(sessionObjectPath));

    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QLatin1String(sessionObjectPath),
                                       QLatin1String(sessionServiceName), QStringLiteral("Activate"));
    // Blocks the caller for up to five seconds; an error reply or a timeout yields withoutSession,
    // so this process carries on alone.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage ? Role::handedOver : Role::withoutSession;
}

void SessionActivation::Activate() {
    emit activated();
}

} // namespace vistrel
