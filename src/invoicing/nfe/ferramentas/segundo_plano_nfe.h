#pragma once
// A call to the authority made on a thread of its own while the caller's event loop runs (the
// windows paint and answer meanwhile); what the call raised is raised to the caller. The call
// builds its own component and connections: nothing of the caller's thread is touched there.

#include <functional>

namespace nfeferramentas {

void EmSegundoPlano(const std::function<void()>& chamada);

}  // namespace nfeferramentas
