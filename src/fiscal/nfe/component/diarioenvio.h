#pragma once

// The send journal now lives in the framework, shared by every document component; this name is kept
// for the callers that still include it from here.

#include "fiscal/framework/component/diarioenvio.h"
