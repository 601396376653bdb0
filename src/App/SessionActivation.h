// One running instance per session. The first start owns the session-bus name and answers
// Activate; a later start finds the name taken, asks the owner to come forward and leaves.
// Without a session bus every start runs on its own.
#pragma once

#include <QObject>

namespace vistrel {

inline constexpr auto sessionServiceName = "org.vistrel.Vistrel";
inline constexpr auto sessionObjectPath = "/org/vistrel/Vistrel";

class SessionActivation : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vistrel.Vistrel")
  public:
    enum class Role {
        firstInstance,  // owns the name; activated() fires for later starts
        handedOver,     // a running instance was asked to come forward
        withoutSession, // no session bus, or the running instance did not answer
    };

    explicit SessionActivation(QObject* parent = nullptr);

    // Claims the name, or hands over to its owner.
    Role claim();

  public slots:
    Q_SCRIPTABLE void Activate();

  signals:
    void activated();
};

} // namespace vistrel
