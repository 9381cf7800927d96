/*
 * Forwards a component's requests to the current Engine, which holds the sequences, the destroy
 * queue and the lifecycle bookkeeping, and reaches the transform and name through the owning
 * object.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sr {

// Owner, attach order and lifecycle flags keep their defaults, so a clone starts unattached and
// goes through its own onCreate and onStart.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

// A component can outlive the engine, whose destructor clears the current pointer; current() would
// assert then.
Component::~Component() {
    if (Engine* e = Engine::currentOrNull()) e->stopSequencesOf(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::objectName() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) Engine::current().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && enabledCalled_ && owner_->isLive() && !pendingDestroy();
}

void Component::destroy() { Engine::current().destroy(this); }

SequenceId Component::startSequence(Sequence sequence) {
    return Engine::current().startSequence(*this, std::move(sequence));
}
void Component::stopSequence(SequenceId id) { Engine::current().stopSequence(id); }
void Component::stopAllSequences() { Engine::current().stopSequencesOf(*this); }
bool Component::isSequenceRunning(SequenceId id) const {
    return Engine::current().isSequenceRunning(id);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last `::`, so `sr::Door` gives `Door`.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace sr
