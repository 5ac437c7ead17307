#pragma once
// The failure of the CT-e component, of its document list and of its prints.

#include "fiscal/framework/dfeexception.h"

class ERIDOzCTeException : public DURIvOReDedodadur {
public:
    using DURIvOReDedodadur::DURIvOReDedodadur;
};
