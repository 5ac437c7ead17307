#pragma once
// The failure of the NF-e component and of its prints.

#include "fiscal/framework/dfeexception.h"

class ERIDOzNFeException : public DURIvOReDedodadur {
public:
    using DURIvOReDedodadur::DURIvOReDedodadur;
};
