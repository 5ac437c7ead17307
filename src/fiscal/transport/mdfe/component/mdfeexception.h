#pragma once
// The failure of the MDF-e component, of its document list and of its prints.

#include "fiscal/framework/dfeexception.h"

class ERIDOzMDFeException : public DURIvOReDedodadur {
public:
    using DURIvOReDedodadur::DURIvOReDedodadur;
};
